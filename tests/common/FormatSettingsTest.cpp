// Date and time patterns of the regional formats, and the short due-date format.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "common/FormatSettings.h"

namespace lodestar {
namespace {

// A test name from a case's text: letters and digits kept, anything else '_'.
std::string CaseName(std::string_view text, size_t index) {
    // GoogleTest takes only letters, digits and underscores in these names and wants each one
    // unique. Patterns may differ in punctuation alone, so the index is added: "d/m/yy" at 0
    // becomes "d_m_yy_0".
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + std::to_string(index);
}

struct PatternCase {
    const char* pattern;
    const char* expected;
};
// GoogleTest finds this overload by the argument's type and shows the pattern in its messages;
// otherwise it would print the struct's raw bytes.
void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << '"' << c.pattern << '"';
}

class FormatDateTimeTest : public ::testing::TestWithParam<PatternCase> {};

// Saturday 2026-03-07 09:05:04.007, with the default (US) formats.
TEST_P(FormatDateTimeTest, Formats) {
    // The day is the whole part of the number and the time its fraction, so the two can be added.
    // Month, day, hour, minute and second all differ, so a mixed-up field shows in the text.
    DateTime value = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 7);
    EXPECT_EQ(FormatDateTime(GetParam().pattern, value, FormatSettings{}), GetParam().expected);
}

// An m is the month except after an hour, where it is the minute: "dd.mm.yyyy" gives 03 but
// "hh:mm" gives 05. The lower-case am/pm marker gives "am" where AMPM gives "AM", and quoted text,
// in either kind of quotes, is copied without its letters being read as fields.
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
                      PatternCase{"yyyy-mm-dd", "2026-03-07"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) {
        return CaseName(info.param.pattern, info.index);
    });

TEST(FormatDateTime, TwelveHourClockAroundNoonAndMidnight) {
    FormatSettings fs;
    // A date alone has a zero fraction, which is midnight: hour 0 is written as 12 on the
    // twelve-hour clock.
    EXPECT_EQ(FormatDateTime("h:nn AMPM", EncodeDate(2026, 1, 1), fs), "12:00 AM");
    EXPECT_EQ(FormatDateTime("h:nn AMPM", EncodeDate(2026, 1, 1) + EncodeTime(12, 30, 0), fs),
              "12:30 PM");
    // With no am/pm marker in the pattern the hour stays on the 24-hour clock.
    EXPECT_EQ(FormatDateTime("hh:nn", EncodeDate(2026, 1, 1) + EncodeTime(23, 1, 0), fs), "23:01");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    FormatSettings fs;
    // The slash and the colon in a pattern stand for the separators of the settings and are not
    // copied as they are.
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
void PrintTo(const DueCase& c, std::ostream* out) {
    *out << '"' << c.shortDate << "\" '" << c.separator << "'";
}

class ShortDueDateTest : public ::testing::TestWithParam<DueCase> {};

// The month goes first unless the day's letter comes earlier in the short date; a missing letter
// counts as position 0. In "dd.MM.yyyy" the day is at 1 and the month at 4, giving "d.M". Letter
// case does not matter, as "d/m/y" shows, and each part comes out as a single letter.
TEST_P(ShortDueDateTest, MonthAndDayInTheOrderOfTheShortDate) {
    EXPECT_EQ(ShortDueDateFormat(GetParam().shortDate, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, ShortDueDateTest,
                         ::testing::Values(DueCase{"M/d/yyyy", '/', "M/d"},
                                           DueCase{"dd.MM.yyyy", '.', "d.M"},
                                           DueCase{"yyyy-MM-dd", '-', "M-d"},
                                           DueCase{"d/m/y", '/', "d/M"},
                                           DueCase{"yyyy", '/', "M/d"},      // neither: 0 = 0
                                           DueCase{"dd/yyyy", '/', "M/d"},   // no month: m < d
                                           DueCase{"MM/yyyy", '/', "d/M"}),  // no day: m > d
                         [](const ::testing::TestParamInfo<DueCase>& info) {
                             return CaseName(info.param.shortDate, info.index);
                         });

}  // namespace
}  // namespace lodestar
