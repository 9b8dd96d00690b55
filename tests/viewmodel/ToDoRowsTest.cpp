// The to-do list's pure rules: which items are listed, their order in the four sort entries,
// where the parts of a row are drawn, row heights, and the details and note pages.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "builders/ToDoBuilder.h"
#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "viewer/model/ToDoRows.h"

namespace lodestar {
namespace {

using fixtures::ToDoBuilder;
using fixtures::ToDoItem;

// Midnight at the start of 2000-03-15. The tests add fractions to it to make times within that day
// and whole numbers to reach other days.
const DateTime kToday = EncodeDate(2000, 3, 15);

// Makes an item from the values that the order and listing tests vary. Without a due date the
// builder's own default for due stays in place, and category 0 is the one read back as "Unfiled".
ToDoItem Item(std::string description, int priority, std::optional<DateTime> due,
              std::int32_t category = 0) {
    ToDoItem t;
    t.description = std::move(description);
    t.priority = priority;
    t.category = category;
    if (due) t.due = fixtures::DueSeconds(*due);
    return t;
}

// A list loaded from the items, with categories A (index 1) and A1 (index 2).
TPToDoList Load(const std::vector<ToDoItem>& items) {
    // Items are added in the order given, so an item's position in the vector is its entry index
    // in the loaded list. The tests depend on this when they select entries by number.
    ToDoBuilder b;
    b.Category(1, "A").Category(2, "A1");
    for (const ToDoItem& item : items) b.Add(item);
    TPToDoList list;
    list.LoadFromBuffer(b.Build());
    return list;
}

// Turns rows back into text by selecting each row's entry in turn. That moves the list's current
// entry, which is why the list is not const; afterwards it stays on the last row's entry.
std::vector<std::string> Descriptions(TPToDoList& list, const std::vector<ToDoRow>& rows) {
    std::vector<std::string> out;
    for (const ToDoRow& row : rows) {
        list.SetEntryIndex(row.index);
        out.emplace_back(list.Description());
    }
    return out;
}

// Every letter 6 pixels wide, a blank 3: enough to place and wrap text exactly.
int Width(std::string_view text) {
    // Adds up fixed letter widths, so expected positions can be worked out by hand: "aaaa bbbb" is
    // 24 + 3 + 24 = 51 pixels.
    int w = 0;
    for (char c : text) w += c == ' ' ? 3 : 6;
    return w;
}

// ---------------------------------------------------------------------------------------------
// Order

struct OrderCase {
    // Becomes the last part of the generated test name, so it has to be unique within the suite
    // and made of characters that googletest accepts in a name.
    const char* name;
    std::vector<ToDoItem> items;
    // The value as stored in the settings, not yet brought into range; one case passes 7 on
    // purpose.
    int sortBy;
    std::vector<std::string> expected;
};

class ToDoOrder : public testing::TestWithParam<OrderCase> {};

// Runs the whole path of filtering and sorting, then compares descriptions instead of indexes so
// that a failure shows which items changed places.
TEST_P(ToDoOrder, ListsInKeyOrder) {
    const OrderCase& c = GetParam();
    TPToDoList list = Load(c.items);
    ToDoListRules rules;
    // Load makes categories 0 to 2, so 3 is the first free index. Giving allIndex and category the
    // same value selects every category, which keeps the filter out of the ordering cases.
    rules.allIndex = 3;
    rules.category = 3;
    rules.sortBy = c.sortBy;
    std::vector<ToDoRow> rows = BuildToDoRows(list, rules);
    EXPECT_EQ(Descriptions(list, rows), c.expected);
}

// Priority, date and category are the same for all the items, so only the record index at the end
// of the key can order them. Eleven are needed because index 10 is the first with two digits, and
// as text it sorts between "1" and "2".
std::vector<ToDoItem> ElevenAlike() {
    std::vector<ToDoItem> items;
    for (int i = 0; i <= 10; ++i)
        items.push_back(Item(std::to_string(i), 2, EncodeDate(2000, 1, 1)));
    return items;
}

// Keys are compared as joined text, not field by field. In CategoryNamePrefixInterleaves the keys
// are "A" + "1" + "QQ0" = "A1QQ0" and "A1" + "2" + "QQ1" = "A12QQ1"; they first differ at the
// third character, where "2" comes before "Q", so the item in A1 precedes the one in A. In
// CategoryThenDueDate, "Unfiled" comes last despite its earliest date, because the name leads the
// key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoOrder,
    testing::Values(
        OrderCase{"PriorityThenNoDateLast",
                  {Item("p2 Mar", 2, EncodeDate(2000, 3, 1)), Item("p1 none", 1, std::nullopt),
                   Item("p1 Feb", 1, EncodeDate(2000, 2, 1))},
                  0,
                  {"p1 Feb", "p1 none", "p2 Mar"}},
        OrderCase{"SameDayByPriority",
                  {Item("p3", 3, EncodeDate(2000, 3, 1)), Item("p1", 1, EncodeDate(2000, 3, 1)),
                   Item("earlier p5", 5, EncodeDate(2000, 2, 28))},
                  1,
                  {"earlier p5", "p1", "p3"}},
        OrderCase{"RecordIndexAsText",
                  ElevenAlike(),
                  0,
                  {"0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}},
        OrderCase{"CategoryNamePrefixInterleaves",
                  {Item("in A", 1, std::nullopt, 1), Item("in A1", 2, std::nullopt, 2)},
                  2,
                  {"in A1", "in A"}},
        OrderCase{"CategoryThenDueDate",
                  {Item("A late", 1, EncodeDate(2000, 5, 1), 1),
                   Item("Unfiled", 1, EncodeDate(2000, 1, 1), 0),
                   Item("A early", 5, EncodeDate(2000, 4, 1), 1)},
                  3,
                  {"A early", "A late", "Unfiled"}},
        OrderCase{"StoredSortByOutOfRangeIsTheFirstEntry",
                  {Item("p2", 2, EncodeDate(2000, 1, 1)), Item("p1", 1, EncodeDate(2000, 6, 1))},
                  7,
                  {"p1", "p2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the exact text of each entry's key, since any change to it can reorder the list. With day
// 36711 for 2000-07-04, entry 0 gives "336711QQ0": priority, day, separator and record index.
// Entries 2 and 3 put the category name first, followed by priority or day.
TEST(ToDoSortKey, ConcatenatesTheFieldsOfTheEntry) {
    TPToDoList list = Load({Item("x", 3, EncodeDate(2000, 7, 4), 2)});
    list.SetEntryIndex(0);
    const std::string day = std::to_string(static_cast<int>(EncodeDate(2000, 7, 4)));
    EXPECT_EQ(ToDoSortKey(list, 0, 0), "3" + day + "QQ0");
    EXPECT_EQ(ToDoSortKey(list, 1, 0), day + "3QQ0");
    EXPECT_EQ(ToDoSortKey(list, 2, 0), "A13QQ0");
    EXPECT_EQ(ToDoSortKey(list, 3, 0), "A1" + day + "QQ0");
}

// 259 is 256 + 3, so its low eight bits leave priority 3. Half a day before 1970 is day 25568.5,
// cut to 25568. Cutting toward zero also turns -0.5 into "0", with neither a sign nor a step down
// to -1, and 1e300 is written out in all its 301 digits, so the text can't come from a conversion
// to a machine integer.
TEST(ToDoSortKey, PriorityIsItsLowEightBitsAndTheDayTheIntegerPartTowardZero) {
    ToDoItem odd = Item("x", 259, std::nullopt);
    odd.due = -43200;  // 1969-12-31 12:00: day 25568.5
    TPToDoList list = Load({odd});
    list.SetEntryIndex(0);
    EXPECT_EQ(ToDoSortKey(list, 0, 0), "325568QQ0");
    EXPECT_EQ(DueDayText(-0.5), "0");
    EXPECT_EQ(DueDayText(1e300).size(), 301u);
}

// Stored values outside 0 to 3, negative ones included, fall back to entry 0 instead of being
// clamped to the nearest entry: 4 gives 0, not 3.
TEST(ToDoSortEntry, OnlyTheFourEntries) {
    for (auto [stored, entry] :
         std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {4, 0}, {7, 0}, {-1, 0}})
        EXPECT_EQ(ToDoSortEntry(stored), entry) << stored;
}

// ---------------------------------------------------------------------------------------------
// Which items are listed

struct ListedCase {
    const char* name;
    // Holds only what the case changes. The test body fills in allIndex, today and findString on
    // its own copy.
    ToDoListRules rules;
    std::string find;
    std::vector<std::string> expected;  // in file order
};

class ToDoListed : public testing::TestWithParam<ListedCase> {};

// One fixed set of seven items serves all the cases, each item standing for a reason to be kept or
// left out. An item added here has to be considered in every expected list below.
TEST_P(ToDoListed, KeepsTheItemsTheRulesAllow) {
    ToDoItem done = Item("done", 1, std::nullopt, 1);
    done.completed = 1;
    ToDoItem secret = Item("secret", 1, std::nullopt, 2);
    secret.isPrivate = 1;
    ToDoItem gone = Item("gone rent", 1, std::nullopt);
    // This status makes the item a deleted one: it is listed only in the case that sets
    // showDeleted. Its text contains "rent" so that the filter case also shows that a match does
    // not bring a deleted item back.
    gone.status = 128;
    std::vector<ToDoItem> items = {Item("yesterday", 1, kToday - 1, 1),
                                   Item("today", 1, kToday + 0.75, 1),
                                   Item("tomorrow", 1, kToday + 1),
                                   Item("pay rent", 1, std::nullopt),
                                   done,
                                   secret,
                                   gone};
    TPToDoList list = Load(items);
    // The search text goes to the list here and to the rules below; both have to carry the same
    // text for a case to mean what it says.
    list.SetFindString(GetParam().find);
    // A copy, because the parameter is const and the rules still need their shared values.
    ListedCase c = GetParam();
    c.rules.allIndex = 3;
    c.rules.today = kToday + 0.5;
    c.rules.findString = c.find;
    std::vector<ToDoRow> rows;
    // Appends in file order without sorting, unlike BuildToDoRows, so the expected lists follow
    // the order of the items above.
    AppendToDoRows(list, c.rules, rows);
    EXPECT_EQ(Descriptions(list, rows), c.expected);
}

// Starts from the default rules and lets the callable alter them, so a case names only what
// differs from the defaults.
ToDoListRules Rules(int category, auto change) {
    ToDoListRules r;
    r.category = category;
    change(r);
    return r;
}
// For cases that test the defaults themselves: completed and deleted items hidden, private ones
// shown.
auto none = [](ToDoListRules&) {};

// Undated items pass the only-due rule, so "pay rent" stays while "tomorrow" goes. Two blanks
// occur in none of the descriptions, yet that filter lists everything, so a blank search text
// means no filter. "RENT" finds "pay rent", so case is ignored. Highlighting never removes a row.
// Category 2 holds just the private item, which is why hiding private items leaves that list
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoListed,
    testing::Values(ListedCase{"AllByDefault",
                               Rules(3, none),
                               "",
                               {"yesterday", "today", "tomorrow", "pay rent", "secret"}},
                    ListedCase{"OneCategory", Rules(1, none), "", {"yesterday", "today"}},
                    ListedCase{"OnlyDueAgainstToday",
                               Rules(3, [](auto& r) { r.showOnlyDue = true; }),
                               "",
                               {"yesterday", "today", "pay rent", "secret"}},
                    ListedCase{"CompletedWhenAsked",
                               Rules(1, [](auto& r) { r.showCompleted = true; }),
                               "",
                               {"yesterday", "today", "done"}},
                    ListedCase{
                        "PrivateHidden", Rules(2, [](auto& r) { r.showPrivate = false; }), "", {}},
                    ListedCase{"DeletedWhenAsked",
                               Rules(0, [](auto& r) { r.showDeleted = true; }),
                               "",
                               {"tomorrow", "pay rent", "gone rent"}},
                    ListedCase{"FilterWithABlankTextListsAll",
                               Rules(3, [](auto& r) { r.filterType = FilterMode::Filter; }),
                               "  ",
                               {"yesterday", "today", "tomorrow", "pay rent", "secret"}},
                    ListedCase{"FilterKeepsMatches",
                               Rules(3, [](auto& r) { r.filterType = FilterMode::Filter; }),
                               "RENT",
                               {"pay rent"}},
                    ListedCase{"HighlightListsAll",
                               Rules(3, [](auto& r) { r.filterType = FilterMode::Highlight; }),
                               "RENT",
                               {"yesterday", "today", "tomorrow", "pay rent", "secret"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows go into the caller's vector as they are made, so those appended before the exception
// survive it. Reading stops at the bad item: "after" is not listed, although nothing is wrong with
// it.
TEST(ToDoRows, AValueThatDoesNotConvertKeepsTheRowsMadeSoFar) {
    ToDoItem bad = Item("bad", 1, std::nullopt);
    bad.codes = {{5, 0}};  // no due value: the category position is read from the note
    bad.note = "text";
    TPToDoList list = Load({Item("good", 1, std::nullopt), bad, Item("after", 1, std::nullopt)});
    ToDoListRules rules;
    rules.category = rules.allIndex = 3;
    rules.showCompleted = true;  // the moved values make it completed
    rules.sortBy = 2;
    std::vector<ToDoRow> rows;
    EXPECT_ANY_THROW(AppendToDoRows(list, rules, rows));
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].index, 0);
}

// ---------------------------------------------------------------------------------------------
// Row layout

struct LayoutCase {
    const char* name;
    ToDoColumns columns;
    bool hasNote;
    DateTime due;
    // Expected, relative to the row's right edge R (left edge 0).
    std::optional<std::pair<int, int>> dueCell;
    // Both cells are given as distances of their left and right edges from R: {36, 3} with R = 206
    // is the span from 170 to 203. An empty value means the cell must be absent.
    std::optional<std::pair<int, int>> categoryCell;
    // Distance of the note glyph's left edge from R, empty when no glyph is to be placed.
    std::optional<int> note;
    // Distance of the overdue mark from R, empty when there is no mark.
    std::optional<int> overdue;
    // Measured from the row's left edge, unlike the other distances: 14 without the priority
    // column, 24 with it.
    int descriptionLeft;
    // Measured back from R. It covers the shown cells and, when the item has one, the note glyph.
    int descriptionRight;
    std::string dueText;
};

class ToDoLayout : public testing::TestWithParam<LayoutCase> {};

// The row starts at 30 instead of 0, so a cell that ignored the row's top would be noticed.
TEST_P(ToDoLayout, PlacesTheCellsFromTheRightEdge) {
    const LayoutCase& c = GetParam();
    ToDoRowFacts facts;
    facts.description = "Call";
    facts.hasNote = c.hasNote;
    facts.priority = 3;
    facts.category = "Business";
    facts.due = c.due;
    ToDoDrawContext context;
    context.columns = c.columns;
    context.today = kToday + 0.5;
    // Deliberately not 203, the width that rows are measured with. If the wrap width followed the
    // real row, the wrapWidth check below would be off by 3.
    const int R = 206;
    ToDoRowLayout l = LayoutToDoRow(facts, Rect{0, 30, R, 44}, {}, context, Width);
    // Converts a cell to distances from R and checks on the way that it spans the row's full
    // height. An absent cell stays absent, so a missing cell and a misplaced one both fail the
    // comparison.
    auto rel = [&](const std::optional<Rect>& r) -> std::optional<std::pair<int, int>> {
        if (!r) return std::nullopt;
        EXPECT_EQ(r->top, 30);
        EXPECT_EQ(r->bottom, 44);
        return std::pair{R - r->left, R - r->right};
    };
    auto relX = [&](std::optional<int> x) { return x ? std::optional<int>(R - *x) : std::nullopt; };
    EXPECT_EQ(rel(l.dueCell), c.dueCell);
    EXPECT_EQ(rel(l.categoryCell), c.categoryCell);
    EXPECT_EQ(relX(l.noteX), c.note);
    EXPECT_EQ(relX(l.overdueX), c.overdue);
    EXPECT_EQ(l.description.left, c.descriptionLeft);
    EXPECT_EQ(R - l.description.right, c.descriptionRight);
    // The wrap width is the measured one: 203 less what the row reserves, whatever R is.
    EXPECT_EQ(l.wrapWidth, 203 - c.descriptionLeft - c.descriptionRight);
    EXPECT_EQ(l.dueText, c.dueText);
    EXPECT_EQ(l.priorityX.has_value(), c.columns.priorities);
}

const ToDoColumns kAll{true, true, true};

// An item due today already gets the overdue mark, and one due tomorrow does not. The note glyph
// stands 7 pixels left of the leftmost cell and the description ends 9 pixels left of it: 71 gives
// 78 and 80, 36 gives 43 and 45. With the due column alone, its cell moves to the right edge.
// Without that column there is neither due text nor mark, even for an overdue item. 400 days
// before 2000-03-15 is 1999-02-09, shown without its year as "2/9".
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoLayout,
    testing::Values(LayoutCase{"AllColumnsOverdue", kAll, true, kToday, std::pair{71, 39},
                               std::pair{36, 3}, 78, 39, 24, 80, "3/15"},
                    LayoutCase{"AllColumnsTomorrow", kAll, false, kToday + 1, std::pair{71, 39},
                               std::pair{36, 3}, std::nullopt, std::nullopt, 24, 71, "3/16"},
                    LayoutCase{"NoDate", kAll, false, TPToDoList::kNoDateThreshold,
                               std::pair{71, 39}, std::pair{36, 3}, std::nullopt, std::nullopt, 24,
                               71, "--"},
                    LayoutCase{"DueDatesOnly",
                               {false, true, false},
                               true,
                               kToday - 400,
                               std::pair{36, 4},
                               std::nullopt,
                               43,
                               4,
                               14,
                               45,
                               "2/9"},
                    LayoutCase{"NoColumns",
                               {},
                               true,
                               kToday,
                               std::nullopt,
                               std::nullopt,
                               8,
                               std::nullopt,
                               14,
                               10,
                               ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The operations are checked by position, so their order is part of the test: background, tick
// box, priority, category, due date, then the description.
TEST(ToDoDraw, GlyphsBoldColumnsAndAlignedDueDate) {
    ToDoRowFacts facts;
    facts.description = "aaaa bbbb cccc";
    facts.completed = true;
    facts.priority = 2;
    facts.category = "Personal";  // 48 pixels: cut to "Perso", 30
    facts.due = TPToDoList::kNoDateThreshold;
    ToDoDrawContext context;
    context.columns = kAll;
    // The description runs from 24 to 200 - 71: 105 pixels hold its 78 on one line.
    DrawOps ops = DrawToDoRow(facts, Rect{0, 0, 200, 14}, {}, context, Width, 14);
    // The count also shows that no overdue mark and no note glyph were drawn; it must hold before
    // the elements are read.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(ops[1].kind, DrawOp::Image);
    EXPECT_EQ(ops[1].glyph, Glyph::ToDoTicked);
    EXPECT_EQ(ops[1].x, 1);
    EXPECT_EQ(ops[1].y, 1);
    EXPECT_EQ(ops[2].text, "2");
    EXPECT_TRUE(ops[2].bold);
    EXPECT_EQ(ops[2].x, 14);
    EXPECT_EQ(ops[3].text, "Perso");
    EXPECT_TRUE(ops[3].clip);
    // The category cell starts 36 pixels from the right edge: 200 - 36 = 164.
    EXPECT_EQ(ops[3].x, 164);
    EXPECT_EQ(ops[4].text, "--");  // 12 pixels centred in the 32 of 129 to 161
    EXPECT_EQ(ops[4].x, 129 + 10);
    EXPECT_EQ(ops[5].text, "aaaa bbbb cccc");
    EXPECT_EQ(ops[5].x, 24);
    EXPECT_EQ(ops[5].colour, ColourRole::WindowText);
}

// With the due column alone, its cell runs from 200 - 36 = 164 to 200 - 4 = 196. The mark and the
// note glyph come after the date and before the description, so the description is the sixth
// operation here too.
TEST(ToDoDraw, RightAlignedDateBoldMarkNoteAndSelectedColours) {
    ToDoRowFacts facts;
    facts.description = "x";
    facts.hasNote = true;
    facts.due = kToday;
    ToDoDrawContext context;
    context.columns.dueDates = true;
    context.today = kToday;
    DrawOps ops = DrawToDoRow(facts, Rect{0, 10, 200, 24}, {true, true}, context, Width, 14);
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].colour, ColourRole::Highlight);
    EXPECT_EQ(ops[1].glyph, Glyph::ToDoBox);
    EXPECT_EQ(ops[2].text, "3/15");  // 24 pixels, right-aligned in 164 to 196
    EXPECT_EQ(ops[2].x, 196 - 24);
    EXPECT_EQ(ops[2].colour, ColourRole::HighlightText);
    EXPECT_EQ(ops[3].text, "!");
    EXPECT_TRUE(ops[3].bold);
    // The mark begins exactly where the right-aligned date ends, so the two touch without
    // overlapping.
    EXPECT_EQ(ops[3].x, 196);
    EXPECT_EQ(ops[4].kind, DrawOp::Image);
    EXPECT_EQ(ops[4].glyph, Glyph::ToDoNote);
    // 43 pixels from the right edge, 7 left of the due cell. The glyph sits one pixel below the
    // row's top at 10, while the description starts at the top itself.
    EXPECT_EQ(ops[4].x, 157);
    EXPECT_EQ(ops[4].y, 11);
    EXPECT_EQ(ops[5].y, 10);
}

// Deleted wins over a match, so a deleted match is grey and not red. A match is red only in
// highlight mode; when filtering, every listed row matches and the colour would say nothing.
TEST(ToDoDraw, DescriptionColourRule) {
    struct Case {
        bool deleted, matches;
        FilterMode filterType;
        ColourRole colour;
    } cases[] = {{false, true, FilterMode::Highlight, ColourRole::Red},
                 {true, true, FilterMode::Highlight, ColourRole::GrayText},
                 {false, true, FilterMode::Filter, ColourRole::WindowText},
                 {false, false, FilterMode::Highlight, ColourRole::WindowText}};
    for (const Case& c : cases) {
        ToDoRowFacts facts;
        facts.deleted = c.deleted;
        facts.matches = c.matches;
        ToDoDrawContext context;
        context.filterType = c.filterType;
        EXPECT_EQ(LayoutToDoRow(facts, Rect{0, 0, 200, 14}, {}, context, Width).colour, c.colour)
            << c.deleted << c.matches << StoredFilterType(c.filterType);
    }
}

// Height and drawing must wrap at the same width, or text would be cut off or leave a gap. The row
// of 480 is the telling one: two words need 150 + 3 + 150 = 303 pixels and would fit there if the
// row's own width were used.
TEST(ToDoDraw, WrappedAsMeasuredAndOnlyLinesThatFitTheRowAreDrawn) {
    // Three words of 150 pixels: one a line in the 188 the row was measured with, whatever the
    // row's own width; two of the three lines fit a row of 30.
    const std::string word(25, 'a');
    const std::string text = word + " " + word + " " + word;
    ToDoRowFacts facts;
    facts.description = text;
    ToDoDrawContext context;
    // Three lines of 14 pixels. The rows drawn below are only 30 high, so two lines end at 28 and
    // the third, ending at 42, is left out.
    EXPECT_EQ(ToDoRowHeight(text, context.columns, false, 14, Width), 42);
    for (int right : {203, 260, 480}) {
        DrawOps ops = DrawToDoRow(facts, Rect{0, 0, right, 30}, {}, context, Width, 14);
        // Background, tick box and two lines of text.
        ASSERT_EQ(ops.size(), 4u) << right;
        EXPECT_EQ(ops[2].text, word);
        EXPECT_EQ(ops[3].text, word);
        EXPECT_EQ(ops[3].y, 14);
    }
}

// ---------------------------------------------------------------------------------------------
// Wrapping and row heights

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

class ToDoWrap : public testing::TestWithParam<WrapCase> {};

// Passes the same Width function that the height and drawing tests use, so widths in the cases
// count 6 for a letter and 3 for a blank.
TEST_P(ToDoWrap, BreaksLikeTheListDrawsIt) {
    const WrapCase& c = GetParam();
    std::vector<std::string> lines;
    for (std::string_view l : WrapText(c.text, c.width, Width)) lines.emplace_back(l);
    EXPECT_EQ(lines, c.lines);
}

// Empty text still gives one line, which is what keeps an empty item one line high. A line may
// fill the width exactly: 51 pixels fit in 51 but not in 50. A width below one letter still takes
// a letter per line, so wrapping always moves forward. "\r\n" counts as one break, a lone "\r" or
// "\n" as one each, and a break at the end leaves an empty last line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDoWrap,
    testing::Values(WrapCase{"Empty", "", 100, {""}},
                    WrapCase{"FitsExactly", "aaaa bbbb", 51, {"aaaa bbbb"}},
                    WrapCase{"OnePixelShort", "aaaa bbbb", 50, {"aaaa", "bbbb"}},
                    WrapCase{"BlanksAtABreakAreDropped", "aaaa    bbbb", 30, {"aaaa", "bbbb"}},
                    WrapCase{
                        "LongWordBrokenBetweenLetters", "abcdefghij", 24, {"abcd", "efgh", "ij"}},
                    WrapCase{"AtLeastOneLetterALine", "abc", 2, {"a", "b", "c"}},
                    WrapCase{"LineBreaks", "a\r\nb\nc\rd\r\n", 100, {"a", "b", "c", "d", ""}},
                    WrapCase{"LeadingBlanksKept", "  a", 100, {"  a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// From 188 pixels the note takes 9, the priority column 10 and all three columns together 80; with
// everything shown, 188 - 80 - 9 = 99. The layout cases reach the same 99 as 203 - 24 - 80, so the
// two calculations have to change together.
TEST(ToDoRowHeight, WidthLeftByTheColumnsAndTheNote) {
    struct Case {
        ToDoColumns columns;
        bool hasNote;
        int width;
    } cases[] = {{{}, false, 188},
                 {{}, true, 179},
                 {kAll, false, 108},
                 {kAll, true, 99},
                 {{true, false, false}, false, 178}};
    for (const Case& c : cases) EXPECT_EQ(ToDoDescriptionWidth(c.columns, c.hasNote), c.width);
    // Two of the words (99 pixels) fit the 99 left with every column and the note; all three
    // (150) fit the 188 left without them.
    std::string text = "aaaaaaaa aaaaaaaa aaaaaaaa";
    EXPECT_EQ(ToDoRowHeight(text, kAll, true, 14, Width), 28);
    EXPECT_EQ(ToDoRowHeight(text, {}, false, 14, Width), 14);
    EXPECT_EQ(ToDoRowHeight("", kAll, true, 14, Width), 14);
}

// ---------------------------------------------------------------------------------------------
// Details and note

TEST(ToDoDetails, WhatThePageShows) {
    ToDoItem withNote = Item("d", 3, EncodeDate(2000, 7, 4), 1);
    withNote.note = "bring the forms";
    ToDoItem blankNote = Item("d", 2, std::nullopt, 2);
    // Only blanks, tabs and line breaks: the page must treat this as having no note.
    blankNote.note = " \r\n \t";
    blankNote.isPrivate = 1;
    // Priority 9 matches none of the buttons and gives 0. The date lies five days past the no-date
    // threshold and still reads "No Date".
    ToDoItem odd = Item("d", 9, TPToDoList::kNoDateThreshold + 5);
    TPToDoList list = Load({withNote, blankNote, odd});
    struct Case {
        int index;
        int button;
        std::string category, due;
        bool isPrivate, note;
    } cases[] = {{0, 3, "A", "Tue 7/4/2000", false, true},
                 {1, 2, "A1", "No Date", true, false},
                 {2, 0, "Unfiled", "No Date", false, false}};
    FormatSettings us;
    for (const Case& c : cases) {
        list.SetEntryIndex(c.index);
        // Reads the list's current entry, so SetEntryIndex has to come first.
        ToDoDetails d = ReadToDoDetails(list, TPToDoList::kNoDateThreshold, us);
        EXPECT_EQ(d.priorityButton, c.button) << c.index;
        EXPECT_EQ(d.category, c.category) << c.index;
        EXPECT_EQ(d.due, c.due) << c.index;
        EXPECT_EQ(d.isPrivate, c.isPrivate) << c.index;
        EXPECT_EQ(d.noteEnabled, c.note) << c.index;
    }
}

// Text that fits whole needs 10 spare pixels beside it. Otherwise letters are dropped until text
// and mark fit in width - 10: seven letters give 42 + 18 = 60, while eight would give 66. When
// even the mark is too wide it is returned alone, so an empty description at width 5 still yields
// "...".
TEST(ToDoNoteHeader, CutToTheLongestBeginningThatFitsWithTheMark) {
    // "..." is 18 pixels; a width of 70 leaves 60 for the text and the mark.
    struct Case {
        std::string description;
        int width;
        std::string header;
    } cases[] = {{"aaaaaaaaaa", 70, "aaaaaaaaaa"},   // 60 + 10 fits whole
                 {"aaaaaaaaaaa", 70, "aaaaaaa..."},  // 66 does not: 42 + 18
                 {"", 5, "..."},
                 {"abc", 0, "..."}};
    for (const Case& c : cases) EXPECT_EQ(NoteHeader(c.description, c.width, Width), c.header);
}

}  // namespace
}  // namespace lodestar
