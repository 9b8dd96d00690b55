// Golden tests of `lodestar-dump view`: the sample data under the settings files in
// tests/dump/views, beside the JSON each form must print.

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
using dumptest::RunDump;

// Runs the view command on freshly made sample data and compares its output byte for byte with
// stored JSON. Settings turns a template from the views folder into a usable settings file in the
// test's folder, and the tables pair such a file and extra options with the golden file expected.
// Successful runs must also leave standard error empty. The last test takes the opposite side: bad
// arguments must give a message, exit status 2 and no output.
const fs::path kViews = fs::path(LODESTAR_SOURCE_DIR) / "tests/dump/views";

class DumpView : public dumptest::DumpFolderTest {
  protected:
    void SetUp() override {
        DumpFolderTest::SetUp();
        // The command goes through a shell, so the folder is quoted to keep a path with spaces in
        // one argument.
        const std::string command =
            std::string(LODESTAR_SAMPLE) + " '" + (dir_ / "sample").string() + "'";
        // The base SetUp must run first, since the sample is written below the folder it creates.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    /// The settings file of the views folder with the sample's place filled in.
    std::string Settings(const std::string& name) {
        // ReadBack gives an empty text for a missing template; the mark is then not found and
        // replace throws std::out_of_range, so a misspelled name does not pass unnoticed.
        std::string text = ReadBack(kViews / (name + ".ini"));
        const std::string mark = "@SAMPLE@";
        // One mark is replaced, the first, so a template can name the sample folder once.
        text.replace(text.find(mark), mark.size(), (dir_ / "sample").string());
        const fs::path path = dir_ / (name + ".ini");
        fixtures::WriteFile(path.string(), text);
        return path.string();
    }
};

TEST_F(DumpView, MemosAsTheWindowListsThem) {
    // `settings` names an .ini template and `golden` a .json file in the same folder. They differ
    // where an option changes the result: "memos-all" with --category 3 must print
    // memos-category-3, so the option wins over the stored category.
    struct Case {
        const char* settings;
        std::vector<std::string> args;
        const char* golden;
    } cases[] = {
        {"memos-all", {}, "memos-all"},
        {"memos-past-the-end", {}, "memos-past-the-end"},  // falls back on "All"
        {"memos-highlight", {}, "memos-highlight"},
        {"memos-filter", {}, "memos-filter"},
        {"memos-private-off", {}, "memos-private-off"},
        {"memos-deleted-on", {}, "memos-deleted-on"},
        {"memos-alphabetical", {}, "memos-alphabetical"},
        {"memos-all", {"--category", "3"}, "memos-category-3"},
        {"memos-all", {"--category", "-1"}, "memos-all"},  // out of range: "All" too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + testing::PrintToString(c.args));
        std::vector<std::string> args = {"view", "memos", "--settings", Settings(c.settings)};
        // The case's options come after the settings file, and the trace above names both when a
        // comparison fails.
        args.insert(args.end(), c.args.begin(), c.args.end());
        DumpRun r = RunDump(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ReadBack(kViews / (std::string(c.golden) + ".json")));
    }
}

TEST_F(DumpView, AddressesAsTheWindowListsThem) {
    // Two cases share address-business-deleted: without options it gives the golden file of the
    // same name, with --category 4 and a character width of 6 it gives address-suppliers-deleted.
    struct Case {
        const char* settings;
        std::vector<std::string> args;
        const char* golden;
    } cases[] = {
        // A stored category past the last entry is "All"; no width, no shortening.
        {"address-all", {}, "address-all"},
        {"address-business-deleted", {}, "address-business-deleted"},
        {"address-business-deleted",
         {"--category", "4", "--char-width", "6"},
         "address-suppliers-deleted"},
        {"address-highlight-smith",
         {"--category", "5", "--char-width", "6"},
         "address-highlight-smith"},
        {"address-filter-smith-no-private", {"--category", "5"}, "address-filter-smith-no-private"},
        {"address-company-first",
         {"--char-width", "6", "--row-width", "150"},
         "address-company-first-narrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + testing::PrintToString(c.args));
        std::vector<std::string> args = {"view", "address", "--settings", Settings(c.settings)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        DumpRun r = RunDump(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ReadBack(kViews / (std::string(c.golden) + ".json")));
    }
}

TEST_F(DumpView, CardsAsTheDetailViewComposesThem) {
    // The first argument is the INDEX of the address, counted from 0; the rest are options.
    struct Case {
        std::vector<std::string> args;
        const char* golden;
    } cases[] = {
        {{"0", "--char-width", "6"}, "card-0-full"},
        {{"2"}, "card-2-company-only"},  // the label column keeps its minimum
        {{"3", "--char-width", "6"}, "card-3-long-values"},
    };
    // The cards differ in index and width alone, so one settings file serves them all.
    const std::string ini = Settings("address-all");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"view", "card", "--settings", ini};
        args.insert(args.end(), c.args.begin(), c.args.end());
        DumpRun r = RunDump(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ReadBack(kViews / (std::string(c.golden) + ".json")));
    }
    // The sample holds nine addresses, 0 to 8.
    DumpRun past = RunDump({"view", "card", "9", "--settings", ini});
    // Index 9 is one past the last record. It is well formed, so the run fails with 1 while
    // reading the data, not with the 2 of a usage error.
    EXPECT_EQ(past.status, 1);
    EXPECT_NE(past.err.find("has no record 9"), std::string::npos) << past.err;
}

TEST_F(DumpView, UsageErrors) {
    // Needed by the --category case, so that its non-numeric value is the one thing wrong with the
    // command line.
    const std::string ini = Settings("memos-all");
    // "-1" in the place of INDEX is reported as an unknown option, whereas "-2" after --char-width
    // is taken as its value and then refused for its range.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"view"}, "lodestar-dump: view needs a FORM: address, card, day, memos, month, todo"},
        {{"view", "calendar"},
         "lodestar-dump: unknown view 'calendar'; the views are address, card, day, memos, month, "
         "todo"},
        {{"view", "memos", "--settings", ini, "--category", "two"},
         "lodestar-dump: --category needs a whole number, not 'two'"},
        {{"view", "memos", "extra"}, "lodestar-dump: view memos takes no FILE"},
        {{"view", "address", "extra"}, "lodestar-dump: view address takes no FILE"},
        {{"view", "address", "--char-width", "-2"},
         "lodestar-dump: --char-width must be 0 or more"},
        {{"view", "address", "--row-width", "wide"},
         "lodestar-dump: --row-width needs a whole number, not 'wide'"},
        {{"view", "card"}, "lodestar-dump: view card expects one INDEX"},
        {{"view", "card", "-1"}, "lodestar-dump: unknown option -1"},
        {{"view", "card", "x"}, "lodestar-dump: INDEX needs a whole number, not 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        DumpRun r = RunDump(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Just the first line is compared, so further lines may follow the message; without a line
        // break find gives npos and substr returns the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
    }
}

}  // namespace
}  // namespace lodestar
