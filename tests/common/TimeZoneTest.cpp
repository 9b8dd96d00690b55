/*
 * Checks how a time zone is found and turned into bias and transition fields. ParsePosixTimeZone
 * gets rule texts directly, the TZif readers pull such a text out of zone files, and
 * SystemTimeZone joins the two: it takes TZ as a rule or as a zone name under TZDIR and falls back
 * to UTC. The environment and the override set by SetTimeZone are process-wide, so they are set
 * before the zone is asked for.
 */
#include "common/TimeZone.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "builders/DesktopFileBuilder.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TzifBuilder.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using fixtures::TzifBuilder;

// Mirrors one Mm.w.d/h transition: week 5 means the last such weekday of the month, and weekday
// counts from 0 for Sunday. An hour left out of the text is expected as 2, the POSIX default.
struct Rule {
    int month, week, weekday, hour;
};

struct ParseCase {
    const char* text;
    // Minutes to add to local time to get UTC, so west is positive as in the POSIX text: EST5
    // gives 300, IST-5:30 gives -330.
    int bias;
    // Relative to bias, not to UTC. LHST-10:30LHDT-11 is -630 in standard and -660 in daylight
    // time, so -30 is expected; without a daylight offset in the text one hour is assumed, hence
    // -60.
    int daylightBias;
    std::optional<Rule> daylight;  // none: no daylight time (StandardDate.wMonth 0)
    // The second rule of the text, since POSIX puts the start of daylight time first and its end
    // second.
    std::optional<Rule> standard;
};

TEST(ParsePosixTimeZone, RulesMapOntoTheZoneFields) {
    const ParseCase cases[] = {
        {"EST5EDT,M4.1.0,M10.5.0", 300, -60, Rule{4, 1, 0, 2}, Rule{10, 5, 0, 2}},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, -60, Rule{10, 1, 0, 2}, Rule{4, 1, 0, 3}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, -60, Rule{3, 5, 0, 2}, Rule{10, 5, 0, 3}},
        {"UTC0", 0, 0, std::nullopt, std::nullopt},
        {"<+03>-3", -180, 0, std::nullopt, std::nullopt},
        {"IST-5:30", -330, 0, std::nullopt, std::nullopt},
        {"NST3:30NDT,M3.2.0,M11.1.0", 210, -60, Rule{3, 2, 0, 2}, Rule{11, 1, 0, 2}},
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", -630, -30, Rule{10, 1, 0, 2}, Rule{4, 1, 0, 2}},
        // Transition times outside the day (extended footers) keep the day, hour 0.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 120, -60, Rule{3, 5, 0, 0}, Rule{10, 5, 0, 0}},
        {"XXX3YYY,M3.5.0/25,M10.5.0/+1:30", 180, -60, Rule{3, 5, 0, 0}, Rule{10, 5, 0, 1}},
        // Day-of-year rules do not map: the standard offset without daylight time.
        {"XXX3YYY,J60,J300", 180, 0, std::nullopt, std::nullopt},
        {"XXX3YYY,60/2,300", 180, 0, std::nullopt, std::nullopt},
        {"XXX3YYY,M3.2.0,J300", 180, 0, std::nullopt, std::nullopt},
        // A daylight name without rules: the C library's default rules.
        {"EST5EDT", 300, -60, Rule{3, 2, 0, 2}, Rule{11, 1, 0, 2}},
        {"EST5EDT4:30", 300, -30, Rule{3, 2, 0, 2}, Rule{11, 1, 0, 2}},
        {"<-0330>+3:30", 210, 0, std::nullopt, std::nullopt},
        {"XXX24", 1440, 0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TimeZoneInfo z;
        ASSERT_TRUE(ParsePosixTimeZone(c.text, z));
        EXPECT_EQ(z.Bias, c.bias);
        EXPECT_EQ(z.StandardBias, 0);
        EXPECT_EQ(z.DaylightBias, c.daylightBias);
        // A year of 0 marks a date that recurs yearly, which is what lets wDay hold a week number
        // instead of a day of the month.
        EXPECT_EQ(z.StandardDate.wYear, 0);
        EXPECT_EQ(z.DaylightDate.wYear, 0);
        auto check = [](const SystemTime& t, const std::optional<Rule>& r) {
            if (!r) {
                EXPECT_EQ(t.wMonth, 0);
                return;
            }
            EXPECT_EQ(t.wMonth, r->month);
            EXPECT_EQ(t.wDay, r->week);
            EXPECT_EQ(t.wDayOfWeek, r->weekday);
            EXPECT_EQ(t.wHour, r->hour);
        };
        check(z.DaylightDate, c.daylight);
        check(z.StandardDate, c.standard);
    }
}

