// Golden tests of `lodestar-dump view day` and `view month`: the sample date book, made for a
// fixed moment in the zone of the test, read with a few settings files, beside the JSON each
// must print (tests/dump/golden/). LODESTAR_UPDATE_GOLDEN=1 writes the files anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUtc = "UTC0";
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

struct ViewCase {
    const char* golden;             // file name under tests/dump/golden
    const char* zone;               // of lodestar-dump
    const char* sampleZone;         // of lodestar-sample
    std::vector<std::string> args;  // after "view"; the settings file follows
    std::string settings;           // keys of the settings file besides the date book path
};

class ViewDateBook : public dumptest::DumpFolderTest,
                     public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewDateBook, PrintsTheGoldenJson) {
    const ViewCase& c = GetParam();
    const dumptest::DumpOptions zone{.env = {{"TZ", c.zone}}};
    const fs::path sample = dir_ / "sample";
    auto made =
        dumptest::RunProgram(LODESTAR_SAMPLE, {sample.string(), "--now", "2026-03-14T10:20:30"},
                             {.env = {{"TZ", c.sampleZone}}});
    ASSERT_EQ(made.status, 0) << made.err;
    const fs::path ini = dir_ / "view.ini";
    std::ofstream(ini) << "[DATEBOOK]\nDateBookFile=" << (sample / "datebook/datebook.dat").string()
                       << "\n"
                       << c.settings;
    std::vector<std::string> args = {"view"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--settings", ini.string()});
    auto r = dumptest::RunDump(args, zone);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const fs::path golden = fs::path(LODESTAR_SOURCE_DIR) / "tests/dump/golden" / c.golden;
    if (std::getenv("LODESTAR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << r.out;
    EXPECT_EQ(r.out, dumptest::ReadBack(golden)) << golden;
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ViewDateBook,
    ::testing::Values(
        // Defaults: 9 to 17, 12-hour times, no filter, private shown, deleted hidden.
        ViewCase{"view-day-utc.json", kUtc, kUtc, {"day", "2026-03-14"}, ""},
        // The same file read in US Eastern time: four hours earlier for the events after 8
        // March (daylight time), five for those before it, repeating ones among them.
        ViewCase{"view-day-eastern.json", kEastern, kUtc, {"day", "2026-03-14"}, ""},
        // Made and read in US Eastern time: the local times of the sample.
        ViewCase{"view-day-made-eastern.json", kEastern, kEastern, {"day", "2026-03-14"}, ""},
        // 24-hour times, 7 to 19, deleted in grey, matches of the find text in red.
        ViewCase{"view-day-highlight.json",
                 kEastern,
                 kEastern,
                 {"day", "2026-03-14"},
                 "StartTime=7\nEndTime=19\nMilitaryTime=1\n[SETTINGS]\nShowDeleted=1\n"
                 "FilterType=1\nFindString=LUNCH\n"},
        // Only the matches, without the private ones; an end hour before the start hour.
        ViewCase{"view-day-filter.json",
                 kUtc,
                 kUtc,
                 {"day", "2026-03-15"},
                 "StartTime=12\nEndTime=8\n[SETTINGS]\nShowPrivate=0\nFilterType=2\n"
                 "FindString=E\n"},
        ViewCase{
            "view-month-utc.json", kUtc, kUtc, {"month", "2026-03", "--today", "2026-03-14"}, ""},
        // Weeks from Monday, deleted in grey, red matches, no untimed crosses.
        ViewCase{"view-month-eastern.json",
                 kEastern,
                 kUtc,
                 {"month", "2026-03", "--today", "2026-03-14"},
                 "WeekStartDay=1\nShowUntimed=0\n[SETTINGS]\nShowDeleted=1\nFilterType=1\n"
                 "FindString=GYM\n"},
        // Only the matches, no timed bars; today outside the month.
        ViewCase{"view-month-filter.json",
                 kUtc,
                 kUtc,
                 {"month", "2026-02", "--today", "2026-03-14"},
                 "ShowTimed=0\n[SETTINGS]\nFilterType=2\nFindString=RENT\n"}),
    [](const auto& info) {
        std::string name = info.param.golden;
        name = name.substr(5, name.size() - 10);  // "view-" ... ".json"
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

using ViewArguments = dumptest::DumpFolderTest;

TEST_F(ViewArguments, RefuseBadDates) {
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"view", "day", "2026-02-30"}, "view day needs a date YYYY-MM-DD, not 2026-02-30"},
        {{"view", "day"}, "view day needs exactly one YYYY-MM-DD"},
        {{"view", "month", "2026-13"}, "view month needs a month YYYY-MM, not 2026-13"},
        {{"view", "month", "2026-03", "--today", "today"},
         "--today needs a date YYYY-MM-DD, not today"},
    };
    for (const auto& c : cases) {
        auto r = dumptest::RunDump(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lodestar
