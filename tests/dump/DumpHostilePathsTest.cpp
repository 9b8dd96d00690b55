// Every command of lodestar-dump given a path that is no regular file: a named pipe without a
// writer, a device that never ends, a file far larger than any the handheld's software writes.
// Each must fail at once (exit 1, one line naming the file and the reason) instead of waiting
// for a writer or reading until memory runs out.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpOptions;
using dumptest::DumpRun;
using dumptest::RunDump;

constexpr std::chrono::milliseconds kAtOnce{1000};

class DumpHostilePaths : public dumptest::DumpFolderTest {
  protected:
    std::string Fifo() {
        auto path = (dir_ / "pipe").string();
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        return path;
    }
    // A sparse file one byte past the 256 MiB bound: it takes no room on disk.
    std::string Huge() {
        auto path = (dir_ / "huge.dat").string();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, (off_t{256} << 20) + 1), 0);
        ::close(fd);
        return path;
    }
};

TEST_F(DumpHostilePaths, EveryCommandRefusesWhatIsNoRegularFile) {
    const std::string fifo = Fifo(), huge = Huge();
    struct Target {
        std::string path, reason;
    } targets[] = {
        {fifo, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {huge, "File too large: more than 256 MiB"},
    };
    const char* commands[] = {"memopad", "address", "todo", "datebook", "drawings", "settings"};
    for (const auto& t : targets) {
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(command) + " " + t.path);
            DumpOptions o;
            o.deadline = kAtOnce;
            DumpRun r = RunDump({command, t.path}, o);
            EXPECT_FALSE(r.timedOut);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            // A settings file is refused far below the bound of the data files.
            const bool tooLargeSettings = t.path == huge && std::string(command) == "settings";
            const std::string line =
                "lodestar-dump: cannot open " + t.path + ": " +
                (tooLargeSettings ? std::string("too large for a settings file") : t.reason);
            EXPECT_EQ(r.err.substr(0, line.size()), line) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

TEST_F(DumpHostilePaths, ZoneFileThatIsAPipeMeansUtc) {
    // TZ naming a pipe: the zone is not read from it, the book is still printed, in UTC.
    auto book = (dir_ / "datebook.dat").string();
    fixtures::DateBookBuilder().WriteTo(book);
    DumpOptions o;
    o.deadline = kAtOnce;
    o.env = {{"TZ", Fifo()}};
    DumpRun r = RunDump({"datebook", book}, o);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["file"], book);
}

}  // namespace
}  // namespace lodestar
