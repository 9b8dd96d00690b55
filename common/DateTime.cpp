/*
 * Converts between calendar dates, times of day and day-count doubles by way of chrono's sys_days.
 * Encoding shifts a sys_days count by the epoch offset and adds the time as a fraction; decoding
 * truncates toward zero for the date and takes the size of the fraction for the time. No function
 * keeps state, and the encoders do not check their arguments.
 */
#include "common/DateTime.h"

#include <chrono>
#include <cmath>

namespace lodestar {

// The one calendar of the program: the proleptic Gregorian calendar of <chrono>. Date-time
// numbers count days from 1899-12-30, the system clock's days from 1970-01-01.

namespace {
namespace chr = std::chrono;

constexpr int kEpochDay = static_cast<int>(kUnixEpochDay);

chr::sys_days SysDay(long long dayNumber) {
    return chr::sys_days{chr::days{dayNumber - kEpochDay}};
}

DateTime DayNumberOf(chr::sys_days day) {
    return static_cast<double>(day.time_since_epoch().count() + kEpochDay);
}

chr::year_month_day CivilOf(long long dayNumber) {
    return chr::year_month_day{SysDay(dayNumber)};
}

long long WholeDays(DateTime value) {
    return static_cast<long long>(std::trunc(value));
}
}  // namespace

bool IsLeapYear(int year) {
    return chr::year{year}.is_leap();
}

int DaysInMonth(int year, int month) {
    // A month out of range gives 0, a length that no day fits.
    if (month < 1 || month > 12) return 0;
    chr::year_month_day_last last{chr::year{year},
                                  chr::month_day_last{chr::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DateTime EncodeDate(int year, int month, int day) {
    return DayNumberOf(chr::sys_days{chr::year{year} / month / day});
}

DateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
}

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

int DayNumber(DateTime value) {
    return static_cast<int>(std::trunc(value));
}

DateParts DecodeDate(DateTime value) {
    chr::year_month_day d = CivilOf(WholeDays(value));
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

TimeParts DecodeTime(DateTime value) {
    // The sign is dropped because the fraction counts forward from midnight even before day 0:
    // -1.25 is day -1 at 06:00.
    double frac = std::fabs(value - std::trunc(value));
    long long ms = std::llround(frac * 86400000.0);
    // A fraction under half a millisecond short of midnight rounds to 86400000; held at
    // 23:59:59.999, the hour stays below 24 and the time stays on the day DecodeDate gives.
    if (ms >= 86400000) ms = 86399999;
    TimeParts t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

int DayOfWeek(DateTime value) {
    // chrono counts Sunday as 0, hence the 1 added: day 0, 1899-12-30, gives 7, a Saturday.
    return static_cast<int>(chr::weekday{SysDay(WholeDays(value))}.c_encoding()) + 1;
}

DateTime NthWeekdayOfMonth(int year, int month, int n, int weekday) {
    const chr::year_month ym{chr::year{year}, chr::month{static_cast<unsigned>(month)}};
    // The first such weekday, then n - 1 weeks on; past the month's end one week back.
    chr::sys_days first{ym / chr::weekday{static_cast<unsigned>(weekday - 1)}[1]};
    chr::sys_days day = first + chr::weeks{n - 1};
    // One step back is enough for n up to 5: the fifth Sunday of February 2023 lands on 5 March
    // and returns to 26 February.
    if (day > chr::sys_days{ym / chr::last}) day -= chr::weeks{1};
    return DayNumberOf(day);
}

}  // namespace lodestar
