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

    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", pad.Truncated());
    out.Key("categories");
    TextList(out, pad.Categories());
    out.Key("memos").BeginArray();
    const auto& all = pad.Memos();
    for (size_t i = 0; i < all.size(); ++i) {
        pad.SetMemoIndex(static_cast<int>(i));
        out.BeginObject();
        out.Member("index", i);
        out.Member("recordId", pad.RecordId());
        out.Member("category", pad.CategoryPosition());
        out.Member("private", pad.IsPrivate());
        out.Member("deleted", pad.IsDeleted());
        out.TextMember("title", all[i].first);
        out.TextMember("text", pad.MemoText());
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    if (pad.Truncated()) WarnTruncated(file);
    return 0;
}

const Commands::Add kMemoPad{
    Command{"memopad", "memopad FILE", "the memos of a memo pad file (memopad.dat)", DumpMemoPad}};

}  // namespace
}  // namespace lodestar::dump
