#include "common/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace lodestar {

namespace {
ClockFunction& Override() {
    static ClockFunction clock;
    return clock;
}

DateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // The local date and time of day are asked of the system once a second per thread (and
    // zone setting): its conversion takes a lock that threads reading the clock at once queue
    // for.
    thread_local std::time_t second = -1;
    thread_local std::string zone;
    thread_local std::tm local{};
    const char* tz = std::getenv("TZ");
    const std::string_view zoneNow = tz ? std::string_view(tz) : std::string_view("\0", 1);
    if (t != second || zoneNow != zone) {
        localtime_r(&t, &local);
        second = t;
        zone = std::string(zoneNow);
    }
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}
}  // namespace

DateTime Now() { return Override() ? Override()() : SystemNow(); }

DateTime Today() { return std::trunc(Now()); }

void SetClock(ClockFunction clock) { Override() = std::move(clock); }

}  // namespace lodestar
