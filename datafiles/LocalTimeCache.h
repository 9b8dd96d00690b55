#pragma once
// The local-time rule for many desktop times of one load. A yearly rule changes between standard
// and daylight time only at the first instant of a UTC day, so every other instant of a day takes
// the bias of the day's middle; remembering that bias per day spares the rule's calendar
// arithmetic for the many events that share days. Gives exactly what DesktopTimeToLocal gives.

#include <array>
#include <cstdint>
#include <vector>

#include "common/DateTime.h"
#include "common/TimeZone.h"

namespace lodestar {

class LocalTimeCache {
  public:
    explicit LocalTimeCache(const TimeZoneInfo& zone);

    /// DesktopTimeToLocal(seconds, zone).
    DateTime operator()(std::int32_t seconds);

  private:
    struct Slot {
        std::int32_t day = INT32_MIN;  // UTC day (seconds div 86400)
        std::int8_t bias = -1;         // index into biases_, -1 when the day is not cached
    };

    TimeZoneInfo zone_;
    bool cacheable_;
    std::array<double, 3> biases_;  // standard, daylight, no daylight saving (in days)
    // One slot per UTC day of a span of about eleven years, so that the events of ten years
    // rarely push each other's days out.
    static constexpr size_t kSlots = 4096;
    std::vector<Slot> slots_;
};

}  // namespace lodestar
