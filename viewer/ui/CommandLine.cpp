/*
 * Handles the arguments in two stages, each returning an exit status to end with or nothing to go
 * on. AnswerHelpOrVersion reads the raw argv with C output alone. The other two work on the list
 * that Qt leaves: TakeFolderOption removes the folder option, and RefuseUnknownOptions applies it
 * to a copy to see what remains.
 */
#include "viewer/ui/CommandLine.h"

#include <cstdio>
#include <cstring>

#include "common/Version.h"

namespace lodestar {

namespace {

constexpr const char* kUsage = "usage: lodestar [--folder DIR] [SETTINGS]\n";
constexpr const char* kFolderOption = "--folder";

constexpr const char* kHelp =
    "Shows the memo pad, address book, to-do list and date book of a handheld organiser and\n"
    "its drawings in one small window that lives in the system tray. The data files are only\n"
    "read. SETTINGS is the settings file (by default Wayfinder.ini); a name without a folder\n"
    "lives in $XDG_CONFIG_HOME (by default ~/.config). Only one copy runs per user.\n"
    "\n"
    "  --folder DIR  show the files found in DIR for this run: the desktop data files in\n"
    "                their sub-folders (Memopad/memopad.dat...) or the handheld's databases\n"
    "                (MemoDB.pdb...), in any letter case; the settings file is not written\n"
    "                unless the preferences are confirmed with OK\n"
    "  --help        this text\n"
    "  --version     the program's version\n";

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // The first match from the left decides: "--version --help" prints the version only.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            // Output is buffered, so a full disk may show only at the flush; the status is then 1.
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lodestar %s\n", kVersion);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    return std::nullopt;
}

std::optional<int> RefuseUnknownOptions(const QStringList& argumentsAfterProgram) {
    // Works on a copy, so the caller's list still holds its folder option.
    QStringList rest = argumentsAfterProgram;
    TakeFolderOption(rest);
    for (const QString& a : rest) {
        // Only a --folder in last place survives the removal. It is tested before the general
        // case, which would call it unknown.
        if (a == QLatin1String(kFolderOption)) {
            std::fprintf(stderr, "lodestar: %s needs a folder\n%s", kFolderOption, kUsage);
            return 2;
        }
        // A lone "-" is let through as an ordinary argument.
        if (a.size() > 1 && a.startsWith(u'-')) {
            std::fprintf(stderr, "lodestar: unknown option '%s'\n%s", a.toLocal8Bit().constData(),
                         kUsage);
            return 2;
        }
    }
    return std::nullopt;
}

std::optional<QString> TakeFolderOption(QStringList& arguments) {
    const QString option = QLatin1String(kFolderOption);
    const QString withValue = option + u'=';
    std::optional<QString> folder;
    // After a removal the next argument has moved to position i, so i advances only past arguments
    // that stay. The last option wins: "--folder a --folder=b x" returns b and leaves x.
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments[i].startsWith(withValue)) {
            folder = arguments[i].mid(withValue.size());
            arguments.removeAt(i);
        } else if (arguments[i] == option && i + 1 < arguments.size()) {
            folder = arguments[i + 1];
            arguments.remove(i, 2);
        } else {
            ++i;
        }
    }
    return folder;
}

}  // namespace lodestar
