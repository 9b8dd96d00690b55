// Golden tests of `lodestar-dump find`: the sample data under the settings files in
// tests/dump/find, beside the JSON each search must print.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using dumptest::ReadBack;

// Searches generated sample data and compares the printed JSON with stored golden files. SetUp
// creates the sample in the test's folder, Settings makes a copy of a stored settings file that
// points at it, and the find command then runs on that copy. The clock, the day and the time zone
// are fixed, so results do not depend on when or where the tests run.
const fs::path kFind = fs::path(LODESTAR_SOURCE_DIR) / "tests/dump/find";
const dumptest::DumpOptions kUtc{.env = {{"TZ", "UTC0"}}};

class DumpFind : public dumptest::DumpFolderTest {
  protected:
    void SetUp() override {
        DumpFolderTest::SetUp();
        // --now pins the sample's dates, which the golden files rely on. A fatal failure here
        // makes googletest skip the test body, so no search runs on missing data.
        const DumpRun made = dumptest::RunProgram(
            LODESTAR_SAMPLE, {(dir_ / "sample").string(), "--now", "2026-03-14T10:20:30"}, kUtc);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    /// The settings file of the folder with the sample's place filled in everywhere.
    std::string Settings(const std::string& name) {
        std::string text = ReadBack(kFind / (name + ".ini"));
        const std::string mark = "@SAMPLE@";
        // Searches from the start again after each replacement, so the sample's path must not
        // contain the mark itself or the loop would not end.
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), (dir_ / "sample").string());
        const fs::path path = dir_ / (name + ".ini");
        fixtures::WriteFile(path.string(), text);
        return path.string();
    }
};

// The golden name is both the trace label and the file to compare with, byte for byte. Cases
// sharing the settings "all" differ only in text and day.
TEST_F(DumpFind, ResultsAsTheFindPageListsThem) {
    struct Case {
        const char* settings;
        const char* text;
        const char* today;
        const char* golden;
    } cases[] = {
        {"all", "call", "2026-03-14", "call"},      // every kind, and where it was found
        {"all", "GARCIA", "2026-03-14", "garcia"},  // case and accent
        {"all", "report quarterly", "2026-03-14", "two-words"},
        {"all", "e", "2027-06-01", "events-later"},  // series of the past, newest first
        {"private-off-deleted-on", "e", "2026-03-14", "private-off-deleted-on"},
        {"other-orders", "a", "2026-03-14", "other-orders"},
        {"all", "no such words", "2026-03-14", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const DumpRun r = dumptest::RunDump(
            {"find", c.text, "--settings", Settings(c.settings), "--today", c.today}, kUtc);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ReadBack(kFind / (std::string(c.golden) + ".json")));
    }
}

// These lists include the command name, so that "find" can also be run with nothing after it.
TEST_F(DumpFind, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"find"}, "find needs one TEXT"},
        {{"find", "a", "b"}, "find needs one TEXT"},
        {{"find", "a", "--today", "soon"}, "--today needs a date YYYY-MM-DD, not soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const DumpRun r = dumptest::RunDump(c.args, kUtc);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace lodestar
