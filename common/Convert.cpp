#include "common/Convert.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/Errors.h"

namespace lodestar {

std::string IntToText(long long value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {
// The value of up to nine decimal digits and nothing else, the text the readers write for most
// numbers; false for any other text, which takes the general path.
bool PlainDigits(std::string_view text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}
}  // namespace

std::optional<int> TryStrToInt(std::string_view text) {
    if (int v = 0; PlainDigits(text, v)) return v;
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

namespace {
// A text of the form [-]D[.D] with at most 15 digits in all: its digits as an integer are exact
// in a double, and so is the power of ten, so one division gives the double nearest to the
// decimal value, which is what the general conversion gives. False for any other text.
bool ExactDecimal(std::string_view text, double& value) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    long long digits = 0;
    int count = 0, fraction = -1;  // fraction: digits after the point, -1 before it
    size_t whole = 0;              // digits before the point
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return false;
        digits = digits * 10 + (c - '0');
        if (fraction >= 0) {
            ++fraction;
        } else {
            ++whole;
        }
    }
    if (whole == 0 || fraction == 0) return false;  // ".5", "1." and "-" take the general path
    double v = static_cast<double>(digits);
    if (fraction > 0) v /= kPowers[fraction];
    value = negative ? -v : v;
    return true;
}
}  // namespace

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
    if (double exact = 0; ExactDecimal(std::string_view(first, text.data() + e), exact))
        return exact;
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
__extension__ typedef unsigned __int128 Wide;

// The eight decimal digits of a number below 10^8, leading zeros included, as eight bytes of
// text in an integer (the first digit in the lowest byte).
std::uint64_t EightDigits(std::uint32_t value) {
    static constexpr auto kPairs = [] {
        std::array<std::uint16_t, 100> pairs{};
        for (unsigned p = 0; p < 100; ++p)
            pairs[p] = static_cast<std::uint16_t>(('0' + p / 10) | (('0' + p % 10) << 8));
        return pairs;
    }();
    const std::uint32_t high = value / 10000, low = value % 10000;
    return std::uint64_t{kPairs[high / 100]} | std::uint64_t{kPairs[high % 100]} << 16 |
           std::uint64_t{kPairs[low / 100]} << 32 | std::uint64_t{kPairs[low % 100]} << 48;
}

// Writes eight bytes of text held as EightDigits holds them.
void StoreEight(char* out, std::uint64_t text) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &text, 8);
    } else {
        for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(text >> (8 * k));
    }
}

// The 15-digit text of a value from 1 to 999999.999... (every date-time number of the data
// files), made with integer arithmetic into `buf` (at least 24 bytes); returns its length, or 0
// when the value lies exactly halfway between two 15-digit texts, which leaves it to the general
// conversion. Gives exactly what that conversion gives: the value is m * 2^-s exactly, so
// m * 10^p (below 2^100) shifted by s is the exact scaled value, its floor and its remainder.
size_t FixedFloatText(double value, char* buf) {
    static constexpr std::uint64_t kPowers[] = {
        1,           10,           100,           1000,           10000,
        100000,      1000000,      10000000,      100000000,      1000000000,
        10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
    if (!(value >= 1.0 && value < 1e6)) return 0;
    size_t whole = 1;  // digits before the point
    while (whole < 6 && value >= static_cast<double>(kPowers[whole])) ++whole;
    // A normal double: value = m * 2^(e - 1075), m of 53 bits with the hidden one.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7FF);  // 33 or more: below 2^20
    const Wide scaled = static_cast<Wide>(m) * kPowers[15 - whole];
    auto digits = static_cast<long long>(scaled >> shift);
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest == half) return 0;  // a tie: the general conversion's rule decides
    if (rest > half) ++digits;
    if (digits >= 1000000000000000LL) return 0;  // carried into a sixteenth digit
    // Fifteen digits (the value is at least 10^(whole-1)) behind a zero, made as two runs of
    // eight, then the whole part moved down one place and the point put after it (whole is 6
    // at most: all within the first eight bytes).
    const auto udigits = static_cast<std::uint64_t>(digits);
    const std::uint64_t first = EightDigits(static_cast<std::uint32_t>(udigits / 100000000));
    const std::uint64_t moved = (std::uint64_t{1} << (8 * whole)) - 1;
    const std::uint64_t point = std::uint64_t{0xFF} << (8 * whole);
    StoreEight(buf, ((first >> 8) & moved) | (std::uint64_t{'.'} << (8 * whole)) |
                        (first & ~(moved | point)));
    StoreEight(buf + 8, EightDigits(static_cast<std::uint32_t>(udigits % 100000000)));
    size_t last = 15;
    while (last > whole && buf[last] == '0') --last;
    return last == whole ? whole : last + 1;
}
}  // namespace

std::size_t FloatToChars(double value, char* buf) {
    if (size_t n = FixedFloatText(value, buf)) return n;
    // The longest general text with 15 digits: "-1.23456789012345e-308", 22 bytes.
    auto r = std::to_chars(buf, buf + kFloatTextBytes, value, std::chars_format::general, 15);
    return static_cast<size_t>(r.ptr - buf);
}

std::string FloatToText(double value) {
    char buf[kFloatTextBytes];
    return std::string(buf, FloatToChars(value, buf));
}

}  // namespace lodestar
