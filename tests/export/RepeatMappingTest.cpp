// The repeat rules as a calendar program reads them: every rule is written to iCalendar, read
// back with libical's parser, expanded over ten years by libical's own recurrence iterator
// (DTSTART counted, EXDATE taken away) and compared day by day with the occurrence test of the
// date book for the same event. A rule that a calendar program would expand differently fails.

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "export/ICalendarExport.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;

// The compared span is ten times 366 days, 3660 in all, so a little over ten calendar years and
// never short of them.
constexpr int kYears = 10;

// One row of the rule table. The members after the repeat end have defaults, so a row names only
// what its rule type needs; since rows are filled by position, a new member belongs at the end.
struct RuleCase {
    const char* name;
    DateTime start;  // local
    // As the rows use it: 1 daily, 2 weekly, 3 monthly by weekday, 4 monthly by date, 5 yearly. 7
    // stands for a type without a rule.
    int type;
    int interval;
    DateTime end;  // local repeat end
    // Its meaning depends on the type: a mask of Bit() values for weekly rules, a plain weekday
    // number for monthly rules by weekday, so Friday is Bit(5) in one and 5 in the other.
    int dayValue = 0;
    // Read with monthly rules by weekday: 0 to 3 are the first to the fourth week, 4 the last, 5
    // the fifth.
    int weekValue = 0;
    // An exception need not fall on an occurrence: WeeklyExceptions repeats on Mondays and also
    // excepts Tuesday 20 March 2001, which must change nothing.
    std::vector<DateTime> exceptions = {};  // local
    bool untimed = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// A DateTime counts days, with the time of day as the fraction. The hour defaults to 9, so a row
// that wants midnight must pass 0.
DateTime At(int y, int m, int d, int hour = 9, int minute = 0) {
    return EncodeDate(y, m, d) + EncodeTime(hour, minute, 0);
}
// Monday with Wednesday is Bit(1) | Bit(3), that is 2 + 8 = 10; all seven days give 0x7F.
constexpr int Bit(int weekday) {
    return 1 << weekday;
}  // 0 Sunday .. 6 Saturday
// Lies beyond every compared span: the latest start in the table is in 2004 and its span closes in
// 2014, so a rule with this end is never cut short by it.
const DateTime kFar = At(2037, 12, 31, 0);

struct Mode {
    const char* name;
    TimeZoneInfo zone;
    bool floating;
};

// The days libical gives for the one VEVENT of a calendar, DTSTART included and EXDATE
// removed, up to `lastDay`; empty when the calendar holds no event.
std::set<int> LibicalDays(const std::string& ics, int lastDay, int* events) {
    // A set, because the rule usually yields DTSTART again and that day must count once.
    std::set<int> days;
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    if (!calendar) {
        // ADD_FAILURE rather than an ASSERT macro, which cannot be used in a function that returns
        // a value. The caller's event count stays as it was.
        ADD_FAILURE() << "libical cannot parse\n" << ics;
        return days;
    }
    *events = icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT);
    // Just the first event is expanded. A surplus one shows through the count passed back, which
    // the test compares with 1.
    icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    if (event) {
        // Takes the date as written and drops time and zone, so both modes compare local calendar
        // days.
        auto dayOf = [](icaltimetype t) { return DayNumber(EncodeDate(t.year, t.month, t.day)); };
        icaltimetype start = icalcomponent_get_dtstart(event);
        // Counted whether or not the rule would yield it. If the export wrote a start that the
        // date book does not count as an occurrence, that day would show up as extra.
        days.insert(dayOf(start));
        icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (rrule) {
            icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
            EXPECT_NE(it, nullptr) << ics;
            // Without an iterator the loop begins with the null time and ends at once. The bound
            // on lastDay relies on ascending dates and stops rules that run until 2037.
            for (icaltimetype t = it ? icalrecur_iterator_next(it) : icaltime_null_time();
                 !icaltime_is_null_time(t) && dayOf(t) <= lastDay; t = icalrecur_iterator_next(it))
                days.insert(dayOf(t));
            if (it) icalrecur_iterator_free(it);
        }
        // Has to follow the expansion, or the rule would insert the excepted days again. It can
        // also take away DTSTART itself.
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            days.erase(dayOf(icalproperty_get_exdate(p)));
    }
    // Frees the event and its properties along with the calendar, so no pointer taken from it may
    // be used after this.
    icalcomponent_free(calendar);
    return days;
}

