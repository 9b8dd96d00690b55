// The desktop readers given the handheld's own databases: which file is which, what is refused
// and why, and the values that only a database written on the handheld can hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "builders/DesktopFileBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "common/FileImage.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"
#include "handheld/HandheldRecords.h"
#include "tests/fixtures/TempDir.h"

namespace lodestar {
namespace {

using namespace std::string_literals;

// Writes handheld databases in memory and gives them to the desktop readers, checking which are
// accepted, how a refusal is worded and how the values appear on the desktop side. A list of these
// records goes through Db, which adds header fields and application info, and Image turns the
// result into file bytes. Tests damage either the database before it is written or the bytes
// afterwards. Several load the same content from memory and from a file, because both ways must
// give the same answer.
struct Rec {
    std::uint8_t attributes = 0;
    std::string data;
};

// The defaults are filled in first and edit runs just before the block is encoded, so a test
// states only what differs. Records get the ids 1, 2, 3 and so on in list order, which later
// checks rely on.
HandheldDatabase Db(HandheldKind kind, const std::vector<Rec>& records,
                    const std::function<void(HandheldAppInfo&)>& edit = {}) {
    HandheldDatabase db;
    db.name = std::string(InfoOf(kind).name);
    db.type = "DATA";
    db.creator = std::string(InfoOf(kind).creator);
    HandheldAppInfo info;
    info.categories.names[0] = "Unfiled";
    // Address labels are set for each kind, so that an address database without edits has the
    // built-in names.
    for (size_t j = 0; j < kAddressLabels; ++j)
        info.labels[j] = std::string(DefaultAddressLabels()[j]);
    // Calling an empty std::function throws, so the default argument has to be tested for.
    if (edit) edit(info);
    db.appInfo = EncodeAppInfo(kind, info);
    std::uint32_t id = 1;
    for (const auto& r : records) db.records.push_back({r.attributes, id++, r.data});
    return db;
}

std::string Image(HandheldKind kind, const std::vector<Rec>& records = {},
                  const std::function<void(HandheldAppInfo&)>& edit = {}) {
    return WriteHandheldDatabase(Db(kind, records, edit));
}

// Gives the text with its closing zero byte. Cases that need a record without one, or with bytes
// after it, write the bytes by hand.
std::string Memo(std::string_view text) {
    std::string out;
    AppendMemo(out, text);
    return out;
}

std::string Event(const HandheldEvent& e) {
    std::string out;
    AppendEvent(out, e);
    return out;
}

std::uint16_t Packed(int y, int m, int d) {
    return *PackDay(static_cast<int>(EncodeDate(y, m, d)));
}

// Loads `image` as file `name` into each of the four components; the message of each refusal,
// or "" for a load that went through.
std::vector<std::string> Refusals(const std::string& image) {
    std::vector<std::string> out;
    // Takes the component by value, so each reader starts fresh. The order of the calls below is
    // the order of the results, and the expectations depend on it. Any other exception type is not
    // caught and fails the test.
    auto run = [&](auto component) {
        // Only a name for the messages to start with; the data comes from the buffer.
        component.SetInputFile("FILE");
        try {
            component.LoadFromBuffer(image);
            out.emplace_back();
        } catch (const WrongFileKind& e) {
            out.emplace_back(e.what());
            // A refused load must leave the component without records.
            EXPECT_EQ(component.RecordCount(), 0);
        }
    };
    run(TPMemoPad());
    run(TPAddressBook());
    run(TPToDoList());
    run(TPDateBook());
    return out;
}

// Four images against four readers: the one empty message in each row moves along the diagonal,
// where the reader meets its own kind.
TEST(DatabaseSource, EachReaderTakesItsOwnDatabaseAndRefusesTheOthers) {
    struct Case {
        std::string image;
        std::vector<std::string> refusals;  // memo pad, address book, to-do list, date book
    } cases[] = {
        {Image(HandheldKind::Memos),
         {"", "FILE is the handheld's memo database, not an address database",
          "FILE is the handheld's memo database, not a to-do database",
          "FILE is the handheld's memo database, not a date book database"}},
        {Image(HandheldKind::Addresses),
         {"FILE is the handheld's address database, not a memo database", "",
          "FILE is the handheld's address database, not a to-do database",
          "FILE is the handheld's address database, not a date book database"}},
        {Image(HandheldKind::ToDos),
         {"FILE is the handheld's to-do database, not a memo database",
          "FILE is the handheld's to-do database, not an address database", "",
          "FILE is the handheld's to-do database, not a date book database"}},
        {Image(HandheldKind::DateBook),
         {"FILE is the handheld's date book database, not a memo database",
          "FILE is the handheld's date book database, not an address database",
          "FILE is the handheld's date book database, not a to-do database", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusals(c.image), c.refusals);
}

TEST(DatabaseSource, ADatabaseThatCannotBeReadIsRefusedWithTheReason) {
    const std::string memos = Image(HandheldKind::Memos, {{0, Memo("a")}, {0, Memo("b")}});
    HandheldDatabase other = Db(HandheldKind::Memos, {});
    other.creator = "MPla";
    std::string pastTheEnd = memos;
    // The record count is the big-endian 16-bit value at offset 76, so a 1 in its high byte turns
    // 2 into 256 + 2 = 258. The list alone would then need 258 * 8 bytes after the 78-byte header.
    pastTheEnd[0x4C] = 1;  // 258 records listed, two there
    std::string outside = memos;
    // The record list starts after the 78-byte header with 8 bytes for each entry, and an entry
    // begins with its 32-bit offset. This is the lowest byte of the second entry's offset, the
    // entry the message counts as record 1.
    outside[78 + 8 + 3] = '\x7F';  // the second record's offset past the file
    HandheldDatabase noAppInfo = Db(HandheldKind::Memos, {});
    // 100 bytes cannot hold the category table, whose sixteen names of 16 bytes alone take 256.
    noAppInfo.appInfo.resize(100);
    struct Case {
        const char* what;
        std::string image;
        std::string message;
    } cases[] = {
        {"another application", WriteHandheldDatabase(other),
         "FILE is a database of another application of the handheld (type DATA, creator MPla), "
         "not a memo database"},
        {"a cut header", memos.substr(0, 60),
         "FILE cannot be read as a handheld database: shorter than a database header"},
        {"a record list past the end", pastTheEnd,
         "FILE cannot be read as a handheld database: the record list runs past the end"},
        {"a record past the end", outside,
         "FILE cannot be read as a handheld database: record 1 lies outside its place"},
        {"a short application-info block", WriteHandheldDatabase(noAppInfo),
         "FILE cannot be read as a handheld database: the application-info block is too short"},
    };
    // From memory, and from the file, which is read in pieces where it can be.
    fixtures::TempDir dir;
    // Reading from a file can take a different path than reading from memory, so each kind of
    // damage must give the same message both ways.
    for (const bool fromFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromFile ? ", from the file" : ""));
            TPMemoPad pad;
            try {
                if (fromFile) {
                    pad.SetInputFile(dir.File("memos.pdb"));
                    // Written before the load and under the name the component already holds.
                    fixtures::WriteFile(pad.InputFile(), c.image);
                    pad.LoadFromInputFile();
                } else {
                    pad.SetInputFile("FILE");
                    pad.LoadFromBuffer(c.image);
                }
                ADD_FAILURE() << "not refused";
            } catch (const WrongFileKind& e) {
                // From a file the message starts with a temporary path. Named puts another name in
                // its place, which makes the text comparable; the second check drops the four
                // letters of FILE and expects the rest to be unchanged.
                EXPECT_EQ(std::string(e.Named("FILE").what()), c.message);
                EXPECT_EQ(std::string(e.Named("OTHER").what()), "OTHER" + c.message.substr(4));
                EXPECT_EQ(pad.Count(), 0u);
            }
        }
    }
}

// Recognition rests on the header's name and type. The name must be non-empty printable text
// ending in a zero byte within its 32 bytes, and the type must be free of control bytes. A header
// cut at 40 bytes still counts, since it ends before the type at offset 60 and nothing speaks
// against it; this lets the reader report a damaged database instead of trying it as a desktop
// file.
TEST(DatabaseSource, TheContentTellsADatabaseFromADesktopFile) {
    const std::string desktop = fixtures::MemoPadBuilder().Memo(1, "x").Build();
    struct Case {
        const char* what;
        std::string image;
        bool database;
    } cases[] = {
        {"a database", Image(HandheldKind::Memos), true},
        {"its header cut before the type", Image(HandheldKind::Memos).substr(0, 40), true},
        {"a desktop file", desktop, false},
        {"a desktop file with a printable version tag", "AB\x01\x00"s + desktop.substr(4), false},
        {"a name of 32 characters", std::string(32, 'A') + std::string(60, '\0'), false},
        {"an empty name", std::string(78, '\0'), false},
        {"a type with a control byte",
         [] {
             std::string s = Image(HandheldKind::Memos);
             // The type takes offsets 0x3C to 0x3F, so this spoils its third letter while the name
             // stays valid.
             s[0x3E] = '\x01';
             return s;
         }(),
         false},
        {"text", "Groceries\r\nmilk\r\n"s, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LooksLikeHandheldDatabase(c.image), c.database) << c.what;
}

TEST(DatabaseSource, CategoriesFollowTheSlotsSortedAsTheDesktopListIs) {
    // Leaves gaps between the used slots, so that a slot number and a position in the list cannot
    // be confused.
    auto withCategories = [](HandheldAppInfo& info) {
        info.categories.names[0] = "Nicht abgelegt";  // slot 0 is "Unfiled" whatever its name
        info.categories.names[2] = "travel";
        info.categories.names[5] = "Business";
        info.categories.names[9] = "personal";
    };
    // The low four bits are the slot and the high ones are flags. Slot 7 has no name, so its memo
    // is expected as unfiled.
    const std::vector<Rec> records = {
        {2, Memo("in slot 2")},
        {5, Memo("in slot 5")},
        {9 | kRecordSecret, Memo("in slot 9")},
        {7, Memo("in the empty slot 7")},
        {kRecordDelete | kRecordArchive, Memo("deleted, archived")},
        {kRecordDelete | 5, Memo("deleted")},
        {kRecordBusy | 2, Memo("busy")},
    };
    TPMemoPad pad;
    pad.LoadFromBuffer(Image(HandheldKind::Memos, records, withCategories));
    EXPECT_EQ(pad.Categories(),
              (std::vector<std::string>{"Unfiled", "Business", "personal", "travel"}));
    // Slots 2, 5 and 9 become positions 3, 1 and 2 once the names are sorted. Deleted memos appear
    // unfiled even where the low bits name a slot, as in the sixth record, and have status 128 if
    // archived and 4 if not. The busy flag changes nothing.
    struct Want {
        int category;
        bool isPrivate, deleted;
        std::int32_t status;
    } want[] = {{3, false, false, 0}, {1, false, false, 0},  {2, true, false, 0},
                {0, false, false, 0}, {0, false, true, 128}, {0, false, true, 4},
                {0, false, false, 0}};
    ASSERT_EQ(pad.Memos().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const TPMemo& m = pad.Memos()[i].second;
        SCOPED_TRACE(std::string(m.Text));
        EXPECT_EQ(m.Category, want[i].category);
        EXPECT_EQ(m.IsPrivate, want[i].isPrivate);
        EXPECT_EQ(m.IsDeleted, want[i].deleted);
        EXPECT_EQ(m.Status, want[i].status);
        EXPECT_EQ(m.RecordId, static_cast<std::int32_t>(i + 1));
    }

    // The date book keeps slot order.
    TPDateBook book;
    // The same three categories, this time without sorting: slots 2, 5 and 9 in turn.
    book.LoadFromBuffer(Image(HandheldKind::DateBook, {}, withCategories));
    EXPECT_EQ(book.Categories(),
              (std::vector<std::string>{"Unfiled", "travel", "Business", "personal"}));
}

TEST(DatabaseSource, LineFeedsBecomeTheDesktopsLineBreaks) {
    // Sixteen bytes without a line feed serve as filler to place the line feeds at chosen
    // distances from the start. Expected text ends at the first zero byte, or at the record's end
    // if there is none, and a CR LF pair already present is not doubled.
    const std::string sixteen = "0123456789abcdef";
    struct Case {
        std::string record;  // the record's bytes, as stored
        std::string text;
        std::string title;
    } cases[] = {
        {Memo("Groceries\nmilk\n\neggs"), "Groceries\r\nmilk\r\n\r\neggs", "Groceries"},
        {Memo("kept\r\npair"), "kept\r\npair", "kept"},
        {Memo(""), "", ""},
        // Long enough to be read in blocks: line feeds at the ends and starts of blocks, a pair
        // another program left, bytes after the zero byte, none at all.
        {Memo(sixteen + "\n" + sixteen.substr(0, 15) + "\n\n" + sixteen + "\r\n" + sixteen),
         sixteen + "\r\n" + sixteen.substr(0, 15) + "\r\n\r\n" + sixteen + "\r\n" + sixteen,
         sixteen},
        {sixteen + sixteen + "\n" + sixteen + "\0"s + sixteen + "\n" + sixteen + "\0"s,
         sixteen + sixteen + "\r\n" + sixteen, sixteen + sixteen},
        {sixteen + "\n" + sixteen + sixteen, sixteen + "\r\n" + sixteen + sixteen, sixteen},
    };
    std::vector<Rec> records;
    for (const Case& c : cases) records.push_back({0, c.record});
    TPMemoPad pad;
    pad.LoadFromBuffer(Image(HandheldKind::Memos, records));
    ASSERT_EQ(pad.Memos().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pad.Memos()[i].second.Text, cases[i].text);
        // The title is the first line without its line break.
        EXPECT_EQ(pad.Memos()[i].first, cases[i].title);
    }
}

// A large database is rewritten in parts side by side, and read from its file in runs by
// each part: every memo still gets its own text, title, flags and place, in the database's
// order, whatever part and run it fell into, a memo longer than a run included.
TEST(DatabaseSource, ALargeDatabaseKeepsEveryMemoInItsPlace) {
    const std::string sixteen = "0123456789abcdef";
    const std::string stored[] = {"Groceries\nmilk\n\neggs", "kept\r\npair", "",
                                  sixteen + "\n" + sixteen.substr(0, 15) + "\n\n" + sixteen};
    const std::string shown[] = {"Groceries\r\nmilk\r\n\r\neggs", "kept\r\npair", "",
                                 sixteen + "\r\n" + sixteen.substr(0, 15) + "\r\n\r\n" + sixteen};
    std::string longStored, longShown;
    // 40000 lines of 8 bytes make 320000 bytes stored, and 360000 once each line feed has become a
    // pair, so these memos also grow by far more than their neighbours.
    for (int i = 0; i < 40000; ++i) {
        longStored += sixteen.substr(0, 7) + "\n";
        longShown += sixteen.substr(0, 7) + "\r\n";
    }
    constexpr size_t kMemos = 30000;
    constexpr size_t kLong[] = {12345, kMemos - 1};  // inside a part, and the file's end
    std::vector<Rec> records;
    std::vector<std::string> texts;
    for (size_t i = 0; i < kMemos; ++i) {
        const auto attributes = static_cast<std::uint8_t>((i % 7 == 0 ? kRecordSecret : 0));
        const bool isLong = std::find(std::begin(kLong), std::end(kLong), i) != std::end(kLong);
        // The leading number makes each text unique, so a memo that lands in the wrong place is
        // noticed even though only four short bodies are used.
        records.push_back(
            {attributes, Memo(std::to_string(i) + " " + (isLong ? longStored : stored[i % 4]))});
        texts.push_back(std::to_string(i) + " " + (isLong ? longShown : shown[i % 4]));
    }
    const std::string image = Image(HandheldKind::Memos, records);
    fixtures::TempDir dir;
    const std::string path = dir.File("memos.pdb");
    fixtures::WriteFile(path, image);
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from the file" : "from memory");
        TPMemoPad pad;
        pad.SetInputFile(path);
        if (fromFile)
            pad.LoadFromInputFile();
        else
            pad.LoadFromBuffer(image);
        ASSERT_EQ(pad.Memos().size(), kMemos);
        // Stops after five wrong memos, because one misplaced part could otherwise report
        // thousands.
        size_t wrong = 0;
        for (size_t i = 0; i < kMemos && wrong < 5; ++i) {
            const auto& [title, memo] = pad.Memos()[i];
            // A text without a line break makes find return npos, which the limit of 50 turns into
            // a usable length; no first line built here is that long.
            const std::string firstLine =
                texts[i].substr(0, std::min(texts[i].find('\r'), size_t{50}));
            if (memo.Text != texts[i] || title != firstLine || memo.IsPrivate != (i % 7 == 0) ||
                memo.RecordId != static_cast<std::int32_t>(i + 1)) {
                ADD_FAILURE() << "memo " << i << ": " << memo.Text.substr(0, 60);
                ++wrong;
            }
        }
    }
}

