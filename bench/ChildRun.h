#pragma once
// Running a built program as a child process for the end-to-end benchmarks: its wall time, its
// peak memory (the child's maximum resident size) and its exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace lodestar::bench {

struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

/// Runs `argv` with standard output (and, when `quiet`, standard error) on /dev/null and waits
/// for it. The child's peak counts the
/// memory of this process until the program starts (the system keeps the larger of the two at
/// the exec), so a caller keeps its own memory small: make large inputs in a child process.
inline ChildRun Run(const std::vector<std::string>& argv, bool quiet = false) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn rather than fork: the parent's memory is not copied into the timing.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    ChildRun r;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Runs `make` in a child process and waits for it, so that what it holds never counts in this
/// process's memory.
template <typename Make>
void InChildProcess(Make make) {
    pid_t pid = fork();
    if (pid == 0) {
        make();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace lodestar::bench
