/*
 * Turns date-time numbers into ISO texts by splitting each into a day, which DecodeDate resolves,
 * and a second of that day; IsoDateTime wraps the buffer version and takes length 0 as no result.
 */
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

size_t IsoDateTimeChars(DateTime value, char (&out)[32]) {
    // The negated range test also turns away NaN, which fails both comparisons, before it reaches
    // the rounding.
    if (!(value > -693593.0 && value < 2958466.0)) return 0;
    long long seconds = std::llround(value * 86400.0);
    // Rounds down for negative values too, which keeps rest within 0..86399: seconds = -1 gives
    // day -1 and 23:59:59.
    long long day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long rest = seconds - day * 86400;
    DateParts d = DecodeDate(static_cast<double>(day));
    // Rounding can carry 2958465.999999 into 10000-01-01, whose century, 100, does not fit two
    // digits.
    if (d.year > 9999)
        return static_cast<size_t>(
            std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                          static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                          static_cast<int>(rest % 60)));
    // Digits by hand: this runs for every date of a large dump.
    auto two = [&](size_t at, int n) {
        // Holds for n from 0 to 99. No zero byte is written, so the returned length marks the end.
        out[at] = static_cast<char>('0' + n / 10);
        out[at + 1] = static_cast<char>('0' + n % 10);
    };
    two(0, d.year / 100);
    two(2, d.year % 100);
    out[4] = '-';
    two(5, d.month);
    out[7] = '-';
    two(8, d.day);
    out[10] = 'T';
    two(11, static_cast<int>(rest / 3600));
    out[13] = ':';
    two(14, static_cast<int>(rest / 60 % 60));
    out[16] = ':';
    two(17, static_cast<int>(rest % 60));
    return 19;
}

std::optional<std::string> IsoDateTime(DateTime value) {
    char text[32];
    const size_t n = IsoDateTimeChars(value, text);
    if (n == 0) return std::nullopt;
    return std::string(text, n);
}

}  // namespace lodestar
