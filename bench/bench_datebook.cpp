// The date book: loading a large file (every reload of the window) and one month of occurrence
// tests (every paint of the month view: 42 day cells, each testing every repeating event).

#include <benchmark/benchmark.h>

#include "bench/CountedHeap.h"
#include "bench/ScaleFiles.h"
#include "builders/DateBookBuilder.h"
#include "common/Clock.h"
#include "common/FileImage.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "tests/fixtures/Diary.h"
#include "tests/fixtures/Zones.h"

namespace {

using namespace lodestar;

void FixSeams() {
    // A zone with daylight time, so that every conversion takes the full local-time rule.
    SetTimeZone([] { return fixtures::UsEastern(); });
    SetClock([] { return EncodeDateTime(2001, 3, 5, 8, 0, 0); });
}

void BM_LoadDateBook(benchmark::State& state) {
    FixSeams();
    const std::string data = fixtures::DiaryDateBook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TPDateBook book;
        book.LoadFromBuffer(data);
        benchmark::DoNotOptimize(book.RecordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["file_MB"] = static_cast<double>(data.size()) / 1e6;
}
BENCHMARK(BM_LoadDateBook)->Arg(100000)->Unit(benchmark::kMillisecond);

// LoadFromInputFile on the date book of the scale data set, as the window's start reads it, in
// the machine's own zone; held_MB is what a freshly loaded book holds on the heap, resident_MB
// the resident bytes its load added.
void BM_LoadScaleDateBook(benchmark::State& state) {
    SetClock([] { return EncodeDateTime(2026, 12, 25, 10, 0, 0); });
    const std::string path = bench::ScaleFile("datebook/datebook.dat");
    if (path.empty()) {
        state.SkipWithError("lodestar-sample --scale failed");
        return;
    }
    for (auto _ : state) {
        TPDateBook book;
        book.SetInputFile(path);
        book.LoadFromInputFile();
        benchmark::DoNotOptimize(book.RecordCount());
    }
    const double file = static_cast<double>(ReadWholeFile(path).size());
    const bench::Held held = bench::HeldBytes<TPDateBook>([&](TPDateBook& b) {
        b.SetInputFile(path);
        b.LoadFromInputFile();
    });
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * file));
    state.counters["file_MB"] = file / 1e6;
    state.counters["held_MB"] = static_cast<double>(held.heap) / 1e6;
    state.counters["held_x_file"] = static_cast<double>(held.heap) / file;
    state.counters["resident_MB"] = static_cast<double>(held.resident) / 1e6;
}
BENCHMARK(BM_LoadScaleDateBook)->Unit(benchmark::kMillisecond);

void BM_MonthOfOccurrences(benchmark::State& state) {
    FixSeams();
    fixtures::DateBookBuilder b;
    for (int i = 0; i < state.range(0); ++i) b.Event(fixtures::DiaryRepeatingEvent(i));
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    // The six weeks that the month view of March 2001 shows, from Sunday 25 February.
    const DateTime first = EncodeDate(2001, 2, 25);
    for (auto _ : state) {
        int marks = 0;
        for (int cell = 0; cell < 42; ++cell) {
            const DateTime day = first + cell;
            for (int n : book.RepeatingEvents()) {
                book.SetEntryIndex(n - 1);
                marks += book.OccursOn(day);
            }
        }
        benchmark::DoNotOptimize(marks);
    }
    state.counters["tests"] = static_cast<double>(42 * book.RepeatingEvents().size());
}
BENCHMARK(BM_MonthOfOccurrences)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
