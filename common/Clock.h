#pragma once
// The clock seam: everything that asks for "now" asks here, so tests can fix the time.

#include <functional>

#include "common/DateTime.h"

namespace lodestar {

using ClockFunction = std::function<DateTime()>;

/// The local date and time as a date-time number.
DateTime Now();
/// Today's day number at 00:00.
DateTime Today();

/// Replaces the clock (tests, `--now`); an empty function restores the system clock.
void SetClock(ClockFunction clock);

}  // namespace lodestar
