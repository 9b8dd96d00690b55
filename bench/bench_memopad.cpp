// Loading a memo pad file of 100,000 memos (texts of 20 to 600 bytes) that is already in the
// page cache: throughput, and the memory the loaded pad holds compared with the file's size. The
// same memos from the handheld's memo database (lodestar-convert's conversion of that file),
// read by the same reader, against it in memos per second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

#include "bench/MemoPadSample.h"
#include "common/FileImage.h"
#include "datafiles/MemoPad.h"
#include "handheld/convert/DesktopConversion.h"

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

// The memo database of the benchmark's memo pad, with its deleted memos, in a file of its own.
class DatabaseFile {
  public:
    DatabaseFile() {
        path_ = File().Path() + ".pdb";
        ConversionOptions options;
        options.deleted = true;
        const std::string image = WriteHandheldDatabase(
            ConvertDesktopFile(HandheldKind::Memos, ReadWholeFile(File().Path()), options).db);
        fixtures::WriteFile(path_, image);
        size_ = image.size();
    }
    ~DatabaseFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }
    size_t Size() const { return size_; }

  private:
    std::string path_;
    size_t size_ = 0;
};

const DatabaseFile& Database() {
    static DatabaseFile file;
    return file;
}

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

// The memos a file holds.
int64_t Memos(const std::string& path) {
    TPMemoPad pad;
    pad.SetInputFile(path);
    pad.LoadFromInputFile();
    return static_cast<int64_t>(pad.Memos().size());
}

// Times LoadFromInputFile on a file; bytes and memos per second.
template <typename F>
void LoadFile(benchmark::State& state, const F& file) {
    for (auto _ : state) {
        TPMemoPad pad;
        pad.SetInputFile(file.Path());
        pad.LoadFromInputFile();
        benchmark::DoNotOptimize(pad.Memos().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.Size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Memos(file.Path()));
    ReportMemory(state, file.Path(), file.Size());
}

void BM_LoadFromInputFile(benchmark::State& state) {
    LoadFile(state, File());
}
BENCHMARK(BM_LoadFromInputFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDatabaseFromInputFile(benchmark::State& state) {
    LoadFile(state, Database());
}
BENCHMARK(BM_LoadDatabaseFromInputFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times LoadFromBuffer on an image already in memory.
void LoadBuffer(benchmark::State& state, const std::string& path) {
    const std::string image = ReadWholeFile(path);
    for (auto _ : state) {
        TPMemoPad pad;
        pad.LoadFromBuffer(image);
        benchmark::DoNotOptimize(pad.Memos().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(image.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Memos(path));
}

void BM_LoadFromBuffer(benchmark::State& state) {
    LoadBuffer(state, File().Path());
}
BENCHMARK(BM_LoadFromBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDatabaseFromBuffer(benchmark::State& state) {
    LoadBuffer(state, Database().Path());
}
BENCHMARK(BM_LoadDatabaseFromBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
