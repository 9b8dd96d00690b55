#include "datafiles/ToDoList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "builders/ToDoBuilder.h"
#include "common/Errors.h"

namespace lodestar {
namespace {

using fixtures::ToDoBuilder;
using fixtures::ToDoItem;

// Loads into a fresh list and returns it. The bytes are often a temporary that is gone before the
// caller looks at the list, so the list must not refer back to them.
TPToDoList Load(const std::string& bytes) {
    TPToDoList list;
    list.LoadFromBuffer(bytes);
    return list;
}

TPToDoList LoadOne(const ToDoItem& item) {
    return Load(ToDoBuilder().Add(item).Build());
}

// Fixes the order of the ten value texts: id, status, position, description, due date, completed,
// priority, private, category, note. The other accessors depend on these places. Outer blanks and
// line breaks must come through unchanged.
TEST(ToDoList, FieldsInTheirPlaces) {
    ToDoItem item;
    item.id = 77;
    item.description = " Call the plumber ";
    item.due = 0;
    item.completed = 1;
    item.priority = 3;
    item.isPrivate = 1;
    item.note = "Ask about\r\nthe boiler";
    auto list = LoadOne(item);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_FALSE(list.Truncated());
    EXPECT_EQ(list.Values(0), (ValueList{"77", "0", "0", " Call the plumber ", "0", "1", "3", "1",
                                         "0", "Ask about\r\nthe boiler"}));
    EXPECT_EQ(list.Description(), " Call the plumber ");
    // Zero seconds is 1970-01-01, which is day 25569 in date-time numbers.
    EXPECT_EQ(list.DueDate(), 25569.0);
    EXPECT_TRUE(list.IsCompleted());
    EXPECT_EQ(list.Priority(), 3);
    EXPECT_TRUE(list.IsPrivate());
    EXPECT_EQ(list.CategoryPosition(), 0);
    EXPECT_TRUE(list.HasNote());
    EXPECT_EQ(list.Note(), "Ask about\r\nthe boiler");
    EXPECT_FALSE(list.IsDeleted());
}

// The due date is seconds / 86400 + 25569, and it counts as a date only below 47849. For example,
// 1924992000 / 86400 is 22280, and 22280 + 25569 is exactly 47849, so that value already means no
// date. There is no lower limit: the smallest 32-bit value is still a date.
TEST(ToDoList, DueDateRuleAndNoDateThreshold) {
    struct Case {
        std::int32_t seconds;
        DateTime due;
        bool isDate;
    } cases[] = {
        {0, 25569.0, true},
        {-1, 25569.0 - 1.0 / 86400, true},
        {86400 / 2, 25569.5, true},
        {1924991999, 47849.0 - 1.0 / 86400, true},
        {1924992000, 47849.0, false},  // exactly 2031-01-01 00:00
        {1924992001, 47849.0 + 1.0 / 86400, false},
        {2147483647, 2147483647 / 86400.0 + 25569.0, false},
        {-2147483647 - 1, -2147483648.0 / 86400.0 + 25569.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ToDoItem item;
        item.due = c.seconds;
        auto list = LoadOne(item);
        EXPECT_DOUBLE_EQ(list.DueDate(), c.due);
        EXPECT_EQ(TPToDoList::IsDueDate(list.DueDate()), c.isDate);
    }
    // No time-zone correction: the stored seconds count as they are, whatever the zone.
    EXPECT_EQ(DecodeTime(DesktopTimeToUtc(-1)).hour, 23);
}

// The three flags follow different rules. Completed is true for exactly 1, private for anything
// but 0, and of the status values here only 4, 128 and 129 mean deleted. 257 is not completed
// although its low byte is 1, so no flag may be cut down to a byte.
TEST(ToDoList, FlagsFollowTheValueTexts) {
    struct Case {
        std::int32_t status, completed, isPrivate;
        bool deleted, isCompleted, priv;
    } cases[] = {
        {0, 0, 0, false, false, false},      {4, 1, 1, true, true, true},
        {128, 2, 2, true, false, true},      {129, -1, -1, true, false, true},
        {260, 0, 0, false, false, false},  // the whole status value counts
        {130, 257, 256, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ToDoItem item;
        item.status = c.status;
        item.completed = c.completed;
        item.isPrivate = c.isPrivate;
        auto list = LoadOne(item);
        EXPECT_EQ(list.IsDeleted(), c.deleted);
        EXPECT_EQ(list.IsCompleted(), c.isCompleted);
        EXPECT_EQ(list.IsPrivate(), c.priv);
    }
}

// A note counts once it holds a byte above the blank (0x20). The byte 0xA0 must count too, so
// bytes have to be compared as unsigned: as a signed char it would be negative and look like a
// control.
TEST(ToDoList, HasNoteIgnoresControlsAndBlanks) {
    struct Case {
        std::string note;
        bool hasNote;
    } cases[] = {
        {"", false},         {" ", false}, {"\r\n\t ", false}, {std::string(1, '\0'), false},
        {"\x01\x20", false}, {"x", true},  {"  x  ", true},    {"\xA0", true}};
    for (const auto& c : cases) {
        ToDoItem item;
        item.note = c.note;
        EXPECT_EQ(LoadOne(item).HasNote(), c.hasNote) << testing::PrintToString(c.note);
    }
}

// The record's texts are compared in upper case but the find string is used as given, so callers
// must pass it in upper case: MILK finds "Buy milk" and milk does not. An empty or blank find
// string matches nothing.
TEST(ToDoList, MatchesFindString) {
    ToDoItem base;
    base.id = 111;  // the record id, status and position are not searched
    base.status = 1;
    base.position = 1;
    base.description = "Buy milk";
    // Without the digit 1, like the other searched fields of this item, so that "1" matches only
    // after a case changes one of them. It also lies past the no-date limit, yet its seconds are
    // still searched.
    base.due = 2000000000;
    base.completed = 0;
    base.priority = 2;
    base.isPrivate = 0;
    base.note = "at the corner shop";
    struct Case {
        std::string find;
        bool matches;
        std::function<void(ToDoItem&)> change;
    } cases[] = {
        {"MILK", true, nullptr},
        {"milk", false, nullptr},
        {"", false, nullptr},
        {"   ", false, nullptr},
        {" SHOP", true, nullptr},
        {"CORNER", true, nullptr},
        {"1", false, nullptr},
        {"1", true, [](ToDoItem& t) { t.priority = 1; }},
        {"1", true, [](ToDoItem& t) { t.completed = 1; }},
        {"1", true, [](ToDoItem& t) { t.isPrivate = 1; }},
        {"2000000", true, nullptr},  // the due date's seconds text
        {"1", true, [](ToDoItem& t) { t.due = 1924992000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.find));
        ToDoItem item = base;
        // Cases with nullptr hold an empty function, and calling one would throw.
        if (c.change) c.change(item);
        auto list = LoadOne(item);
        list.SetFindString(c.find);
        EXPECT_EQ(list.MatchesFindString(), c.matches);
    }
    // The category position is searched through its decimal text.
    ToDoItem item = base;
    // The only named category comes after Unfiled, at position 1. The stored index 4 contains no
    // 1, so a match proves that the position is searched.
    item.category = 4;
    auto list = Load(ToDoBuilder().Category(4, "Errands").Add(item).Build());
    list.SetFindString("1");
    EXPECT_TRUE(list.MatchesFindString());
}

// The accessors read fixed places, so a field that adds no value moves all later ones forward.
// Place 4 is read as the due date, 6 as the priority and 8 as the category; a place past the end
// reads as an empty text, which is no valid integer.
TEST(ToDoList, ShiftedValuesRaiseTheConversionErrors) {
    ToDoItem base;
    base.description = "Pay rent";
    base.due = 100;
    base.priority = 4;
    base.category = 1;
    base.note = "Call Bob";
    struct Case {
        // Field number, counted from 1, to the type code written for it; codes 0, 2 and 7 add no
        // value here. With field 5 left out, the category moves from place 8 to 7 and the note
        // from 9 to 8, where CategoryPosition finds it.
        std::map<int, std::int32_t> codes;
        std::string dueError, priorityError, categoryError;
    } cases[] = {
        {{}, "", "", ""},
        // The due date adds nothing: category reads the note.
        {{{5, 0}}, "", "", "'Call Bob' is not a valid integer value"},
        // Three fields add nothing: priority reads the note, category runs past the end.
        {{{4, 0}, {5, 0}, {6, 2}},
         "",
         "'Call Bob' is not a valid integer value",
         "'' is not a valid integer value"},
        // Four fields before the category add nothing: the due date reads the note.
        {{{2, 0}, {5, 7}, {6, 0}, {7, 0}, {8, 0}},
         "'Call Bob' is not a valid floating point value",
         "'' is not a valid integer value",
         "'' is not a valid integer value"},
    };
    // Returns the conversion error's text, or an empty string if nothing was thrown. Any other
    // exception passes through and fails the test.
    auto errorOf = [](auto f) -> std::string {
        try {
            f();
        } catch (const ConvertError& e) {
            return e.what();
        }
        return "";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.size());
        ToDoItem item = base;
        item.codes = c.codes;
        auto list = Load(ToDoBuilder().Category(1, "Home").Add(item).Build());
        ASSERT_EQ(list.Count(), 1u);
        EXPECT_EQ(errorOf([&] { list.DueDate(); }), c.dueError);
        EXPECT_EQ(errorOf([&] { list.Priority(); }), c.priorityError);
        EXPECT_EQ(errorOf([&] { list.CategoryPosition(); }), c.categoryError);
    }
}

// Unfiled comes first and the named categories follow in sorted order, so a position differs from
// the index stored in the file: index 1, beta, is at position 3. Only the low byte of a stored
// index counts, so 0x203 is looked up as 3 and gives alpha at position 2. An index without a
// category gives 0, Unfiled.
TEST(ToDoList, CategoriesSortedAndLookedUp) {
    struct Case {
        std::int32_t index;
        int position;
    } cases[] = {{1, 3}, {2, 1}, {3, 2}, {9, 0}, {0, 0}, {0x203, 2}, {200, 0}};
    ToDoBuilder b;
    b.Category(1, "beta").Category(2, "Alpha").Category(3, "alpha");
    for (const auto& c : cases) {
        ToDoItem item;
        item.category = c.index;
        b.Add(item);
    }
    auto list = Load(b.Build());
    EXPECT_EQ(list.Categories(), (std::vector<std::string>{"Unfiled", "Alpha", "alpha", "beta"}));
    ASSERT_EQ(list.Count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        list.SetEntryIndex(static_cast<int>(i));
        EXPECT_EQ(list.CategoryPosition(), cases[i].position) << cases[i].index;
    }
    auto empty = Load(ToDoBuilder().Add(ToDoItem{}).Build());
    EXPECT_EQ(empty.Categories(), (std::vector<std::string>{"Unfiled"}));
    EXPECT_EQ(empty.CategoryPosition(), 0);
}

// The entry count counts fields, ten to a record, and a remainder is dropped without marking the
// file as truncated: 25 gives two records. A count that asks for more than the data holds keeps
// what was read and sets Truncated. Zero and negative counts give no records.
TEST(ToDoList, EntryCountDecidesTheRecords) {
    struct Case {
        std::int32_t entries;
        size_t records;
        bool truncated;
    } cases[] = {
        {30, 3, false}, {25, 2, false},  {13, 1, false}, {9, 0, false},
        {0, 0, false},  {-25, 0, false}, {40, 3, true},  {0x7FFFFFFF, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        ToDoBuilder b;
        for (int i = 1; i <= 3; ++i) {
            ToDoItem item;
            item.description = std::to_string(i);
            b.Add(item);
        }
        b.File().EntryCount(c.entries);
        auto list = Load(b.Build());
        EXPECT_EQ(list.Count(), c.records);
        EXPECT_EQ(list.Truncated(), c.truncated);
        if (c.records) {
            list.SetEntryIndex(static_cast<int>(c.records) - 1);
            // Descriptions are numbered from 1, so this shows that the first records were kept and
            // in their order.
            EXPECT_EQ(list.Description(), std::to_string(c.records));
        }
    }
}

TEST(ToDoList, CutFileKeepsTheCompleteRecords) {
    ToDoBuilder b;
    b.Category(1, "Home");
    // Measured before any record is added, so it marks where the first record begins.
    const size_t head = b.Build().size();  // header, schema block and entry count
    for (int i = 1; i <= 3; ++i) {
        ToDoItem item;
        item.description = std::string(300, 'd');
        b.Add(item);
    }
    const std::string whole = b.Build();
    // The three records have equal contents and so equal sizes, which lets the cuts below be
    // placed at a record's end or one byte before it.
    const size_t record = (whole.size() - head) / 3;
    const size_t all = whole.size();
    struct Case {
        size_t keep;  // bytes kept from the start
        size_t records;
        size_t categories;
    } cases[] = {
        {all, 3, 2},      {all - 1, 2, 2}, {all - record, 2, 2}, {all - record - 1, 1, 2},
        {head + 8, 0, 2}, {head, 0, 2},    {head - 10, 0, 2},    {head - 50, 0, 1},
        {0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        auto list = Load(whole.substr(0, c.keep));
        EXPECT_EQ(list.Count(), c.records);
        // A cut exactly at a record's end still counts as truncated, because the entry count in
        // the header part goes on promising three records.
        EXPECT_EQ(list.Truncated(), c.keep != all);
        EXPECT_EQ(list.Categories().size(), c.categories);
        for (size_t i = 0; i < list.Count(); ++i) {
            list.SetEntryIndex(static_cast<int>(i));
            EXPECT_EQ(list.Description().size(), 300u);
        }
    }
}

// Loading adds to what is already there, including a second Unfiled, so a list that is reused
// needs Clear first. Clear removes the Unfiled entry as well; it returns with the next load.
TEST(ToDoList, SecondLoadWithoutClearAppends) {
    ToDoItem item;
    item.description = "one";
    const std::string bytes = ToDoBuilder().Category(1, "Home").Add(item).Build();
    TPToDoList list;
    list.LoadFromBuffer(bytes);
    list.LoadFromBuffer(bytes);
    EXPECT_EQ(list.Categories(), (std::vector<std::string>{"Unfiled", "Home", "Unfiled", "Home"}));
    EXPECT_EQ(list.Count(), 2u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Categories().empty());
}

TEST(ToDoList, LoadFromInputFile) {
    // The process id keeps test processes that run at the same time out of each other's files.
    auto dir =
        std::filesystem::temp_directory_path() / ("lodestar-todo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "todo.dat").string();
    ToDoItem item;
    item.description = "Water the plants";
    ToDoBuilder().Add(item).WriteTo(path);

    TPToDoList list;
    list.SetInputFile(path);
    EXPECT_EQ(list.InputFile(), path);
    list.LoadFromInputFile();
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Description(), "Water the plants");

    // Setting the path does not open the file; a missing one is reported only by the load.
    list.SetInputFile((dir / "missing.dat").string());
    EXPECT_THROW(list.LoadFromInputFile(), FileOpenError);
    std::filesystem::remove_all(dir);
}

// Numbers are kept as texts, so a record can take more room in memory than in the file: each id
// here needs seven characters. The limit is for the store of the records, not for the whole list.
TEST(ToDoList, RecordsTakeAtMostThreeTimesTheFileSize) {
    ToDoBuilder b;
    for (int i = 0; i < 5000; ++i) {
        ToDoItem item;
        item.id = 1000000 + i;
        b.Add(item);  // empty texts and long numbers: the worst case for the store
    }
    const std::string bytes = b.Build();
    auto list = Load(bytes);
    // Checked first, since a load that lost records would meet the memory limit too easily.
    ASSERT_EQ(list.Count(), 5000u);
    EXPECT_LE(list.Records().MemoryBytes(), 3 * bytes.size());
}

}  // namespace
}  // namespace lodestar
