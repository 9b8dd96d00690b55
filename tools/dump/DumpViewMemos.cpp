// lodestar-dump view memos [--settings INI] [--category N]: the memo list's rows as the window
// builds them from the settings file.

#include "datafiles/MemoPad.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/MemoList.h"

namespace lodestar::dump {
namespace {

// Rows written a block at a time on worker threads: each reads its memo, never the current one.
constexpr size_t kRowsPerBlock = 1024;

int DumpViewMemos(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseListFormArgs(args, "memos", {});
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const int stored = CategoryOption(parsed, v.settings.MemoPadCategory);

    TPMemoPad pad;
    pad.SetInputFile(v.settings.MemoPadFile);
    pad.LoadFromInputFile();
    const std::vector<std::string> combo = CategoryBoxEntries(pad.Categories());
    const int count = static_cast<int>(combo.size());
    const int category = ListCategoryEntry(stored, count);
    const std::vector<MemoRow>& rows = KeepToTheEnd(MemoListRows(pad, category, count - 1, v.view));

    PrintListRows(
        category, combo, rows,
        [&](JsonWriter& out, const MemoRow& row) {
            out.TextMember("text", row.text);
            out.StringMember("colour",
                             ColourName(MemoRowColour(pad, row.index, v.view, RowState{})));
        },
        kRowsPerBlock);
    if (pad.Truncated()) WarnTruncated(v.settings.MemoPadFile);
    return 0;
}

const ViewForms::Add kMemos{ViewForm{"memos", "memos [--settings INI] [--category N]",
                                     "the memo list's rows, numbers and colours", DumpViewMemos}};

}  // namespace
}  // namespace lodestar::dump
