// lodestar-dump memopad FILE: every memo of a memo pad file in file order.

#include "datafiles/MemoPad.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// Loads one memo pad and prints its categories and memos as a JSON object, deleted and private
// memos included with their flags. The path must be set before the load. A truncated file is still
// dumped, with "truncated" set in the output and a warning after it.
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
    // A block of memos at a time on the writer's threads.
    const auto& all = pad.Memos();
    // The callback may run on several threads at once, so it writes only to its own w, never to
    // out, and only reads the pad. The title comes from the memo list and the rest from the record
    // view, both at the same i.
    out.Values(all.size(), 256, [&](JsonWriter& w, size_t i) {
        const MemoRecordView memo = pad.Record(static_cast<int>(i));
        w.BeginObject();
        w.Member("index", i);
        w.Member("recordId", memo.RecordId());
        w.Member("category", memo.CategoryPosition());
        w.Member("private", memo.IsPrivate());
        w.Member("deleted", memo.IsDeleted());
        w.TextMember("title", all[i].first);
        w.TextMember("text", memo.MemoText());
        w.EndObject();
    });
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