// Every value a loaded memo pad shows, one line per memo after its categories.
std::vector<std::string> Shown(const TPMemoPad& pad) {
    std::vector<std::string> out = pad.Categories();
    // Flattening the memos into strings lets two loads be compared with a single equality, and a
    // mismatch prints readable lines.
    for (const auto& [title, m] : pad.Memos())
        out.push_back(std::to_string(m.RecordId) + " " + std::to_string(m.Status) + " " +
                      std::to_string(m.Category) + (m.IsPrivate ? " private" : "") +
                      (m.IsDeleted ? " deleted" : "") + " [" + std::string(title) + "] " +
                      std::string(m.Text));
    return out;
}

// A database that changes between its opening and its reading is read as it is then, exactly
// as an image of it read whole would be: never partly as it was.
TEST(DatabaseSource, AFileThatChangesWhileOpenIsReadAsItIsThen) {
    // Enough records that the record list alone takes about 160000 bytes, so that half of the file
    // still lies among the records and 1000 bytes lie inside the list. The slots 0 to 2 make the
    // categories part of the comparison.
    std::vector<Rec> records;
    for (int i = 0; i < 20000; ++i)
        records.push_back(
            {static_cast<std::uint8_t>(i % 3), Memo("memo " + std::to_string(i) + "\nline")});
    // The last record has no next offset to end it, so it runs to the end of the file. Without a
    // zero byte its text shows where that end was taken to be.
    records.push_back({0, "the last memo, without a zero byte to end it\n"});
    const std::string image = Image(HandheldKind::Memos, records, [](HandheldAppInfo& info) {
        info.categories.names[1] = "Business";
        info.categories.names[2] = "Personal";
    });
    const std::string desktop = fixtures::MemoPadBuilder().Memo(1, "desktop\r\nfile").Build();
    struct Case {
        const char* what;
        std::string then;  // the file when it is read
        bool refused;
    } cases[] = {
        {"grown: the last record runs to the new end", image + "\ngrown", false},
        {"cut inside the last record", image.substr(0, image.size() - 3), false},
        {"cut inside the records", image.substr(0, image.size() / 2), true},
        {"cut inside the record list", image.substr(0, 1000), true},
        {"a desktop file now", desktop, false},
        {"the same", image, false},
    };
    // What a load shows, or its refusal.
    auto outcome = [](const std::function<void(TPMemoPad&)>& load) {
        TPMemoPad pad;
        pad.SetInputFile("FILE");
        try {
            load(pad);
        } catch (const WrongFileKind& e) {
            return std::vector<std::string>{"refused", e.what()};
        }
        return Shown(pad);
    };
    fixtures::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("memos.pdb");
        fixtures::WriteFile(path, image);
        // Opened while the file still has its first content. The rewrite that follows goes to the
        // same file, so this open handle sees the new bytes; replacing the file instead could
        // leave it on the old ones.
        const OpenedFile file(path);
        fixtures::WriteFile(path, c.then);  // the same file, rewritten in place
        const auto read = outcome([&](TPMemoPad& pad) { pad.LoadFromFile(file); });
        EXPECT_EQ(read, outcome([&](TPMemoPad& pad) { pad.LoadFromBuffer(c.then); }));
        // Guards against both ways agreeing on the wrong outcome. A load that succeeds starts with
        // a category name, and none here is \"refused\".
        EXPECT_EQ(read.front() == "refused", c.refused);
    }
}

