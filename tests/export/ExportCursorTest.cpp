// An export reads the records it writes without moving the component's current record or
// touching its find text: the viewer's handlers go on from where they were after an export
// from the page, and the records taken match the find text the selection carries.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "export/CsvExport.h"
#include "export/ICalendarExport.h"
#include "export/MemoFolder.h"
#include "export/VCardExport.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

// Runs CSV, memo folder, vCard and calendar exports over freshly loaded three-record components
// and checks the state each leaves. A row's function builds one of the file structs, whose
// constructor fills its component through Load, passes that component and a MatchingAlpha
// selection to an export, and packs the outcome into an After with Left. The one parameterised
// test compares that After with the values Load had set. A component lives only as long as its
// row's function, so its state is copied out before the return.
constexpr int kCurrent = 1;
constexpr const char* kComponentFind = "BETA";

// Only the records that match "ALPHA": the first and the last of three.
RecordSelection MatchingAlpha() {
    RecordSelection s;
    // Upper case here against mixed case in kTexts: two matches come out only if the comparison
    // ignores case.
    s.matchFindString = true;
    s.find = "ALPHA";
    return s;
}

// The count tells which find text was used: ALPHA takes entries 0 and 2, so 2 records; BETA would
// take entry 1 alone, and no filter would give 3.
const char* const kTexts[] = {"Alpha", "Beta", "Alpha two"};

// What an export leaves behind: the component's current record and find text, and the number
// of records it wrote.
struct After {
    int entryIndex;
    std::string find;
    int written;
};

// Three records, each made by `add`, then the current record and the find text set.
template <typename Builder, typename Component, typename Add>
void Load(Component& c, Add add) {
    // Builder appears in no parameter, so callers name it and the other two types are deduced.
    Builder b;
    for (int i = 0; i < 3; ++i) add(b, i);
    c.LoadFromBuffer(b.Build());
    // Set after the load, so that nothing loading does to the position or find text reaches the
    // checks.
    c.SetEntryIndex(kCurrent);
    c.SetFindString(kComponentFind);
}

// The export call sits in the argument for `written`, so it has finished before this body runs;
// `c` is a reference, so the values read are those after the export.
template <typename Component>
After Left(const Component& c, int written) {
    return {c.EntryIndex(), c.FindString(), written};
}

struct MemoPadFile {
    TPMemoPad pad;
    MemoPadFile() {
        Load<fixtures::MemoPadBuilder>(pad, [](auto& b, int i) { b.Memo(i + 1, kTexts[i]); });
    }
};

struct AddressBookFile {
    TPAddressBook book;
    AddressBookFile() {
        Load<fixtures::AddressBookBuilder>(book, [](auto& b, int i) {
            fixtures::AddressRecord r;
            r.id = i + 1;
            r.lastName = kTexts[i];
            b.Add(r);
        });
    }
};

struct ToDoListFile {
    TPToDoList list;
    ToDoListFile() {
        Load<fixtures::ToDoBuilder>(list, [](auto& b, int i) {
            fixtures::ToDoItem item;
            item.id = i + 1;
            item.description = kTexts[i];
            b.Add(item);
        });
    }
};

struct DateBookFile {
    TPDateBook book;
    DateBookFile() {
        Load<fixtures::DateBookBuilder>(book, [](auto& b, int i) {
            fixtures::DateBookEvent e;
            e.id = i + 1;
            // One event a day: i = 2 starts on 3 January 2001 and ends 3600 seconds, an hour,
            // later.
            e.start = fixtures::UtcSeconds(2001, 1, 1 + i, 9);
            e.end = e.start + 3600;
            e.description = kTexts[i];
            b.Event(e);
        });
    }
};

struct Row {
    const char* name;
    std::function<After(const std::filesystem::path& dir)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

// The folder fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class ExportCursor : public dumptest::DumpFolderTest, public testing::WithParamInterface<Row> {};

TEST_P(ExportCursor, LeavesTheCurrentRecordAndTheFindText) {
    const After after = GetParam().run(dir_);
    EXPECT_EQ(after.entryIndex, kCurrent);
    EXPECT_EQ(after.find, kComponentFind);
    EXPECT_EQ(after.written, 2);
}

// Row names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExportCursor,
    testing::Values(
        Row{"MemoCsv",
            [](const std::filesystem::path&) {
                MemoPadFile f;
                return Left(f.pad, MemoPadCsv(f.pad, MatchingAlpha()).records);
            }},
        Row{"MemoFolder",
            [](const std::filesystem::path& dir) {
                MemoPadFile f;
                return Left(f.pad, WriteMemoFolder(f.pad, MatchingAlpha(), dir / "out").memos);
            }},
        Row{"AddressCsv",
            [](const std::filesystem::path&) {
                AddressBookFile f;
                return Left(f.book, AddressBookCsv(f.book, MatchingAlpha()).records);
            }},
        Row{"VCard",
            [](const std::filesystem::path&) {
                AddressBookFile f;
                return Left(f.book, AddressBookToVCard(f.book, MatchingAlpha(), 0).records);
            }},
        Row{"ToDoCsv",
            [](const std::filesystem::path&) {
                ToDoListFile f;
                return Left(f.list, ToDoListCsv(f.list, MatchingAlpha()).records);
            }},
        Row{"ToDoCalendar",
            [](const std::filesystem::path&) {
                ToDoListFile f;
                // The calendar export takes a date book and a to-do list, each followed by its
                // selection; the null pointer leaves the date book out.
                return Left(f.list,
                            ICalendarExport(nullptr, {}, &f.list, MatchingAlpha(), {}).records);
            }},
        Row{"DateBookCsv",
            [](const std::filesystem::path&) {
                DateBookFile f;
                return Left(f.book, DateBookCsv(f.book, MatchingAlpha()).records);
            }},
        Row{"DateBookCalendar",
            [](const std::filesystem::path&) {
                DateBookFile f;
                CalendarOptions options;
                options.floating = true;
                return Left(
                    f.book,
                    ICalendarExport(&f.book, MatchingAlpha(), nullptr, {}, options).records);
            }}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lodestar
