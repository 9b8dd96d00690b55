#include "common/IsoDate.h"

#include <cmath>
#include <cstdio>

namespace lodestar {

std::string IsoDate(int day) {
    DateParts d = DecodeDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::optional<std::string> IsoDateTime(DateTime value) {
    if (!(value > -693593.0 && value < 2958466.0)) return std::nullopt;
    long long seconds = std::llround(value * 86400.0);
    long long day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long rest = seconds - day * 86400;
    DateParts d = DecodeDate(static_cast<double>(day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

}  // namespace lodestar
