// lodestar-dump memopad end to end on 100,000 memos: the whole program (start, read, convert,
// print to /dev/null) timed as a child process, its peak memory against the file's size, and
// the same file through a plain Python reader that prints the records with json.dumps.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/MemoPadSample.h"

namespace {

struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs `argv` with standard output on /dev/null and waits for it.
ChildRun Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawn rather than fork: the parent's memory is not copied into the timing.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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

// The file is made in a child process, so that this process stays small: a spawned child's
// peak memory counts the memory of its parent until it starts the program.
const lodestar::bench::MemoPadFile& File() {
    static lodestar::bench::MemoPadFile file([](const std::string& path) {
        pid_t pid = fork();
        if (pid == 0) {
            lodestar::bench::WriteMemoPadFile(path);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    });
    return file;
}

void BM_DumpMemoPadEndToEnd(benchmark::State& state) {
    const auto& file = File();
    ChildRun last;
    for (auto _ : state) {
        last = Run({LODESTAR_DUMP, "memopad", file.Path()});
        if (last.status != 0) state.SkipWithError("lodestar-dump failed");
        state.SetIterationTime(last.seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.Size()));
    state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
    state.counters["peak_per_file"] = last.peakKb * 1024.0 / static_cast<double>(file.Size());

    // The Python reader once, as the yardstick of the goal.
    ChildRun python = Run({"python3", LODESTAR_SOURCE_DIR "/bench/memopad_reader.py", file.Path()});
    if (python.status == 0) {
        state.counters["python_s"] = python.seconds;
        state.counters["times_python"] = python.seconds / last.seconds;
    }
}
BENCHMARK(BM_DumpMemoPadEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
