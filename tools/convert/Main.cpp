// lodestar-convert: writes the handheld's own database of a desktop data file, for an emulator,
// a handheld or another organiser program. The desktop file is only read.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/Clock.h"
#include "common/Errors.h"
#include "common/FileImage.h"
#include "common/FileReplace.h"
#include "datafiles/DesktopFile.h"
#include "handheld/convert/DesktopConversion.h"
#include "tools/Moment.h"
#include "tools/cli/Cli.h"

namespace lodestar {
namespace {

using cli::UsageError;

// Prints the notes on standard error, which keeps them out of a database written to standard
// output. A note whose record number is not above 0 is printed without a record.
void Report(const std::string& file, const Conversion& c) {
    const std::string& program = cli::ProgramName();
    for (const auto& n : c.notes) {
        std::cerr << program << ": " << file << ": ";
        if (n.record > 0) std::cerr << "record " << n.record << " (id " << n.recordId << "): ";
        std::cerr << (n.loss ? "lost: " : "changed: ") << n.what << '\n';
    }
    if (c.truncated)
        std::cerr << program << ": warning: " << file
                  << " ends before its last record; the complete records are converted\n";
}

// Checks the arguments and the output target before reading the file, so a mistake there costs no
// conversion. Returns 0 once the database is written and 1 when --strict refuses it; other
// failures leave as exceptions for cli::Main.
int Convert(HandheldKind kind, const std::vector<std::string>& args) {
    auto parsed = cli::ParseArgs(args, {"-o", "--now"}, {"--deleted", "--strict"});
    if (parsed.positional.size() != 1) throw UsageError{"exactly one FILE is needed"};
    // OutputPath gives the same empty result for a missing -o as for -o -, so the missing one has
    // to be caught here.
    if (!parsed.Option("-o")) throw UsageError{"-o OUTPUT is required"};
    const std::optional<std::string> output = cli::OutputPath(parsed);  // none: standard output
    if (const std::string* now = parsed.Option("--now")) {
        auto moment = tools::ParseMoment(*now, true);
        if (!moment) throw UsageError{"--now needs YYYY-MM-DDTHH:MM:SS, not " + *now};
        // Has to come before Now() is called for options.now, or the given moment would not reach
        // the database.
        SetClock([m = *moment] { return m; });
    }
    const std::string& file = parsed.positional[0];
    // The desktop data files are only ever read: never replace one with its conversion.
    std::error_code same;
    // Compares the files themselves, so another spelling of the path or a link to the same file is
    // caught too. With the error_code, an output that does not exist yet gives false and the run
    // goes on.
    if (output && std::filesystem::equivalent(file, *output, same))
        throw LodestarError("cannot write " + *output + ": it is the desktop data file " + file +
                            ", which is only read");
    if (output) cli::RequireOutputFolder(*output);

    ConversionOptions options;
    options.deleted = parsed.Flag("--deleted");
    options.now = HandheldSeconds(Now());
    Conversion c;
    try {
        c = ConvertDesktopFile(kind, ReadWholeFile(file), options);
    } catch (const WrongFileKind& e) {
        throw e.Named(file);  // the reader had the bytes alone
    } catch (const AlreadyHandheldDatabase& e) {
        throw LodestarError(file + " " + e.what());
    }
    // Comes before the --strict test, so a refused conversion still names the records concerned.
    Report(file, c);
    if (parsed.Flag("--strict") && c.Lossy()) {
        std::cerr << cli::ProgramName() << ": " << file
                  << ": not converted, data would be lost (--strict); "
                  << (output ? *output + " is not written" : std::string("nothing is written"))
                  << '\n';
        // Nothing has been opened for writing yet, so an output file from an earlier run stays as
        // it was.
        return 1;
    }
    // The whole image is made in memory before the target is touched; an exception here leaves the
    // old output in place.
    const std::string image = WriteHandheldDatabase(c.db);
    if (!output) {
        cli::WriteStandardOutput(image);
        return 0;
    }
    cli::RequireOutputFolder(*output);  // again: the folder may have gone while converting
    std::string reason;
    if (!WriteFileAtomically(*output, image, &reason))
        throw LodestarError("cannot write " + *output + ": " + reason);
    return 0;
}

struct Kind {
    const char* name;
    HandheldKind kind;
    const char* summary;
};
// The registration below walks this table, so a new row is a new subcommand.
constexpr Kind kKinds[] = {
    {"memos", HandheldKind::Memos, "MemoDB from a memo pad file (memopad.dat)"},
    {"addresses", HandheldKind::Addresses, "AddressDB from an address book file (address.dat)"},
    {"todos", HandheldKind::ToDos, "ToDoDB from a to-do list file (todo.dat)"},
    {"datebook", HandheldKind::DateBook, "DatebookDB from a date book file (datebook.dat)"},
};

// One subcommand per kind of database.
const bool kRegistered = [] {
    // Runs while kRegistered is initialised, ahead of the lookup in cli::Main. The first row gives
    // the subcommand memos, a usage line that begins "memos FILE -o OUTPUT", and a run function
    // holding its own copy of HandheldKind::Memos.
    for (const auto& k : kKinds) {
        cli::Commands::Add{cli::Command{
            k.name, std::string(k.name) + " FILE -o OUTPUT [--deleted] [--strict] [--now T]",
            k.summary,
            [kind = k.kind](const std::vector<std::string>& args) { return Convert(kind, args); }}};
    }
    // The value itself has no use; a variable needs an initialiser, and that is what makes the
    // loop run.
    return true;
}();

}  // namespace
}  // namespace lodestar

int main(int argc, char** argv) {
    return lodestar::cli::Main(
        {"lodestar-convert", LODESTAR_VERSION,
         "Writes the handheld's own database made from a desktop data file, for a handheld, an\n"
         "emulator or another organiser program. OUTPUT is replaced whole or not at all, in a\n"
         "folder that must exist (- is standard output); the desktop data file is only read.\n"
         "Deleted records are left out unless --deleted (then written after the others,\n"
         "marked deleted). What the handheld cannot hold is changed or left out, and each such\n"
         "record is named on standard error; --strict makes any loss an error, and nothing is\n"
         "written. --now YYYY-MM-DDTHH:MM:SS sets the database's creation and modification\n"
         "date.\n"},
        argc, argv);
}