class RepeatMapping : public testing::TestWithParam<RuleCase> {
  protected:
    // The zone function is global state. TearDown also runs after a failed ASSERT, so the zone of
    // one case cannot leak into the next test.
    void TearDown() override { SetTimeZone(nullptr); }
};

// Takes each rule through the whole chain twice, once with floating times and once with a real
// zone: build the file's bytes, load them, export, expand, compare.
TEST_P(RepeatMapping, LibicalExpandsTheRuleToTheDaysOfTheOccurrenceTest) {
    const RuleCase& c = GetParam();
    const Mode modes[] = {{"floating in UTC", TimeZoneInfo{}, true},
                          {"US Eastern with its VTIMEZONE", fixtures::UsEastern(), false}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const TimeZoneInfo zone = mode.zone;
        // The lambda holds its own copy of the zone, because it stays installed after this pass of
        // the loop and after the body ends, until it is replaced.
        SetTimeZone([zone] { return zone; });
        auto seconds = [&](DateTime local) { return fixtures::LocalSeconds(local, zone); };
        DateBookEvent e;
        e.id = 42;
        e.description = "Case";
        e.start = seconds(c.start);
        // One hour, as a fraction of a day. In DailyLateEveningInTheZone the event runs from 23:30
        // to 00:30 of the next day, yet LibicalDays counts just the day it starts.
        e.end = seconds(c.start + 1.0 / 24);
        e.untimed = c.untimed;
        e.repeat = fixtures::Rule(c.type, c.interval, seconds(c.end), c.dayValue, c.weekValue);
        for (DateTime x : c.exceptions) e.repeat.exceptions.push_back(seconds(x));
        DateBookBuilder b;
        b.Event(e);
        TPDateBook book;
        book.LoadFromBuffer(b.Build());
        // Fatal on purpose: everything below works on entry 0.
        ASSERT_EQ(book.RecordCount(), 1);

        CalendarOptions options;
        options.floating = mode.floating;
        options.zone = zone;
        options.zoneName = "Test/Zone";
        ExportResult ics = ICalendarExport(&book, {}, nullptr, {}, options);

        // Begins a week before the start, so that an occurrence reported too early is caught as
        // well.
        const int first = DayNumber(c.start) - 7;
        const int last = DayNumber(c.start) + kYears * 366;
        // Must start at zero, since LibicalDays does not set it when parsing fails.
        int events = 0;
        std::set<int> libical = LibicalDays(ics.text, last, &events);
        // OccursOn takes a day but no record, so the entry has to be chosen first.
        book.SetEntryIndex(0);
        std::vector<std::string> wrong;
        int occurrences = 0;
        for (int day = first; day <= last; ++day) {
            bool expected = book.OccursOn(day);
            occurrences += expected;
            // Keeps the first five differences, enough to see the pattern without listing
            // thousands of days. The loop still runs on, because the occurrences have to be
            // counted.
            if (expected != (libical.count(day) > 0) && wrong.size() < 5)
                wrong.push_back(std::to_string(day) + (expected ? " missing" : " extra"));
        }
        EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong) << "\n" << ics.text;
        // A rule without a day must leave no event at all. OnlyOccurrenceExcepted is such a case:
        // its one day in 1971 is excepted and the next would fall in 2071, after the repeat end.
        EXPECT_EQ(events, occurrences > 0 ? 1 : 0) << ics.text;
        EXPECT_EQ(ics.records, events);
    }
}

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores. Some rows sit on an edge: DailyEverySecondDayToAThursday reaches 15 March in five
// steps of two days, and its end at midnight must still admit the 09:00 occurrence.
// MonthlyOnThe31stFirstExcepted excepts 30 April, the day to which the 31st falls back in a short
// month.
INSTANTIATE_TEST_SUITE_P(
    Rules, RepeatMapping,
    testing::Values(
        // Daily, with intervals, an end (its day included) and exceptions.
        RuleCase{"Daily", At(2001, 3, 5), 1, 1, kFar},
        RuleCase{"DailyEverySecondDayToAThursday", At(2001, 3, 5), 1, 2, At(2001, 3, 15, 0)},
        RuleCase{"DailyEndEarlierInTheDayThanTheStart", At(2001, 3, 5, 22), 1, 3,
                 At(2001, 3, 29, 1)},
        RuleCase{"DailyIntervalZeroActsAsOne", At(2001, 3, 5), 1, 0, At(2001, 6, 1)},
        RuleCase{"DailyExceptionOnTheFirstDay",
                 At(2001, 3, 5),
                 1,
                 1,
                 At(2001, 4, 1),
                 0,
                 0,
                 {At(2001, 3, 5), At(2001, 3, 6), At(2001, 3, 20)}},
        RuleCase{"DailyLateEveningUntimed", At(2001, 3, 5, 0), 1, 7, kFar, 0, 0, {}, true},
        RuleCase{"DailyLateEveningInTheZone", At(2001, 10, 20, 23, 30), 1, 1, At(2001, 11, 10)},
        // Weekly: weeks from Sunday, a start that is not one of the days, intervals.
        RuleCase{"WeeklyMonWedEverySecondWeekFromAWednesday", At(2001, 3, 7), 2, 2, kFar,
                 Bit(1) | Bit(3)},
        RuleCase{"WeeklyFromASaturdayOnMonWedFri", At(2001, 3, 10), 2, 1, kFar,
                 Bit(1) | Bit(3) | Bit(5)},
        RuleCase{"WeeklySundayEveryThirdWeek", At(2001, 3, 4), 2, 3, kFar, Bit(0)},
        RuleCase{"WeeklySaturdayEverySecondWeekFromASunday", At(2001, 3, 4), 2, 2, kFar, Bit(6)},
        RuleCase{"WeeklyEveryDayEveryFourthWeek", At(2001, 3, 8), 2, 4, kFar, 0x7F},
        RuleCase{"WeeklyEndMidWeek", At(2001, 3, 5), 2, 1, At(2001, 5, 9), Bit(1) | Bit(4)},
        RuleCase{"WeeklyExceptions",
                 At(2001, 3, 5),
                 2,
                 1,
                 kFar,
                 Bit(1),
                 0,
                 {At(2001, 3, 5), At(2001, 3, 19), At(2001, 3, 20)}},
        RuleCase{"WeeklyHighMaskBitIgnored", At(2001, 3, 6), 2, 1, kFar, 0x80 | Bit(2)},
        // Monthly by weekday: first to fourth, the last, the fifth where there is one.
        RuleCase{"MonthlyFirstMonday", At(2001, 3, 5), 3, 1, kFar, 1, 0},
        RuleCase{"MonthlySecondTuesdayFromTheFirst", At(2001, 3, 1), 3, 1, kFar, 2, 1},
        RuleCase{"MonthlyThirdWednesdayEveryThirdMonth", At(2001, 1, 17), 3, 3, kFar, 3, 2},
        RuleCase{"MonthlyFourthThursday", At(2001, 11, 22), 3, 1, kFar, 4, 3},
        RuleCase{"MonthlyLastFriday", At(2001, 3, 30), 3, 1, kFar, 5, 4},
        RuleCase{"MonthlyLastSundayEverySecondMonth", At(2001, 1, 28), 3, 2, kFar, 0, 4},
        RuleCase{"MonthlyFifthSaturdayOnlyWhereThereIsOne", At(2001, 3, 31), 3, 1, kFar, 6, 5},
        RuleCase{"MonthlyWeekdayBeyondSaturday", At(2001, 3, 4), 3, 1, kFar, 7, 0},
        RuleCase{"MonthlyLastFridayWithExceptions",
                 At(2001, 3, 30),
                 3,
                 1,
                 At(2003, 1, 1),
                 5,
                 4,
                 {At(2001, 3, 30), At(2001, 6, 29)}},
        // Monthly by date, with the month-end fall-backs.
        RuleCase{"MonthlyOnThe15th", At(2001, 3, 15), 4, 1, kFar},
        RuleCase{"MonthlyOnThe28thEveryFifthMonth", At(2001, 2, 28), 4, 5, kFar},
        RuleCase{"MonthlyOnThe29th", At(2001, 1, 29), 4, 1, kFar},
        RuleCase{"MonthlyOnThe30th", At(2001, 1, 30), 4, 1, kFar},
        RuleCase{"MonthlyOnThe31st", At(2001, 1, 31), 4, 1, kFar},
        RuleCase{"MonthlyOnThe31stEverySecondMonth", At(2001, 1, 31), 4, 2, kFar},
        RuleCase{"MonthlyOnThe31stEveryThirdMonthFromMarch", At(2001, 3, 31), 4, 3, kFar},
        RuleCase{
            "MonthlyOnThe30thFromAprilUntimed", At(2001, 4, 30, 0), 4, 1, kFar, 0, 0, {}, true},
        RuleCase{"MonthlyOnThe31stFirstExcepted",
                 At(2001, 1, 31),
                 4,
                 1,
                 kFar,
                 0,
                 0,
                 {At(2001, 1, 31), At(2001, 4, 30)}},
        // Yearly, with 29 February.
        RuleCase{"YearlyOnTheFifthOfMarch", At(2001, 3, 5), 5, 1, kFar},
        RuleCase{"YearlyNewYearsEveEverySecondYear", At(2000, 12, 31), 5, 2, kFar},
        RuleCase{"YearlyOn29February", At(2000, 2, 29, 0), 5, 1, kFar, 0, 0, {}, true},
        RuleCase{"YearlyOn29FebruaryEveryThirdYear", At(2000, 2, 29), 5, 3, kFar},
        RuleCase{"YearlyOn29FebruaryEveryFourthYear", At(2004, 2, 29), 5, 4, kFar},
        RuleCase{"YearlyOn29FebruaryFirstExcepted",
                 At(2000, 2, 29),
                 5,
                 1,
                 kFar,
                 0,
                 0,
                 {At(2000, 2, 29), At(2001, 2, 28)}},
        RuleCase{"YearlyEndsOnItsDay", At(2001, 6, 1, 18), 5, 1, At(2006, 6, 1, 8)},
        // The first occurrences excepted: the next one lies an interval later, in a later
        // week, month or year.
        RuleCase{"DailyEveryFifthDayFirstTwoExcepted",
                 At(2001, 3, 5),
                 1,
                 5,
                 kFar,
                 0,
                 0,
                 {At(2001, 3, 5), At(2001, 3, 10)}},
        RuleCase{"WeeklyEveryThirdWeekFirstWeekExcepted",
                 At(2001, 3, 6),
                 2,
                 3,
                 kFar,
                 Bit(2) | Bit(4),
                 0,
                 {At(2001, 3, 6), At(2001, 3, 8)}},
        RuleCase{"MonthlyFirstMondayEverySecondMonthFirstExcepted",
                 At(2001, 3, 5),
                 3,
                 2,
                 kFar,
                 1,
                 0,
                 {At(2001, 3, 5)}},
        RuleCase{"MonthlyOnThe30thEveryThirdMonthFirstExcepted",
                 At(2001, 11, 30),
                 4,
                 3,
                 kFar,
                 0,
                 0,
                 {At(2001, 11, 30)}},
        RuleCase{"YearlyEveryThirdYearFirstExcepted",
                 At(2001, 3, 5),
                 5,
                 3,
                 kFar,
                 0,
                 0,
                 {At(2001, 3, 5)}},
        // Rules that give no day: the event is left out.
        RuleCase{"WeeklyWithoutDays", At(2001, 3, 5), 2, 1, kFar, 0},
        RuleCase{"MonthlySixthWeek", At(2001, 3, 5), 3, 1, kFar, 1, 6},
        RuleCase{"UnknownType", At(2001, 3, 5), 7, 1, kFar},
        RuleCase{"EndBeforeTheStart", At(2001, 3, 5), 1, 1, At(2001, 3, 4)},
        RuleCase{"OnlyOccurrenceExcepted", At(1971, 5, 4), 5, 100, kFar, 0, 0, {At(1971, 5, 4)}},
        RuleCase{"EveryDayExcepted",
                 At(2001, 3, 5),
                 1,
                 1,
                 At(2001, 3, 6),
                 0,
                 0,
                 {At(2001, 3, 5), At(2001, 3, 6)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lodestar
