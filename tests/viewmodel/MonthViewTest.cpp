// The month calendar: the grid placement, the header row, the marks of a day and their pixels,
// the caption and the stepping between months.

#include "viewer/model/MonthView.h"

#include <gtest/gtest.h>

#include "tests/viewmodel/DateBookViews.h"

namespace lodestar::viewtest {
namespace {

// `startOfWeek` is 0 for Sunday and 1 for Monday. Columns count from 0 at the week's first day.
// Row 0 is the header, so the weeks take rows 1 to 6.
struct PlacementCase {
    int year, month, startOfWeek;
    int column, row;  // of the 1st
};
class GridPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The column of the 1st is its weekday less the week's start, wrapped at seven. 1 March 2025 is a
// Saturday (6), giving column 6 from Sunday and 5 from Monday. 1 June 2025 is a Sunday (0), so
// from Monday it wraps to 6.
TEST_P(GridPlacement, PutsTheFirstInRowOneUnderItsWeekday) {
    const PlacementCase& c = GetParam();
    GridCell first = CalendarCellOf(c.year, c.month, c.startOfWeek, 1);
    EXPECT_EQ(first.column, c.column);
    EXPECT_EQ(first.row, c.row);
    EXPECT_EQ(CalendarCellDay(c.year, c.month, c.startOfWeek, c.column, c.row), 1);
    // Every day stands where the cell formula puts it; the cells around the month are empty.
    int days = DaysInMonth(c.year, c.month), seen = 0;
    // Day to cell and cell to day must be each other's inverse over the whole grid, header row
    // included, where a day would be wrong.
    for (int r = 0; r <= 6; ++r)
        for (int col = 0; col < 7; ++col) {
            int k = CalendarCellDay(c.year, c.month, c.startOfWeek, col, r);
            if (k == 0) continue;
            ++seen;
            GridCell at = CalendarCellOf(c.year, c.month, c.startOfWeek, k);
            EXPECT_EQ(at.column, col);
            EXPECT_EQ(at.row, r);
        }
    // Without this count the loop would also pass for a grid that left days out, since empty cells
    // are skipped.
    EXPECT_EQ(seen, days);
}

// The last two cases are the extremes. February 2026 fills exactly four rows. August 2020 has only
// the 1st in row 1, so the 30th and 31st fall in row 6, the last one there is.
INSTANTIATE_TEST_SUITE_P(
    MonthView, GridPlacement,
    ::testing::Values(PlacementCase{2025, 3, 0, 6, 1},   // 1st a Saturday, weeks from Sunday
                      PlacementCase{2025, 3, 1, 5, 1},   // the same month from Monday
                      PlacementCase{2025, 6, 0, 0, 1},   // 1st a Sunday: the week's first day
                      PlacementCase{2025, 9, 1, 0, 1},   // 1st a Monday, weeks from Monday
                      PlacementCase{2025, 6, 1, 6, 1},   // 1st a Sunday, weeks from Monday
                      PlacementCase{2026, 2, 0, 0, 1},   // 28 days from a Sunday
                      PlacementCase{2020, 8, 0, 6, 1}),  // 31 days from a Saturday: six rows
    [](const auto& info) {
        // The week start is part of the name because June 2025 and March 2025 each appear twice,
        // and test names must be unique.
        return "Y" + std::to_string(info.param.year) + "M" + std::to_string(info.param.month) +
               "Start" + std::to_string(info.param.startOfWeek);
    });

TEST(HeaderRow, ShowsTheFirstLetterOfTheShortDayNamesFromTheWeekStart) {
    // The format settings are shared by the whole program, so they are set here instead of relying
    // on what an earlier test left.
    SetFormatSettings(FormatSettings{});
    std::array<std::string, 7> sunday{"S", "M", "T", "W", "T", "F", "S"};
    std::array<std::string, 7> monday{"M", "T", "W", "T", "F", "S", "S"};
    EXPECT_EQ(HeaderLetters(0), sunday);
    EXPECT_EQ(HeaderLetters(1), monday);
    // The 1st of this month is in column 6, yet the header cell above it gives 0, no day.
    EXPECT_EQ(CalendarCellDay(2025, 3, 0, 6, 0), 0);
}

constexpr ColourRole B = ColourRole::Black, G = ColourRole::GrayText, R = ColourRole::Red;
// A mark that was not drawn compares equal to this default value.
const MarkColour none;

// The marks are listed as cross, morning, midday, afternoon. An empty list means that the day has
// no mark at all.
struct MarkCase {
    const char* name;
    std::vector<DateBookEvent> events;
    MonthMarkRules rules;
    DayMarks marks;
};
// The fixture already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class Marks : public DateBookViewTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, OfOneDay) {
    const MarkCase& c = GetParam();
    TPDateBook book = Load(c.events);
    // The find text is set on the book as well as in the rules, since MarksOfDay is given both.
    book.SetFindString(c.rules.findString);
    DayMarks m = MarksOfDay(book, DayNumber(EncodeDate(kYear, kMonth, kDay)), c.rules);
    EXPECT_EQ(m.cross, c.marks.cross);
    EXPECT_EQ(m.morning, c.marks.morning);
    EXPECT_EQ(m.midday, c.marks.midday);
    EXPECT_EQ(m.afternoon, c.marks.afternoon);
}

// Changes one or two rules and leaves the others at their defaults. The parameter is a plain
// function pointer, so the lambdas passed to it can't capture anything.
MonthMarkRules WithRules(void (*set)(MonthMarkRules&)) {
    MonthMarkRules r;
    set(r);
    return r;
}

// An event marks each part of the day it touches. 11:00 to 12:30 marks morning and midday, and
// 11:45 to 12:15 only midday. A start at 11:30 is already midday. 13:00 is still midday, so 13:00
// to 14:00 marks midday and, through its end at 14:00, the afternoon. 9:00 to 14:00 marks all
// three. An event without a time gives the cross instead.
std::vector<MarkCase> MarksCases() {
    return {
        MarkCase{"Morning", {At(kDay, 9, 0, 10, 0)}, MonthMarkRules(), {none, B, none, none}},
        MarkCase{
            "MorningIntoMidday", {At(kDay, 11, 0, 12, 30)}, MonthMarkRules(), {none, B, B, none}},
        MarkCase{"Midday", {At(kDay, 11, 45, 12, 15)}, MonthMarkRules(), {none, none, B, none}},
        MarkCase{"OneOClockIsBeforeTheAfternoonThreshold",
                 {At(kDay, 13, 0, 14, 0)},
                 MonthMarkRules(),
                 {none, none, B, B}},
        MarkCase{"Afternoon", {At(kDay, 14, 0, 15, 0)}, MonthMarkRules(), {none, none, none, B}},
        MarkCase{"AllDayLong", {At(kDay, 9, 0, 14, 0)}, MonthMarkRules(), {none, B, B, B}},
        MarkCase{"HalfPastElevenIsMidday",
                 {At(kDay, 11, 30, 11, 30)},
                 MonthMarkRules(),
                 {none, none, B, none}},
        MarkCase{"UntimedCross", {Untimed(kDay)}, MonthMarkRules(), {B, none, none, none}},
        MarkCase{"UntimedHidden",
                 {Untimed(kDay)},
                 WithRules([](MonthMarkRules& r) { r.showUntimed = false; }),
                 {}},
        MarkCase{"TimedHidden",
                 {At(kDay, 9, 0, 10, 0), Untimed(kDay)},
                 WithRules([](MonthMarkRules& r) { r.showTimed = false; }),
                 {B, none, none, none}},
        MarkCase{"DeletedHidden",
                 {[] {
                     DateBookEvent e = At(kDay, 9, 0, 10, 0);
                     // This status makes the event count as deleted, and the default rules leave
                     // deleted events out.
                     e.status = 129;
                     return e;
                 }()},
                 MonthMarkRules(),
                 {}},
        MarkCase{"DeletedShownInGrey",
                 {[] {
                     DateBookEvent e = At(kDay, 9, 0, 10, 0);
                     e.status = 129;
                     return e;
                 }()},
                 WithRules([](MonthMarkRules& r) { r.showDeleted = true; }),
                 {none, G, none, none}},
        MarkCase{"PrivateHidden",
                 {[] {
                     // Without the private flag this event would give the cross, so an empty
                     // result shows that the flag hid it.
                     DateBookEvent e = Untimed(kDay);
                     e.isPrivate = true;
                     return e;
                 }()},
                 WithRules([](MonthMarkRules& r) { r.showPrivate = false; }),
                 {}},
        MarkCase{"MatchInRedAndTheLastDrawnWins",
                 {At(kDay, 9, 0, 12, 30, "Lunch"), At(kDay, 11, 0, 11, 0, "Dentist")},
                 WithRules([](MonthMarkRules& r) {
                     // Lunch first draws morning and midday in red. Dentist at 11:00 does not
                     // match and draws the morning again in black, so red remains only at midday.
                     r.filterType = FilterMode::Highlight;
                     r.findString = "LUNCH";
                 }),
                 {none, B, R, none}},
        MarkCase{"FilterMarksOnlyMatches",
                 {At(kDay, 9, 0, 10, 0, "Lunch"), At(kDay, 15, 0, 16, 0, "Dentist")},
                 WithRules([](MonthMarkRules& r) {
                     // Dentist would mark the afternoon but is filtered out. The match stays
                     // black, because only highlight mode draws red.
                     r.filterType = FilterMode::Filter;
                     r.findString = "LUNCH";
                 }),
                 {none, B, none, none}},
        MarkCase{"RepeatingEventsOccurringThatDay",
                 [] {
                     // The last argument of Rule has one bit for each weekday, Sunday being bit 0.
                     // This event began on Monday 26 February 2001 and repeats on Mondays, so it
                     // marks the afternoon. The second repeats on Sundays from the day before, and
                     // the empty morning shows that it is not taken for this day.
                     DateBookEvent weekly = At(kDay, 15, 0, 16, 0);
                     weekly.start = UtcSeconds(2001, 2, 26, 15);
                     weekly.end = UtcSeconds(2001, 2, 26, 16);
                     weekly.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 1 << 1);
                     DateBookEvent sundays = At(kDay - 1, 9, 0, 10, 0);
                     sundays.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 1 << 0);
                     return std::vector<DateBookEvent>{weekly, sundays};
                 }(),
                 MonthMarkRules(),
                 {none, none, none, B}}};
}

