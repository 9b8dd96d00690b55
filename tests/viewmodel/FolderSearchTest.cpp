// The folder search: the four files of either format and the drawing database, by their usual
// names in any letter case, the desktop file first where both are there.
#include "viewer/model/FolderSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace lodestar {
namespace {

using fixtures::TempDir;
namespace fs = std::filesystem;

// Makes the files (a name ending in '/' is a folder) under the temporary folder.
void Lay(const TempDir& dir, const std::vector<std::string>& names) {
    // Names are laid in list order. The trailing slash is the only thing that tells a folder from
    // a file, so "Memopad/memopad.dat/" makes a folder that bears a file's name, and "Address/"
    // makes an empty one.
    for (const std::string& name : names) {
        const fs::path path = dir.Path() / name;
        if (name.back() == '/') {
            fs::create_directories(path);
            continue;
        }
        // The parent is made first, so "Backup/MemoDB.pdb" needs no entry of its own for its
        // folder. Where the folder is already there, the call changes nothing.
        fs::create_directories(path.parent_path());
        fixtures::WriteFile(path.string(), "x");
    }
}

// A found path relative to the folder searched, "" for nothing.
std::string Relative(const TempDir& dir, const std::string& path) {
    if (path.empty()) return "";
    // The step is purely lexical and leaves the letter case as the search returned it, so a result
    // in the wrong case fails the comparison.
    return fs::path(path).lexically_relative(dir.Path()).string();
}

// One layout with its expected result. The entries of `found` and the letters of `as` belong
// together by position, so both need four entries in the order memo pad, address book, date book,
// to-do list.
struct Case {
    const char* name;
    std::vector<std::string> files;
    // Memo pad, address book, date book, to-do list; "" for not found.
    std::vector<std::string> found;
    const char* drawings;
    // 'd' desktop file, 'h' handheld database, '-' nothing, for each of the four.
    const char* as;
};

// Serves both as files to lay and as the expected result, so its order must be that of
// Case::found.
const std::vector<std::string> kDesktop = {"Memopad/memopad.dat", "Address/address.dat",
                                           "Datebook/datebook.dat", "Todo/todo.dat"};
const std::vector<std::string> kBackupDbs = {"Backup/MemoDB.pdb", "Backup/AddressDB.pdb",
                                             "Backup/DatebookDB.pdb", "Backup/ToDoDB.pdb"};

// Takes the first list by value, so appending to it leaves the shared constants as they are.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The table copies kDesktop and kBackupDbs while it is initialised, so it must stay below them.
// The last two layouts hold names that differ only in case and need a file system that keeps such
// names apart. Without an exact match the smallest name in byte order is taken: 'M' (0x4D) comes
// before 'm' (0x6D), so MEMODB.PDB is found before memodb.pdb.
const Case kCases[] = {
    {"DesktopSubFolders", With(kDesktop, {"Backup/MemoPlusDrawingDB.PDB"}), kDesktop,
     "Backup/MemoPlusDrawingDB.PDB", "dddd"},
    {"DesktopOtherCase",
     {"memopad/MEMOPAD.DAT", "ADDRESS/Address.dat", "datebook/DateBook.Dat", "TODO/todo.DAT",
      "backup/memoplusdrawingdb.pdb"},
     {"memopad/MEMOPAD.DAT", "ADDRESS/Address.dat", "datebook/DateBook.Dat", "TODO/todo.DAT"},
     "backup/memoplusdrawingdb.pdb",
     "dddd"},
    {"DesktopFilesInTheFolderItself",
     {"memopad.dat", "address.dat", "datebook.dat", "todo.dat"},
     {"memopad.dat", "address.dat", "datebook.dat", "todo.dat"},
     "",
     "dddd"},
    {"DatabasesInTheFolder",
     {"memodb.pdb", "ADDRESSDB.PDB", "DatebookDB.pdb", "todoDB.PDB", "MemoPlusDrawingDB.pdb"},
     {"memodb.pdb", "ADDRESSDB.PDB", "DatebookDB.pdb", "todoDB.PDB"},
     "MemoPlusDrawingDB.pdb",
     "hhhh"},
    {"DatabasesInItsBackupFolder", With(kBackupDbs, {"Backup/MemoPlusDrawingDB.PDB"}), kBackupDbs,
     "Backup/MemoPlusDrawingDB.PDB", "hhhh"},
    {"BothFormatsTheDesktopFileWins", With(kDesktop, kBackupDbs), kDesktop, "", "dddd"},
    {"EachKindFromWhereItIs",
     {"Memopad/memopad.dat", "Address/address.dat", "DatebookDB.pdb", "Backup/ToDoDB.pdb"},
     {"Memopad/memopad.dat", "Address/address.dat", "DatebookDB.pdb", "Backup/ToDoDB.pdb"},
     "",
     "ddhh"},
    {"MissingFiles",
     {"Memopad/memopad.dat", "ToDoDB.pdb", "Address/"},
     {"Memopad/memopad.dat", "", "", "ToDoDB.pdb"},
     "",
     "d--h"},
    {"FoldersByTheFilesNamesAreNotFiles",
     {"Memopad/memopad.dat/", "MemoDB.pdb/", "address.dat/", "Datebook/datebook.dat",
      "MemoPlusDrawingDB.PDB/"},
     {"", "", "Datebook/datebook.dat", ""},
     "",
     "--d-"},
    {"TheExactNameBeforeAnotherCase",
     {"memodb.pdb", "MemoDB.pdb", "MEMODB.PDB"},
     {"MemoDB.pdb", "", "", ""},
     "",
     "h---"},
    {"OtherCasesInByteOrder", {"memodb.pdb", "MEMODB.PDB"}, {"MEMODB.PDB", "", "", ""}, "", "h---"},
};

class FolderSearchTest : public ::testing::TestWithParam<Case> {};

// Each layout gets a temporary folder of its own, so no file of one layout can be found in
// another.
TEST_P(FolderSearchTest, FindsByUsualNames) {
    const Case& c = GetParam();
    TempDir dir;
    Lay(dir, c.files);
    const FolderContents found = SearchFolder(dir.Path().string());
    // A file that is not there is no error: the text stays empty for MissingFiles too.
    EXPECT_EQ(found.error, "");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Relative(dir, found.files[i].path), c.found[i]) << "file " << i;
        // A letter other than 'd' and 'h' counts as nothing found, which is how '-' works.
        const FoundAs as = c.as[i] == 'd'   ? FoundAs::DesktopFile
                           : c.as[i] == 'h' ? FoundAs::HandheldDatabase
                                            : FoundAs::Nothing;
        EXPECT_EQ(found.files[i].as, as) << "file " << i;
    }
    EXPECT_EQ(Relative(dir, found.drawings), c.drawings);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Layouts, FolderSearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is empty when nothing is missing. Otherwise it names the missing kinds, joined by
