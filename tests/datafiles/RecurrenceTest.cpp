// The occurrence test of the five repeat types, with their intervals, end days, month-end and
// leap-day fall-backs, and the exceptions of one record.

#include "datafiles/Recurrence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "common/FileImage.h"
#include "tests/datafiles/DateBookSupport.h"

namespace lodestar::testing_datebook {
namespace {

// A calendar date as plain numbers, so the tables below can write {2001, 3, 5}. It has no time of
// day; Make and the test loops add one as a fraction of a day.
struct Ymd {
    int y, m, d;
};

// Gives midnight of the date. Date-times count in days, so a fraction added to the result sets the
// time: Day(x) + 0.5 is noon of the same day.
DateTime Day(Ymd x) {
    return EncodeDate(x.y, x.m, x.d);
}

// Builds a rule that starts at 09:00 (0.375 of a day) and ends at midnight of its last day. A
// comparison that kept the time of day would lose the start day when asked at midnight and the end
// day when asked any later. The meaning of the last two values depends on the type: for type 2
// dayValue is a mask of weekdays, for type 3 it is one weekday and weekValue picks which of them
// in the month.
RepeatRule Make(int type, int interval, Ymd start, Ymd end, int dayValue = 0, int weekValue = 0) {
    return {type, interval, Day(start) + 0.375, Day(end), dayValue, weekValue};
}

// Puts the rule value, not a compiled one, to days listed by hand. A rule on the 31st falls on the
// last day of a shorter month: it occurs on 28 February and 30 April 2001 but not on 30 March,
// because March has a 31st.
TEST(Recurrence, OccursOnByRule) {
    // Bit n of a weekly mask stands for weekday n, with Sunday as 0. Monday and Wednesday are
    // therefore bits 1 and 3, and the 0x41 of a later case is Sunday and Saturday.
    constexpr int kMonWed = (1 << 1) | (1 << 3);
    struct Case {
        const char* name;
        RepeatRule rule;
        // The interval of a weekly rule counts calendar weeks, not steps from the start day. From
        // Wednesday 7 March every 2 weeks, the week of 11 March is skipped and Monday 19 March is
        // the next occurrence, only 12 days after the start.
        std::vector<Ymd> occurs;
        // Near misses, which pin down the rule's edges. With mask 0x41 from Saturday 10 March,
        // Sunday the 11th already belongs to the skipped week; if weeks ran from Monday, it would
        // still be in the starting week and occur.
        std::vector<Ymd> not_;
    } cases[] = {
        {"daily every 2 days, Monday to Thursday of the next week",
         Make(1, 2, {2001, 3, 5}, {2001, 3, 15}),
         {{2001, 3, 5}, {2001, 3, 7}, {2001, 3, 9}, {2001, 3, 11}, {2001, 3, 13}, {2001, 3, 15}},
         {{2001, 3, 4}, {2001, 3, 6}, {2001, 3, 8}, {2001, 3, 14}, {2001, 3, 16}, {2001, 3, 17}}},
        {"daily, interval 0 acts as 1",
         Make(1, 0, {2001, 3, 5}, {2001, 3, 8}),
         {{2001, 3, 5}, {2001, 3, 6}, {2001, 3, 7}, {2001, 3, 8}},
         {{2001, 3, 9}}},
        {"weekly Monday and Wednesday every 2 weeks from a Wednesday",
         Make(2, 2, {2001, 3, 7}, {2001, 12, 31}, kMonWed),
         {{2001, 3, 7}, {2001, 3, 19}, {2001, 3, 21}, {2001, 4, 2}, {2001, 4, 4}},
         {{2001, 3, 5}, {2001, 3, 12}, {2001, 3, 14}, {2001, 3, 20}, {2001, 3, 26}, {2001, 3, 8}}},
        {"weekly, weeks run Sunday to Saturday",
         Make(2, 2, {2001, 3, 10}, {2001, 12, 31}, 0x41),
         {{2001, 3, 10}, {2001, 3, 18}, {2001, 3, 24}},
         {{2001, 3, 11}, {2001, 3, 17}}},
        {"monthly on the last Friday",
         Make(3, 1, {2001, 3, 30}, {2001, 12, 31}, 5, 4),
         {{2001, 3, 30}, {2001, 4, 27}, {2001, 6, 29}},
         {{2001, 3, 23}, {2001, 4, 20}, {2001, 6, 22}, {2001, 5, 4}}},
        {"monthly on the first Monday every 2 months",
         Make(3, 2, {2001, 1, 1}, {2001, 12, 31}, 1, 0),
         {{2001, 1, 1}, {2001, 3, 5}, {2001, 5, 7}},
         {{2001, 2, 5}, {2001, 3, 12}, {2001, 1, 8}}},
        {"monthly on the 31st",
         Make(4, 1, {2001, 1, 31}, {2001, 12, 31}),
         {{2001, 1, 31}, {2001, 2, 28}, {2001, 3, 31}, {2001, 4, 30}},
         {{2001, 2, 27}, {2001, 3, 30}, {2001, 4, 29}, {2001, 5, 30}}},
        {"monthly on the 31st in a leap year",
         Make(4, 1, {2004, 1, 31}, {2004, 12, 31}),
         {{2004, 2, 29}},
         {{2004, 2, 28}}},
        {"monthly on the 30th",
         Make(4, 1, {2001, 1, 30}, {2001, 12, 31}),
         {{2001, 2, 28}, {2001, 3, 30}, {2001, 4, 30}},
         {{2001, 3, 31}, {2001, 2, 27}}},
        {"monthly by date every 2 months",
         Make(4, 2, {2001, 1, 15}, {2001, 12, 31}),
         {{2001, 3, 15}, {2001, 11, 15}},
         {{2001, 2, 15}, {2001, 12, 15}}},
        {"yearly on 29 February",
         Make(5, 1, {2000, 2, 29}, {2010, 12, 31}),
         {{2001, 2, 28}, {2002, 2, 28}, {2003, 2, 28}, {2004, 2, 29}},
         {{2004, 2, 28}, {2001, 3, 1}, {2000, 2, 28}}},
        {"yearly every 2 years",
         Make(5, 2, {2000, 6, 15}, {2010, 12, 31}),
         {{2000, 6, 15}, {2002, 6, 15}},
         {{2001, 6, 15}, {2002, 6, 16}, {2002, 7, 15}}},
        {"yearly takes the start's day, not the rule's values",
         Make(5, 1, {2000, 6, 15}, {2010, 12, 31}, 1, 1),
         {{2001, 6, 15}},
         {{2001, 1, 1}, {2001, 2, 1}}},
        {"the end day is included whatever its time",
         {1, 1, Day({2001, 3, 5}) + 0.9, Day({2001, 3, 7}) + 0.1, 0, 0},
         {{2001, 3, 5}, {2001, 3, 7}},
         {{2001, 3, 8}, {2001, 3, 4}}},
        {"no rule", Make(0, 1, {2001, 3, 5}, {2001, 12, 31}), {}, {{2001, 3, 5}, {2001, 3, 6}}},
        {"unknown type",
         Make(6, 1, {2001, 3, 5}, {2001, 12, 31}),
         {},
         {{2001, 3, 5}, {2001, 3, 6}}},
        {"end before start", Make(1, 1, {2001, 3, 5}, {2001, 3, 1}), {}, {{2001, 3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked just before midnight, so the end day has to count to its last moment: an end at 7
        // March + 0.1 still lets 7 March + 0.99 occur.
        for (const auto& x : c.occurs)
            EXPECT_TRUE(RuleOccursOn(c.rule, Day(x) + 0.99)) << x.y << '-' << x.m << '-' << x.d;
        for (const auto& x : c.not_)
            EXPECT_FALSE(RuleOccursOn(c.rule, Day(x))) << x.y << '-' << x.m << '-' << x.d;
    }
}

TEST(Recurrence, MonthlyByWeekdayFallsOnTheNthWeekday) {
    // Every week value and weekday over 31 years, against the weekdays of each month counted
    // one by one: the (week + 1)-th, or the last when the month has fewer.
    for (int week = 0; week <= 4; ++week) {
        for (int weekday = 0; weekday <= 6; ++weekday) {
            // Compiled once for each pair of values and then asked about every day of 372 months.
            // Its start and end enclose the whole range, so neither limit can hide a wrong day.
            CompiledRule rule =
                CompileRule(Make(3, 1, {2000, 1, 1}, {2030, 12, 31}, weekday, week));
            for (int y = 2000; y <= 2030; ++y) {
                for (int m = 1; m <= 12; ++m) {
                    const int first = DayNumber(EncodeDate(y, m, 1));
                    std::vector<int> matching;
                    // DayOfWeek numbers Sunday as 1 while the rule numbers it as 0, hence the + 1.
                    for (int d = 0; d < DaysInMonth(y, m); ++d)
                        if (DayOfWeek(first + d) == weekday + 1) matching.push_back(first + d);
                    // A month has at least 28 days, so matching holds 4 or 5 days and is never
                    // empty. For week 4 and Friday, March 2001 has five Fridays and gives index 4,
                    // the 30th; April has four, so the index drops to 3, the 27th.
                    int expected = matching[std::min<size_t>(week, matching.size() - 1)];
                    // Every day of the month is asked, so a surplus occurrence fails just as a
                    // missing one does.
                    for (int d = 0; d < DaysInMonth(y, m); ++d)
                        ASSERT_EQ(RuleOccursOn(rule, first + d), first + d == expected)
                            << y << '-' << m << " week " << week << " weekday " << weekday;
                }
            }
        }
    }
}

TEST(Recurrence, RuleValuesOutsideTheirRangeNeverOccur) {
    // The day and week values come from the file and may be any number; near the integer
    // limits the weekday arithmetic must not overflow either.
    struct Case {
        const char* name;
        // Type 3 has to refuse a value outside its range. Type 5 takes its day from the start and
        // ignores both values, and INT_MIN as a weekly mask has none of the seven weekday bits
        // set.
        int type, dayValue, weekValue;
    } cases[] = {
        {"weekday 7", 3, 7, 0},
        {"weekday -1", 3, -1, 0},
        {"weekday near INT_MIN", 3, INT_MIN + 1, 0},
        {"weekday INT_MIN", 3, INT_MIN, 0},
        {"weekday INT_MAX", 3, INT_MAX, 0},
        {"week 5", 3, 1, 5},
        {"week -1", 3, 1, -1},
        {"week INT_MAX", 3, 1, INT_MAX},
        {"week INT_MIN", 3, 1, INT_MIN},
        {"weekly mask INT_MIN", 2, INT_MIN, INT_MAX},
        {"yearly values at the limits", 5, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RepeatRule rule = Make(c.type, 1, {2000, 1, 1}, {2001, 12, 31}, c.dayValue, c.weekValue);
        rule.interval = INT_MAX;  // a year-long or longer interval cannot overflow either
        CompiledRule compiled = CompileRule(rule);
        int occurrences = 0;
        // Walks all 731 days of 2000 and 2001, the rule's whole span, so an occurrence on any of
        // them is counted.
        for (int d = DayNumber(Day({2000, 1, 1})); d <= DayNumber(Day({2001, 12, 31})); ++d)
            occurrences += RuleOccursOn(compiled, d);
        // Only the start day itself can be an occurrence of an interval this long.
        EXPECT_LE(occurrences, c.type == 3 ? 0 : 1);
    }
}

TEST_F(DateBookTest, FuzzFindingWithAWeekdayAtTheIntegerLimitNeverOccurs) {
    // A file whose monthly-by-weekday rule carries a day value near INT_MIN.
    TPDateBook book;
    book.LoadFromBuffer(
        ReadWholeFile(LODESTAR_SOURCE_DIR "/fuzz/regressions/fuzz_datebook/weekday-overflow.dat"));
    ASSERT_EQ(book.RepeatingEvents().size(), 1u);
    // RepeatingEvents numbers the records from 1 and SetEntryIndex from 0.
    book.SetEntryIndex(book.RepeatingEvents()[0] - 1);
    ASSERT_EQ(book.RepeatType(), 3);
    // Confirms that the file still carries the negative weekday; without it the loop below could
    // pass for some other reason.
    EXPECT_LT(book.RepeatDayValue(), 0);
    for (int d = 0; d < 400; ++d) EXPECT_FALSE(book.OccursOn(book.StartDateTime() + d)) << d;
}

// This overload takes a date-time, and the added half day shows that the time plays no part. 1900
// and 2000 differ because a century year is a leap year only when 400 divides it.
TEST(Recurrence, DaysInMonthOfADate) {
    struct Case {
        Ymd date;
        int days;
    } cases[] = {{{2001, 1, 31}, 31}, {{2001, 2, 1}, 28},  {{2000, 2, 15}, 29}, {{1900, 2, 1}, 28},
                 {{2004, 2, 29}, 29}, {{2001, 4, 30}, 30}, {{2001, 12, 1}, 31}};
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(Day(c.date) + 0.5), c.days) << c.date.m;
}

TEST_F(DateBookTest, ExceptionRemovesOnlyItsOwnRecordsOccurrence) {
    auto daily = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "With exception");
    daily.repeat = Rule(1, 1, UtcSeconds(2001, 3, 31));
    // One exception carries the event's own time and the other midnight. Both must remove their
    // day, so exceptions are matched by day and not by moment.
    daily.repeat.exceptions = {UtcSeconds(2001, 3, 7, 9), UtcSeconds(2001, 3, 8, 0)};
    auto same = daily;
    same.description = "Same rule";
    // The copy brought the first record's exceptions along; replacing them leaves two records that
    // differ in nothing the rule uses but their exception days.
    same.repeat.exceptions = {UtcSeconds(2001, 3, 9, 9)};
    auto book = Load(DateBookBuilder().Event(daily).Event(same));

    struct Case {
        Ymd day;
        bool first, second;
    } cases[] = {{{2001, 3, 6}, true, true},
                 {{2001, 3, 7}, false, true},
                 {{2001, 3, 8}, false, true},
                 {{2001, 3, 9}, true, false},
                 {{2001, 3, 10}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.d);
        book.SetEntryIndex(0);
        EXPECT_EQ(book.OccursOn(Day(c.day) + 0.5), c.first);
        book.SetEntryIndex(1);
        EXPECT_EQ(book.OccursOn(Day(c.day)), c.second);
    }
}

TEST_F(DateBookTest, RecordStartingAfterTheDayNeverOccurs) {
    for (int type = 1; type <= 5; ++type) {
        auto e = Event(UtcSeconds(2001, 3, 10, 9), UtcSeconds(2001, 3, 10, 10));
        // The mask 0x7F allows every weekday, so for the weekly type only the start day can rule
        // out 9 March.
        e.repeat = Rule(type, 1, UtcSeconds(2002, 12, 31), 0x7F, 1);
        auto book = Load(DateBookBuilder().Event(e));
        book.SetEntryIndex(0);
        EXPECT_FALSE(book.OccursOn(EncodeDate(2001, 3, 9))) << type;
        EXPECT_FALSE(book.OccursOn(EncodeDate(2000, 3, 10))) << type;
        // A number far beyond any int: the answer must still be no, without relying on its
        // conversion to a day number.
        EXPECT_FALSE(book.OccursOn(1e300)) << type;
    }
}

// The month view asks for many days at once; the answer is OccursOn's for each day.
TEST_F(DateBookTest, OccurrenceMaskAnswersAsOccursOnForEachDay) {
    DateBookBuilder b;
    const std::int32_t end = UtcSeconds(2001, 12, 31);
    for (int type = 0; type <= 6; ++type) {
        auto e = Event(UtcSeconds(2001, 1, 31, 9), UtcSeconds(2001, 1, 31, 10));
        // Record 0 stays without a rule and record 6 gets an unknown type, so the mask is also
        // compared where OccursOn has no valid rule to follow.
        if (type > 0) e.repeat = Rule(type, type == 1 ? 3 : 1, end, type == 2 ? 0x2A : 2, 4);
        // 3 February is an occurrence of the daily rule (31 January plus 3 days), so there the
        // mask must leave out a day that the rule alone would give.
        e.repeat.exceptions = {UtcSeconds(2001, 2, 3, 9), UtcSeconds(2001, 3, 31)};
        b.Event(e);
    }
    auto book = Load(b);
    std::vector<DayFacts> days;
    // Eleven days before the records start, so the mask also covers days that come too early. The
    // 64 days, one for each bit, run to 24 March and take in the end of February, where the rule
    // on the 31st falls back to the 28th.
    const int first = DayNumber(EncodeDate(2001, 1, 20));
    for (int d = first; d < first + 64; ++d) days.push_back(FactsOfDay(d));
    for (int i = 0; i <= book.RecordCount(); ++i) {
        SCOPED_TRACE(i);
        book.SetEntryIndex(i);
        // Bit k answers for days[k]: bit 11 is 31 January, the start day.
        const std::uint64_t mask = book.OccurrenceMask(days);
        for (int k = 0; k < 64; ++k)
            EXPECT_EQ((mask >> k) & 1, book.OccursOn(first + k) ? 1u : 0u) << k;
    }
}

}  // namespace
}  // namespace lodestar::testing_datebook
