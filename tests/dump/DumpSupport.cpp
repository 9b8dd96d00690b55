// Child process runner and temporary folder of the lodestar-dump golden tests.

#include "tests/dump/DumpSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

// Starts a program with fork and execve, collects what it writes through two pipes and reports how
// it ended. RunProgram lays out arguments and environment before the fork, then Drain empties both
// pipes side by side until they close or the deadline passes. The child is waited for after that,
// so one that prints a lot does not block on a full pipe. DumpFolderTest gives a test its own
// folder, made in SetUp and deleted in TearDown.
extern char** environ;

namespace lodestar::dumptest {

namespace fs = std::filesystem;

namespace {

// The test's environment with `overrides` replacing or adding variables.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // The '=' is part of the comparison: an override of TZ drops "TZ=UTC0" but keeps
        // "TZDIR=/x".
        for (const auto& [name, value] : overrides)
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) env.push_back(std::move(entry));
    }
    for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
    return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used;
// execve needs the closing null to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Reads both pipes until the child closes them; false when the deadline passed first.
bool Drain(int outFd, int errFd, std::string& out, std::string& err,
           std::chrono::steady_clock::time_point deadline) {
    std::array<pollfd, 2> fds = {{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks = {&out, &err};
    std::array<char, 4096> buf;
    int open = 2;
    bool inTime = true;
    while (open > 0) {
        // Rounded up, so that with 0.4 ms left poll waits 1 ms instead of the run counting as
        // late.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            inTime = false;
            break;
        }
        int ready = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = read(fds[i].fd, buf.data(), buf.size());
            if (n > 0) {
                sinks[i]->append(buf.data(), static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, and the loop at the end does not close this one
                // twice.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // After a deadline or a failed poll some pipes are still open; the caller leaves closing them
    // to this function.
    for (const auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    return inTime;
}

}  // namespace

DumpRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const DumpOptions& options) {
    DumpRun run;
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = ChildEnvironment(options.env);
    // Built before the fork because allocating memory is not async-signal-safe in the child.
    std::vector<char*> argv = Pointers(argStrings), envp = Pointers(envStrings);
    std::string dir = options.dir.string();
    std::string stdoutPath = options.stdoutPath.string();

    int outPipe[2], errPipe[2];
    // The originals close at exec while the dup2 copies stay open. A failure here returns the
    // default status of -1.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return run;
    }
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        int outFd = stdoutPath.empty() ? outPipe[1] : open(stdoutPath.c_str(), O_WRONLY);
        // A relative stdoutPath was opened before chdir, so it counts from the test's folder. A
        // failed step shows up as exit status 127.
        if ((!dir.empty() && chdir(dir.c_str()) != 0) || outFd < 0 ||
            dup2(outFd, STDOUT_FILENO) < 0 || dup2(errPipe[1], STDERR_FILENO) < 0)
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, read would not report the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return run;
    }
    auto deadline = std::chrono::steady_clock::now() + options.deadline;
    if (!Drain(outPipe[0], errPipe[0], run.out, run.err, deadline)) {
        kill(pid, SIGKILL);
        run.timedOut = true;
    }
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return run;
    }
    // A run past its deadline is -1 even if the child managed to exit before the kill.
    run.status = WIFEXITED(raw) && !run.timedOut ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string ReadBack(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void DumpFolderTest::SetUp() {
    std::string pattern = (fs::path(testing::TempDir()) / "lodestar-dump-XXXXXX").string();
    // mkdtemp writes the final name into `pattern`; dir_ stays empty on failure, which TearDown
    // checks.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern << ": " << std::strerror(errno);
    dir_ = pattern;
}

void DumpFolderTest::TearDown() {
    if (!dir_.empty()) fs::remove_all(dir_);
}

}  // namespace lodestar::dumptest
