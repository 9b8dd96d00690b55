// Converting the 100,000-memo pad file of the memo benchmarks to the handheld's memo database:
// reading the desktop file, converting every memo and laying out the database image.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/MemoPadSample.h"
#include "common/FileImage.h"
#include "handheld/convert/DesktopConversion.h"

namespace {

using namespace lodestar;

// The whole conversion but the final write: the file read, the memos, the image.
void BM_ConvertMemos(benchmark::State& state) {
    const auto& file = bench::File();
    ConversionOptions options;
    options.now = HandheldSeconds(46000.5);
    size_t written = 0;
    for (auto _ : state) {
        std::string image = ReadWholeFile(file.Path());
        Conversion c = ConvertDesktopFile(HandheldKind::Memos, image, options);
        std::string db = WriteHandheldDatabase(c.db);
        written = db.size();
        benchmark::DoNotOptimize(db.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.Size()));
    state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
    state.counters["database_MB"] = static_cast<double>(written) / 1e6;
}
BENCHMARK(BM_ConvertMemos)->Unit(benchmark::kMillisecond);

// The same with the deleted memos written too (the records then sorted, deleted last).
void BM_ConvertMemosWithDeleted(benchmark::State& state) {
    const auto& file = bench::File();
    ConversionOptions options;
    options.deleted = true;
    for (auto _ : state) {
        std::string image = ReadWholeFile(file.Path());
        std::string db =
            WriteHandheldDatabase(ConvertDesktopFile(HandheldKind::Memos, image, options).db);
        benchmark::DoNotOptimize(db.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.Size()));
}
BENCHMARK(BM_ConvertMemosWithDeleted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