// commas with "and" before the last. A folder that cannot be read gives the system's reason
// instead of a list.
TEST(FolderSearch, SaysWhatItDidNotFind) {
    TempDir dir;
    const std::string d = dir.Path().string();
    struct Row {
        std::vector<std::string> files;
        std::string text;
    } rows[] = {
        {With(kDesktop, {"Backup/MemoPlusDrawingDB.PDB"}), ""},
        {kDesktop, "Not found in " + d + ": the drawing database (MemoPlusDrawingDB.PDB)."},
        {{"Memopad/memopad.dat", "Address/address.dat"},
         "Not found in " + d +
             ": the date book (Datebook/datebook.dat or DatebookDB.pdb), the to-do list "
             "(Todo/todo.dat or ToDoDB.pdb) and the drawing database (MemoPlusDrawingDB.PDB)."},
    };
    for (const Row& row : rows) {
        // One folder serves all rows because its path is part of the expected texts. It is emptied
        // each time, or the drawing database of the first row would still be found in the second.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        Lay(dir, row.files);
        EXPECT_EQ(NotFoundText(SearchFolder(d)), row.text);
    }
    // This folder is never made, so the search fails as a whole instead of reporting five missing
    // files.
    const FolderContents none = SearchFolder(d + "/none");
    EXPECT_FALSE(none.AllFour());
    EXPECT_EQ(NotFoundText(none), d + "/none cannot be read: No such file or directory");
}

// The load's own rule, which the search reports: the usual place first, then the same name in
// any case there, beside the memo pad file, or in a Backup folder beside it.
TEST(FolderSearch, DrawingDatabaseBesideTheMemoPad) {
    // `memoPad` is only a path: no row lays that file, so the answer depends on the drawing
    // databases alone. With no files at all the usual path comes back, although nothing is there.
    struct Row {
        std::vector<std::string> files;
        const char* memoPad;
        const char* drawings;
    } rows[] = {
        {{"u/Backup/MemoPlusDrawingDB.PDB", "u/memopad/MemoPlusDrawingDB.PDB"},
         "u/memopad/memopad.dat",
         "u/Backup/MemoPlusDrawingDB.PDB"},
        {{"u/BACKUP/memoplusdrawingdb.PDB"},
         "u/memopad/memopad.dat",
         "u/BACKUP/memoplusdrawingdb.PDB"},
        {{"u/memopad/MemoPlusDrawingDB.pdb"},
         "u/memopad/MemoDB.pdb",
         "u/memopad/MemoPlusDrawingDB.pdb"},
        {{"u/Backup/MemoPlusDrawingDB.PDB"}, "u/memopad.dat", "u/Backup/MemoPlusDrawingDB.PDB"},
        {{}, "u/memopad/memopad.dat", "u/Backup/MemoPlusDrawingDB.PDB"},
    };
    for (const Row& row : rows) {
        TempDir dir;
        Lay(dir, row.files);
        const std::string memoPad = dir.File(row.memoPad);
        // The usual place is a Backup folder beside the memo pad's folder: "u/memopad/memopad.dat"
        // gives "u/Backup". For "u/memopad.dat" two steps up leave nothing, so the usual place is
        // "Backup" in the temporary folder, which does not exist, and the file must be found
        // through the memo pad's own folder "u".
        const std::string usual = dir.File(
            (fs::path(row.memoPad).parent_path().parent_path() / "Backup" / "MemoPlusDrawingDB.PDB")
                .string());
        EXPECT_EQ(Relative(dir, DrawingDatabaseOf(memoPad, usual)), row.drawings) << row.memoPad;
    }
}

}  // namespace
}  // namespace lodestar
