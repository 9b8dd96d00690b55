// lodestar-dump end to end: the whole program (start, read, convert, print to /dev/null) timed
// as a child process, with its peak memory against the file's size.
//
// - BM_DumpMemoPadEndToEnd: `memopad` on 100,000 memos, and the same file through a plain
//   Python reader that prints the records with json.dumps.
// - BM_DumpScale/...: every subcommand that reads a desktop data file, on the data set that
//   `lodestar-sample --scale` writes, each against the plain Python reader of the file's kind
//   (bench/*_reader.py, run once per kind), and the exports on the same files. Throughput is
//   the input file's size over the run's wall time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/MemoPadSample.h"
#include "common/FileImage.h"

namespace {

namespace fs = std::filesystem;
using lodestar::bench::ChildRun;
using lodestar::bench::Run;

// The file is made in a child process, so that this process stays small: a spawned child's
// peak memory counts the memory of its parent until it starts the program.
const lodestar::bench::MemoPadFile& File() {
    static lodestar::bench::MemoPadFile file([](const std::string& path) {
        lodestar::bench::InChildProcess([&] { lodestar::bench::WriteMemoPadFile(path); });
    });
    return file;
}

void BM_DumpMemoPadEndToEnd(benchmark::State& state) {
    const auto& file = File();
    ChildRun last;
    for (auto _ : state) {
        last = Run({LODESTAR_DUMP, "memopad", file.Path()});
        if (last.status != 0) state.SkipWithError("lodestar-dump failed");
        state.SetIterationTime(last.seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.Size()));
    state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
    state.counters["peak_per_file"] = last.peakKb * 1024.0 / static_cast<double>(file.Size());

    // The Python reader once, as the yardstick of the goal.
    ChildRun python = Run({"python3", LODESTAR_SOURCE_DIR "/bench/memopad_reader.py", file.Path()});
    if (python.status == 0) {
        state.counters["python_s"] = python.seconds;
        state.counters["times_python"] = python.seconds / last.seconds;
    }
}
BENCHMARK(BM_DumpMemoPadEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The data set at scale, written once per run into a temporary folder and read into the page
// cache.
class ScaleData {
  public:
    ScaleData() {
        dir_ = fs::temp_directory_path() / ("lodestar-bench-scale-" + std::to_string(::getpid()));
        // Made for one fixed moment, so that every run measures the same files.
        ok_ = Run({LODESTAR_SAMPLE, dir_.string(), "--scale", "--now", "2026-12-25T10:00:00"})
                  .status == 0;
        for (const char* f : {"memopad/memopad.dat", "address/address.dat", "todo/todo.dat",
                              "datebook/datebook.dat"})
            if (ok_) sizes_[f] = lodestar::ReadWholeFile((dir_ / f).string()).size();
    }
    ~ScaleData() { fs::remove_all(dir_); }
    bool Ok() const { return ok_; }
    std::string Path(const std::string& file) const { return (dir_ / file).string(); }
    size_t Size(const std::string& file) const { return sizes_.at(file); }
    std::string Settings() const { return (dir_ / "Wayfinder.ini").string(); }

  private:
    fs::path dir_;
    bool ok_ = false;
    std::map<std::string, size_t> sizes_;
};

const ScaleData& Scale() {
    static ScaleData data;
    return data;
}

// The Python reader of a file kind on its scale file, run once; 0 when it failed.
double PythonSeconds(const std::string& reader, const std::string& file) {
    static std::map<std::string, double> seconds;
    auto it = seconds.find(reader);
    if (it != seconds.end()) return it->second;
    ChildRun python =
        Run({"python3", LODESTAR_SOURCE_DIR "/bench/" + reader + "_reader.py", Scale().Path(file)});
    return seconds[reader] = python.status == 0 ? python.seconds : 0;
}

struct ScaleCase {
    std::string name;
    std::string program;            // LODESTAR_DUMP or LODESTAR_EXPORT
    std::vector<std::string> args;  // "@FILE" stands for the input file, "@INI" for the settings
    std::string file;               // the input, under the scale folder
    std::string reader;             // the Python reader of its kind; empty: none
};

void BM_DumpScale(benchmark::State& state, const ScaleCase& c) {
    const ScaleData& data = Scale();
    if (!data.Ok()) {
        state.SkipWithError("lodestar-sample --scale failed");
        return;
    }
    std::vector<std::string> argv = {c.program};
    for (const std::string& a : c.args)
        argv.push_back(a == "@FILE" ? data.Path(c.file) : a == "@INI" ? data.Settings() : a);
    ChildRun last;
    double best = 0;
    for (auto _ : state) {
        last = Run(argv, true);
        if (last.status != 0) state.SkipWithError("the program failed");
        state.SetIterationTime(last.seconds);
        if (best == 0 || last.seconds < best) best = last.seconds;
    }
    const auto size = static_cast<double>(data.Size(c.file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["file_MB"] = size / 1e6;
    state.counters["best_MB_s"] = size / 1e6 / best;
    state.counters["peak_per_file"] = last.peakKb * 1024.0 / size;
    if (c.reader.empty()) return;
    if (const double python = PythonSeconds(c.reader, c.file); python > 0) {
        state.counters["python_s"] = python;
        state.counters["times_python"] = python / best;
    }
}

const char* const kMemo = "memopad/memopad.dat";
const char* const kAddress = "address/address.dat";
const char* const kToDo = "todo/todo.dat";
const char* const kDateBook = "datebook/datebook.dat";

// The day of the view forms is the day the data set is made for; its events run up to a year
// after it.
const std::vector<ScaleCase>& Cases() {
    static const std::vector<ScaleCase> cases = {
        {"memopad", LODESTAR_DUMP, {"memopad", "@FILE"}, kMemo, "memopad"},
        {"address", LODESTAR_DUMP, {"address", "@FILE"}, kAddress, "address"},
        {"todo", LODESTAR_DUMP, {"todo", "@FILE"}, kToDo, "todo"},
        {"datebook", LODESTAR_DUMP, {"datebook", "@FILE"}, kDateBook, "datebook"},
        {"datebook_year",
         LODESTAR_DUMP,
         {"datebook", "@FILE", "--from", "2026-01-01", "--to", "2026-12-31"},
         kDateBook,
         "datebook"},
        {"view_memos", LODESTAR_DUMP, {"view", "memos", "--settings", "@INI"}, kMemo, "memopad"},
        {"view_address",
         LODESTAR_DUMP,
         {"view", "address", "--settings", "@INI", "--char-width", "6"},
         kAddress,
         "address"},
        {"view_card",
         LODESTAR_DUMP,
         {"view", "card", "7", "--settings", "@INI"},
         kAddress,
         "address"},
        {"view_todo", LODESTAR_DUMP, {"view", "todo", "--settings", "@INI"}, kToDo, "todo"},
        {"view_day",
         LODESTAR_DUMP,
         {"view", "day", "2026-12-25", "--settings", "@INI"},
         kDateBook,
         "datebook"},
        {"view_month",
         LODESTAR_DUMP,
         {"view", "month", "2026-12", "--settings", "@INI"},
         kDateBook,
         "datebook"},
        {"export_calendar", LODESTAR_EXPORT, {"calendar", "@FILE"}, kDateBook, ""},
        {"export_contacts", LODESTAR_EXPORT, {"contacts", "@FILE"}, kAddress, ""},
        {"export_csv_memopad", LODESTAR_EXPORT, {"csv", "memopad", "@FILE"}, kMemo, ""},
        {"export_csv_address", LODESTAR_EXPORT, {"csv", "address", "@FILE"}, kAddress, ""},
        {"export_csv_todo", LODESTAR_EXPORT, {"csv", "todo", "@FILE"}, kToDo, ""},
        {"export_csv_datebook", LODESTAR_EXPORT, {"csv", "datebook", "@FILE"}, kDateBook, ""},
    };
    return cases;
}

const bool kRegistered = [] {
    for (const ScaleCase& c : Cases())
        benchmark::RegisterBenchmark(("BM_DumpScale/" + c.name).c_str(), BM_DumpScale, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
