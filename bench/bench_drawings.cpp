// Loading a drawing database from memory: the whole load runs at every reload of the window.

#include <benchmark/benchmark.h>

#include "drawings/MemoPlusDrawingDB.h"
#include "tests/fixtures/DrawingDbBuilder.h"

namespace {

std::string Database(int drawings) {
    lodestar::fixtures::DrawingDbBuilder b("G010G201");
    std::string drawing = lodestar::fixtures::FilledDrawing(0);
    for (int i = 0; i < drawings; ++i) {
        drawing[static_cast<size_t>(i) % drawing.size()] = '\xFF';
        b.G010(5000 + i, "Drawing " + std::to_string(i), drawing);
        if (i % 4 == 0) b.G010(9000 + i, "no drawing");
    }
    return b.Build();
}

void BM_LoadDrawingDatabase(benchmark::State& state) {
    const std::string data = Database(static_cast<int>(state.range(0)));
    for (auto _ : state) {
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
        id = id == 5000 + state.range(0) ? 5000 : id + 1;
    }
}
BENCHMARK(BM_FindMemo)->Arg(200)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
