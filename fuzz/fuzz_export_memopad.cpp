// The memo pad's exports over arbitrary memo pad files: the CSV table has one row per record,
// each with the header's number of fields; the memo folder, written for real into a new scratch
// folder for each run (in memory where the system has /dev/shm), holds one file per memo it
// counts, each in a category folder right inside the export folder: no name leaves its folder
// or lands on another memo's file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "datafiles/MemoPad.h"
#include "export/CsvExport.h"
#include "export/MemoFolder.h"
#include "fuzz/Require.h"
#include "tests/fixtures/ExportChecks.h"

namespace {

namespace fs = std::filesystem;

// A new scratch folder for one run, removed when the run is over (libFuzzer ends without
// running exit handlers, so a folder kept for the whole process would stay behind).
struct Scratch {
    Scratch() {
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (base / "lodestar-fuzz-memos-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        root = name;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lodestar;
    using fuzz::Require;
    TPMemoPad pad;
    if (!fuzz::Load(pad, data, size)) return 0;
    const RecordSelection all = fuzz::EveryRecord();
    ExportResult csv = MemoPadCsv(pad, all);
    fuzz::RequireCsvTable(csv);

    const Scratch scratch;
    const fs::path out = scratch.root / "out";
    fs::create_directory(out);
    const int written = WriteMemoFolder(pad, all, out).memos;
    Require(written == csv.records, "the memo folder and the CSV table count other memos");

    for (const auto& entry : fs::directory_iterator(scratch.root))
        Require(entry.path().filename() == "out", "a memo was written beside the export folder");
    int files = 0;
    for (const auto& folder : fs::directory_iterator(out)) {
        const std::string name = folder.path().filename().string();
        Require(fixtures::FileNameProblem(name), "a category folder's name", name);
        Require(folder.is_directory() && !folder.is_symlink(), "a memo outside a category folder");
        for (const auto& file : fs::directory_iterator(folder.path())) {
            const std::string fileName = file.path().filename().string();
            Require(fixtures::FileNameProblem(fileName), "a memo file's name", fileName);
            Require(file.is_regular_file() && !file.is_symlink(), "a memo that is no plain file");
            ++files;
        }
    }
    Require(files == written, "a memo's file took the place of another's");
    return 0;
}
