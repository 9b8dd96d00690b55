// lodestar-export memos MEMOPAD --dir DIR [--drawings FILE]: one text file per memo, a folder
// per category, and each memo's drawing beside it as a PNG.

#include <filesystem>
#include <iostream>
#include <optional>

#include "common/Errors.h"
#include "datafiles/MemoPad.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "export/MemoFolder.h"
#include "tools/export/Export.h"
#include "viewer/model/FolderSearch.h"

namespace lodestar::exporttool {
namespace {

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// The drawing database: the one --drawings names (which must read), else the one the window
// reads with this memo pad (beside its folder, or in a backup folder beside it), when it is
// there and reads.
std::optional<TMemoPlusDrawingDB> Drawings(const ParsedArgs& parsed, const std::string& memoPad) {
    const std::string* named = parsed.Option("--drawings");
    const std::string path =
        named ? *named : DrawingDatabaseFor(std::filesystem::absolute(memoPad).string());
    std::error_code ec;
    if (!named && !std::filesystem::exists(path, ec)) return std::nullopt;
    TMemoPlusDrawingDB db;
    db.SetInputFile(path);
    try {
        db.LoadFromInputFile();
    } catch (const LodestarError& e) {
        if (named) throw;
        std::cerr << cli::ProgramName() << ": warning: " << path << ": " << e.what()
                  << "; the memos are written without drawings\n";
        return std::nullopt;
    }
    if (db.Truncated()) cli::WarnTruncated(path);
    return db;
}

int ExportMemos(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--dir", "--drawings"});
    if (parsed.positional.size() != 1) throw UsageError{"memos needs exactly one MEMOPAD file"};
    const std::string* dir = parsed.Option("--dir");
    if (!dir) throw UsageError{"memos needs --dir DIR"};
    if (parsed.Option("-o")) throw UsageError{"memos writes into --dir, not to -o"};
    const std::string& file = parsed.positional[0];

    TPMemoPad pad;
    pad.SetInputFile(file);
    pad.LoadFromInputFile();
    RecordSelection selection = SelectionFrom(parsed, pad.Categories(), file);
    const std::optional<TMemoPlusDrawingDB> drawings = Drawings(parsed, file);
    MemoFolderCount written =
        WriteMemoFolder(pad, selection, *dir, drawings ? &*drawings : nullptr);
    if (pad.Truncated()) cli::WarnTruncated(file);
    std::cerr << cli::ProgramName() << ": " << Count(written.memos, "memo", "memos");
    if (written.drawings > 0)
        std::cerr << " and " << Count(written.drawings, "drawing", "drawings");
    std::cerr << " written to " << *dir << '\n';
    return 0;
}

const Commands::Add kMemos{Command{
    "memos", std::string("memos MEMOPAD --dir DIR [--drawings FILE] ") + kCommonUsage,
    "every memo as a UTF-8 text file, in a folder per category, drawings as PNG", ExportMemos}};

}  // namespace
}  // namespace lodestar::exporttool
