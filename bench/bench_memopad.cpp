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
#include "tests/fixtures/MemoPadBuilder.h"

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

constexpr int kMemos = 100000;

// Memo texts like a person writes them: a short first line, then lines of words, CR LF breaks.
std::string MemoText(std::mt19937& rng) {
    static const char* const kWords[] = {
        "the",     "meeting", "call", "buy",      "milk",   "project", "notes", "garden",
        "invoice", "Friday",  "plan", "travel",   "ticket", "office",  "ask",   "about",
        "review",  "budget",  "list", "tomorrow", "and",    "for",     "with",  "caf\xE9",
        "3 pm",    "room",    "12",   "order",    "email",  "phone",   "back",  "new"};
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
    // Mostly short memos, a long tail up to 600 bytes.
    std::gamma_distribution<double> lengthShape(2.0, 90.0);
    size_t length = std::clamp<size_t>(static_cast<size_t>(20 + lengthShape(rng)), 20, 600);
    std::uniform_int_distribution<int> lineLength(15, 70);
    std::string text;
    size_t lineEnd = static_cast<size_t>(lineLength(rng));
    while (text.size() < length) {
        if (text.size() >= lineEnd) {
            text += "\r\n";
            lineEnd = text.size() + static_cast<size_t>(lineLength(rng));
        } else if (!text.empty() && text.back() != '\n') {
            text += ' ';
        }
        text += kWords[word(rng)];
    }
    text.resize(length);
    return text;
}

class MemoPadFile {
  public:
    MemoPadFile() {
        path_ = (std::filesystem::temp_directory_path() /
                 ("lodestar-bench-memopad-" + std::to_string(::getpid()) + ".dat"))
                    .string();
        std::mt19937 rng(20260101);
        fixtures::MemoPadBuilder b;
        b.Category(3, "Personal")
            .Category(1, "Business")
            .Category(7, "Travel")
            .Category(2, "Ideas");
        std::uniform_int_distribution<int> category(0, 8);
        for (int i = 0; i < kMemos; ++i) {
            fixtures::MemoRecord m;
            m.recordId = 1000000 + i;
            m.text = MemoText(rng);
            m.category = category(rng);
            m.privateValue = i % 17 == 0;
            m.status = i % 53 == 0 ? 128 : 0;
            b.Memo(m);
        }
        b.WriteTo(path_);
        size_ = ReadWholeFile(path_).size();  // and into the page cache
    }
    ~MemoPadFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }
    size_t Size() const { return size_; }

  private:
    std::string path_;
    size_t size_ = 0;
};

const MemoPadFile& File() {
    static MemoPadFile file;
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
