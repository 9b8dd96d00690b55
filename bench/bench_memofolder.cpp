// `lodestar-export memos --dir` short of the program: a memo pad in memory written as a folder
// of text files, once with every memo under one title (each clashes with all before it) and
// once with distinct titles. Both should take about the same time per memo; the folder is
// emptied between runs so that every run writes new files.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "builders/MemoPadBuilder.h"
#include "datafiles/MemoPad.h"
#include "export/MemoFolder.h"

namespace {

using namespace lodestar;
namespace fs = std::filesystem;

std::string Pad(int memos, bool oneTitle) {
    fixtures::MemoPadBuilder b;
    for (int i = 0; i < memos; ++i)
        b.Memo(i + 1, (oneTitle ? std::string("Shopping") : "Shopping " + std::to_string(i)) +
                          "\r\nmilk, bread and eggs");
    return b.Build();
}

void MemoFolder(benchmark::State& state, bool oneTitle) {
    const int memos = static_cast<int>(state.range(0));
    TPMemoPad pad;
    pad.LoadFromBuffer(Pad(memos, oneTitle));
    const fs::path dir =
        fs::temp_directory_path() / ("lodestar-bench-memos-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
        MemoFolderCount n = WriteMemoFolder(pad, {}, dir);
        benchmark::DoNotOptimize(n.memos);
    }
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * memos);
}

void BM_MemoFolderOneTitle(benchmark::State& state) {
    MemoFolder(state, true);
}
BENCHMARK(BM_MemoFolderOneTitle)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoFolderDistinctTitles(benchmark::State& state) {
    MemoFolder(state, false);
}
BENCHMARK(BM_MemoFolderDistinctTitles)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
