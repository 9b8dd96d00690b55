// lodestar-export as a program: files cut short, errors and exit codes, the atomic -o file,
// the record selection options and the folder of memos.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dump/DumpSupport.h"
#include "tests/fixtures/AddressBookBuilder.h"
#include "tests/fixtures/DateBookBuilder.h"
#include "tests/fixtures/DesktopFileBuilder.h"
#include "tests/fixtures/DrawingDbBuilder.h"
#include "tests/fixtures/MemoPadBuilder.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using fixtures::AddressRecord;
using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;

DumpRun Export(const std::vector<std::string>& args) {
    return dumptest::RunProgram(LODESTAR_EXPORT, args, {.env = {{"TZ", "UTC0"}}});
}

class ExportCommand : public dumptest::DumpFolderTest {
  protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Two memos in Work, one private and one deleted in Unfiled.
    std::string MemoPad() const {
        MemoPadBuilder b;
        b.Category(1, "Work");
        b.Memo({.recordId = 1, .text = "Plan\r\nfirst line", .category = 1});
        b.Memo({.recordId = 2, .text = "Plan\r\nsecond", .category = 1});
        b.Memo({.recordId = 3, .text = "Secret", .privateValue = 1});
        b.Memo({.recordId = 4, .status = 4, .text = "Gone"});
        return b.Build();
    }
};

// A file cut inside its last record: the complete records are exported, the warning is the one
// lodestar-dump gives, and the exit status is 0.
TEST_F(ExportCommand, FileCutShortExportsItsCompleteRecordsAndWarns) {
    fixtures::AddressBookBuilder b;
    AddressRecord one;
    one.lastName = "Smith";
    b.Add(one);
    AddressRecord two;
    two.id = 2;
    two.lastName = "Jones";
    two.note = "A note long enough to be cut in the middle";
    b.Add(two);
    std::string bytes = b.Build();
    std::string path = Path("address.dat");
    fixtures::WriteFile(path, bytes.substr(0, bytes.size() - 20));

    fixtures::DateBookBuilder events;
    for (const char* name : {"Smith's birthday", "Jones's party at the end of the week"}) {
        fixtures::DateBookEvent e;
        e.start = e.end = fixtures::UtcSeconds(2001, 3, 5, 9);
        e.description = name;
        events.Event(e);
    }
    std::string eventBytes = events.Build();
    std::string datebook = Path("datebook.dat");
    fixtures::WriteFile(datebook, eventBytes.substr(0, eventBytes.size() - 30));

    for (const std::vector<std::string>& args : {std::vector<std::string>{"contacts", path},
                                                 {"csv", "address", path},
                                                 {"calendar", datebook},
                                                 {"csv", "datebook", datebook}}) {
        path = args.back();
        DumpRun r = Export(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_NE(r.out.find("Smith"), std::string::npos) << args[0];
        EXPECT_EQ(r.out.find("Jones"), std::string::npos) << args[0];
        EXPECT_EQ(r.err, "lodestar-export: warning: " + path +
                             " ends before its last record; the complete records are shown\n");
    }
}

TEST_F(ExportCommand, ErrorsNameTheFileAndExitAsTheDumpDoes) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    };
    std::string missing = Path("missing.dat");
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    const std::vector<Case> cases = {
        {{"csv", "memopad", missing}, 1, "lodestar-export: cannot open " + missing + ": No such"},
        {{"contacts", dir_.string()}, 1, "lodestar-export: cannot open " + dir_.string() + ":"},
        {{}, 2, "usage: lodestar-export COMMAND"},
        {{"calendarx"}, 2, "lodestar-export: unknown command 'calendarx'"},
        {{"csv", "pictures", pad}, 2, "lodestar-export: csv needs memopad, address, todo"},
        {{"csv", "memopad", pad, "--colour"}, 2, "lodestar-export: unknown option --colour"},
        {{"csv", "memopad", pad, "-o"}, 2, "lodestar-export: -o needs a value"},
        {{"memos", pad}, 2, "lodestar-export: memos needs --dir DIR"},
        {{"contacts", pad, "--sort", "2"}, 2, "lodestar-export: --sort needs 0 or 1"},
        {{"csv", "memopad", pad, "--category", "Play"},
         1,
         "lodestar-export: " + pad + " has no category Play"},
        {{"contacts", pad}, 1, "lodestar-export: " + pad + " is a memo pad, not an address book\n"},
        {{"calendar", pad}, 1, "lodestar-export: " + pad + " is a memo pad, not a date book\n"},
        {{"csv", "todo", pad}, 1, "lodestar-export: " + pad + " is a memo pad, not a to-do list\n"},
    };
    for (const auto& c : cases) {
        DumpRun r = Export(c.args);
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
        if (c.status == 2 && !c.args.empty()) {
            EXPECT_NE(r.err.find("\nusage: lodestar-export "), std::string::npos) << r.err;
        }
    }
}

