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

std::string FloatToText(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

}  // namespace lodestar
