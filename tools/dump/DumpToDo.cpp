// lodestar-dump todo FILE: the to-do list's categories and items.

#include "common/Errors.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// Records written a block at a time on the writer's threads.
constexpr size_t kRecordsPerBlock = 256;

void Item(JsonWriter& out, const RecordStore& store, const ToDoRecordView& item, size_t r) {
    BeginRecord(out, store, r, item.IsDeleted(), item.IsPrivate());
    out.Member("completed", item.IsCompleted());
    // A value moved by a field without a value may not convert: "error" stands where the
    // first such value would be, the values that convert are still shown.
    bool error = false;
    auto converted = [&](const char* key, auto get, auto write) {
        try {
            auto value = get();
            write(out.Key(key), value);
            return true;
        } catch (const ConvertError& e) {
            if (!error) out.StringMember("error", e.what());
            error = true;
            return false;
        }
    };
    auto integer = [](JsonWriter& w, int value) { w.Int(value); };
    converted(
        "priority", [&] { return item.Priority(); }, integer);
    converted(
        "category", [&] { return item.CategoryPosition(); }, integer);
    out.TextMember("description", item.Description());
    out.TextMember("note", item.Note());
    out.Member("hasNote", item.HasNote());
    double due = 0;
    if (converted(
            "dueDate", [&] { return item.DueDate(); },
            [&](JsonWriter& w, double value) {
                w.Double(value);
                due = value;
            }))
        out.Member("hasDueDate", TPToDoList::IsDueDate(due));
    out.EndObject();
}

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
    out.Values(list.Count(), kRecordsPerBlock, [&list](JsonWriter& w, size_t r) {
        Item(w, list.Records(), list.Record(static_cast<int>(r)), r);
    });
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

Commands::Add addToDo{{"todo", "todo FILE", "a to-do list file (todo.dat)", DumpToDo}};

}  // namespace
}  // namespace lodestar::dump
