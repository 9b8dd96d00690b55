#pragma once
// The local time zone in the shape the desktop data files' local-time rule needs: the bias in
// minutes west of UTC and the two yearly (or absolute) transition dates.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lodestar {

struct SystemTime {
    std::uint16_t wYear = 0;       // 0 = a yearly rule
    std::uint16_t wMonth = 0;      // 0 = no daylight saving
    std::uint16_t wDayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
    std::uint16_t wDay = 0;        // in a yearly rule: the week 1..5 (5 = last)
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

struct TimeZoneInfo {
    std::int32_t Bias = 0;  // minutes; UTC = local + Bias
    SystemTime StandardDate;
    std::int32_t StandardBias = 0;
    SystemTime DaylightDate;
    std::int32_t DaylightBias = 0;
};

/// Parses a POSIX TZ rule such as "EST5EDT,M4.1.0,M10.5.0" or "<+03>-3". Returns false when
/// the text is not a rule; a rule whose transitions do not map onto month/week/day ("Jn" or
/// "n" days of the year) keeps the standard offset without daylight time. A daylight name
/// without rules takes the C library's default rules, M3.2.0 and M11.1.0.
[[nodiscard]] bool ParsePosixTimeZone(const std::string& rule, TimeZoneInfo& out);

/// The rule in the footer of a TZif file (version 2 or later), or false. Every count of the
/// file is checked against its size; nothing past the data is read.
[[nodiscard]] bool ReadTzifFooter(const std::string& path, std::string& rule);
[[nodiscard]] bool ReadTzifFooterFromBuffer(std::string_view data, std::string& rule);

/// The zone of this process: the POSIX rule in TZ, else the rule of the zone TZ names, else
/// /etc/localtime's; a zone that cannot be read gives UTC.
TimeZoneInfo SystemTimeZone();

/// The zone the readers use: SystemTimeZone() unless a test or tool has set one.
TimeZoneInfo CurrentTimeZone();
using TimeZoneFunction = std::function<TimeZoneInfo()>;
void SetTimeZone(TimeZoneFunction zone);

}  // namespace lodestar
