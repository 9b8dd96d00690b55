// Fuzzes the memo pad reader on arbitrary bytes, then every accessor of every memo.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafiles/DesktopFile.h"
#include "datafiles/MemoPad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    TPMemoPad pad;
    try {
        pad.LoadFromBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const WrongFileKind&) {
        return 0;  // a schema of another kind: refused before any record
    }
    if (pad.Categories().empty() || pad.Categories()[0] != "Unfiled") __builtin_trap();
    pad.SetFindString(" A");
    size_t sum = 0;
    for (size_t i = 0; i < pad.Memos().size(); ++i) {
        pad.SetMemoIndex(static_cast<int>(i));
        const auto& [title, memo] = pad.Memos()[i];
        std::string_view text = pad.MemoText();
        // The title is a prefix of the shown text; the category a position in the list.
        if (title.size() > text.size() || text.substr(0, title.size()) != title) __builtin_trap();
        if (pad.CategoryPosition() < 0 ||
            static_cast<size_t>(pad.CategoryPosition()) >= pad.Categories().size())
            __builtin_trap();
        sum += text.size() + memo.Text.size() + static_cast<size_t>(pad.RecordId()) +
               pad.IsDeleted() + pad.IsPrivate() + pad.MatchesFindString();
    }
    pad.Clear();
    return sum == 42 ? 0 : 0;
}
