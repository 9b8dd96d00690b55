// lodestar-export as a program: files cut short, errors and exit codes, the atomic -o file,
// the record selection options and the folder of memos.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/DesktopFileBuilder.h"
#include "builders/DrawingDbBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using fixtures::AddressRecord;
using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;

// The tests run the export program on small databases that the builders write into the fixture's
// folder, and judge it by its exit status, its two output streams and the files it leaves. Status
// 0 is success, even with a warning about a file cut short; 1 means a file could not be read,
// written or used for the command; 2 is a usage error. Records go to standard output or a named
// target, while counts and warnings go to standard error, so the two can be compared apart. The
// time zone is fixed to UTC so that results do not depend on the machine.
DumpRun Export(const std::vector<std::string>& args) {
    return dumptest::RunProgram(LODESTAR_EXPORT, args, {.env = {{"TZ", "UTC0"}}});
}

class ExportCommand : public dumptest::DumpFolderTest {
  protected:
    // Joins the name to the folder without creating anything, so a test can also name a file that
    // must not exist.
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Two memos in Work, one private and one deleted in Unfiled.
    std::string MemoPad() const {
        MemoPadBuilder b;
        b.Category(1, "Work");
        // Both Work memos begin with the line "Plan", which the memos command turns into the file
        // name, so the second one has to be numbered.
        b.Memo({.recordId = 1, .text = "Plan\r\nfirst line", .category = 1});
        b.Memo({.recordId = 2, .text = "Plan\r\nsecond", .category = 1});
        // Private memos are exported by default; --no-private leaves this one out. With no
        // category set, it counts as Unfiled.
        b.Memo({.recordId = 3, .text = "Secret", .privateValue = 1});
        // Status 4 marks the memo as deleted, so it is left out unless --deleted is given.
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
    // The long note gives the cut room to fall inside this record, leaving the one before it
    // untouched.
    two.note = "A note long enough to be cut in the middle";
    b.Add(two);
    std::string bytes = b.Build();
    std::string path = Path("address.dat");
    fixtures::WriteFile(path, bytes.substr(0, bytes.size() - 20));

    fixtures::DateBookBuilder events;
    // The second description is long for the same reason: the 30 bytes cut below must come out of
    // the last event, not the first.
    for (const char* name : {"Smith's birthday", "Jones's party at the end of the week"}) {
        fixtures::DateBookEvent e;
        e.start = e.end = fixtures::UtcSeconds(2001, 3, 5, 9);
        e.description = name;
        events.Event(e);
    }
    std::string eventBytes = events.Build();
    std::string datebook = Path("datebook.dat");
    fixtures::WriteFile(datebook, eventBytes.substr(0, eventBytes.size() - 30));

    struct Case {
        std::vector<std::string> args;
        const char* count;
    };
    // Each damaged file goes through two commands, since the warning and the rule of complete
    // records must hold for CSV as well as for the vCard and calendar output.
    for (const Case& c : {Case{{"contacts", path}, "1 address"},
                          {{"csv", "address", path}, "1 address"},
                          {{"calendar", datebook}, "1 event"},
                          {{"csv", "datebook", datebook}, "1 event"}}) {
        // The database is the last argument in each case. The cases hold their own copies of the
        // names, so reusing path does not alter the later ones.
        path = c.args.back();
        DumpRun r = Export(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_NE(r.out.find("Smith"), std::string::npos) << c.args[0];
        // Nothing of the incomplete record may appear, not even the name that lies before the cut.
        EXPECT_EQ(r.out.find("Jones"), std::string::npos) << c.args[0];
        // The error text is compared whole, which also fixes the order: the warning first, then
        // the count, and no further line.
        EXPECT_EQ(r.err, "lodestar-export: warning: " + path +
                             " ends before its last record; the complete records are shown\n"
                             "lodestar-export: " +
                             c.count + " written to standard output\n");
    }
}

TEST_F(ExportCommand, ErrorsNameTheFileAndExitAsTheDumpDoes) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // Just the start is compared, because the system's own words for the error follow the file
        // name and differ between platforms.
        std::string errStart;
    };
    std::string missing = Path("missing.dat");
    std::string pad = Path("memopad.dat");
    // The pad is a complete memo pad, so the cases that name it fail because of an option, a
    // missing category or the kind of database, not because the file cannot be read.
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
        // substr cuts at the end of a shorter text instead of throwing, so a message that is too
        // short shows up as a failed comparison.
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
        // After a specific usage error the usage text follows on a line of its own. With no
        // arguments at all it is the first thing printed, so no line break comes before it, and
        // its start was already compared above.
        if (c.status == 2 && !c.args.empty()) {
            EXPECT_NE(r.err.find("\nusage: lodestar-export "), std::string::npos) << r.err;
        }
    }
}

