/*
 * Looks through one folder for four data files and a drawing database, and words a message for
 * what is missing. SearchFolder tries a table of names for each kind, and the first place that
 * yields a file wins. The memo pad's path then leads to the drawing database, so without a memo
 * pad no drawings are looked for. Names match in any ASCII case, and an empty path stands for "not
 * found" throughout. NotFoundText reads the finished result and does not touch the disk.
 */
#include "viewer/model/FolderSearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "common/HomePath.h"
#include "viewer/model/MainWindowModel.h"

namespace lodestar {

namespace {

constexpr const char* kDrawingName = "MemoPlusDrawingDB.PDB";
constexpr const char* kBackup = "Backup";

// Where each kind is looked for, in the order of FolderContents::files.
struct KindNames {
    const char* what;
    const char* subFolder;
    const char* desktopFile;
    const char* database;
};
constexpr KindNames kKinds[] = {
    {"the memo pad", "Memopad", "memopad.dat", "MemoDB.pdb"},
    {"the address book", "Address", "address.dat", "AddressDB.pdb"},
    {"the date book", "Datebook", "datebook.dat", "DatebookDB.pdb"},
    {"the to-do list", "Todo", "todo.dat", "ToDoDB.pdb"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so the result does not depend on the locale and other bytes must
        // match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsKind(const std::string& path, bool folder) {
    struct stat st {};
    // stat follows symbolic links, so a link counts as what it points to; a dangling one counts as
    // absent.
    if (::stat(path.c_str(), &st) != 0) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A file directly under the root keeps "/" as its folder, where cutting at the slash would
    // leave an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// `name` in `folder`, then in its sub-folder `sub`, each without regard to case.
std::string FindIn(const std::string& folder, const char* sub, const std::string& name) {
    if (!sub) return FindIgnoringCase(folder, name);
    const std::string inside = FindIgnoringCase(folder, sub, true);
    // A missing sub-folder ends the search here, since an empty folder passed on would make Join
    // look in the current directory.
    return inside.empty() ? std::string() : FindIgnoringCase(inside, name);
}

}  // namespace

bool FolderContents::AllFour() const {
    for (const FoundFile& f : files)
        if (f.path.empty()) return false;
    return true;
}

std::string FindIgnoringCase(const std::string& folder, const std::string& name, bool wantFolder) {
    const std::string exact = Join(folder, name);
    if (IsKind(exact, wantFolder)) return exact;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        if (!SameIgnoringCase(entryName, name)) continue;
        // readdir gives no fixed order, so the lowest name in byte order wins: "MEMO.DAT" is taken
        // before "Memo.dat" whichever comes first.
        if (best && *best <= entryName) continue;
        if (IsKind(Join(folder, std::string(entryName)), wantFolder)) best = std::string(entryName);
    }
    ::closedir(dir);
    return best ? Join(folder, *best) : std::string();
}

FolderContents SearchFolder(const std::string& folderText) {
    FolderContents found;
    found.folder = ExpandHome(folderText);
    const std::string& folder = found.folder;
    // Opened only to tell an unreadable folder from one that lacks the files.
    if (DIR* dir = ::opendir(folder.c_str())) {
        ::closedir(dir);
    } else {
        found.error = folder + " cannot be read: " + std::strerror(errno);
        return found;
    }
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const KindNames& k = kKinds[i];
        FoundFile& f = found.files[i];
        for (const char* sub : {k.subFolder, static_cast<const char*>(nullptr)}) {
            if (f.path.empty()) f = {FindIn(folder, sub, k.desktopFile), FoundAs::DesktopFile};
        }
        // A database is tried only when neither place held the desktop file, first in the folder
        // itself and then in Backup.
        for (const char* sub : {static_cast<const char*>(nullptr), kBackup}) {
            if (f.path.empty()) f = {FindIn(folder, sub, k.database), FoundAs::HandheldDatabase};
        }
        // A failed search leaves the entry marked as a handheld database, so it is reset to its
        // defaults.
        if (f.path.empty()) f = {};
    }
    const std::string& memoPad = found.files[0].path;
    if (!memoPad.empty()) {
        const std::string drawings = DrawingDatabaseFor(memoPad);
        // The path may name a file that does not exist, so it is checked before it is kept.
        if (IsKind(drawings, false)) found.drawings = drawings;
    }
    return found;
}

std::string DrawingDatabaseFor(const std::string& memoPadPath) {
    return DrawingDatabaseOf(memoPadPath, LocateDrawingDatabase(memoPadPath));
}

std::string DrawingDatabaseOf(const std::string& memoPadPath, const std::string& usualPath) {
    struct stat st {};
    if (usualPath.empty() || ::stat(usualPath.c_str(), &st) == 0) return usualPath;
    const std::string besideMemoPad = FolderOf(memoPadPath);
    // The usual Backup folder, then the memo pad's own folder and a Backup folder inside it.
    const std::vector<std::pair<std::string, const char*>> places = {
        {FolderOf(FolderOf(usualPath)), kBackup},
        {besideMemoPad, nullptr},
        {besideMemoPad, kBackup},
    };
    for (const auto& [folder, sub] : places) {
        const std::string found = FindIn(folder, sub, kDrawingName);
        if (!found.empty()) return found;
    }
    // Nothing was found, so the caller gets the usual path although no file is there.
    return usualPath;
}

std::string NotFoundText(const FolderContents& contents) {
    if (!contents.error.empty()) return contents.error;
    std::vector<std::string> missing;
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const KindNames& k = kKinds[i];
        if (contents.files[i].path.empty())
            missing.push_back(std::string(k.what) + " (" + k.subFolder + "/" + k.desktopFile +
                              " or " + k.database + ")");
    }
    if (contents.drawings.empty())
        missing.push_back(std::string("the drawing database (") + kDrawingName + ")");
    if (missing.empty()) return {};
    std::string text = "Not found in " + contents.folder + ": ";
    for (size_t i = 0; i < missing.size(); ++i) {
        // Three missing items read "A, B and C": a comma before the second, "and" before the last.
        if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
        text += missing[i];
    }
    return text + ".";
}

}  // namespace lodestar
