// Loading a memo pad file of 100,000 memos (texts of 20 to 600 bytes) that is already in the
// page cache: throughput, and the memory the loaded pad holds compared with the file's size.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

#include "common/FileImage.h"
#include "datafiles/MemoPad.h"
#include "bench/MemoPadSample.h"

// Every allocation of the program goes through these, so the bytes a loaded pad holds can be
// counted: live bytes after a load minus live bytes before it.
namespace {
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<size_t*>(raw) = size;
    size_t now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void Release(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    liveBytes.fetch_sub(*static_cast<size_t*>(raw), std::memory_order_relaxed);
    std::free(raw);
}
}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}

namespace {

using namespace lodestar;
using bench::File;

void ReportMemory(benchmark::State& state, const std::string& path, size_t fileSize) {
    size_t before = liveBytes.load();
    peakBytes.store(before);
    {
        TPMemoPad pad;
        pad.SetInputFile(path);
        pad.LoadFromInputFile();
        size_t held = liveBytes.load() - before;
        state.counters["memos"] = static_cast<double>(pad.Memos().size());
        state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
        state.counters["pad_MB"] = static_cast<double>(held) / 1e6;
        state.counters["pad_per_file"] = static_cast<double>(held) / static_cast<double>(fileSize);
        state.counters["peak_per_file"] =
            static_cast<double>(peakBytes.load() - before) / static_cast<double>(fileSize);
    }
}

void BM_LoadFromInputFile(benchmark::State& state) {
    const auto& file = File();
    for (auto _ : state) {
        TPMemoPad pad;
        pad.SetInputFile(file.Path());
        pad.LoadFromInputFile();
        benchmark::DoNotOptimize(pad.Memos().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.Size()));
    ReportMemory(state, file.Path(), file.Size());
}
BENCHMARK(BM_LoadFromInputFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromBuffer(benchmark::State& state) {
    const std::string image = ReadWholeFile(File().Path());
    for (auto _ : state) {
        TPMemoPad pad;
        pad.LoadFromBuffer(image);
        benchmark::DoNotOptimize(pad.Memos().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_LoadFromBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
