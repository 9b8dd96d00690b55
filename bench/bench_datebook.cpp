// The date book: loading a large file (every reload of the window) and one month of occurrence
// tests (every paint of the month view: 42 day cells, each testing every repeating event).

#include <benchmark/benchmark.h>

#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "tests/fixtures/DateBookBuilder.h"
#include "tests/fixtures/Zones.h"

namespace {

using namespace lodestar;
using fixtures::DateBookEvent;
using fixtures::Rule;
using fixtures::UtcSeconds;

void FixSeams() {
    // A zone with daylight time, so that every conversion takes the full local-time rule.
    SetTimeZone([] { return fixtures::UsEastern(); });
    SetClock([] { return EncodeDateTime(2001, 3, 5, 8, 0, 0); });
}

// A repeating event of each type in turn, spread over two years, every fourth with exceptions.
DateBookEvent RepeatingEvent(int i) {
    DateBookEvent e;
    e.id = 100000 + i;
    e.start = UtcSeconds(2000, 1, 1, 9) + (i % 700) * 86400 + (i % 48) * 1800;
    e.end = e.start + 3600;
    e.description = "Repeating event " + std::to_string(i);
    const std::int32_t end = UtcSeconds(2002, 12, 31);
    switch (i % 5) {
        case 0:
            e.repeat = Rule(1, 1 + i % 3, end);
            break;
        case 1:
            e.repeat = Rule(2, 1 + i % 2, end, 1 + (i % 127));
            break;
        case 2:
            e.repeat = Rule(3, 1, end, i % 7, i % 5);
            break;
        case 3:
            e.repeat = Rule(4, 1 + i % 2, end, 1 + i % 31);
            break;
        default:
            e.repeat = Rule(5, 1, end, 1, 1);
            break;
    }
    if (i % 4 == 0)
        for (int k = 0; k < 3; ++k) e.repeat.exceptions.push_back(e.start + (7 + k * 30) * 86400);
    if (i % 3 == 0) {
        e.alarm = true;
        e.advance = 10;
    }
    return e;
}

// Mostly one-time events as a diary holds them, one in ten repeating.
std::string DateBook(int events) {
    fixtures::DateBookBuilder b;
    b.Category(1, "Work").Category(2, "Personal");
    for (int i = 0; i < events; ++i) {
        if (i % 10 == 9) {
            b.Event(RepeatingEvent(i));
            continue;
        }
        DateBookEvent e;
        e.id = i + 1;
        e.start = UtcSeconds(1998, 1, 1, 8) + i * 5400;
        e.end = e.start + 3600;
        e.description = "Meeting about item " + std::to_string(i);
        if (i % 7 == 0) e.note = "Agenda:\r\n1. Figures\r\n2. Travel\r\n3. Anything else";
        e.category = i % 3;
        e.untimed = i % 11 == 0;
        e.alarm = i % 5 == 0;
        e.advance = 15;
        b.Event(e);
    }
    return b.Build();
}

void BM_LoadDateBook(benchmark::State& state) {
    FixSeams();
    const std::string data = DateBook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TPDateBook book;
        book.LoadFromBuffer(data);
        benchmark::DoNotOptimize(book.RecordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["file_MB"] = static_cast<double>(data.size()) / 1e6;
}
BENCHMARK(BM_LoadDateBook)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MonthOfOccurrences(benchmark::State& state) {
    FixSeams();
    fixtures::DateBookBuilder b;
    for (int i = 0; i < state.range(0); ++i) b.Event(RepeatingEvent(i));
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