TEST_F(ExportCommand, HelpListsEveryCommand) {
    DumpRun r = Export({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* usage :
         {"\n  calendar DATEBOOK [--todo TODO] [--floating] [-o FILE]",
          "\n  contacts ADDRESS [--sort 0|1]", "\n  csv memopad|address|todo|datebook FILE",
          "\n  memos MEMOPAD --dir DIR"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage << "\n" << r.out;
}

// "-o -" is standard output; an empty name is a usage error; a missing folder is an error that
// names it, and is not made.
TEST_F(ExportCommand, OutputOption) {
    const std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    const std::string missing = Path("none") + "/out.csv";
    struct Case {
        const char* name;
        std::string output;
        int status;
        std::string err;
    } cases[] = {
        {"dash", "-", 0, ""},
        {"empty", "", 2, "lodestar-export: -o needs a file name, or - for standard output\n"},
        {"missing folder", missing, 1,
         "lodestar-export: cannot write " + missing + ": the folder " + Path("none") +
             " does not exist\n"},
        {"inside a file", pad + "/out.csv", 1,
         "lodestar-export: cannot write " + pad + "/out.csv: " + pad + " is not a folder\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DumpRun r = dumptest::RunProgram(LODESTAR_EXPORT, {"csv", "memopad", pad, "-o", c.output},
                                         {.dir = dir_, .env = {{"TZ", "UTC0"}}});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.err.empty() ? r.err.size() : c.err.size()), c.err);
        EXPECT_EQ(r.out.substr(0, 9), c.status == 0 ? "recordId," : "");
    }
    EXPECT_FALSE(fs::exists(Path("none")));
    EXPECT_FALSE(fs::exists(Path("-")));
}

// -o replaces its file whole or not at all: a failed export leaves the old file as it was and
// no temporary file behind; a good one replaces it.
TEST_F(ExportCommand, OutputFileIsWrittenAtomically) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    fs::path out = dir_ / "out.csv";
    fixtures::WriteFile(out.string(), "old");

    DumpRun failed = Export({"csv", "memopad", Path("missing.dat"), "-o", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(dumptest::ReadBack(out), "old");

    fs::create_directory(dir_ / "folder");
    DumpRun onFolder = Export({"csv", "memopad", pad, "-o", (dir_ / "folder").string()});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("cannot write " + (dir_ / "folder").string()), std::string::npos)
        << onFolder.err;

    DumpRun good = Export({"csv", "memopad", pad, "-o", out.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "");
    EXPECT_EQ(dumptest::ReadBack(out).substr(0, 9), "recordId,");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 3);  // memopad.dat, out.csv, folder
}

TEST_F(ExportCommand, SelectionOptions) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    struct Case {
        std::vector<std::string> options;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {{}, {1, 2, 3}},
        {{"--deleted"}, {1, 2, 3, 4}},
        {{"--no-private"}, {1, 2}},
        {{"--category", "work"}, {1, 2}},
        {{"--category", "Unfiled", "--deleted", "--no-private"}, {4}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"csv", "memopad", pad};
        args.insert(args.end(), c.options.begin(), c.options.end());
        DumpRun r = Export(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<int> ids;
        for (size_t at = r.out.find("\r\n"); at != std::string::npos;
             at = r.out.find("\r\n", at + 2)) {
            if (at + 2 < r.out.size() && std::isdigit(static_cast<unsigned char>(r.out[at + 2])))
                ids.push_back(std::stoi(r.out.substr(at + 2)));
        }
        EXPECT_EQ(ids, c.ids) << testing::PrintToString(c.options);
    }
}

// Memos with the same title are numbered, a folder per category, line breaks as LF; a second
// export into the same folder replaces the files instead of numbering them again.
TEST_F(ExportCommand, MemoFolderNumbersClashesAndReplacesOnASecondRun) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    fs::path out = dir_ / "memos";
    for (int run = 0; run < 2; ++run) {
        DumpRun r = Export({"memos", pad, "--dir", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "lodestar-export: 3 memos written to " + out.string() + "\n");
    }
    EXPECT_EQ(dumptest::ReadBack(out / "Work" / "Plan.txt"), "Plan\nfirst line");
    EXPECT_EQ(dumptest::ReadBack(out / "Work" / "Plan (2).txt"), "Plan\nsecond");
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Secret.txt"), "Secret");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(out)) ++files;
    EXPECT_EQ(files, 5);  // two folders, three files
}

// --drawings names the drawing database instead of the one beside the memo pad's folder; one
// that cannot be read is an error, as any named file.
TEST_F(ExportCommand, MemoFolderTakesTheDrawingsNamed) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    const std::string db = Path("drawings.pdb");
    fixtures::DrawingDbBuilder().G010(3, "secret", fixtures::FilledDrawing(0xFF)).WriteTo(db);
    fs::path out = dir_ / "memos";
    DumpRun r = Export({"memos", pad, "--dir", out.string(), "--drawings", db});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lodestar-export: 3 memos and 1 drawing written to " + out.string() + "\n");
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Secret.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(out / "Work" / "Plan.png"));

    DumpRun missing = Export({"memos", pad, "--dir", out.string(), "--drawings", Path("none.pdb")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.find("lodestar-export: cannot open " + Path("none.pdb") + ": "), 0u)
        << missing.err;
}

}  // namespace
}  // namespace lodestar
