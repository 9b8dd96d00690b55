// The peak memory of every command of lodestar-dump, lodestar-export and lodestar-convert against
// the size of its input: each runs once as a child process on a large file made with the fixture
// builders, its output on /dev/null or in a folder in memory, and its maximum resident size is
// read from the system when it ends. The fixed part of each program (its peak on --version) is
// reported beside it.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/MemoPadSample.h"
#include "bench/Samples.h"
#include "builders/DesktopFileBuilder.h"
#include "tests/fixtures/Diary.h"

namespace {

namespace fs = std::filesystem;
using namespace lodestar;

// Outputs go to memory rather than the disk, so a run measures the program, not the disk.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("lodestar-bench-memory-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string In(const std::string& name) {
    return (Folder() / name).string();
}

// The inputs, made once in a child process (see ChildRun.h), then only named here.
void MakeInputs() {
    static bool made = false;
    if (made) return;
    made = true;
    bench::InChildProcess([] {
        bench::WriteMemoPadFile(In("memopad.dat"));
        fixtures::WriteFile(In("address.dat"), bench::AddressBookSample(100000));
        fixtures::WriteFile(In("todo.dat"), bench::ToDoSample(200000));
        fixtures::WriteFile(In("datebook.dat"), fixtures::DiaryDateBook(150000));
        fixtures::WriteFile(In("MemoPlusDrawingDB.PDB"), bench::DrawingDatabaseSample(8000));
        // A settings file at the largest size that is read: the keys, then one long comment.
        std::string ini = "[MEMOPAD]\nMemoPadFile=" + In("memopad.dat") +
                          "\n[ADDRESSBOOK]\nAddressBookFile=" + In("address.dat") +
                          "\n[TODOLIST]\nToDoListFile=" + In("todo.dat") +
                          "\n[DATEBOOK]\nDateBookFile=" + In("datebook.dat") + "\n;";
        ini.resize((size_t{1} << 20) - 1, 'x');
        fixtures::WriteFile(In("Wayfinder.ini"), ini + "\n");
    });
    // The handheld's memo database, made by the converter itself.
    bench::Run({LODESTAR_CONVERT, "memos", In("memopad.dat"), "-o", In("MemoDB.pdb")}, true);
}

double SizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0;
}

double FixedMb(const std::string& program) {
    return static_cast<double>(bench::Run({program, "--version"}).peakKb) / 1024.0;
}

// One run of `args` on `input`; counters in MB (2^20 bytes) and as multiples of the input.
void MeasurePeak(benchmark::State& state, const std::string& program, std::vector<std::string> args,
                 const std::string& input) {
    MakeInputs();
    args.insert(args.begin(), program);
    bench::ChildRun run;
    for (auto _ : state) {
        run = bench::Run(args, /*quiet=*/true);
        state.SetIterationTime(run.seconds);
    }
    fs::remove_all(In("out"));
    if (run.status != 0) {
        state.SkipWithError("the command failed");
        return;
    }
    const double inputMb = SizeOf(input) / (1 << 20);
    const double peakMb = static_cast<double>(run.peakKb) / 1024.0;
    const double fixedMb = FixedMb(program);
    state.counters["input_MB"] = inputMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_x_input"] = peakMb / inputMb;
    state.counters["fixed_MB"] = fixedMb;
    state.counters["above_fixed_x_input"] = (peakMb - fixedMb) / inputMb;
}

struct Command {
    const char* name;
    const char* program;
    std::vector<std::string> args;  // "@name" is the input file `name`, "@out" an output path
    std::string input;
};

std::vector<Command> Commands() {
    return {
        {"dump/memopad", LODESTAR_DUMP, {"memopad", "@memopad.dat"}, "memopad.dat"},
        {"dump/address", LODESTAR_DUMP, {"address", "@address.dat"}, "address.dat"},
        {"dump/todo", LODESTAR_DUMP, {"todo", "@todo.dat"}, "todo.dat"},
        {"dump/datebook", LODESTAR_DUMP, {"datebook", "@datebook.dat"}, "datebook.dat"},
        {"dump/drawings",
         LODESTAR_DUMP,
         {"drawings", "@MemoPlusDrawingDB.PDB"},
         "MemoPlusDrawingDB.PDB"},
        {"dump/drawings-images",
         LODESTAR_DUMP,
         {"drawings", "@MemoPlusDrawingDB.PDB", "--images", "@out"},
         "MemoPlusDrawingDB.PDB"},
        {"dump/pdb", LODESTAR_DUMP, {"pdb", "@MemoDB.pdb"}, "MemoDB.pdb"},
        {"dump/settings", LODESTAR_DUMP, {"settings", "@Wayfinder.ini"}, "Wayfinder.ini"},
        {"dump/view-memos",
         LODESTAR_DUMP,
         {"view", "memos", "--settings", "@Wayfinder.ini"},
         "memopad.dat"},
        {"dump/view-address",
         LODESTAR_DUMP,
         {"view", "address", "--settings", "@Wayfinder.ini"},
         "address.dat"},
        {"dump/view-todo",
         LODESTAR_DUMP,
         {"view", "todo", "--settings", "@Wayfinder.ini"},
         "todo.dat"},
        {"dump/view-day",
         LODESTAR_DUMP,
         {"view", "day", "2010-06-15", "--settings", "@Wayfinder.ini"},
         "datebook.dat"},
        {"export/calendar", LODESTAR_EXPORT, {"calendar", "@datebook.dat"}, "datebook.dat"},
        {"export/calendar-o",
         LODESTAR_EXPORT,
         {"calendar", "@datebook.dat", "-o", "@out"},
         "datebook.dat"},
        {"export/contacts", LODESTAR_EXPORT, {"contacts", "@address.dat"}, "address.dat"},
        {"export/csv-memopad", LODESTAR_EXPORT, {"csv", "memopad", "@memopad.dat"}, "memopad.dat"},
        {"export/csv-address", LODESTAR_EXPORT, {"csv", "address", "@address.dat"}, "address.dat"},
        {"export/csv-todo", LODESTAR_EXPORT, {"csv", "todo", "@todo.dat"}, "todo.dat"},
        {"export/csv-datebook",
         LODESTAR_EXPORT,
         {"csv", "datebook", "@datebook.dat"},
         "datebook.dat"},
        {"export/memos-dir",
         LODESTAR_EXPORT,
         {"memos", "@memopad.dat", "--dir", "@out"},
         "memopad.dat"},
        {"convert/memos", LODESTAR_CONVERT, {"memos", "@memopad.dat", "-o", "@out"}, "memopad.dat"},
        {"convert/addresses",
         LODESTAR_CONVERT,
         {"addresses", "@address.dat", "-o", "@out"},
         "address.dat"},
        {"convert/todos", LODESTAR_CONVERT, {"todos", "@todo.dat", "-o", "@out"}, "todo.dat"},
        {"convert/datebook",
         LODESTAR_CONVERT,
         {"datebook", "@datebook.dat", "-o", "@out"},
         "datebook.dat"},
    };
}

const bool kRegistered = [] {
    for (const Command& c : Commands()) {
        benchmark::RegisterBenchmark(
            c.name,
            [c](benchmark::State& state) {
                std::vector<std::string> args;
                for (const std::string& a : c.args)
                    args.push_back(a == "@out" ? In("out") : a[0] == '@' ? In(a.substr(1)) : a);
                MeasurePeak(state, c.program, args, In(c.input));
            })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