// Several texts sit just past limits that the accepted table stays within: XXX24 passes there
// while EST25 and EST-24:00:01 fail here, and a transition time of /25 passes while /168 fails.
// Leftover characters, even one comma or blank, refuse the whole text.
TEST(ParsePosixTimeZone, TextsThatAreNoRule) {
    const char* bad[] = {
        "",
        "EST",
        "5",
        "ES5",
        "EST25",
        "LNN24:8",
        "EST-24:00:01",
        "EST5EDT,M13.1.0,M10.5.0",
        "EST5EDT,M4.6.0,M10.5.0",
        "EST5EDT,M4.1.7,M10.5.0",
        "EST5EDT,M4.1.0",
        "EST5EDT,M4.1.0,M10.5.0x",
        "<+3>-3",
        "<+03-3",
        "EST5EDT,J0,J300",
        "EST5EDT,366,J300",
        "EST5EDT,M4.1.0/168,M10.5.0",
        "EST5:60",
        "Europe/Berlin",
        "EST5EDT,M4.1.0,M10.5.0,",
        "EST5 ",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TimeZoneInfo z;
        // Beyond the 1440 minutes a rule can reach, so a parser that writes fields before it has
        // accepted the whole text is caught.
        z.Bias = 12345;
        EXPECT_FALSE(ParsePosixTimeZone(text, z));
        EXPECT_EQ(z.Bias, 12345);  // untouched
    }
}

// The second number of Transition picks a type by its place, 1 for EDT and 0 for EST, so
// reordering the Type calls would change what the file says.
TzifBuilder NewYork() {
    return TzifBuilder()
        .Type(-18000, false, "EST")
        .Type(-14400, true, "EDT")
        .Transition(952930800, 1)
        .Transition(972889200, 0)
        .Footer("EST5EDT,M3.2.0,M11.1.0");
}

TEST(ReadTzifFooter, FooterOfEachVersion) {
    // Version '\0' is the first TZif format, which ends after its one data block; the later
    // versions add a second block and the footer.
    struct Case {
        char version;
        bool found;
    } cases[] = {{'2', true}, {'3', true}, {'4', true}, {'\0', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.version));
        std::string rule;
        EXPECT_EQ(ReadTzifFooterFromBuffer(NewYork().Version(c.version).Build(), rule), c.found);
        if (c.found) {
            EXPECT_EQ(rule, "EST5EDT,M3.2.0,M11.1.0");
        }
    }
    std::string rule = "x";
    EXPECT_TRUE(ReadTzifFooterFromBuffer(TzifBuilder().Type(0, false, "UTC").Build(), rule));
    EXPECT_EQ(rule, "");  // an empty footer is a footer
}

TEST(ReadTzifFooter, DamagedFilesAreRefusedWithoutReadingPastThem) {
    std::string whole = NewYork().Build();
    std::string rule;
    // Every cut of the file: the footer needs both of its line feeds.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        // A copy of exactly n bytes on the heap, so ASan sees any read past it.
        std::unique_ptr<char[]> bytes(new char[n ? n : 1]);
        std::copy_n(whole.data(), n, bytes.get());
        EXPECT_FALSE(ReadTzifFooterFromBuffer(std::string_view(bytes.get(), n), rule));
    }
    // Two headers announce a wrong transition count, the other two files lose the magic of the
    // first or second header. Searching from offset 4 skips the first TZif and lands on the
    // second.
    const std::string damaged[] = {
        NewYork().LyingTimeCount(0xFFFFFFFF).Build(),
        NewYork().LyingTimeCount(3).Build(),
        "TZjf" + whole.substr(4),
        whole.substr(0, whole.find("TZif", 4)) + "XXXX" + whole.substr(whole.find("TZif", 4) + 4),
    };
    for (const auto& bytes : damaged) EXPECT_FALSE(ReadTzifFooterFromBuffer(bytes, rule));
}