// Help that was asked for is a success and goes to standard output, unlike the usage text after an
// error.
TEST_F(ExportCommand, HelpListsEveryCommand) {
    DumpRun r = Export({"--help"});
    EXPECT_EQ(r.status, 0);
    // The leading line break and two spaces tie each command to the start of its line, so a
    // mention elsewhere in the help does not count.
    for (const char* usage :
         {"\n  calendar [DATEBOOK] [--todo TODO] [--floating] [-o FILE]",
          "\n  contacts ADDRESS [--sort 0|1] [--vcard 3.0|4.0]",
          "\n  csv memopad|address|todo|datebook FILE", "\n  memos MEMOPAD --dir DIR"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage << "\n" << r.out;
}

// "-o -" is standard output; an empty name is a usage error; a missing folder is an error that
// names it, and is not made.
TEST_F(ExportCommand, OutputOption) {
    // The memo pad is good in all four cases, so the outcome depends on the -o value alone.
    const std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    const std::string missing = Path("none") + "/out.csv";
    struct Case {
        const char* name;
        std::string output;
        int status;
        std::string err;
    } cases[] = {
        {"dash", "-", 0,
         "lodestar-export: 3 memos written to standard output\n"
         "lodestar-export: 1 memo left out: deleted\n"},
        {"empty", "", 2, "lodestar-export: -o needs a file name, or - for standard output\n"},
        {"missing folder", missing, 1,
         "lodestar-export: cannot write " + missing + ": the folder " + Path("none") +
             " does not exist\n"},
        {"inside a file", pad + "/out.csv", 1,
         "lodestar-export: cannot write " + pad + "/out.csv: " + pad + " is not a folder\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This run also sets the folder, which Export does not: if "-" were taken for a file name,
        // the file would appear there and the check after the loop would find it.
        DumpRun r = dumptest::RunProgram(LODESTAR_EXPORT, {"csv", "memopad", pad, "-o", c.output},
                                         {.dir = dir_, .env = {{"TZ", "UTC0"}}});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.err.empty() ? r.err.size() : c.err.size()), c.err);
        // "recordId," is the 9 characters that open the CSV header. On an error the expected text
        // is empty, which holds just when nothing at all was printed.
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
    // The old content is a marker: if it is still there after the failed run, the file was neither
    // emptied nor replaced.
    fixtures::WriteFile(out.string(), "old");

    // Here the input is what fails, so the output file must not be touched although its name is
    // valid.
    DumpRun failed = Export({"csv", "memopad", Path("missing.dat"), "-o", out.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(dumptest::ReadBack(out), "old");

    fs::create_directory(dir_ / "folder");
    // Now the input is good and the target is what fails: a folder stands where the file should
    // go.
    DumpRun onFolder = Export({"csv", "memopad", pad, "-o", (dir_ / "folder").string()});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("cannot write " + (dir_ / "folder").string()), std::string::npos)
        << onFolder.err;

    DumpRun good = Export({"csv", "memopad", pad, "-o", out.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    // With -o the records go to the file alone, so standard output stays empty.
    EXPECT_EQ(good.out, "");
    EXPECT_EQ(dumptest::ReadBack(out).substr(0, 9), "recordId,");
    // Counting the entries reveals a temporary file left in the folder by one of the three runs,
    // whatever it was called.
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
    // By default the private memo 3 is kept and the deleted memo 4 is not. "work" finds Work, so
    // category names ignore case. The last case combines the filters: Unfiled holds 3 and 4,
    // --no-private drops 3, and --deleted lets 4 in.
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
        // Reads the ids back from the CSV. The first CRLF ends the header, and a digit after a
        // CRLF starts a record, from which stoi takes the number up to the comma. The bounds check
        // covers the last CRLF, which has nothing after it. A break inside a memo is passed over
        // because the next line starts with a letter, as in "first line"; a fixture memo with a
        // line that starts with a digit would be taken for a record.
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
    // The second run must give the same message and the same files as the first, so the checks
    // after the loop see the result of both.
    for (int run = 0; run < 2; ++run) {
        DumpRun r = Export({"memos", pad, "--dir", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        // The text is compared whole and has no line about the deleted memo, where the csv command
        // prints one for the same pad.
        EXPECT_EQ(r.err, "lodestar-export: 3 memos written to " + out.string() + "\n");
    }
    // The title line stays in the file as well as giving it its name, and the CRLF of the database
    // becomes a single LF.
    EXPECT_EQ(dumptest::ReadBack(out / "Work" / "Plan.txt"), "Plan\nfirst line");
    EXPECT_EQ(dumptest::ReadBack(out / "Work" / "Plan (2).txt"), "Plan\nsecond");
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Secret.txt"), "Secret");
    // The recursive walk counts folders too. Had the second run numbered the titles again, files
    // such as a third Plan would raise the total above 5.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(out)) ++files;
    EXPECT_EQ(files, 5);  // two folders, three files
}

// Each export says how many records it wrote where, and how many it left out and why.
TEST_F(ExportCommand, CalendarContactsAndCsvCountWhatTheyWroteAndLeftOut) {
    fixtures::DateBookBuilder events;
    // The events differ just in id, status and privacy, so a difference in the counts can come
    // only from those or from the repeat rules set below.
    auto event = [&](std::int32_t id, std::int32_t status, bool isPrivate) {
        fixtures::DateBookEvent e;
        e.id = id;
        e.status = status;
        e.isPrivate = isPrivate;
        e.start = e.end = fixtures::UtcSeconds(2001, 3, 5, 9);  // a Monday
        e.description = "Event";
        return e;
    };
    // One plain event, one deleted and one private, which covers the two reasons that the options
    // control.
    events.Event(event(1, 0, false)).Event(event(2, 4, false)).Event(event(3, 0, true));
    // Weekly on Mondays until the next Sunday: one day, taken by its exception.
    auto excepted = event(4, 0, false);
    // Mondays from 5 March up to 11 March are just the 5th, as the next falls on the 12th. The
    // exception on the 5th therefore leaves nothing.
    excepted.repeat = fixtures::Rule(2, 1, fixtures::UtcSeconds(2001, 3, 11), 0x02);
    excepted.repeat.exceptions = {fixtures::UtcSeconds(2001, 3, 5)};
    events.Event(excepted);
    // Weekly on Mondays, ending the day before it starts: no day at all.
    auto ended = event(5, 0, false);
    // The rule ends on 4 March and the event starts on the 5th, so no Monday fits even before
    // exceptions are looked at. The calendar export reports this as a separate reason.
    ended.repeat = fixtures::Rule(2, 1, fixtures::UtcSeconds(2001, 3, 4), 0x02);
    events.Event(ended);
    std::string datebook = Path("datebook.dat");
    fixtures::WriteFile(datebook, events.Build());
    fixtures::AddressBookBuilder book;
    AddressRecord a;
    a.lastName = "Smith";
    book.Add(a);
    a.id = 2;
    a.isPrivate = 1;
    book.Add(a);
    std::string address = Path("address.dat");
    fixtures::WriteFile(address, book.Build());
    std::string out = Path("out.txt");

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // The counts add up to the five events. A plain calendar run writes 1 and 3 and leaves out 2,
    // 4 and 5, each for its own reason. With --no-private and --deleted it writes 1 and 2 and
    // leaves out 3 instead. CSV writes 4, because an event without any occurrence is still a
    // record there and just the deleted one is dropped.
    const std::vector<Case> cases = {
        {{"calendar", datebook, "-o", out},
         {"2 events written to " + out, "1 event left out: deleted",
          "1 event left out: no occurrence left after the exceptions",
          "1 event left out: its repeat rule gives no day"}},
        {{"calendar", datebook, "--no-private", "--deleted"},
         {"2 events written to standard output", "1 event left out: private",
          "1 event left out: no occurrence left after the exceptions",
          "1 event left out: its repeat rule gives no day"}},
        {{"csv", "datebook", datebook},
         {"4 events written to standard output", "1 event left out: deleted"}},
        {{"contacts", address, "--no-private", "-o", out},
         {"1 address written to " + out, "1 address left out: private"}},
        {{"csv", "address", address}, {"2 addresses written to standard output"}},
    };
    for (const auto& c : cases) {
        DumpRun r = Export(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string err;
        // The expected lines are joined in order and compared whole, so the count of written
        // records must come first and the reasons must keep their sequence.
        for (const auto& line : c.lines) err += "lodestar-export: " + line + "\n";
        EXPECT_EQ(r.err, err) << testing::PrintToString(c.args);
    }
}

// The to-do list alone makes a calendar of to-dos; with neither file it is a usage error.
TEST_F(ExportCommand, CalendarOfToDosNeedsNoDateBook) {
    fixtures::ToDoBuilder b;
    b.Category(1, "Home");
    fixtures::ToDoItem t;
    t.description = "Pay rent";
    t.category = 1;
    b.Add(t);
    // The same item is changed and added again, now as record 2 with no category, so that the
    // filter has something to leave out.
    t.id = 2;
    t.description = "Call";
    t.category = 0;
    b.Add(t);
    std::string todo = Path("todo.dat");
    fixtures::WriteFile(todo, b.Build());

    // No date book is given, and the category is in lower case although the database has "Home".
    DumpRun r = Export({"calendar", "--todo", todo, "--category", "home"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The UID is made from the record id, so it also shows which of the two items was written.
    EXPECT_NE(r.out.find("BEGIN:VTODO\r\nUID:todo-1@lodestar\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("todo-2@"), std::string::npos);
    // Without a date book there is nothing to put in an event or a time zone component, so neither
    // may appear.
    EXPECT_EQ(r.out.find("VEVENT"), std::string::npos);
    EXPECT_EQ(r.out.find("VTIMEZONE"), std::string::npos);
    EXPECT_EQ(r.err,
              "lodestar-export: 1 to-do written to standard output\n"
              "lodestar-export: 1 to-do left out: in another category\n");

    // --floating is an option and names no file, so it does not count as input.
    DumpRun none = Export({"calendar", "--floating"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("calendar needs a DATEBOOK file, a --todo TODO file or both"),
              std::string::npos)
        << none.err;
    EXPECT_EQ(Export({"calendar", todo, todo}).status, 2);
}

TEST_F(ExportCommand, ContactsTakeTheVCardVersion) {
    fixtures::AddressBookBuilder b;
    AddressRecord a;
    a.lastName = "Smith";
    b.Add(a);
    std::string address = Path("address.dat");
    fixtures::WriteFile(address, b.Build());
    struct Case {
        std::vector<std::string> options;
        int status;
        const char* has;
    };
    // Without an option the version is 4.0. There UID carries VALUE=text, because its default type
    // in vCard 4.0 is a URI and this id is plain text; 3.0 needs no such parameter. Another
    // version is a usage error that repeats the value given.
    const std::vector<Case> cases = {
        {{}, 0, "BEGIN:VCARD\r\nVERSION:4.0\r\nUID;VALUE=text:address-1@lodestar\r\n"},
        {{"--vcard", "4.0"}, 0, "BEGIN:VCARD\r\nVERSION:4.0\r\n"},
        {{"--vcard", "3.0"}, 0, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:address-1@lodestar\r\n"},
        {{"--vcard", "2.1"}, 2, "--vcard needs 3.0 or 4.0, not 2.1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"contacts", address};
        args.insert(args.end(), c.options.begin(), c.options.end());
        DumpRun r = Export(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // The expected text is looked for in the records after a success and in the messages after
        // an error.
        EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.has), std::string::npos) << r.out << r.err;
    }
}

// Without --drawings the memos take the drawing database the window reads with the memo pad:
// in a backup folder the two databases lie side by side, in any letter case.
TEST_F(ExportCommand, MemoFolderFindsTheDrawingsBesideADatabaseAsTheWindowDoes) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    // The database is put in the memo pad's own folder under a name in lower case, and the command
    // below says nothing about it.
    fixtures::DrawingDbBuilder()
        .G010(3, "secret", fixtures::FilledDrawing(0xFF))
        .WriteTo(Path("memoplusdrawingdb.pdb"));
    fs::path out = dir_ / "memos";
    DumpRun r = Export({"memos", pad, "--dir", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The drawing is counted beside the memos, which shows that it was found and written.
    EXPECT_EQ(r.err, "lodestar-export: 3 memos and 1 drawing written to " + out.string() + "\n");
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the three characters
    // from position 1.
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Secret.png").substr(1, 3), "PNG");
}

// --drawings names the drawing database instead of the one beside the memo pad's folder; one
// that cannot be read is an error, as any named file.
TEST_F(ExportCommand, MemoFolderTakesTheDrawingsNamed) {
    std::string pad = Path("memopad.dat");
    fixtures::WriteFile(pad, MemoPad());
    // The name differs from the one found by itself in the test above, so a drawing in the output
    // shows that the option was used.
    const std::string db = Path("drawings.pdb");
    fixtures::DrawingDbBuilder().G010(3, "secret", fixtures::FilledDrawing(0xFF)).WriteTo(db);
    fs::path out = dir_ / "memos";
    DumpRun r = Export({"memos", pad, "--dir", out.string(), "--drawings", db});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lodestar-export: 3 memos and 1 drawing written to " + out.string() + "\n");
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Secret.png").substr(1, 3), "PNG");
    // Just the memo that has a drawing gets a picture; the others must not receive an empty or
    // shared one.
    EXPECT_FALSE(fs::exists(out / "Work" / "Plan.png"));

    // A drawing database that is asked for by name has to exist. Without the option its absence is
    // no error, as the earlier memo folder test runs with none and succeeds.
    DumpRun missing = Export({"memos", pad, "--dir", out.string(), "--drawings", Path("none.pdb")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.find("lodestar-export: cannot open " + Path("none.pdb") + ": "), 0u)
        << missing.err;
}

}  // namespace
}  // namespace lodestar
