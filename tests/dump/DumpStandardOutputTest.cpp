// Every command of lodestar-dump with its standard output on a full device: the failed write
// (in the middle of a long document or only at its final flush) ends the run with exit 1 and
// one line saying so, never exit 0 with the document cut off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

using dumptest::DumpOptions;
using dumptest::DumpRun;
using dumptest::RunDump;

class DumpStandardOutput : public dumptest::DumpFolderTest {
  protected:
    void SetUp() override {
        DumpFolderTest::SetUp();
        const std::string command = std::string(LODESTAR_SAMPLE) + " '" + Sample("") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Sample(const std::string& file) const { return (dir_ / "sample" / file).string(); }
};

TEST_F(DumpStandardOutput, FullDeviceEndsEveryCommandWithExitOne) {
    // A memo pad whose document is far longer than any output buffer, so the write fails while
    // the document is still being made.
    fixtures::MemoPadBuilder big;
    for (int i = 0; i < 3000; ++i)
        big.Memo(i + 1, "memo " + std::to_string(i) + std::string(80, 'x'));
    const std::string bigPad = (dir_ / "big.dat").string();
    big.WriteTo(bigPad);
    const std::string settings = (dir_ / "Wayfinder.ini").string();
    fixtures::WriteFile(
        settings, "[MEMOPAD]\nMemoPadFile=" + Sample("memopad/memopad.dat") +
                      "\n[ADDRESSBOOK]\nAddressBookFile=" + Sample("address/address.dat") + "\n");
    const std::string pdb = (dir_ / "memos.pdb").string();
    ASSERT_EQ(
        dumptest::RunProgram(LODESTAR_CONVERT, {"memos", Sample("memopad/memopad.dat"), "-o", pdb})
            .status,
        0);

    const std::vector<std::vector<std::string>> commands = {
        {"memopad", Sample("memopad/memopad.dat")},
        {"memopad", bigPad},
        {"address", Sample("address/address.dat")},
        {"todo", Sample("todo/todo.dat")},
        {"datebook", Sample("datebook/datebook.dat"), "--now", "2026-03-14T09:00:00"},
        {"drawings", Sample("Backup/MemoPlusDrawingDB.PDB")},
        {"pdb", pdb},
        {"settings", settings},
        {"view", "memos", "--settings", settings},
        {"view", "address", "--settings", settings},
        {"--version"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(testing::PrintToString(args));
        ASSERT_EQ(RunDump(args).status, 0);  // it runs when the output can be written
        DumpOptions o;
        o.stdoutPath = "/dev/full";
        DumpRun r = RunDump(args, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "lodestar-dump: cannot write to standard output: No space left on device\n");
    }
}

}  // namespace
}  // namespace lodestar
