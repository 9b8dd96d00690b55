#pragma once
// What the golden tests of the command-line programs share: running a built program as a child
// process and a fresh folder per test for the files it reads and writes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lodestar::dumptest {

/// How a run of lodestar-dump ended and what it printed.
struct DumpRun {
    int status = -1;        // the exit status; -1 when it could not run or did not exit
    bool timedOut = false;  // killed at the deadline
    std::string out;
    std::string err;
};

/// Where and with what a run happens, beside its arguments.
struct DumpOptions {
    /// Working folder of the child; empty: the test's own.
    std::filesystem::path dir = {};
    /// Variables set for the child on top of the test's environment (TZ, XDG_CONFIG_HOME).
    std::vector<std::pair<std::string, std::string>> env = {};
    /// The child is killed when it has not ended by then, so a hang fails instead of blocking.
    std::chrono::milliseconds deadline = std::chrono::seconds(60);
    /// A file the child's standard output goes to instead of the pipe (/dev/full); the run's
    /// `out` stays empty.
    std::filesystem::path stdoutPath = {};
};

/// Runs a program with `args` (no shell in between) and collects both streams until it ends or
/// the deadline passes.
DumpRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const DumpOptions& options = {});

#ifdef LODESTAR_DUMP
/// Runs the built lodestar-dump.
inline DumpRun RunDump(const std::vector<std::string>& args, const DumpOptions& options = {}) {
    return RunProgram(LODESTAR_DUMP, args, options);
}
#endif

/// The bytes of a file, empty when it cannot be read.
std::string ReadBack(const std::filesystem::path& path);

/// A fixture with a folder of its own under the test temporary folder, removed afterwards.
class DumpFolderTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir_;
};

}  // namespace lodestar::dumptest
