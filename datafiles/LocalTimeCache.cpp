/*
 * Converts desktop times to local time, working out which of three fixed biases applies once per
 * UTC day and reusing it for later times of that day. Times for which no single bias is known go
 * to DesktopTimeToLocal instead.
 */
#include "datafiles/LocalTimeCache.h"

#include "datafiles/DesktopFile.h"

namespace lodestar {

LocalTimeCache::LocalTimeCache(const TimeZoneInfo& zone)
    : zone_(zone),
      // Transitions on absolute dates carry a time of day: those zones take the rule every time.
      cacheable_(zone.StandardDate.wMonth == 0 || zone.StandardDate.wYear == 0),
      biases_{(zone.Bias + zone.StandardBias) / 1440.0, (zone.Bias + zone.DaylightBias) / 1440.0,
              zone.Bias / 1440.0},
      slots_(cacheable_ ? kSlots : 0) {}

DateTime LocalTimeCache::operator()(std::int32_t seconds) {
    if (!cacheable_) return DesktopTimeToLocal(seconds, zone_);
    // Rounds down, where plain division would round towards zero: -1 second belongs to day -1, not
    // day 0.
    std::int32_t day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    std::int64_t first = static_cast<std::int64_t>(day) * 86400;
    if (first == seconds) return DesktopTimeToLocal(seconds, zone_);  // a transition instant
    Slot& slot = slots_[static_cast<std::uint32_t>(day) % kSlots];
    if (slot.day != day) {
        // Stored before the bias is known, so a day without a usable middle or match keeps -1 and
        // is not tried again while it holds the slot.
        slot.day = day;
        slot.bias = -1;
        std::int64_t middle = first + 43200;
        if (middle <= INT32_MAX && middle >= INT32_MIN) {
            auto s = static_cast<std::int32_t>(middle);
            DateTime local = DesktopTimeToLocal(s, zone_);
            DateTime u = DesktopTimeToUtc(s);
            for (int i = 0; i < 3; ++i)
                if (u - biases_[static_cast<size_t>(i)] == local) {
                    slot.bias = static_cast<std::int8_t>(i);
                    break;
                }
        }
    }
    if (slot.bias < 0) return DesktopTimeToLocal(seconds, zone_);
    return DesktopTimeToUtc(seconds) - biases_[static_cast<size_t>(slot.bias)];
}

}  // namespace lodestar
