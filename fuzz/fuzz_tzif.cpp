// The zone file footer and the POSIX rule parser over arbitrary bytes: never a read past the
// data, and every zone they accept can be used by the local-time rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/TimeZone.h"
#include "datafiles/DesktopFile.h"

namespace {

void UseZone(const lodestar::TimeZoneInfo& zone) {
    using namespace lodestar;
    if (zone.StandardDate.wMonth > 12 || zone.DaylightDate.wMonth > 12) __builtin_trap();
    if ((zone.StandardDate.wMonth == 0) != (zone.DaylightDate.wMonth == 0)) __builtin_trap();
    if (zone.Bias < -24 * 60 || zone.Bias > 24 * 60) __builtin_trap();
    for (std::int32_t s : {INT32_MIN, -1, 0, 954640800, 972810000, INT32_MAX}) {
        double local = DesktopTimeToLocal(s, zone);
        double utc = DesktopTimeToUtc(s);
        if (local - utc > 2.0 || utc - local > 2.0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string rule;
    TimeZoneInfo zone;
    if (ReadTzifFooterFromBuffer(bytes, rule)) {
        if (rule.find('\n') != std::string::npos) __builtin_trap();
        if (ParsePosixTimeZone(rule, zone)) UseZone(zone);
    }
    // The same bytes as a rule of their own.
    if (ParsePosixTimeZone(std::string(bytes), zone)) UseZone(zone);
    return 0;
}
