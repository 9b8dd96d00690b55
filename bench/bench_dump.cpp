// lodestar-dump memopad end to end on 100,000 memos: the whole program (start, read, convert,
// print to /dev/null) timed as a child process, its peak memory against the file's size, and
// the same file through a plain Python reader that prints the records with json.dumps.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/ChildRun.h"
#include "bench/MemoPadSample.h"

namespace {

using lodestar::bench::ChildRun;
using lodestar::bench::Run;

// The file is made in a child process, so that this process stays small: a spawned child's
// peak memory counts the memory of its parent until it starts the program.
const lodestar::bench::MemoPadFile& File() {
    static lodestar::bench::MemoPadFile file([](const std::string& path) {
        lodestar::bench::InChildProcess([&] { lodestar::bench::WriteMemoPadFile(path); });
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
