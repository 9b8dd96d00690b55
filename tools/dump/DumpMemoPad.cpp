// lodestar-dump memopad FILE: every memo of a memo pad file in file order.

#include "datafiles/MemoPad.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

int DumpMemoPad(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {});
    if (parsed.positional.size() != 1) throw UsageError{"memopad needs exactly one FILE"};
    const std::string& file = parsed.positional[0];

    TPMemoPad pad;
    pad.SetInputFile(file);
    pad.LoadFromInputFile();

    Json memos = Json::array();
    const auto& all = pad.Memos();
    for (size_t i = 0; i < all.size(); ++i) {
        pad.SetMemoIndex(static_cast<int>(i));
        Json memo;
        memo["index"] = i;
        memo["recordId"] = pad.RecordId();
        memo["category"] = pad.CategoryPosition();
        memo["private"] = pad.IsPrivate();
        memo["deleted"] = pad.IsDeleted();
        memo["title"] = Text(all[i].first);
        memo["text"] = Text(pad.MemoText());
        memos.push_back(std::move(memo));
    }
    Json doc;
    doc["file"] = file;
    doc["truncated"] = pad.Truncated();
    doc["categories"] = TextList(pad.Categories());
    doc["memos"] = std::move(memos);
    Print(doc);
    if (pad.Truncated()) WarnTruncated(file);
    return 0;
}

const Commands::Add kMemoPad{
    Command{"memopad", "memopad FILE", "the memos of a memo pad file (memopad.dat)", DumpMemoPad}};

}  // namespace
}  // namespace lodestar::dump
