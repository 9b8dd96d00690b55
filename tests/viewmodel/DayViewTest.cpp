// The day view's rows: events in key order, the rows at their ends, the hour rows, the filter
// rules, and the measuring and drawing of a row.

#include "viewer/model/DayView.h"

#include <gtest/gtest.h>

#include "common/FormatSettings.h"
#include "tests/viewmodel/DateBookViews.h"

namespace lodestar::viewtest {
namespace {

// A row as "hh:nn" for a blank row, "hh:nn #r" for an event.
std::vector<std::string> Shown(const std::vector<DayRow>& rows) {
    // Event numbers start at 1 in the order the events were added to the book; record 0 is what
    // the blank rows further down carry, so it never shows up here as "#0".
    std::vector<std::string> out;
    for (const DayRow& r : rows)
        out.push_back(FormatDateTime("hh:nn", r.time) +
                      (r.IsEvent() ? " #" + std::to_string(r.record) : ""));
    return out;
}

// The rows of a day without events under default rules: both the first hour, 9, and the last, 17,
// get a row, which makes nine.
const std::vector<std::string> kWorkingDay = {"09:00", "10:00", "11:00", "12:00", "13:00",
                                              "14:00", "15:00", "16:00", "17:00"};

// Status 4 is enough for the rows to treat the event as deleted: it is left out unless showDeleted
// is set.
DateBookEvent Deleted(DateBookEvent e) {
    e.status = 4;
    return e;
}
DateBookEvent Private(DateBookEvent e) {
    e.isPrivate = true;
    return e;
}

struct DayCase {
    const char* name;
    std::vector<DateBookEvent> events;
    DayViewRules rules;
    std::vector<std::string> rows;
};

// The base fixture fixes the time zone, clock and formats before each case, and WithParamInterface
// adds the table's row to it.
class DayRows : public DateBookViewTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRows, AreBuiltInKeyOrder) {
    const DayCase& c = GetParam();
    // The find text is given to the book as well as kept in the rules, and the book must have it
    // before the rows are built, so that both agree on which events match.
    TPDateBook book = Load(c.events);
    book.SetFindString(c.rules.findString);
    EXPECT_EQ(Shown(BuildDayView(book, EncodeDate(kYear, kMonth, kDay), c.rules)), c.rows);
}

// Only the filter fields are set; the hours stay at their defaults, so callers shorten endTime
// themselves to keep the expected rows few.
DayViewRules Filter(FilterMode type, std::string find) {
    DayViewRules r;
    r.filterType = type;
    r.findString = std::move(find);
    return r;
}
// Both bounds are whole hours and both are included: Hours(10, 11) gives rows at 10:00 and 11:00,
// and a start past the end gives none.
DayViewRules Hours(int from, int to) {
    DayViewRules r;
    r.startTime = from;
    r.endTime = to;
    return r;
}
DayViewRules Shows(bool privateOnes, bool deletedOnes) {
    DayViewRules r;
    r.showPrivate = privateOnes;
    r.showDeleted = deletedOnes;
    return r;
}

// Twelve events: records 3 and 12 at 10:00 today, the others on another day.
std::vector<DateBookEvent> TwelveRecords() {
    // Rows sort by key as text, so at one time the record numbers compare digit by digit: "12"
    // comes before "3" because '1' is less than '3'. It takes a record of two digits to show this,
    // hence twelve events. The two at 10:00 end when they start, so no end row comes between them.
    std::vector<DateBookEvent> events;
    for (int n = 1; n <= 12; ++n)
        events.push_back(n == 3 || n == 12 ? At(kDay, 10, 0, 10, 0) : At(kDay + 1, 8, 0, 8, 0));
    return events;
}

// An event's end adds a blank row unless the next event starts before it, and an hour inside an
// event gets no row. With A from 10:00 to 11:00 and B from 10:30 to 12:00, B's start drops A's end
// row, 11:00 lies within B and is dropped too, and the next blank row is B's end at 12:00. An hour
// at which an event starts gives way to that event's row.
std::vector<DayCase> DayRowsCases() {
    return {DayCase{"NoEvents", {At(kDay + 1, 10, 0, 11, 0)}, DayViewRules(), kWorkingDay},
            DayCase{"OneEventLastInTheFile",
                    {At(kDay, 10, 0, 11, 0)},
                    DayViewRules(),
                    {"09:00", "10:00 #1", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00",
                     "17:00"}},
            DayCase{"NextEventStartsBeforeTheEnd",
                    {At(kDay, 10, 0, 11, 0, "A"), At(kDay, 10, 30, 12, 0, "B")},
                    DayViewRules(),
                    {"09:00", "10:00 #1", "10:30 #2", "12:00", "13:00", "14:00", "15:00", "16:00",
                     "17:00"}},
            DayCase{"BeforeTheWorkingDay",
                    {At(kDay, 8, 0, 8, 30)},
                    DayViewRules(),
                    {"08:00 #1", "08:30", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00",
                     "15:00", "16:00", "17:00"}},
            DayCase{"TwoEventsAtOneTimeInTextOrder",
                    TwelveRecords(),
                    Hours(10, 11),
                    {"10:00 #12", "10:00 #3", "11:00"}},
            DayCase{"UntimedSortsByItsStartAndHasNoEndRow",
                    {At(kDay, 9, 30, 10, 0), Untimed(kDay)},
                    Hours(9, 10),
                    {"00:00 #2", "09:00", "09:30 #1", "10:00"}},
            DayCase{"EndingOnTheNextDayGetsNoEndRow",
                    {At(kDay, 23, 0, 1, 0), At(kDay, 16, 0, 16, 0)},
                    Hours(0, 1),
                    {"00:00", "01:00", "16:00 #2", "23:00 #1"}},
            DayCase{"StartTimeAfterEndTimeGivesNoHourRows", {}, Hours(17, 9), {}},
            DayCase{"HoursBeyondTheDayAreLeftOut",
                    {},
                    Hours(-2147483647 - 1, 2147483647),
                    [] {
                        // Bounds at both limits of int must neither overflow nor loop for long:
                        // what remains is the 24 hours of the day, 00:00 to 23:00. A time is a
                        // fraction of a day, so hour h is h / 24.0.
                        std::vector<std::string> all;
                        for (int h = 0; h < 24; ++h)
                            all.push_back(FormatDateTime("hh:nn", h / 24.0));
                        return all;
                    }()},
            DayCase{"FilterLeavesOutWhatDoesNotMatch",
                    {At(kDay, 10, 0, 10, 0, "Dentist"), At(kDay, 10, 0, 10, 0, "Lunch")},
                    [] {
                        // "LUN" matches "Lunch" whatever the case. The event left out doesn't
                        // renumber the other: Lunch is still record 2.
                        DayViewRules r = Filter(FilterMode::Filter, "LUN");
                        r.endTime = 10;
                        return r;
                    }(),
                    {"09:00", "10:00 #2"}},
            DayCase{"FilterWithoutFindTextLeavesNothingOut",
                    {At(kDay, 10, 0, 10, 0, "Dentist"), At(kDay, 10, 0, 10, 0, "Lunch")},
                    [] {
                        // A find text of blanks alone counts as no find text; otherwise this
                        // filter could empty the day.
                        DayViewRules r = Filter(FilterMode::Filter, " ");
                        r.endTime = 10;
                        return r;
                    }(),
                    {"09:00", "10:00 #1", "10:00 #2"}},
            DayCase{"HighlightLeavesNothingOut",
                    {At(kDay, 10, 0, 10, 0, "Dentist")},
                    [] {
                        // Highlight mode affects how a row is coloured, not whether it is there,
                        // so the event stays although it doesn't match.
                        DayViewRules r = Filter(FilterMode::Highlight, "LUN");
                        r.endTime = 10;
                        return r;
                    }(),
                    {"09:00", "10:00 #1"}},
            DayCase{"DeletedHidden",
                    {Deleted(At(kDay, 10, 0, 10, 0)), Private(At(kDay, 10, 0, 10, 0))},
                    Hours(10, 10),
                    {"10:00 #2"}},
            DayCase{"DeletedShownPrivateHidden",
                    {Deleted(At(kDay, 10, 0, 10, 0)), Private(At(kDay, 10, 0, 10, 0))},
                    [] {
                        // The two flags work independently: the deleted event, record 1, is shown
                        // while the private one, record 2, is hidden. The single hour asked for is
                        // taken by the event's row.
                        DayViewRules r = Shows(false, true);
                        r.startTime = r.endTime = 10;
                        return r;
                    }(),
                    {"10:00 #1"}},
            DayCase{"RepeatingEventsOnceEachAlsoOnTheirFirstDay",
                    [] {
                        // The series starts on 3 March and repeats every day, so it reaches 5
                        // March as record 1 although its own start date is another day.
                        DateBookEvent daily = At(kDay - 2, 9, 30, 9, 45, "Daily");
                        daily.repeat = Rule(1, 1, UtcSeconds(2001, 12, 31));
                        // Bit 1 of the weekday mask is Monday, with Sunday as bit 0. The series
                        // starts on the day shown and must still give one row, not one for its
                        // start and another for its repeat.
                        DateBookEvent weekly = At(kDay, 11, 0, 11, 30, "Weekly");
                        weekly.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 1 << 1);
                        // This one starts on Sunday 4 March and repeats on Sundays only, so Monday
                        // gets neither its row nor its end row at 13:00.
                        DateBookEvent elsewhere = At(kDay - 1, 12, 0, 13, 0, "Sundays");
                        elsewhere.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 1 << 0);
                        return std::vector<DateBookEvent>{daily, weekly, elsewhere};
                    }(),
                    Hours(9, 12),
                    {"09:00", "09:30 #1", "09:45", "10:00", "11:00 #2", "11:30", "12:00"}}};
}

