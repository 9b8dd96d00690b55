#pragma once
// Date-time numbers: days since 1899-12-30 00:00 as a double, the fraction being the time of
// day. The integer part is the day number. Day of week runs 1 = Sunday to 7 = Saturday. Years
// are those of the proleptic Gregorian calendar, -32767 to 32767.

#include <cstdint>

namespace lodestar {

using DateTime = double;

/// Day number of 1970-01-01, the start of desktop time.
inline constexpr double kUnixEpochDay = 25569.0;
inline constexpr double kSecondsPerDay = 86400.0;

struct DateParts {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

/// The date-time number of a date at 00:00; the date must be valid (IsValidDate).
DateTime EncodeDate(int year, int month, int day);
/// The fraction of a day for a time of day.
DateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);

DateParts DecodeDate(DateTime value);
/// The time of day, rounded to the nearest millisecond.
TimeParts DecodeTime(DateTime value);

/// 1 = Sunday to 7 = Saturday.
int DayOfWeek(DateTime value);

/// The n-th given weekday (1 Sunday .. 7 Saturday) of a month at 00:00; when the n-th does not
/// exist (n = 5 in a month with four), the date one week earlier, so n = 5 is the last.
DateTime NthWeekdayOfMonth(int year, int month, int n, int weekday);
/// The day number (integer part, toward zero, as the date-time number's date).
int DayNumber(DateTime value);

/// The UTC date-time number of a desktop time (seconds since 1970-01-01 00:00 UTC).
inline DateTime DesktopTimeToUtc(std::int32_t seconds) {
    return seconds / kSecondsPerDay + kUnixEpochDay;
}

}  // namespace lodestar
