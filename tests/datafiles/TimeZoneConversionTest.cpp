// The local-time rule end to end: a zone as the system states it (a POSIX rule) through
// DesktopTimeToLocal.

#include <cmath>

#include <gtest/gtest.h>

#include "common/DateTime.h"
#include "common/TimeZone.h"
#include "datafiles/DesktopFile.h"
#include "tests/fixtures/ScopedEnv.h"

namespace lodestar {
namespace {

std::int32_t Seconds(int y, int mo, int d, int h, int mi, int s) {
    return static_cast<std::int32_t>(
        std::llround((EncodeDateTime(y, mo, d, h, mi, s) - kUnixEpochDay) * kSecondsPerDay));
}

struct Moment {
    int y, mo, d, h, mi, s;
};

struct Case {
    const char* zone;
    Moment utc;
    Moment local;
};

void ExpectLocal(const TimeZoneInfo& zone, const Case& c) {
    const auto& u = c.utc;
    const auto& l = c.local;
    DateTime got = DesktopTimeToLocal(Seconds(u.y, u.mo, u.d, u.h, u.mi, u.s), zone);
    DateTime want = EncodeDateTime(l.y, l.mo, l.d, l.h, l.mi, l.s);
    EXPECT_NEAR(got, want, 0.1 / kSecondsPerDay)
        << "got " << DecodeDate(got).year << '-' << DecodeDate(got).month << '-'
        << DecodeDate(got).day << ' ' << DecodeTime(got).hour << ':' << DecodeTime(got).minute
        << ':' << DecodeTime(got).second;
}

const Case kCases[] = {
    // No daylight saving, Bias -60.
    {"CET-1", {1970, 1, 1, 0, 0, 0}, {1970, 1, 1, 1, 0, 0}},
    // Bias 300, daylight from the first Sunday of April to the last Sunday of October.
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 7, 1, 12, 0, 0}, {2000, 7, 1, 8, 0, 0}},
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 4, 2, 0, 0, 0}, {2000, 4, 1, 19, 0, 0}},
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 4, 2, 0, 0, 1}, {2000, 4, 1, 20, 0, 1}},
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 1, 15, 12, 0, 0}, {2000, 1, 15, 7, 0, 0}},
    // Transitions at 00:00 of their day: 2000-10-29 00:00 UTC is already standard time.
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 10, 28, 23, 59, 59}, {2000, 10, 28, 19, 59, 59}},
    {"EST5EDT,M4.1.0,M10.5.0", {2000, 10, 29, 0, 0, 0}, {2000, 10, 28, 19, 0, 0}},
    // Southern hemisphere: daylight time over the new year.
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2000, 1, 15, 0, 0, 0}, {2000, 1, 15, 11, 0, 0}},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2000, 7, 15, 0, 0, 0}, {2000, 7, 15, 10, 0, 0}},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2000, 12, 25, 0, 0, 0}, {2000, 12, 25, 11, 0, 0}},
    {"UTC0", {2000, 7, 1, 12, 0, 0}, {2000, 7, 1, 12, 0, 0}},
    {"<+03>-3", {2000, 7, 1, 22, 30, 0}, {2000, 7, 2, 1, 30, 0}},
    // A day-of-year rule does not map: standard time all year.
    {"XXX3YYY,J60,J300", {2000, 7, 1, 12, 0, 0}, {2000, 7, 1, 9, 0, 0}},
};

TEST(TimeZoneConversion, PosixRulesThroughTheLocalTimeRule) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zone);
        TimeZoneInfo zone;
        ASSERT_TRUE(ParsePosixTimeZone(c.zone, zone));
        ExpectLocal(zone, c);
    }
}

TEST(TimeZoneConversion, UnderTheTzVariable) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.zone);
        fixtures::ScopedEnv tz("TZ", c.zone);
        ExpectLocal(SystemTimeZone(), c);
    }
}

}  // namespace
}  // namespace lodestar
