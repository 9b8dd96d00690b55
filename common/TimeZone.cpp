#include "common/TimeZone.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/ByteReader.h"
#include "common/Errors.h"
#include "common/FileImage.h"

namespace lodestar {

namespace {

TimeZoneFunction& Override() {
    static TimeZoneFunction zone;
    return zone;
}

/// A cursor over a POSIX TZ rule.
class RuleReader {
  public:
    explicit RuleReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }

    /// A zone abbreviation: three or more letters, or "<...>" of letters, digits, '+' and '-'.
    bool Name() {
        size_t start = pos_;
        if (Take('<')) {
            size_t inner = pos_;
            while (!AtEnd() && (IsAlnum(Peek()) || Peek() == '+' || Peek() == '-')) ++pos_;
            size_t length = pos_ - inner;
            return Take('>') && length >= 3;
        }
        while (!AtEnd() && IsAlpha(Peek())) ++pos_;
        return pos_ - start >= 3;
    }

    /// A number of at most `digits` decimal digits.
    bool Number(int digits, int& value) {
        int n = 0;
        value = 0;
        while (n < digits && !AtEnd() && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++n;
        }
        return n > 0;
    }

    /// [+|-]hh[:mm[:ss]] in seconds, hours up to `maxHours`.
    bool Duration(int maxHours, long& seconds) {
        bool negative = false;
        if (Peek() == '+' || Peek() == '-') negative = text_[pos_++] == '-';
        int h = 0, m = 0, s = 0;
        if (!Number(3, h) || h > maxHours) return false;
        if (Take(':')) {
            if (!Number(2, m) || m > 59) return false;
            if (Take(':') && (!Number(2, s) || s > 59)) return false;
        }
        seconds = (h * 60L + m) * 60L + s;
        // The hours may reach the limit, the whole offset may not pass it (24:08 is no offset).
        if (seconds > maxHours * 3600L) return false;
        if (negative) seconds = -seconds;
        return true;
    }

  private:
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

    std::string_view text_;
    size_t pos_ = 0;
};

/// One transition of a rule: "Mm.w.d", "Jn" or "n", with an optional "/time".
struct Transition {
    bool monthWeekDay = false;  // only this form maps onto SystemTime
    SystemTime date;
};

bool ParseTransition(RuleReader& in, Transition& out) {
    out = {};
    if (in.Take('M')) {
        int m = 0, w = 0, d = 0;
        if (!in.Number(2, m) || m < 1 || m > 12 || !in.Take('.')) return false;
        if (!in.Number(1, w) || w < 1 || w > 5 || !in.Take('.')) return false;
        if (!in.Number(1, d) || d > 6) return false;
        out.monthWeekDay = true;
        out.date.wMonth = static_cast<std::uint16_t>(m);
        out.date.wDay = static_cast<std::uint16_t>(w);
        out.date.wDayOfWeek = static_cast<std::uint16_t>(d);
    } else {
        bool julian = in.Take('J');
        int n = 0;
        if (!in.Number(3, n) || n > 365 || (julian && n < 1)) return false;
    }
    long time = 2 * 3600;
    // Times run from -167 to 167 hours in the extended form of TZif footers.
    if (in.Take('/') && !in.Duration(167, time)) return false;
    if (out.monthWeekDay && time >= 0 && time < 24 * 3600) {
        out.date.wHour = static_cast<std::uint16_t>(time / 3600);
        out.date.wMinute = static_cast<std::uint16_t>(time / 60 % 60);
        out.date.wSecond = static_cast<std::uint16_t>(time % 60);
    }
    return true;
}

/// Minutes of a POSIX offset (hours west of UTC), seconds dropped toward zero.
std::int32_t Minutes(long seconds) {
    return static_cast<std::int32_t>(seconds / 60);
}

// The counts of a TZif header, inside a block whose size is checked first.
std::uint32_t Be32(std::string_view data, size_t at) {
    return BigEndianReader::U32At(data, at);
}

bool ZoneFromFile(const std::string& path, TimeZoneInfo& out) {
    std::string rule;
    return ReadTzifFooter(path, rule) && ParsePosixTimeZone(rule, out);
}

std::string ZoneFolder() {
    const char* dir = std::getenv("TZDIR");
    return dir && dir[0] != '\0' ? dir : "/usr/share/zoneinfo";
}

}  // namespace

