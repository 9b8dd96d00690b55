// Exporting a large date book to iCalendar: the whole of `lodestar-export calendar` short of
// the file writes (load from the image in memory, then the calendar text), and the calendar
// text alone from a loaded book. Throughput counts the bytes of the date book file.

#include <benchmark/benchmark.h>

#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "export/ICalendarExport.h"
#include "tests/fixtures/Diary.h"
#include "tests/fixtures/Zones.h"

namespace {

using namespace lodestar;

CalendarOptions Options() {
    CalendarOptions o;
    o.zone = fixtures::UsEastern();
    o.zoneName = "America/New_York";
    return o;
}

void BM_LoadAndExportCalendar(benchmark::State& state) {
    SetTimeZone([] { return fixtures::UsEastern(); });
    const std::string data = fixtures::DiaryDateBook(static_cast<int>(state.range(0)));
    size_t out = 0;
    for (auto _ : state) {
        TPDateBook book;
        book.LoadFromBuffer(data);
        ExportResult r = ICalendarExport(&book, {}, nullptr, {}, Options());
        out = r.text.size();
        benchmark::DoNotOptimize(r.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["file_MB"] = static_cast<double>(data.size()) / 1e6;
    state.counters["ics_MB"] = static_cast<double>(out) / 1e6;
}
BENCHMARK(BM_LoadAndExportCalendar)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportCalendar(benchmark::State& state) {
    SetTimeZone([] { return fixtures::UsEastern(); });
    const std::string data = fixtures::DiaryDateBook(static_cast<int>(state.range(0)));
    TPDateBook book;
    book.LoadFromBuffer(data);
    for (auto _ : state) {
        ExportResult r = ICalendarExport(&book, {}, nullptr, {}, Options());
        benchmark::DoNotOptimize(r.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ExportCalendar)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
