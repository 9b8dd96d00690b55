// lodestar-export memos MEMOPAD --dir DIR: one text file per memo, a folder per category.

#include <iostream>

#include "datafiles/MemoPad.h"
#include "export/MemoFolder.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

int ExportMemos(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--dir"});
    if (parsed.positional.size() != 1) throw UsageError{"memos needs exactly one MEMOPAD file"};
    const std::string* dir = parsed.Option("--dir");
    if (!dir) throw UsageError{"memos needs --dir DIR"};
    if (parsed.Option("-o")) throw UsageError{"memos writes into --dir, not to -o"};
    const std::string& file = parsed.positional[0];

    TPMemoPad pad;
    pad.SetInputFile(file);
    pad.LoadFromInputFile();
    RecordSelection selection = SelectionFrom(parsed, pad.Categories(), file);
    int written = WriteMemoFolder(pad, selection, *dir);
    if (pad.Truncated()) cli::WarnTruncated(file);
    std::cerr << cli::ProgramName() << ": " << written << (written == 1 ? " memo" : " memos")
              << " written to " << *dir << '\n';
    return 0;
}

const Commands::Add kMemos{Command{"memos", std::string("memos MEMOPAD --dir DIR ") + kCommonUsage,
                                   "every memo as a UTF-8 text file, in a folder per category",
                                   ExportMemos}};

}  // namespace
}  // namespace lodestar::exporttool