TEST(DatabaseSource, ToDosWithoutADueDateHaveNone) {
    auto todo = [](std::uint16_t due, std::uint8_t priority, bool done) {
        std::string out;
        AppendToDo(out, {due, priority, done, "d", "line 1\nline 2"});
        return out;
    };
    TPToDoList list;
    // The third record's date 0 has month 0 and day 0. The fourth has only the two bytes of a due
    // date, and ends before its priority.
    list.LoadFromBuffer(Image(HandheldKind::ToDos, {{0, todo(kNoPackedDate, 2, false)},
                                                    {0, todo(Packed(2004, 3, 15), 5, true)},
                                                    {0, todo(0, 1, false)},  // no calendar day
                                                    {0, "\xC8\x6F"s}}));     // cut short
    // Only the record that is cut short is dropped. The one with an impossible date is kept as
    // undated, unlike an event, which cannot do without its day.
    EXPECT_TRUE(list.Truncated());
    ASSERT_EQ(list.RecordCount(), 3);
    auto item = [&](int i) { return list.Record(i); };
    EXPECT_FALSE(TPToDoList::IsDueDate(item(0).DueDate()));
    EXPECT_EQ(item(1).DueDate(), EncodeDate(2004, 3, 15));
    EXPECT_FALSE(TPToDoList::IsDueDate(item(2).DueDate()));
    EXPECT_EQ(item(0).Priority(), 2);
    EXPECT_FALSE(item(0).IsCompleted());
    EXPECT_EQ(item(1).Priority(), 5);
    EXPECT_TRUE(item(1).IsCompleted());
    EXPECT_EQ(item(1).Note(), "line 1\r\nline 2");
}

