// The per-day cache of the local-time rule gives exactly what the rule gives, also at the
// transition instants and in zones whose daylight period runs over the new year.

#include "datafiles/LocalTimeCache.h"

#include <gtest/gtest.h>

#include "datafiles/DesktopFile.h"
#include "tests/datafiles/DateBookSupport.h"

namespace lodestar::testing_datebook {
namespace {

TimeZoneInfo Southern() {
    TimeZoneInfo z;  // ten hours east, daylight time from the first Sunday of October to April
    z.Bias = -600;
    z.DaylightBias = -60;
    z.StandardDate.wMonth = 4;
    z.StandardDate.wDay = 1;
    z.DaylightDate.wMonth = 10;
    z.DaylightDate.wDay = 1;
    return z;
}

TimeZoneInfo Absolute() {
    TimeZoneInfo z = UsEastern();  // transitions on given dates at given hours
    z.DaylightDate = {2001, 4, 0, 1, 7, 0, 0, 0};
    z.StandardDate = {2001, 10, 0, 28, 6, 0, 0, 0};
    return z;
}

TEST(LocalTimeCache, GivesWhatTheRuleGives) {
    TimeZoneInfo fixed;
    fixed.Bias = -60;
    struct Case {
        const char* name;
        TimeZoneInfo zone;
    } cases[] = {{"UTC", TimeZoneInfo{}},
                 {"fixed bias", fixed},
                 {"US Eastern", UsEastern()},
                 {"southern", Southern()},
                 {"absolute dates", Absolute()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalTimeCache cache(c.zone);
        const std::int32_t from = UtcSeconds(1999, 12, 1), to = UtcSeconds(2002, 2, 1);
        for (std::int32_t s = from; s < to; s += 1799)
            ASSERT_EQ(cache(s), DesktopTimeToLocal(s, c.zone)) << s;
        // The first instants of days and the seconds around them, in an order that reuses and
        // replaces the cache's slots.
        for (std::int32_t day = from; day < to; day += 86400)
            for (std::int32_t s : {day, day + 1, day - 1, day + 43200})
                ASSERT_EQ(cache(s), DesktopTimeToLocal(s, c.zone)) << s;
        for (std::int32_t s : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, 0, -1})
            ASSERT_EQ(cache(s), DesktopTimeToLocal(s, c.zone)) << s;
    }
}

}  // namespace
}  // namespace lodestar::testing_datebook