TEST(ReadTzifFooter, SystemZoneFileWhenPresent) {
    const std::pair<const char*, const char*> zones[] = {
        {"/usr/share/zoneinfo/Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"/usr/share/zoneinfo/Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
    };
    for (const auto& [path, expected] : zones) {
        // GTEST_SKIP leaves the whole test, so the checks after the loop run when both zone files
        // exist.
        if (!fs::exists(path)) GTEST_SKIP() << path << " is not installed";
        std::string rule;
        ASSERT_TRUE(ReadTzifFooter(path, rule)) << path;
        EXPECT_EQ(rule, expected);
    }
    std::string rule;
    EXPECT_FALSE(ReadTzifFooter("/no/such/zone", rule));
    EXPECT_FALSE(ReadTzifFooter("/", rule));
}

using fixtures::ScopedEnv;

TEST(SystemTimeZone, FromTheTzVariable) {
    auto dir = fs::temp_directory_path() / ("lodestar-zones-" + std::to_string(getpid()));
    fs::create_directories(dir / "My");
    fixtures::WriteFile(
        (dir / "My/Zone").string(),
        TzifBuilder().Type(36000, false, "AEST").Footer("AEST-10AEDT,M10.1.0,M4.1.0/3").Build());
    fixtures::WriteFile((dir / "Empty").string(), TzifBuilder().Type(0, false, "UTC").Build());
    // Magic and version without the rest of the header: the file is found but yields no rule.
    fixtures::WriteFile((dir / "Broken").string(), "TZif2");
    ScopedEnv tzdir("TZDIR", dir.c_str());
    struct Case {
        const char* tz;
        int bias;
        int daylightMonth;
    } cases[] = {
        {"EST5EDT,M4.1.0,M10.5.0", 300, 4},  // a rule
        {"<+03>-3", -180, 0},
        {"My/Zone", -600, 10},  // a zone name under the zone folder
        {":My/Zone", -600, 10},
        {":EST5EDT,M4.1.0,M10.5.0", 0, 0},  // ':' names a zone only: none such, UTC
        {"Nowhere/Zone", 0, 0},             // neither zone nor rule: UTC
        {"Empty", 0, 0},                    // a zone without a rule: UTC
        {"Broken", 0, 0},
        {"", 0, 0},  // empty TZ is UTC
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedEnv tz("TZ", c.tz);
        auto z = SystemTimeZone();
        EXPECT_EQ(z.Bias, c.bias);
        // For My/Zone the month 10 must come from the footer, since the one type in that file has
        // no daylight time. The UTC fallback shows as bias 0 with month 0.
        EXPECT_EQ(z.DaylightDate.wMonth, c.daylightMonth);
    }
    std::string absolute = (dir / "My/Zone").string();
    ScopedEnv tz("TZ", absolute.c_str());
    EXPECT_EQ(SystemTimeZone().Bias, -600);
    fs::remove_all(dir);
}

TEST(SystemTimeZone, SeamOverridesTheSystem) {
    TimeZoneInfo fixed;
    fixed.Bias = 123;
    SetTimeZone([fixed] { return fixed; });
    EXPECT_EQ(CurrentTimeZone().Bias, 123);
    // Passing nullptr hands the question back to the system; left out, the fixed zone would also
    // answer in tests that run later in the same process.
    SetTimeZone(nullptr);
    ScopedEnv tz("TZ", "UTC0");
    EXPECT_EQ(CurrentTimeZone().Bias, 0);
}

}  // namespace
}  // namespace lodestar