TEST(DatabaseSource, AddressLabelsAreTheDatabasesOwnWhereItNamesThem) {
    // A custom label counts as named if its renamed bit is set or its text differs from the
    // built-in one. Birthday has the bit, Web only the difference, and the other two have neither,
    // so they are expected as empty. Phone labels are not stored in one row: label 1 is at index
    // 4, label 7 at index 21.
    auto labels = [](HandheldAppInfo& info) {
        info.labels[kAddrCustom1] = "Birthday";
        info.renamedLabels |= 1u << kAddrCustom1;
        info.labels[kAddrCustom1 + 2] = "Web";  // differs from the built-in, bit clear
        info.labels[4] = "Privat";              // phone label 1, as a handheld in German names it
        info.labels[21] = "";                   // phone label 7 with no name
    };
    HandheldAddress a;
    // One label id for each of the five phone fields. The displayed phone is counted from 0, so 2
    // selects the third field, whose label id is 4.
    a.phoneLabels = {7, 1, 4, 0, 3};
    a.displayedPhone = 2;
    a.fields[kAddrLastName] = "Smith";
    a.fields[kAddrPhone1 + 2] = "s@example.com";
    a.fields[kAddrCustom1 + 3] = "four";
    a.fields[kAddrNote] = "a\nb";
    std::string data;
    AppendAddress(data, a);
    TPAddressBook book;
    book.LoadFromBuffer(Image(HandheldKind::Addresses, {{kRecordSecret, data}}, labels));
    EXPECT_EQ(book.CustomLabel(1), "Birthday");
    EXPECT_EQ(book.CustomLabel(2), "");
    EXPECT_EQ(book.CustomLabel(3), "Web");
    EXPECT_EQ(book.CustomLabel(4), "");
    EXPECT_EQ(book.PhoneLabel(0), "Work");
    EXPECT_EQ(book.PhoneLabel(1), "Privat");
    EXPECT_EQ(book.PhoneLabel(4), "E-Mail");  // the built-in "E-mail" under the desktop's name
    // A phone label must have some name to show, so an empty one falls back to the built-in.
    EXPECT_EQ(book.PhoneLabel(7), "Mobile");
    ASSERT_EQ(book.RecordCount(), 1);
    auto r = book.Record(0);
    EXPECT_EQ(r.LastName(), "Smith");
    EXPECT_EQ(r.FirstName(), "");
    EXPECT_EQ(r.DisplayedPhone(), "s@example.com");
    EXPECT_EQ(r.DisplayedPhoneLabelId(), 4);
    // PhoneLabelId and Custom count from 1: phone 1 has the first id in the list, 7, and Custom(4)
    // is the field at kAddrCustom1 + 3.
    EXPECT_EQ(r.PhoneLabelId(1), 7);
    EXPECT_EQ(r.Custom(4), "four");
    EXPECT_EQ(r.Note(), "a\r\nb");
    EXPECT_TRUE(r.IsPrivate());
}

