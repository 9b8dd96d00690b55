// Loading 50,000 addresses and 50,000 to-do items, from a buffer and from a file, and reading
// the list rows of every record. Reports bytes/s and the store's size against the file's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/CountedHeap.h"
#include "bench/Samples.h"
#include "bench/ScaleFiles.h"
#include "builders/DesktopFileBuilder.h"
#include "common/FileImage.h"
#include "datafiles/AddressBook.h"
#include "datafiles/ToDoList.h"
#include "viewer/model/ToDoRows.h"

namespace {

using namespace lodestar;

constexpr int kRecords = 50000;

// Built on the first call and kept until the program ends, so the benchmarks can hold a reference
// to it. They call it before their timed loop, which keeps the cost of building it out of the
// result.
const std::string& AddressFile() {
    static const std::string bytes = bench::AddressBookSample(kRecords);
    return bytes;
}

const std::string& ToDoFile() {
    static const std::string bytes = bench::ToDoSample(kRecords);
    return bytes;
}

// The process id in the name keeps two runs at the same time from writing to one file. The caller
// removes the file after use.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
    auto path = (std::filesystem::temp_directory_path() /
                 ("lodestar-bench-" + std::to_string(getpid()) + "-" + name))
                    .string();
    fixtures::WriteFile(path, bytes);
    return path;
}

// Counters: the records, the file's size, and what a freshly loaded reader holds on the heap
// (live bytes after the load minus before it) against the file's size, and the resident bytes
// the load added.
template <typename Reader>
void Report(benchmark::State& state, const Reader& reader, const std::string& bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["records"] = static_cast<double>(reader.Count());
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    // Measures a second, fresh reader, because the one from the timed loop got its memory before
    // the first count is taken. The bytes themselves are in memory already and don't count. The
    // load is from the buffer even when the benchmark timed loads from a file.
    const bench::Held held = bench::HeldBytes<Reader>([&](Reader& r) { r.LoadFromBuffer(bytes); });
    state.counters["held_MB"] = static_cast<double>(held.heap) / 1e6;
    // A reader that holds 9 MB for a 6 MB file gives 1.5; above 1, the store takes more room than
    // the file.
    state.counters["held_x_file"] =
        static_cast<double>(held.heap) / static_cast<double>(bytes.size());
    state.counters["resident_MB"] = static_cast<double>(held.resident) / 1e6;
}

// LoadFromInputFile on a file of the scale data set (the window's start at scale reads it so).
template <typename Reader>
void LoadScaleFile(benchmark::State& state, const char* file) {
    // The first call in the process makes the whole scale data set, later calls only join the
    // path. Either way the work stays outside the timed loop.
    const std::string path = bench::ScaleFile(file);
    if (path.empty()) {
        // SkipWithError only marks the run as failed, so the return is needed to keep the empty
        // path from the reader.
        state.SkipWithError("lodestar-sample --scale failed");
        return;
    }
    Reader reader;
    reader.SetInputFile(path);
    for (auto _ : state) {
        // The reader is reused, so each iteration first clears what the one before loaded, and the
        // time includes that clearing.
        reader.Clear();
        reader.LoadFromInputFile();
        benchmark::DoNotOptimize(reader.Count());
    }
    // Reads the file once more after the timing, for its size and for the held-memory load. The
    // temporary string lives until Report returns, so the reference stays valid.
    Report(state, reader, ReadWholeFile(path));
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
    // Written once, before the timing. Only the reader keeps the path, and InputFile gives it back
    // for the removal at the end.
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
    // Half of the sample, the records with an even number, has Springfield as its city, in another
    // letter case than this.
    book.SetFindString("SPRING");
    for (auto _ : state) {
        size_t n = 0;
        for (int i = 0; i < static_cast<int>(book.Count()); ++i) {
            // The getters below take no record index: they read the entry chosen here, so this has
            // to come first.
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
            // The sum has no meaning of its own; adding the values up makes the result of each
            // getter count as used.
            n += list.DueDate() + list.Priority() + list.CategoryPosition() +
                 static_cast<double>(list.Description().size()) + list.HasNote() +
                 list.IsCompleted() + list.MatchesFindString();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.Count()));
}
BENCHMARK(BM_ToDoListRows)->Unit(benchmark::kMillisecond);

void BM_LoadScaleAddressBook(benchmark::State& state) {
    LoadScaleFile<TPAddressBook>(state, "address/address.dat");
}
BENCHMARK(BM_LoadScaleAddressBook)->Unit(benchmark::kMillisecond);

void BM_LoadScaleToDoList(benchmark::State& state) {
    LoadScaleFile<TPToDoList>(state, "todo/todo.dat");
}
BENCHMARK(BM_LoadScaleToDoList)->Unit(benchmark::kMillisecond);

// The to-do page's rows of the scale to-do list (every category, completed items shown) in
// each sort order: the listing, the keys and the sort that lodestar-dump view todo and the
// page's list make.
void BM_ScaleToDoRows(benchmark::State& state) {
    const std::string path = bench::ScaleFile("todo/todo.dat");
    if (path.empty()) {
        state.SkipWithError("lodestar-sample --scale failed");
        return;
    }
    TPToDoList list;
    list.SetInputFile(path);
    list.LoadFromInputFile();
    ToDoListRules rules;
    // A category equal to allIndex asks for the rows of all categories, so both get the same
    // number.
    rules.category = rules.allIndex = 4;
    rules.showCompleted = true;
    rules.sortBy = static_cast<int>(state.range(0));
    size_t rows = 0;
    for (auto _ : state) rows = BuildToDoRows(list, rules).size();
    state.counters["rows"] = static_cast<double>(rows);
}
// Both ends of the range count: four runs, with the sort orders 0, 1, 2 and 3 arriving through
// state.range(0).
BENCHMARK(BM_ScaleToDoRows)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
