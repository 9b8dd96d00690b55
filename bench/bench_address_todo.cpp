// Loading 50,000 addresses and 50,000 to-do items, from a buffer and from a file, and reading
// the list rows of every record. Reports bytes/s and the store's size against the file's.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/Samples.h"
#include "builders/DesktopFileBuilder.h"
#include "datafiles/AddressBook.h"
#include "datafiles/ToDoList.h"

// Live heap bytes, counted by the replaced global operator new and delete below.
static std::atomic<size_t> gLiveBytes{0};

void* operator new(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    gLiveBytes += malloc_usable_size(p);
    return p;
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLiveBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

using namespace lodestar;

constexpr int kRecords = 50000;

const std::string& AddressFile() {
    static const std::string bytes = bench::AddressBookSample(kRecords);
    return bytes;
}

const std::string& ToDoFile() {
    static const std::string bytes = bench::ToDoSample(kRecords);
    return bytes;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    auto path = (std::filesystem::temp_directory_path() /
                 ("lodestar-bench-" + std::to_string(getpid()) + "-" + name))
                    .string();
    fixtures::WriteFile(path, bytes);
    return path;
}

// Counters: the records, the file's size, and what a freshly loaded reader holds on the heap
// (live bytes after the load minus before it) against the file's size.
template <typename Reader>
void Report(benchmark::State& state, const Reader& reader, const std::string& bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["records"] = static_cast<double>(reader.Count());
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    size_t before = gLiveBytes;
    {
        Reader fresh;
        fresh.LoadFromBuffer(bytes);
        size_t held = gLiveBytes - before;
        state.counters["held_MB"] = static_cast<double>(held) / 1e6;
        state.counters["held_x_file"] =
            static_cast<double>(held) / static_cast<double>(bytes.size());
    }
}

void BM_LoadAddressBookFromBuffer(benchmark::State& state) {
    const std::string& bytes = AddressFile();
    TPAddressBook book;
    for (auto _ : state) {
        book.Clear();
        book.LoadFromBuffer(bytes);
        benchmark::DoNotOptimize(book.Count());
    }
    Report(state, book, bytes);
}
BENCHMARK(BM_LoadAddressBookFromBuffer)->Unit(benchmark::kMillisecond);

void BM_LoadAddressBookFromFile(benchmark::State& state) {
    const std::string& bytes = AddressFile();
    TPAddressBook book;
    book.SetInputFile(WriteTemp("address.dat", bytes));
    for (auto _ : state) {
        book.Clear();
        book.LoadFromInputFile();
        benchmark::DoNotOptimize(book.Count());
    }
    Report(state, book, bytes);
    std::filesystem::remove(book.InputFile());
}
BENCHMARK(BM_LoadAddressBookFromFile)->Unit(benchmark::kMillisecond);

void BM_AddressListRows(benchmark::State& state) {
    TPAddressBook book;
    book.LoadFromBuffer(AddressFile());
    book.SetFindString("SPRING");
    for (auto _ : state) {
        size_t n = 0;
        for (int i = 0; i < static_cast<int>(book.Count()); ++i) {
            book.SetEntryIndex(i);
            n += book.LastFirstName().size() + book.DisplayedPhone().size() +
                 book.PhoneLabel(book.DisplayedPhoneLabelId()).size() + book.MatchesFindString();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * book.Count()));
}
BENCHMARK(BM_AddressListRows)->Unit(benchmark::kMillisecond);

void BM_LoadToDoListFromBuffer(benchmark::State& state) {
    const std::string& bytes = ToDoFile();
    TPToDoList list;
    for (auto _ : state) {
        list.Clear();
        list.LoadFromBuffer(bytes);
        benchmark::DoNotOptimize(list.Count());
    }
    Report(state, list, bytes);
}
BENCHMARK(BM_LoadToDoListFromBuffer)->Unit(benchmark::kMillisecond);

void BM_LoadToDoListFromFile(benchmark::State& state) {
    const std::string& bytes = ToDoFile();
    TPToDoList list;
    list.SetInputFile(WriteTemp("todo.dat", bytes));
    for (auto _ : state) {
        list.Clear();
        list.LoadFromInputFile();
        benchmark::DoNotOptimize(list.Count());
    }
    Report(state, list, bytes);
    std::filesystem::remove(list.InputFile());
}
BENCHMARK(BM_LoadToDoListFromFile)->Unit(benchmark::kMillisecond);

void BM_ToDoListRows(benchmark::State& state) {
    TPToDoList list;
    list.LoadFromBuffer(ToDoFile());
    list.SetFindString("THING 4");
    for (auto _ : state) {
        double n = 0;
        for (int i = 0; i < static_cast<int>(list.Count()); ++i) {
            list.SetEntryIndex(i);
            n += list.DueDate() + list.Priority() + list.CategoryPosition() +
                 static_cast<double>(list.Description().size()) + list.HasNote() +
                 list.IsCompleted() + list.MatchesFindString();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.Count()));
}
BENCHMARK(BM_ToDoListRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