// The case names become parts of test names, for which GoogleTest takes only letters and digits
// and wants each name to be unique.
INSTANTIATE_TEST_SUITE_P(DayView, DayRows, ::testing::ValuesIn(DayRowsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first 21 positions get their end rows: events of one minute, two minutes apart,
// stand at positions 0, 2, 4, ... with their end rows between them.
TEST_F(DateBookViewTest, EndRowsStopAfterPosition20) {
    // Event k runs from 01:00 plus 2k minutes for one minute, so no event starts before the
    // previous one has ended and each could have an end row. Hours(9, 8) keeps hour rows out of
    // the count.
    std::vector<DateBookEvent> events;
    for (int k = 0; k < 14; ++k) events.push_back(At(kDay, 1, 2 * k, 1, 2 * k + 1));
    TPDateBook book = Load(events);
    std::vector<DayRow> rows = BuildDayView(book, EncodeDate(kYear, kMonth, kDay), Hours(9, 8));
    int blanks = 0;
    for (const DayRow& r : rows) blanks += r.IsEvent() ? 0 : 1;
    EXPECT_EQ(blanks, 11);  // the events at positions 0, 2, ..., 20
    EXPECT_EQ(rows.size(), 14u + 11u);
    // Positions 0 to 21 are eleven pairs of event and end row. Event #11 at position 20 is the
    // last to get one, at 21. Event #12 at 22 gets none, so #13 follows directly at 23.
    EXPECT_EQ(Shown(rows)[20], "01:20 #11");
    EXPECT_EQ(Shown(rows)[21], "01:21");
    EXPECT_EQ(Shown(rows)[22], "01:22 #12");
    EXPECT_EQ(Shown(rows)[23], "01:24 #13");
}

// The zeros keep text order equal to time order. 'Q' sorts after the digits, so without them
// "0.375QQ" would come after "0.3754QQ", a later time. With them the comparison is settled between
// '0' and '4'.
TEST(DayRowKey, IsTheTimeTwentyZerosQQAndTheRecord) {
    EXPECT_EQ(DayRowKey(0.375, 3), "0.375" + std::string(20, '0') + "QQ3");
    EXPECT_EQ(DayRowKey(0, 0), "0.0" + std::string(20, '0') + "QQ0");
    // At most five digits are read back after the "QQ", so 12345678 comes back as 12345. A key
    // without "QQ" gives 0, the record number of a blank row.
    EXPECT_EQ(RecordOfDayRowKey(DayRowKey(0.5, 12345678)), 12345);
    EXPECT_EQ(RecordOfDayRowKey(DayRowKey(0.5, 12)), 12);
    EXPECT_EQ(RecordOfDayRowKey("0.5"), 0);
}

struct TimeTextCase {
    int hour, minute;
    bool military;
    const char* text;
};
class DayTimeTexts : public ::testing::TestWithParam<TimeTextCase> {};
TEST_P(DayTimeTexts, FollowTheClockSetting) {
    const TimeTextCase& c = GetParam();
    // The 12-hour form has no AM or PM and no leading zero, so midnight and noon both read
    // "12:00". The 24-hour form pads the hour to two digits: midnight is "00:00".
    EXPECT_EQ(DayTimeText(EncodeTime(c.hour, c.minute, 0), c.military), c.text);
}
INSTANTIATE_TEST_SUITE_P(
    DayView, DayTimeTexts,
    ::testing::Values(TimeTextCase{13, 30, false, "1:30"}, TimeTextCase{13, 30, true, "13:30"},
                      TimeTextCase{0, 0, false, "12:00"}, TimeTextCase{0, 0, true, "00:00"},
                      TimeTextCase{9, 5, false, "9:05"}, TimeTextCase{12, 0, false, "12:00"}));

// The full row: a note, a repeat rule and an alarm.
DateBookEvent Everything() {
    // The start is after noon so that the 12-hour text, "1:30", differs from the 24-hour one.
    DateBookEvent e = At(kDay, 13, 30, 14, 0, "Board meeting");
    e.note = "Agenda";
    e.alarm = true;
    e.repeat = Rule(1, 1, UtcSeconds(2001, 12, 31));
    return e;
}

TEST_F(DateBookViewTest, EventRowDrawsTimeGlyphsAndDescription) {
    TPDateBook book = Load({Everything()});
    DayRow row{TimeOfDay(book.StartDateTime()), 1, {}};
    // A made-up font of six pixels a character keeps the expected positions independent of the
    // fonts installed on the machine.
    auto width = [](std::string_view t) { return static_cast<int>(t.size()) * 6; };
    DrawOps ops =
        DrawDayRow(book, row, Rect{0, 10, 200, 25}, {}, false, FilterMode::None, "BOARD", width);
    // The operations come in a fixed order: background, time, three glyphs, description. The count
    // is asserted because the checks below index into the list and would otherwise read past its
    // end.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(ops[0].colour, ColourRole::Window);
    EXPECT_EQ(ops[1].text, "1:30");
    // The time is right-aligned to the column's edge at 31: four characters take 24 pixels, so it
    // starts at 7.
    EXPECT_EQ(ops[1].x, 31 - 24);
    EXPECT_EQ(ops[1].y, 10);
    struct {
        Glyph glyph;
        int x, y;
    } glyphs[] = {{Glyph::Note, 192, 13}, {Glyph::Repeat, 179, 11}, {Glyph::Alarm, 171, 11}};
    // Glyphs are placed from the right edge inwards: in a row ending at 200, Note starts 8 pixels
    // before the edge, Repeat 21 and Alarm 29. The y values are offsets of 3, 1 and 1 from the
    // row's top at 10.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ops[2 + k].kind, DrawOp::Image);
        EXPECT_EQ(ops[2 + k].glyph, glyphs[k].glyph);
        EXPECT_EQ(ops[2 + k].x, glyphs[k].x);
        EXPECT_EQ(ops[2 + k].y, glyphs[k].y);
    }
    EXPECT_EQ(ops[5].kind, DrawOp::WrappedText);
    EXPECT_EQ(ops[5].text, "Board meeting");
    // The description starts 4 pixels after the time column, 31 + 4, and stops 37 before the right
    // edge to leave room for the three glyphs. A row without glyphs stops 13 before it.
    EXPECT_EQ(ops[5].rect.left, 35);
    EXPECT_EQ(ops[5].rect.right, 200 - 37);
    // The row is a match for the find text it was drawn with; the book's own stays as it was.
    EXPECT_EQ(book.FindString(), "");
    // The find text is an argument here too, and matching ignores case: "BOARD" finds "Board
    // meeting".
    EXPECT_EQ(DayRowColour(book, row, FilterMode::Highlight, "BOARD"), ColourRole::Red);
    EXPECT_EQ((DayRowGlyphs(book, row)),
              (std::vector<Glyph>{Glyph::Note, Glyph::Repeat, Glyph::Alarm}));
    // The glyphs narrow the measured width by the same 24 pixels as the drawn text: 163 without
    // glyphs becomes 139, just as the right margin goes from 13 to 37. If the two differed, text
    // could wrap in other places than it was measured for.
    EXPECT_EQ(MeasureDayRow(book, row).width, 203 - 64);
    EXPECT_EQ(MeasureDayRow(book, row).text, "Board meeting");
}

TEST_F(DateBookViewTest, UntimedRowDrawsTheDiamondAndBlankRowsTheirTime) {
    // Status 128 marks the event as deleted as well, which shows in the grey description below.
    DateBookEvent gone = Untimed(kDay, "Gone");
    gone.status = 128;
    TPDateBook book = Load({gone});
    auto width = [](std::string_view t) { return static_cast<int>(t.size()) * 6; };
    DrawOps ops = DrawDayRow(book, {0, 1, {}}, Rect{0, 0, 200, 15}, {true, true}, true,
                             FilterMode::None, "", width);
    // The diamond takes the place of the time text, and with no other glyphs only the background
    // and the description are left.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].colour, ColourRole::Highlight);
    EXPECT_EQ(ops[1].kind, DrawOp::Image);
    EXPECT_EQ(ops[1].glyph, Glyph::Untimed);
    EXPECT_EQ(ops[1].x, 8);
    EXPECT_EQ(ops[1].y, 1);
    EXPECT_EQ(ops[2].rect.right, 200 - 13);
    // The grey of a deleted event is kept even on the highlighted background.
    EXPECT_EQ(ops[2].colour, ColourRole::GrayText);
    EXPECT_EQ(MeasureDayRow(book, {0, 1, {}}).width, 203 - 40);

    DrawOps blank =
        DrawDayRow(book, {0.5, 0, {}}, Rect{0, 0, 200, 15}, {}, true, FilterMode::None, "", width);
    // A blank row, record 0, is only a background and a time. "12:00" takes 30 pixels and ends at
    // 31, so it starts at 1.
    ASSERT_EQ(blank.size(), 2u);
    EXPECT_EQ(blank[1].text, "12:00");
    EXPECT_EQ(blank[1].rect.left, 31 - 30);
    EXPECT_EQ(blank[1].rect.right, 200 - 13);
    EXPECT_EQ(blank[1].colour, ColourRole::WindowText);
    // A blank row is measured with the fixed text "22:59", not with its own time, so the result is
    // the same for all hours.
    EXPECT_EQ(MeasureDayRow(book, {0.5, 0, {}}).text, "22:59");
    EXPECT_EQ(MeasureDayRow(book, {0.5, 0, {}}).width, 163);
}

// The time column in fonts of several digit widths: as before while "22:59" fits in 31, past
// the widest time otherwise, the description and its wrapping width moving with it.
struct TimeColumnCase {
    int digit;   // width of a digit; a colon is half as wide
    int column;  // the column's right edge
};
class DayTimeColumns : public DateBookViewTest,
                       public ::testing::WithParamInterface<TimeColumnCase> {};

TEST_P(DayTimeColumns, HoldTheWidestTime) {
    const TimeColumnCase& c = GetParam();
    // "22:59" is four digits and a colon. With digits of 6 it takes 27 and the column stays at 31;
    // with 7 it takes 31 and the column becomes 32; with 8 it takes 36 and the column becomes 37.
    // Once the text no longer fits with a pixel to spare, the edge is its width plus one.
    auto width = [&](std::string_view t) {
        int w = 0;
        for (char ch : t) w += ch == ':' ? c.digit / 2 : c.digit;
        return w;
    };
    EXPECT_EQ(DayTimeColumn(width), c.column);
    TPDateBook book = Load({Everything()});
    DayRow row{TimeOfDay(book.StartDateTime()), 1, {}};
    DrawOps ops = DrawDayRow(book, row, Rect{0, 0, 200, 15}, {}, false, FilterMode::None, "", width,
                             DayTimeColumn(width));
    EXPECT_GE(ops[1].x, 0);
    // Whatever the font, the time must end exactly at the column's edge and the description begin
    // 4 pixels after it.
    EXPECT_EQ(ops[1].x + width(ops[1].text), c.column);
    EXPECT_EQ(ops.back().rect.left, c.column + 4);
    // What the column gains the description loses: for digits of 8 the column grows by 6, and the
    // width goes from 139 to 133.
    EXPECT_EQ(MeasureDayRow(book, row, DayTimeColumn(width)).width, 203 - 64 - (c.column - 31));
    // The widest 12-hour time of the blank rows lies inside the row too.
    DrawOps blank = DrawDayRow(book, {0.5, 0, {}}, Rect{0, 0, 200, 15}, {}, false, FilterMode::None,
                               "", width, DayTimeColumn(width));
    EXPECT_GE(blank[1].rect.left, 0);
}

INSTANTIATE_TEST_SUITE_P(DayView, DayTimeColumns,
                         ::testing::Values(TimeColumnCase{6, 31}, TimeColumnCase{7, 32},
                                           TimeColumnCase{8, 37}));

struct WeekCase {
    int y, m, d, k;
    int ey, em, ed;
};
class WeekButtons : public ::testing::TestWithParam<WeekCase> {};
TEST_P(WeekButtons, GiveTheDayOfTheSundayToSaturdayWeek) {
    const WeekCase& c = GetParam();
    // Day k counts from 1 for Sunday to 7 for Saturday within the week that holds the date.
    // Wednesday 7 March with k = 1 goes back three days to the 4th. The last two cases start near
    // New Year, where the week of Monday 1 January 2001 begins in the year before.
    EXPECT_EQ(WeekdayOfWeek(EncodeDate(c.y, c.m, c.d), c.k), EncodeDate(c.ey, c.em, c.ed));
}
INSTANTIATE_TEST_SUITE_P(DayView, WeekButtons,
                         ::testing::Values(WeekCase{2001, 3, 7, 1, 2001, 3, 4},   // Wed: Sunday
                                           WeekCase{2001, 3, 7, 7, 2001, 3, 10},  // Saturday
                                           WeekCase{2001, 3, 4, 1, 2001, 3, 4},   // Sun: itself
                                           WeekCase{2000, 12, 28, 7, 2000, 12, 30},
                                           WeekCase{2001, 1, 1, 1, 2000, 12, 31}));

TEST(DayViewCaption, IsShortMonthDayAndTwoDigitYear) {
    // The caption is built from the global formats, so they are set first in case another test
    // left different ones.
    SetFormatSettings(FormatSettings{});
    EXPECT_EQ(DayViewCaption(EncodeDate(2001, 3, 5)), "Mar 5, 01");
    // Dates count in days, so adding 7 moves one week, here into the next year. The year keeps its
    // leading zero: "02".
    EXPECT_EQ(DayViewCaption(EncodeDate(2001, 12, 28) + 7), "Jan 4, 02");
}

}  // namespace
}  // namespace lodestar::viewtest
