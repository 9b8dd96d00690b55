// lodestar-convert as a program: the databases made from the sample data byte for byte, the
// loss report and --strict, atomic writes, usage and failures; and lodestar-dump pdb on them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using dumptest::ReadBack;
using dumptest::RunDump;
using List = std::vector<std::string>;

// Runs lodestar-convert as a child process on small desktop files in the fixture's folder dir_,
// then checks the exit status, both output streams and the bytes left on disk. Results are mostly
// read back through lodestar-dump pdb, so a failing check on the JSON can come from either
// program. The golden files live in the source tree, not in dir_, so an update run changes the
// checkout itself. The cases also fix what must stay untouched: an older output file when a
// conversion is refused, and the input file.
const fs::path kGolden = fs::path(LODESTAR_SOURCE_DIR) / "tests" / "golden" / "handheld";

// The zone is pinned for each conversion, so that times in the databases and messages do not vary
// with the machine that runs the tests.
DumpRun Convert(const List& args) {
    return dumptest::RunProgram(LODESTAR_CONVERT, args, {.env = {{"TZ", "UTC0"}}});
}

class ConvertProgram : public dumptest::DumpFolderTest {};

// The sample data of one fixed day, converted at one fixed moment in UTC, is always the same
// bytes. LODESTAR_UPDATE_GOLDEN=1 writes the files anew after a deliberate change.
TEST_F(ConvertProgram, SampleDataGivesTheGoldenDatabases) {
    DumpRun sample = dumptest::RunProgram(
        LODESTAR_SAMPLE, {(dir_ / "sample").string(), "--now", "2026-03-14T10:20:30"},
        {.env = {{"TZ", "UTC0"}}});
    // The loop below needs the files of this run, so a failure ends the test here with the
    // program's own message.
    ASSERT_EQ(sample.status, 0) << sample.err;
    // One string serves two checks in each case: kind is the command given to the converter and
    // the "kind" the dump must print, and golden names both the output in dir_ and the file it is
    // compared with.
    struct Case {
        const char* kind;
        const char* source;
        const char* golden;
    } cases[] = {
        {"memos", "memopad/memopad.dat", "MemoDB.pdb"},
        {"addresses", "address/address.dat", "AddressDB.pdb"},
        {"todos", "todo/todo.dat", "ToDoDB.pdb"},
        {"datebook", "datebook/datebook.dat", "DatebookDB.pdb"},
    };
    // Only the presence of the variable counts, not its value: setting it to 0 also updates.
    const bool update = std::getenv("LODESTAR_UPDATE_GOLDEN") != nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::path out = dir_ / c.golden;
        DumpRun r = Convert({c.kind, (dir_ / "sample" / c.source).string(), "-o", out.string(),
                             "--now", "2026-03-14T10:20:30"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        std::string bytes = ReadBack(out);
        if (update) {
            fs::create_directories(kGolden);
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // disk when the golden file is read back below. In an update run the comparison
            // therefore sees its own output, and only the dump checks still test the result.
            std::ofstream(kGolden / c.golden, std::ios::binary) << bytes;
        }
        std::string golden = ReadBack(kGolden / c.golden);
        // Without this an empty golden file would match an empty output.
        ASSERT_FALSE(golden.empty());
        // Compared with == inside EXPECT_TRUE so that a failure names the file and does not print
        // two binary strings.
        EXPECT_TRUE(bytes == golden) << "differs from " << (kGolden / c.golden).string();

        // Equal bytes only show that nothing changed. Reading the database back shows that it has
        // the right kind, takes its creation time from --now, has Unfiled as its first category
        // and holds records.
        DumpRun dump = RunDump({"pdb", out.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        auto doc = nlohmann::json::parse(dump.out);
        EXPECT_EQ(doc["kind"], c.kind);
        EXPECT_EQ(doc["created"], "2026-03-14T10:20:30");
        EXPECT_EQ(doc["categories"][0]["name"], "Unfiled");
        EXPECT_FALSE(doc["records"].empty());
    }
}

TEST_F(ConvertProgram, DumpPrintsTheDatabase) {
    fixtures::ToDoBuilder file;
    file.Category(2, "Home");
    fixtures::ToDoItem rent;
    rent.id = 40;
    rent.description = "Pay rent";
    rent.priority = 2;
    rent.category = 2;
    rent.isPrivate = 1;
    // The byte E9 of the desktop's code page must come out of the dump as the UTF-8 letter é.
    rent.note = "Caf\xE9";
    file.Add(rent);
    auto source = (dir_ / "todo.dat").string(), out = (dir_ / "ToDoDB.pdb").string();
    file.WriteTo(source);
    ASSERT_EQ(Convert({"todos", source, "-o", out, "--now", "2004-03-15T09:30:00"}).status, 0);
    DumpRun r = RunDump({"pdb", out});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The text is compared whole, so key order, indentation and the final newline count too.
    // Unfiled stands in slot 0 although the builder only added Home, both times come from --now,
    // and uniqueIdSeed is 41, one above the record's id 40.
    EXPECT_EQ(r.out, R"({
  "file": ")" + out + R"(",
  "name": "ToDoDB",
  "kind": "todos",
  "type": "DATA",
  "creator": "todo",
  "attributes": 8,
  "version": 0,
  "created": "2004-03-15T09:30:00",
  "modified": "2004-03-15T09:30:00",
  "backedUp": null,
  "modificationNumber": 0,
  "uniqueIdSeed": 41,
  "categories": [
    {
      "slot": 0,
      "name": "Unfiled",
      "id": 0
    },
    {
      "slot": 2,
      "name": "Home",
      "id": 2
    }
  ],
  "lastCategoryId": 15,
  "sortOrder": 0,
  "changedSettings": 0,
  "records": [
    {
      "index": 0,
      "uniqueId": 40,
      "deleted": false,
      "secret": true,
      "dirty": false,
      "category": 2,
      "due": null,
      "priority": 2,
      "completed": false,
      "description": "Pay rent",
      "note": "Café"
    }
  ]
}
)");
}

TEST_F(ConvertProgram, LossesAreReportedAndStrictRefusesThem) {
    fixtures::MemoPadBuilder file;
    // The memo that is too long stands between two short ones, so the test also shows that its
    // neighbours survive the cut.
    file.Memo(3, "fine").Memo(4, std::string(5000, 'x')).Memo(5, "also fine");
    auto source = (dir_ / "memopad.dat").string(), out = (dir_ / "MemoDB.pdb").string();
    file.WriteTo(source);
    // Something must already be at the output path, or the check after the strict run could not
    // tell an untouched file from one that was never written.
    fixtures::WriteFile(out, "old content");

    DumpRun strict = Convert({"memos", source, "-o", out, "--strict"});
    EXPECT_EQ(strict.status, 1);
    // Searched for, not compared whole, because the strict run also prints text about --strict.
    // The report counts records from 1, so record 2 is index 1 in the JSON below.
    EXPECT_NE(strict.err.find(source +
                              ": record 2 (id 4): lost: memo text longer than 4096 bytes, cut\n"),
              std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("--strict"), std::string::npos) << strict.err;
    EXPECT_EQ(ReadBack(out), "old content");

    DumpRun loose = Convert({"memos", source, "-o", out});
    EXPECT_EQ(loose.status, 0);
    EXPECT_EQ(loose.out, "");
    // Here the loss must be the only line, and it does not change the exit status 0.
    EXPECT_EQ(loose.err, "lodestar-convert: " + source +
                             ": record 2 (id 4): lost: memo text longer than 4096 bytes, cut\n");
    auto doc = nlohmann::json::parse(RunDump({"pdb", out}).out);
    ASSERT_EQ(doc["records"].size(), 3u);
    // Of the 5000 bytes 4096 stay and 904 are lost.
    EXPECT_EQ(doc["records"][1]["text"].get<std::string>().size(), 4096u);

    // Without a loss --strict writes, and replaces the file whole: no temporary file is left.
    fixtures::MemoPadBuilder().Memo(1, "one").WriteTo(source);
    EXPECT_EQ(Convert({"memos", source, "-o", out, "--strict"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(RunDump({"pdb", out}).out)["records"].size(), 1u);
    // The two entries are memopad.dat and MemoDB.pdb. A test change that puts another file in dir_
    // must change this count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(ConvertProgram, FailuresAndExitStatus) {
    auto source = (dir_ / "memopad.dat").string(), missing = (dir_ / "missing.dat").string();
    auto out = (dir_ / "out.pdb").string(), folder = (dir_ / "folder").string();
    fixtures::MemoPadBuilder().Memo(1, "one").WriteTo(source);
    fs::create_directories(folder);
    // Status 2 stands for a mistake on the command line, status 1 for a file that cannot be read,
    // converted or written. Every part of inErr must occur in the message, in no set order. The
    // case where the output is the input spells the path with an extra ".", so comparing the two
    // strings would not find them equal.
    struct Case {
        const char* name;
        List args;
        int status;
        List inErr;
    } cases[] = {
        {"no arguments", {}, 2, {"usage"}},
        {"no -o", {"memos", source}, 2, {"-o OUTPUT is required", "usage"}},
        {"unknown kind", {"notes", source, "-o", out}, 2, {"unknown command 'notes'", "usage"}},
        {"unknown option", {"memos", source, "-o", out, "--zone"}, 2, {"--zone", "usage"}},
        {"-o without value", {"memos", source, "-o"}, 2, {"-o needs a value"}},
        {"two files", {"memos", source, source, "-o", out}, 2, {"usage"}},
        {"bad --now", {"memos", source, "-o", out, "--now", "2004-03-15"}, 2, {"--now"}},
        {"missing file", {"memos", missing, "-o", out}, 1, {missing, "No such file or directory"}},
        {"input is a folder", {"todos", folder, "-o", out}, 1, {folder, "Is a directory"}},
        {"output is a folder", {"memos", source, "-o", folder}, 1, {"cannot write " + folder}},
        {"output is the input",
         {"memos", source, "-o", (dir_ / "." / "memopad.dat").string()},
         1,
         {"is the desktop data file " + source}},
        {"output in a missing folder",
         {"memos", source, "-o", (dir_ / "none" / "out.pdb").string()},
         1,
         {"cannot write " + (dir_ / "none" / "out.pdb").string() + ": the folder " +
          (dir_ / "none").string() + " does not exist"}},
        {"output inside a file",
         {"memos", source, "-o", source + "/out.pdb"},
         1,
         {"cannot write " + source + "/out.pdb: " + source + " is not a folder"}},
        {"empty output name", {"memos", source, "-o", ""}, 2, {"-o needs a file name", "usage"}},
        {"a file of another kind",
         {"todos", source, "-o", out},
         1,
         {source + " is a memo pad, not a to-do list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DumpRun r = Convert(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        for (const auto& part : c.inErr) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        // The first newline must also be the last character, so a failure with status 1 is one
        // line without the usage text.
        if (c.status == 1) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
    // Checked once after all the cases: no failure may leave an output file, create the missing
    // folder or alter the source that several cases name as their output or its parent.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_ / "none"));
    EXPECT_EQ(ReadBack(source), fixtures::MemoPadBuilder().Memo(1, "one").Build());
    // "-o -" is standard output, and no file of that name.
    DumpRun toOut = dumptest::RunProgram(LODESTAR_CONVERT, {"memos", source, "-o", "-"},
                                         {.dir = dir_, .env = {{"TZ", "UTC0"}}});
    EXPECT_EQ(toOut.status, 0) << toOut.err;
    // The database starts with its name, so these six bytes show that the database itself went to
    // standard output.
    EXPECT_EQ(toOut.out.substr(0, 6), "MemoDB");
    // The program ran with dir_ as its folder, so a file called "-" would have appeared here.
    EXPECT_FALSE(fs::exists(dir_ / "-"));
    DumpRun help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("datebook FILE -o OUTPUT"), std::string::npos);
}

TEST_F(ConvertProgram, DumpRefusesWhatIsNoHandheldDatabase) {
    auto memo = (dir_ / "memopad.dat").string(), drawing = (dir_ / "draw.pdb").string();
    fixtures::MemoPadBuilder().Memo(1, "one").WriteTo(memo);
    // The buffer is long enough to be read as a header, so this file is refused for the kind
    // written at bytes 60 to 67 and not for its length.
    std::string db(78, '\0');
    db.replace(0x3C, 8, "G010G201");
    fixtures::WriteFile(drawing, db);
    struct Case {
        std::string file;
        std::string inErr;
    } cases[] = {{memo, "not a database"}, {drawing, "not a memo, address, to-do or date book"}};
    for (const auto& c : cases) {
        DumpRun r = RunDump({"pdb", c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.file + ": " + c.inErr), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lodestar
