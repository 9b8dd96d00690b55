#include "common/DateTime.h"

#include <cmath>

namespace lodestar {

namespace {
constexpr int kCumulative[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Day count of 1899-12-30 when 0001-01-01 is day 1.
constexpr long long kDelta = 693594;

long long DaysBeforeYear(long long y) {  // y >= 1
    --y;
    return y * 365 + y / 4 - y / 100 + y / 400;
}
}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DateTime EncodeDate(int year, int month, int day) {
    long long days = DaysBeforeYear(year) + kCumulative[IsLeapYear(year) ? 1 : 0][month] + day;
    return static_cast<double>(days - kDelta);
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
    // Civil-from-days (proleptic Gregorian), on days since 0001-01-01.
    long long n = static_cast<long long>(std::trunc(value)) + kDelta - 1;  // 0 = 0001-01-01
    long long z = n + 306;                                            // shift to 0000-03-01
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
    return {static_cast<int>(y), m, d};
}

TimeParts DecodeTime(DateTime value) {
    double frac = std::fabs(value - std::trunc(value));
    long long ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000) ms = 86399999;
    TimeParts t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

int DayOfWeek(DateTime value) {
    // 1899-12-30 was a Saturday (7).
    long long d = static_cast<long long>(std::trunc(value));
    int r = static_cast<int>(((d % 7) + 7 + 6) % 7);  // 0 = Sunday
    return r + 1;
}

}  // namespace lodestar
