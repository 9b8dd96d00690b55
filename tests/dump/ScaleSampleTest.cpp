// lodestar-sample --scale: the data set at scale holds the records it announces, read back by
// lodestar-dump, its settings file opens every list on "All", and the same moment makes the same
// bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

size_t Occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

struct Counted {
    std::vector<std::string> args;  // of lodestar-dump; {dir} stands for the sample folder
    std::string needle;             // a text each counted thing prints once
    size_t count;
};

class ScaleSample : public dumptest::DumpFolderTest {};

TEST_F(ScaleSample, HoldsWhatItAnnounces) {
    const dumptest::DumpOptions utc{.env = {{"TZ", "UTC0"}}};
    const fs::path dir = dir_ / "scale";
    auto made = dumptest::RunProgram(
        LODESTAR_SAMPLE, {dir.string(), "--scale", "--now", "2026-12-25T10:00:00"}, utc);
    ASSERT_EQ(made.status, 0) << made.err;

    const std::string ini = (dir / "Wayfinder.ini").string();
    // Every 53rd record is deleted and the lists leave deleted records out; the to-do list also
    // leaves out the completed ones (every fifth), as it does by default.
    const std::vector<Counted> table = {
        {{"memopad", (dir / "memopad/memopad.dat").string()}, "\"index\": ", 100000},
        {{"address", (dir / "address/address.dat").string()}, "\"index\": ", 50000},
        {{"todo", (dir / "todo/todo.dat").string()}, "\"index\": ", 50000},
        {{"datebook", (dir / "datebook/datebook.dat").string()}, "\"index\": ", 100000},
        {{"datebook", (dir / "datebook/datebook.dat").string()}, "\"repeatType\": 2,", 20000},
        {{"drawings", (dir / "Backup/MemoPlusDrawingDB.PDB").string()}, "\"key\": ", 1563},
        {{"view", "memos", "--settings", ini}, "\"index\": ", 100000 - 1887},
        {{"view", "address", "--settings", ini}, "\"index\": ", 50000 - 944},
        {{"view", "todo", "--settings", ini, "--today", "2026-12-25"},
         "\"index\": ",
         50000 - 944 - 10000 + 189},
    };
    for (const Counted& c : table) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto r = dumptest::RunDump(c.args, utc);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Occurrences(r.out, c.needle), c.count);
    }

    const fs::path again = dir_ / "again";
    made = dumptest::RunProgram(LODESTAR_SAMPLE,
                                {again.string(), "--scale", "--now", "2026-12-25T10:00:00"}, utc);
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char* file : {"memopad/memopad.dat", "address/address.dat", "todo/todo.dat",
                             "datebook/datebook.dat", "Backup/MemoPlusDrawingDB.PDB"})
        EXPECT_TRUE(dumptest::ReadBack(dir / file) == dumptest::ReadBack(again / file)) << file;
}

}  // namespace
}  // namespace lodestar
