#include "common/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/Errors.h"

namespace lodestar {

std::string IntToText(long long value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::optional<int> TryStrToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    unsigned long long magnitude = 0;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (base == 16) {
        // Hexadecimal texts cover the whole 32-bit pattern, as "$FFFFFFFF" is -1.
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
        auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        if (!negative) return v;
        if (v == std::numeric_limits<int>::min()) return std::nullopt;
        return -v;
    }
    long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (magnitude > 0x80000000ull || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

int StrToInt(std::string_view text) {
    if (auto v = TryStrToInt(text)) return *v;
    throw ConvertError(FormatMessage("'%s' is not a valid integer value", text));
}

std::optional<double> TryStrToFloat(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (b == e) return std::nullopt;
    const char* first = text.data() + b;
    if (*first == '+') {
        ++first;
        // from_chars takes a sign of its own: "+-1" must not read as -1.
        if (first != text.data() + e && *first == '-') return std::nullopt;
    }
    double v = 0;
    auto r = std::from_chars(first, text.data() + e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v)) return std::nullopt;
    return v;
}

double StrToFloat(std::string_view text) {
    if (auto v = TryStrToFloat(text)) return *v;
    throw ConvertError(FormatMessage("'%s' is not a valid floating point value", text));
}

namespace {
// The 15-digit text of a value from 1 to 999999.999... (every date-time number of the data
// files), made with integer arithmetic into `buf` (at least 24 bytes); returns its length, or 0
// when the rounding is too close to call, which leaves the value to the general conversion.
// Gives exactly what that conversion gives.
size_t FixedFloatText(double value, char* buf) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    if (!(value >= 1.0 && value < 1e6)) return 0;
    size_t whole = 1;  // digits before the point
    while (whole < 6 && value >= kPowers[whole]) ++whole;
    // The product is within a tenth of the exact one (doubles below 1e15 are 1/8 apart at
    // most), so its rounding is the exact value's unless its fraction is near one half.
    double scaled = value * kPowers[15 - whole];
    auto digits = static_cast<long long>(scaled);  // below 10^15: exact, and the floor
    double fraction = scaled - static_cast<double>(digits);
    if (fraction > 0.375 && fraction < 0.625) return 0;
    if (fraction >= 0.5) ++digits;
    if (digits >= 1000000000000000LL) return 0;  // carried into a sixteenth digit
    // Fifteen digits (the value is at least 10^(whole-1)) behind one free byte, then the point
    // moved in after the whole part.
    std::to_chars(buf + 1, buf + 16, digits);
    for (size_t i = 0; i < whole; ++i) buf[i] = buf[i + 1];
    buf[whole] = '.';
    size_t last = 15;
    while (last > whole && buf[last] == '0') --last;
    return last == whole ? whole : last + 1;
}
}  // namespace

std::string FloatToText(double value) {
    char buf[64];
    if (size_t n = FixedFloatText(value, buf)) return std::string(buf, n);
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

}  // namespace lodestar
