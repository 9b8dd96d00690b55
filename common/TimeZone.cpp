#include "common/TimeZone.h"

namespace lodestar {

namespace {
TimeZoneFunction& Override() {
    static TimeZoneFunction zone;
    return zone;
}
}  // namespace

// Placeholder until the TZ parser lands: every zone is UTC.
bool ParsePosixTimeZone(const std::string&, TimeZoneInfo&) { return false; }
bool ReadTzifFooter(const std::string&, std::string&) { return false; }
TimeZoneInfo SystemTimeZone() { return {}; }

TimeZoneInfo CurrentTimeZone() { return Override() ? Override()() : SystemTimeZone(); }
void SetTimeZone(TimeZoneFunction zone) { Override() = std::move(zone); }

}  // namespace lodestar
