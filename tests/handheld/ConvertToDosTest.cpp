// To-do list files converted to the handheld's to-do database and read back.

#include <gtest/gtest.h>

#include "builders/DateBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/DateTime.h"
#include "handheld/HandheldRecords.h"
#include "tests/handheld/ConversionSupport.h"

namespace lodestar {
namespace {

using fixtures::ToDoBuilder;
using fixtures::ToDoItem;
using fixtures::UtcSeconds;
using handheldtest::Convert;

// Converts to-do images to the handheld's database and checks each field, the sorting and the
// notes on values that do not fit. Item fills one source entry, tests adjust it, and a builder
// turns the list into the image given to Convert. Ids run from 1 in file order, so the source of a
// sorted record is found again at id - 1. Due dates are built in UTC and no zone is set, so the
// day must come out as the UTC day.
ToDoItem Item(std::int32_t id, std::string description, std::int32_t due, std::int32_t priority,
              std::int32_t category = 0) {
    ToDoItem t;
    t.id = id;
    t.description = std::move(description);
    t.due = due;
    t.priority = priority;
    t.category = category;
    return t;
}

// The result of PackDay is used unchecked, so a date that cannot be packed must not be passed; a
// missing due date is written as kNoPackedDate instead.
std::uint16_t Packed(int y, int m, int d) {
    return *PackDay(static_cast<int>(EncodeDate(y, m, d)));
}

TEST(ConvertToDos, EveryFieldAndTheHandheldsOrder) {
    ToDoBuilder file;
    file.Category(1, "personal").Category(2, "Business");
    std::vector<ToDoItem> items = {
        Item(1, "no due date", fixtures::kNoDueDate, 1),
        Item(2, "late in the day", UtcSeconds(2004, 3, 15, 23, 59, 59), 3, 1),
        Item(3, "same day, same priority", UtcSeconds(2004, 3, 15), 3, 2),
        Item(4, "earlier", UtcSeconds(2004, 3, 14, 12), 5),
        Item(5, "threshold", UtcSeconds(2031, 1, 1), 1),
        Item(6, "last dated day", UtcSeconds(2030, 12, 31, 23, 59, 59), 1),
        Item(7, "same day, first", UtcSeconds(2004, 3, 15, 8), 2, 1),
    };
    items[1].completed = 1;
    items[1].note = "Line one\r\nline two\rthree";
    items[1].isPrivate = 1;
    items[2].completed = 2;  // only exactly 1 is completed
    for (const auto& t : items) file.Add(t);

    auto r = Convert(HandheldKind::ToDos, file.Build());
    struct Expect {
        std::uint32_t id;
        std::uint16_t due;
        std::uint8_t priority;
        bool completed;
        const char* category;
    } expected[] = {
        {4, Packed(2004, 3, 14), 5, false, "Unfiled"},
        {7, Packed(2004, 3, 15), 2, false, "personal"},
        {3, Packed(2004, 3, 15), 3, false, "Business"},
        {2, Packed(2004, 3, 15), 3, true, "personal"},
        {6, Packed(2030, 12, 31), 1, false, "Unfiled"},
        {1, kNoPackedDate, 1, false, "Unfiled"},
        {5, kNoPackedDate, 1, false, "Unfiled"},
    };
    ASSERT_EQ(r.Records().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const auto& rec = r.Records()[i];
        const ToDoItem& source = items[rec.uniqueId - 1];
        HandheldToDo t = DecodeToDo(rec.data);
        EXPECT_EQ(rec.uniqueId, expected[i].id);
        EXPECT_EQ(t.due, expected[i].due);
        EXPECT_EQ(t.priority, expected[i].priority);
        EXPECT_EQ(t.completed, expected[i].completed);
        EXPECT_EQ(r.CategoryOf(i), expected[i].category);
        EXPECT_EQ(t.description, source.description);
        EXPECT_EQ((rec.attributes & kRecordSecret) != 0, source.isPrivate != 0);
    }
    // Index 3 is item 2 after sorting. Both the CR LF pair and the lone CR become one LF.
    EXPECT_EQ(DecodeToDo(r.Records()[3].data).note, "Line one\nline two\nthree");
    EXPECT_EQ(r.back.name, "ToDoDB");
    EXPECT_EQ(r.back.creator, "todo");
    EXPECT_EQ(r.appInfo.sortOrder, 0);
    EXPECT_EQ(r.appInfo.changedSettings, 0);
    EXPECT_TRUE(r.conversion.notes.empty());
}

TEST(ConvertToDos, LimitsChangesAndLosses) {
    ToDoBuilder file;
    std::vector<ToDoItem> items = {
        Item(1, std::string(256, 'd'), UtcSeconds(1903, 12, 31, 23), 0),
        Item(2, "high", fixtures::kNoDueDate, 0x109),  // low byte 9
        Item(3, "fine", UtcSeconds(1904, 1, 1), 0x105),
        Item(4, "deleted", fixtures::kNoDueDate, 1),
    };
    items[0].note = std::string(4097, 'n');
    // 129 has the high bit set and is treated like 128: deleted and archived.
    items[3].status = 129;
    for (const auto& t : items) file.Add(t);
    // Deleted items are asked for so that item 4 appears; it comes last despite its priority 1,
    // because the live ones go first.
    auto r = Convert(HandheldKind::ToDos, file.Build(), /*deleted=*/true);
    ASSERT_EQ(r.Records().size(), 4u);
    HandheldToDo first = DecodeToDo(r.Records()[0].data);  // 1904-01-01 sorts first
    // The smallest date that can be packed: year 0, month 1 << 5, day 1, together 0x21.
    EXPECT_EQ(first.due, 0x0021);
    EXPECT_EQ(first.priority, 5);
    HandheldToDo cut = DecodeToDo(r.Records()[1].data);
    EXPECT_EQ(cut.due, kNoPackedDate);
    EXPECT_EQ(cut.priority, 1);
    EXPECT_EQ(cut.description.size(), 255u);
    EXPECT_EQ(cut.note.size(), 4096u);
    // 0x109 has the low byte 9, which is over the highest priority and is lowered to 5. In item 3
    // the low byte of 0x105 is already 5, so nothing is noted.
    EXPECT_EQ(DecodeToDo(r.Records()[2].data).priority, 5);
    EXPECT_EQ(r.Records()[3].attributes, kRecordDelete | kRecordArchive);
    EXPECT_EQ(r.NotesOf(1),
              (std::vector<std::string>{"lost: due date before 1904, written without one",
                                        "changed: priority 0 written as 1",
                                        "lost: description longer than 255 bytes, cut",
                                        "lost: note longer than 4096 bytes, cut"}));
    EXPECT_EQ(r.NotesOf(2), std::vector<std::string>{"changed: priority 9 written as 5"});
    EXPECT_TRUE(r.NotesOf(3).empty());  // the low byte is what the viewer shows
}

}  // namespace
}  // namespace lodestar