bool ParsePosixTimeZone(const std::string& rule, TimeZoneInfo& out) {
    RuleReader in(rule);
    long standard = 0;
    if (!in.Name() || !in.Duration(24, standard)) return false;
    TimeZoneInfo zone;
    zone.Bias = Minutes(standard);
    if (in.AtEnd()) {
        out = zone;
        return true;
    }
    if (!in.Name()) return false;
    long daylight = standard - 3600;
    if (!in.AtEnd() && in.Peek() != ',' && !in.Duration(24, daylight)) return false;
    // A daylight name without rules takes the rules the C library assumes then.
    Transition start, end;
    if (in.AtEnd()) {
        RuleReader fallback("M3.2.0,M11.1.0");
        ParseTransition(fallback, start);
        fallback.Take(',');
        ParseTransition(fallback, end);
    } else if (!in.Take(',') || !ParseTransition(in, start) || !in.Take(',') ||
               !ParseTransition(in, end) || !in.AtEnd()) {
        return false;
    }
    if (start.monthWeekDay && end.monthWeekDay) {
        zone.DaylightDate = start.date;
        zone.StandardDate = end.date;
        zone.StandardBias = 0;
        zone.DaylightBias = Minutes(daylight) - zone.Bias;
    }
    // Day-of-year rules do not map onto month, week and weekday: standard time all year.
    out = zone;
    return true;
}

bool ReadTzifFooterFromBuffer(std::string_view data, std::string& rule) {
    constexpr size_t kHeader = 44;
    if (data.size() < kHeader || data.substr(0, 4) != "TZif") return false;
    if (data[4] < '2') return false;  // version 1 has no footer
    // The counts of the header: isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt.
    auto blockSize = [&](size_t at, std::uint64_t timeSize) {
        std::uint64_t isut = Be32(data, at + 20), isstd = Be32(data, at + 24),
                      leap = Be32(data, at + 28), time = Be32(data, at + 32),
                      type = Be32(data, at + 36), chars = Be32(data, at + 40);
        return time * timeSize + time + type * 6 + chars + leap * (timeSize + 4) + isstd + isut;
    };
    std::uint64_t second = kHeader + blockSize(0, 4);
    if (second > data.size() || data.size() - second < kHeader) return false;
    auto at = static_cast<size_t>(second);
    if (data.substr(at, 4) != "TZif") return false;
    std::uint64_t footer = second + kHeader + blockSize(at, 8);
    if (footer >= data.size() || data[static_cast<size_t>(footer)] != '\n') return false;
    auto tail = data.substr(static_cast<size_t>(footer) + 1);
    auto nl = tail.find('\n');
    if (nl == std::string_view::npos) return false;
    rule.assign(tail.substr(0, nl));
    return true;
}

bool ReadTzifFooter(const std::string& path, std::string& rule) {
    // Zone files are a few kilobytes; a TZ naming a device or a huge file is not read whole.
    constexpr size_t kMostBytes = 1 << 20;
    try {
        return ReadTzifFooterFromBuffer(ReadWholeFile(path, kMostBytes), rule);
    } catch (const FileOpenError&) {
        return false;
    }
}

TimeZoneInfo SystemTimeZone() {
    TimeZoneInfo zone;
    const char* tz = std::getenv("TZ");
    if (!tz) {
        if (ZoneFromFile("/etc/localtime", zone)) return zone;
        return {};
    }
    std::string value = tz;
    if (value.empty()) return {};  // an empty TZ means UTC
    bool nameOnly = value.front() == ':';
    if (nameOnly) value.erase(0, 1);
    if (!value.empty()) {
        // As the C library does: a zone file of that name first, then the text as a rule.
        std::string path = value;
        if (value.front() != '/') path = ZoneFolder().append("/").append(value);
        if (ZoneFromFile(path, zone)) return zone;
        if (!nameOnly && ParsePosixTimeZone(value, zone)) return zone;
    }
    return {};
}

TimeZoneInfo CurrentTimeZone() {
    return Override() ? Override()() : SystemTimeZone();
}
void SetTimeZone(TimeZoneFunction zone) {
    Override() = std::move(zone);
}

}  // namespace lodestar
