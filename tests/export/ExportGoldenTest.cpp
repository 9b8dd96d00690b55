// Golden tests of lodestar-export on the bundled sample data, made for a fixed moment in US
// Eastern time: each subcommand's output beside the file it must print (golden/). Run with
// LODESTAR_UPDATE_GOLDEN=1 to write the files anew after a deliberate change.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;

constexpr time_t kStampSeconds = 1761566400;  // 2025-10-27 12:00 UTC
constexpr const char* kZone = "EST5EDT,M3.2.0,M11.1.0";

class ExportGolden : public dumptest::DumpFolderTest {
  protected:
    void SetUp() override {
        DumpFolderTest::SetUp();
        sample_ = dir_ / "sample";
        DumpRun made = dumptest::RunProgram(
            LODESTAR_SAMPLE, {sample_.string(), "--now", "2025-10-27T08:00:00"}, Env());
        ASSERT_EQ(made.status, 0) << made.err;
        // The calendar's DTSTAMP is the file's time of change: fixed here.
        for (const char* f : {"datebook/datebook.dat", "todo/todo.dat"}) {
            const timespec noon[2] = {{kStampSeconds, 0}, {kStampSeconds, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, (sample_ / f).c_str(), noon, 0), 0);
        }
    }

    static dumptest::DumpOptions Env() { return {.env = {{"TZ", kZone}}}; }

    std::string File(const char* relative) const { return (sample_ / relative).string(); }

    // Runs lodestar-export and compares its standard output with the golden file; standard
    // error holds only the counts, one "lodestar-export: " line each.
    std::string ExpectGolden(const std::vector<std::string>& args, const std::string& golden,
                             const std::vector<std::string>& counts) {
        DumpRun r = dumptest::RunProgram(LODESTAR_EXPORT, args, Env());
        EXPECT_EQ(r.status, 0) << r.err;
        std::string err;
        for (const auto& line : counts) err += "lodestar-export: " + line + "\n";
        EXPECT_EQ(r.err, err);
        Compare(r.out, golden);
        return r.out;
    }

    static void Compare(const std::string& actual, const std::string& golden) {
        fs::path path = fs::path(LODESTAR_SOURCE_DIR) / "tests/export/golden" / golden;
        if (const char* update = std::getenv("LODESTAR_UPDATE_GOLDEN"); update && *update == '1') {
            std::ofstream(path, std::ios::binary) << actual;
            return;
        }
        std::string expected = dumptest::ReadBack(path);
        ASSERT_FALSE(expected.empty()) << "no golden file " << path;
        EXPECT_EQ(actual, expected) << "differs from " << path;
    }

    fs::path sample_;
};

TEST_F(ExportGolden, CsvOfEveryKind) {
    ExpectGolden({"csv", "memopad", File("memopad/memopad.dat")}, "memopad.csv",
                 {"10 memos written to standard output", "2 memos left out: deleted"});
    ExpectGolden({"csv", "address", File("address/address.dat")}, "address.csv",
                 {"7 addresses written to standard output", "2 addresses left out: deleted"});
    ExpectGolden({"csv", "todo", File("todo/todo.dat")}, "todo.csv",
                 {"13 to-dos written to standard output", "1 to-do left out: deleted"});
    ExpectGolden({"csv", "datebook", File("datebook/datebook.dat"), "--deleted"}, "datebook.csv",
                 {"21 events written to standard output"});
}

// libical reads the calendars without an error and finds every property a VEVENT, VTODO and
// VTIMEZONE must have.
void ExpectValidCalendar(const std::string& ics) {
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    EXPECT_EQ(icalrestriction_check(calendar), 1);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    icalcomponent_free(calendar);
}

TEST_F(ExportGolden, Calendar) {
    ExpectValidCalendar(
        ExpectGolden({"calendar", File("datebook/datebook.dat"), "--todo", File("todo/todo.dat")},
                     "calendar.ics",
                     {"20 events and 13 to-dos written to standard output",
                      "1 event left out: deleted", "1 to-do left out: deleted"}));
    ExpectValidCalendar(ExpectGolden(
        {"calendar", File("datebook/datebook.dat"), "--floating", "--category", "Personal",
         "--no-private"},
        "calendar-personal-floating.ics",
        {"8 events written to standard output", "10 events left out: in another category",
         "2 events left out: private", "1 event left out: deleted"}));
}

TEST_F(ExportGolden, Contacts) {
    ExpectGolden({"contacts", File("address/address.dat")}, "contacts.vcf",
                 {"7 addresses written to standard output", "2 addresses left out: deleted"});
    ExpectGolden(
        {"contacts", File("address/address.dat"), "--sort", "1", "--category", "business",
         "--no-private"},
        "contacts-business.vcf",
        {"1 address written to standard output", "5 addresses left out: in another category",
         "1 address left out: private", "2 addresses left out: deleted"});
}

// The folder of memos as a listing: each file's path, then its bytes.
TEST_F(ExportGolden, Memos) {
    // The sample's drawing database lies where the window finds it: the drawings come along.
    fs::path out = dir_ / "memos";
    DumpRun r = dumptest::RunProgram(
        LODESTAR_EXPORT, {"memos", File("memopad/memopad.dat"), "--dir", out.string()}, Env());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), out));
    std::sort(files.begin(), files.end());
    std::string listing;
    size_t drawings = 0;
    for (const auto& f : files) {
        // A drawing's pixels are checked where it is decoded; here only where it goes.
        const bool png = f.extension() == ".png";
        drawings += png;
        listing +=
            "== " + f.string() + "\n" + (png ? "(drawing)" : dumptest::ReadBack(out / f)) + "\n";
    }
    Compare(listing, "memos.txt");
    EXPECT_EQ(drawings, 2u);
    EXPECT_EQ(r.err, "lodestar-export: " + std::to_string(files.size() - drawings) +
                         " memos and 2 drawings written to " + out.string() + "\n");
}

}  // namespace
}  // namespace lodestar