TEST(DatabaseSource, EventsKeepTheHandheldsWallClockAndRules) {
    HandheldEvent timed;
    timed.startHour = 9;
    timed.startMinute = 30;
    timed.endHour = 10;
    timed.endMinute = 15;
    timed.date = Packed(2004, 3, 15);  // a Monday
    timed.alarm = HandheldAlarm{10, 0};
    timed.description = "Team";
    // Every second week on Sunday and Monday, the weeks starting on Monday, without end.
    HandheldEvent monday = timed;
    // Interval 2 with the mask 0x03, bits 0 and 1 for Sunday and Monday. The last value is the
    // first day of the week, which decides which Sunday belongs to the same week as a given
    // Monday.
    monday.repeat = HandheldRepeat{kRepeatWeekly, kNoPackedDate, 2, 0x03, 1};
    monday.exceptions = std::vector<std::uint16_t>{Packed(2004, 3, 29)};
    HandheldEvent sunday = monday;  // the same, the weeks starting on Sunday
    sunday.repeat->weekStart = 0;
    // The times are left at their defaults, which stand for an untimed event.
    HandheldEvent untimed;
    untimed.date = Packed(2004, 3, 16);
    // 33 is 4 * 7 + 5, the last Friday. The date itself is a Tuesday, so the start is not one of
    // the days the rule names.
    untimed.repeat = HandheldRepeat{kRepeatMonthlyByWeekday, Packed(2004, 12, 31), 1, 33, 0};
    HandheldEvent noDay = timed;
    noDay.date = 0;

    TPDateBook book;
    book.LoadFromBuffer(Image(HandheldKind::DateBook, {{0, Event(timed)},
                                                       {0, Event(monday)},
                                                       {0, Event(sunday)},
                                                       {0, Event(untimed)},
                                                       {0, Event(noDay)}}));
    EXPECT_TRUE(book.Truncated());  // the event on no calendar day is left out
    ASSERT_EQ(book.RecordCount(), 4);
    auto e = book.Record(0);
    // Kept with 15 significant digits, as every date-time value.
    EXPECT_NEAR(e.StartDateTime(), EncodeDateTime(2004, 3, 15, 9, 30, 0), 1e-9);
    EXPECT_NEAR(e.EndDateTime(), EncodeDateTime(2004, 3, 15, 10, 15, 0), 1e-9);
    EXPECT_FALSE(e.IsUntimed());
    EXPECT_TRUE(e.AlarmSet());
    EXPECT_EQ(e.AlarmAdvance(), 10);
    EXPECT_FALSE(e.IsRepeating());
    EXPECT_EQ(e.Description(), "Team");

    // Sundays belong to the week before under a Monday week start, to the week after under a
    // Sunday one.
    struct Day {
        int month, day;
        bool monday, sunday;
    } days[] = {
        {3, 15, true, true},    // the start, a Monday
        {3, 21, true, false},   // the Sunday of the start's Monday week
        {3, 22, false, false},  // the next Monday
        {3, 28, false, true},   // the Sunday that starts the second Sunday week
        {3, 29, false, false},  // the exception
        {4, 4, true, false},   {4, 11, false, true}, {4, 12, true, true},
    };
    // With Monday first, the active weeks start on March 15, March 29 and April 12, so the Sundays
    // March 21 and April 4 count. With Sunday first they start on March 14, March 28 and April 11,
    // so March 28 and April 11 count instead. March 29 would occur under both but for the
    // exception.
    for (const Day& d : days) {
        SCOPED_TRACE(d.day);
        const DateTime x = EncodeDate(2004, d.month, d.day);
        EXPECT_EQ(book.Record(1).OccursOn(x), d.monday);
        EXPECT_EQ(book.Record(2).OccursOn(x), d.sunday);
    }
    EXPECT_TRUE(book.Record(1).IsRepeating());
    // A repeat without end must reach beyond the last day the handheld can store.
    EXPECT_GT(book.Record(1).RepeatEnd(), EncodeDate(2031, 12, 31));

    auto u = book.Record(3);
    EXPECT_TRUE(u.IsUntimed());
    // Exact comparison works here because an untimed event starts at midnight, a whole number of
    // days.
    EXPECT_EQ(u.StartDateTime(), EncodeDate(2004, 3, 16));
    EXPECT_EQ(u.RepeatDayValue(), 5);  // the last Friday
    EXPECT_EQ(u.RepeatWeekValue(), 4);
    EXPECT_TRUE(u.OccursOn(EncodeDate(2004, 3, 26)));
    // December 31 is both the last Friday of the month and the repeat's end, which shows that the
    // end day itself still counts.
    EXPECT_TRUE(u.OccursOn(EncodeDate(2004, 12, 31)));
    EXPECT_FALSE(u.OccursOn(EncodeDate(2005, 1, 28)));  // after the end
}

}  // namespace
}  // namespace lodestar
