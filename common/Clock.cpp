#include "common/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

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
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}
}  // namespace

DateTime Now() { return Override() ? Override()() : SystemNow(); }

DateTime Today() { return std::trunc(Now()); }

void SetClock(ClockFunction clock) { Override() = std::move(clock); }

}  // namespace lodestar
