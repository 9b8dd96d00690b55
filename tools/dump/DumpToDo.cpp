// lodestar-dump todo FILE: the to-do list's categories and items.

#include "common/Errors.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

int DumpToDo(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args, {});
    if (parsed.positional.size() != 1) throw UsageError{"expects one FILE"};
    const std::string& file = parsed.positional[0];

    TPToDoList list;
    list.Clear();
    list.SetInputFile(file);
    list.LoadFromInputFile();
    if (list.Truncated()) WarnTruncated(file);

    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", list.Truncated());
    out.Key("categories");
    TextList(out, list.Categories());

    out.Key("records").BeginArray();
    const RecordStore& store = list.Records();
    for (size_t r = 0; r < list.Count(); ++r) {
        list.SetEntryIndex(static_cast<int>(r));
        Json values = Json::array();
        for (size_t v = 0; v < store.ValueCount(r); ++v) values.push_back(Text(store.Value(r, v)));
        Json rec;
        rec["index"] = r;
        rec["values"] = std::move(values);
        rec["deleted"] = list.IsDeleted();
        rec["private"] = list.IsPrivate();
        rec["completed"] = list.IsCompleted();
        // A value moved by a field without a value may not convert: "error" stands where the
        // first such value would be, the values that convert are still shown.
        auto converted = [&](const char* key, auto get) {
            try {
                rec[key] = get();
                return true;
            } catch (const ConvertError& e) {
                if (!rec.contains("error")) rec["error"] = e.what();
                return false;
            }
        };
        converted("priority", [&] { return list.Priority(); });
        converted("category", [&] { return list.CategoryPosition(); });
        rec["description"] = Text(list.Description());
        rec["note"] = Text(list.Note());
        rec["hasNote"] = list.HasNote();
        if (converted("dueDate", [&] { return list.DueDate(); }))
            rec["hasDueDate"] = TPToDoList::IsDueDate(rec["dueDate"].get<double>());
        out.Value(rec);
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

Commands::Add addToDo{{"todo", "todo FILE", "a to-do list file (todo.dat)", DumpToDo}};

}  // namespace
}  // namespace lodestar::dump
