// Loading a drawing database from memory: the whole load runs at every reload of the window.

#include <benchmark/benchmark.h>

#include "bench/Samples.h"
#include "drawings/MemoPlusDrawingDB.h"

namespace {

// The sample adds a record without drawing at every fourth index, so 10 drawings make 13 records
// (extra ones at 0, 4 and 8).
std::string Database(int drawings) {
    return lodestar::bench::DrawingDatabaseSample(drawings);
}

void BM_LoadDrawingDatabase(benchmark::State& state) {
    const std::string data = Database(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new object for each iteration, so its construction and destruction are timed along
        // with the load.
        lodestar::TMemoPlusDrawingDB db;
        db.Clear();
        db.LoadFromBuffer(data);
        benchmark::DoNotOptimize(db.Images().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_LoadDrawingDatabase)->Arg(10)->Arg(200)->Arg(2000);

void BM_FindMemo(benchmark::State& state) {
    lodestar::TMemoPlusDrawingDB db;
    db.Clear();
    db.LoadFromBuffer(Database(static_cast<int>(state.range(0))));
    std::int32_t id = 5000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.FindMemo(id));
        // Walks the ids in order and wraps. With 200 drawings they are 5000 to 5199, and 5200 is
        // looked up too before the wrap, so one lookup in 201 asks for an id that no record has.
        id = id == 5000 + state.range(0) ? 5000 : id + 1;
    }
}
BENCHMARK(BM_FindMemo)->Arg(200)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
