// Date and time patterns of the regional formats, and the short due-date format.

#include <gtest/gtest.h>

#include "common/FormatSettings.h"

namespace lodestar {
namespace {

struct PatternCase {
    const char* pattern;
    const char* expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<PatternCase> {};

// Saturday 2026-03-07 09:05:04.007, with the default (US) formats.
TEST_P(FormatDateTimeTest, Formats) {
    DateTime value = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 7);
    EXPECT_EQ(FormatDateTime(GetParam().pattern, value, FormatSettings{}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTimeTest,
    ::testing::Values(PatternCase{"d/m/yy", "7/3/26"}, PatternCase{"dd.mm.yyyy", "07.03.2026"},
                      PatternCase{"ddd dddd", "Sat Saturday"}, PatternCase{"mmm mmmm", "Mar March"},
                      PatternCase{"h:nn:ss", "9:05:04"}, PatternCase{"hh:mm", "09:05"},
                      PatternCase{"h:mm am/pm", "9:05 am"}, PatternCase{"h a/p", "9 a"},
                      PatternCase{"hh:nn AMPM", "09:05 AM"}, PatternCase{"zzz", "007"},
                      PatternCase{"ddddd", "3/7/2026"},
                      PatternCase{"dddddd", "Saturday, March 7, 2026"}, PatternCase{"t", "9:05 AM"},
                      PatternCase{"tt", "9:05:04 AM"}, PatternCase{"c", "3/7/2026 9:05:04 AM"},
                      PatternCase{"'day' d \"of\" m", "day 7 of 3"},
                      PatternCase{"yyyy-mm-dd", "2026-03-07"}));

TEST(FormatDateTime, TwelveHourClockAroundNoonAndMidnight) {
    FormatSettings fs;
    EXPECT_EQ(FormatDateTime("h:nn AMPM", EncodeDate(2026, 1, 1), fs), "12:00 AM");
    EXPECT_EQ(FormatDateTime("h:nn AMPM", EncodeDate(2026, 1, 1) + EncodeTime(12, 30, 0), fs),
              "12:30 PM");
    EXPECT_EQ(FormatDateTime("hh:nn", EncodeDate(2026, 1, 1) + EncodeTime(23, 1, 0), fs), "23:01");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    FormatSettings fs;
    fs.DateSeparator = '.';
    fs.TimeSeparator = '-';
    EXPECT_EQ(FormatDateTime("d/m h:nn", EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 0), fs),
              "7.3 9-05");
}

struct DueCase {
    const char* shortDate;
    char separator;
    const char* expected;
};

class ShortDueDateTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(ShortDueDateTest, MonthAndDayInTheOrderOfTheShortDate) {
    EXPECT_EQ(ShortDueDateFormat(GetParam().shortDate, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, ShortDueDateTest,
                         ::testing::Values(DueCase{"M/d/yyyy", '/', "M/d"},
                                           DueCase{"dd.MM.yyyy", '.', "d.M"},
                                           DueCase{"yyyy-MM-dd", '-', "M-d"},
                                           DueCase{"d/m/y", '/', "d/M"},
                                           DueCase{"yyyy", '/', "M/d"},       // neither: 0 = 0
                                           DueCase{"dd/yyyy", '/', "M/d"},    // no month: m < d
                                           DueCase{"MM/yyyy", '/', "d/M"}));  // no day: m > d

}  // namespace
}  // namespace lodestar