INSTANTIATE_TEST_SUITE_P(MonthView, Marks, ::testing::ValuesIn(MarksCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A repeating event marks twice on its first day: after a later red one-time event, its
// second, black mark wins.
TEST_F(DateBookViewTest, RepeatingEventMarksTwiceOnItsFirstDay) {
    DateBookEvent weekly = At(kDay, 9, 0, 10, 0, "Weekly");
    weekly.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 1 << 1);
    // The weekly event is loaded first, so a single mark for each event would leave the morning
    // red. The order of drawing is black, red, then black again.
    TPDateBook book = Load({weekly, At(kDay, 9, 0, 10, 0, "Lunch")});
    MonthMarkRules rules;
    rules.filterType = FilterMode::Highlight;
    rules.findString = "LUNCH";
    book.SetFindString("LUNCH");
    EXPECT_EQ(MarksOfDay(book, DayNumber(EncodeDate(kYear, kMonth, kDay)), rules).morning, B);
}

// Four marks give five rectangles, because the cross is made of a horizontal and a vertical
// stroke. Right and bottom edges are exclusive: the stroke from x = 103 to 105 has its right edge
// at 106.
TEST(MarkPixels, StandAtTheirOffsetsInTheCell) {
    DayMarks all{G, B, R, B};
    std::vector<MarkPixels> p = MarkPixelsIn(all, Rect{100, 50, 131, 73});
    // Asserted, since the checks below index the rectangles up to 4.
    ASSERT_EQ(p.size(), 5u);
    auto expect = [&](size_t i, Rect r, ColourRole c) {
        EXPECT_EQ(p[i].rect.left, r.left) << i;
        EXPECT_EQ(p[i].rect.top, r.top) << i;
        EXPECT_EQ(p[i].rect.right, r.right) << i;
        EXPECT_EQ(p[i].rect.bottom, r.bottom) << i;
        EXPECT_EQ(p[i].colour, c) << i;
    };
    expect(0, {103, 67, 106, 68}, G);  // (L+3, B-6) to (L+6, B-6)
    expect(1, {104, 66, 105, 69}, G);  // (L+4, B-7) to (L+4, B-4)
    // The bars are two pixels wide around x = 131 - 5 = 126, hence 125 to 127. They stand below
    // each other in the order morning, midday, afternoon.
    expect(2, {125, 53, 127, 58}, B);  // x = R-5, T+3 to T+8
    expect(3, {125, 60, 127, 63}, R);  // T+10 to T+13
    expect(4, {125, 65, 127, 70}, B);  // T+15 to T+20
    EXPECT_TRUE(MarkPixelsIn(DayMarks{}, Rect{0, 0, 31, 23}).empty());
}

// A start date, the months to step, which may be negative, and the date expected.
struct StepCase {
    int y, m, d, months;
    int ey, em, ed;
};
class MonthSteps : public ::testing::TestWithParam<StepCase> {};
TEST_P(MonthSteps, KeepTheDayOrTakeTheLastOne) {
    const StepCase& c = GetParam();
    EXPECT_EQ(StepMonth(EncodeDate(c.y, c.m, c.d), c.months), EncodeDate(c.ey, c.em, c.ed));
}
// A day the new month lacks becomes its last one: 31 May gives 30 June. February needs the full
// leap year rule: 2000 is divisible by 400 and has 29 days, while 1900 is divisible only by 100
// and has 28. Stepping past December or January also changes the year.
INSTANTIATE_TEST_SUITE_P(MonthView, MonthSteps,
                         ::testing::Values(StepCase{2001, 1, 31, 1, 2001, 2, 28},
                                           StepCase{2004, 1, 31, 1, 2004, 2, 29},
                                           StepCase{2001, 3, 31, -1, 2001, 2, 28},
                                           StepCase{2004, 3, 31, -1, 2004, 2, 29},
                                           StepCase{2000, 3, 31, -1, 2000, 2, 29},
                                           StepCase{1900, 3, 31, -1, 1900, 2, 28},
                                           StepCase{2001, 12, 15, 1, 2002, 1, 15},
                                           StepCase{2001, 1, 15, -1, 2000, 12, 15},
                                           StepCase{2001, 5, 31, 1, 2001, 6, 30}));

TEST(MonthCaption, IsTheLongMonthNameAndTheYear) {
    SetFormatSettings(FormatSettings{});
    EXPECT_EQ(MonthCaption(EncodeDate(2001, 3, 5)), "March 2001");
    FormatSettings german;
    // Month names count from 0, so index 2 is March. The byte E4 must reach the caption unchanged.
    german.LongMonthNames[2] = "M\xE4rz";
    SetFormatSettings(german);
    EXPECT_EQ(MonthCaption(EncodeDate(2001, 3, 5)), "M\xE4rz 2001");
    // Puts the shared settings back, so that later tests do not see the German name. The checks
    // above do not leave the test when they fail, so this line is still reached.
    SetFormatSettings(FormatSettings{});
}

}  // namespace
}  // namespace lodestar::viewtest
