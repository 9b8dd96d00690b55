#pragma once
// What the fuzz targets of the date book and the handheld's databases share: a check that keeps
// the input as a crash, and a fixed zone and clock, so that an input does the same on every run.

#include "common/Clock.h"
#include "common/DateTime.h"
#include "common/TimeZone.h"
#include "tests/fixtures/Zones.h"

namespace lodestar::fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

/// Set before the first input: US Eastern time, 2001-03-05 08:00.
inline const bool kFixedZoneAndClock = [] {
    SetTimeZone([] { return fixtures::UsEastern(); });
    SetClock([] { return EncodeDateTime(2001, 3, 5, 8, 0, 0); });
    return true;
}();

}  // namespace lodestar::fuzz
