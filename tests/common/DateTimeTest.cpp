/*
 * Checks the date arithmetic, in which a date is a count of days and the time of day its fraction.
 * Day 0 is 30 December 1899. Weekdays run from 1 for Sunday to 7 for Saturday, both in DayOfWeek
 * and in the search for the nth weekday of a month.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

namespace lodestar {
namespace {

TEST(DateTime, EncodeDecodeRoundTrip) {
    struct Case {
        int y, m, d;
        double number;
        int dow;
    } cases[] = {
        {1899, 12, 30, 0, 7},    {1899, 12, 31, 1, 1},   {1970, 1, 1, 25569, 5},
        {2000, 2, 29, 36585, 3}, {2031, 1, 1, 47849, 4}, {1900, 3, 1, 61, 5},
        {1901, 12, 13, 713, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m << '-' << c.d);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.number);
        // The added 0.75 is 18:00; the time must not push the date to the next day.
        auto p = DecodeDate(c.number + 0.75);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
        // The expected weekday is the day number modulo 7, with 0 read as 7: 25569 leaves 5, a
        // Thursday.
        EXPECT_EQ(DayOfWeek(c.number), c.dow);
    }
}

TEST(DateTime, LeapRuleAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2001, 4), 30);
    EXPECT_EQ(DaysInMonth(2001, 12), 31);
}

TEST(DateTime, TimeOfDay) {
    // One second is 1/86400 of a day, which a double cannot hold exactly; plain truncation could
    // give 8:00:00 here.
    auto t = DecodeTime(EncodeDateTime(2000, 7, 1, 8, 0, 1));
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 1);
    // The argument counts seconds from 1 January 1970, which is day 25569; 43200 seconds add half
    // a day.
    EXPECT_EQ(DesktopTimeToUtc(0), 25569.0);
    EXPECT_EQ(DesktopTimeToUtc(86400 / 2), 25569.5);
}

// An n of 5 means the last such weekday, even when the month has only four. October 2001 has
// Sundays on the 7th, 14th, 21st and 28th, so the answer is the 28th.
TEST(DateTime, NthWeekdayOfMonth) {
    struct Case {
        int year, month, n, weekday;
        int y, m, d;
    } cases[] = {
        {2000, 10, 5, 1, 2000, 10, 29},  // last Sunday
        {2001, 10, 5, 1, 2001, 10, 28},  // only four Sundays
        {2000, 4, 1, 1, 2000, 4, 2},     // first Sunday
        {2000, 1, 1, 7, 2000, 1, 1},     // the first of the month itself
        {2024, 2, 5, 5, 2024, 2, 29},    // a fifth Thursday in a leap February
        {2023, 2, 5, 5, 2023, 2, 23},   {2026, 3, 2, 1, 2026, 3, 8}, {2026, 11, 1, 1, 2026, 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.year << '/' << c.month << " n=" << c.n << " w=" << c.weekday);
        EXPECT_EQ(NthWeekdayOfMonth(c.year, c.month, c.n, c.weekday), EncodeDate(c.y, c.m, c.d));
    }
}

}  // namespace
}  // namespace lodestar
