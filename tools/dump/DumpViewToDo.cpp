// lodestar-dump view todo [--settings INI] [--category N] [--today YYYY-MM-DD]: the to-do list's
// rows as the window builds and draws them from the settings file, in list order.

#include <cstdio>
#include <optional>

#include "common/Clock.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/MemoList.h"
#include "viewer/model/ToDoRows.h"

namespace lodestar::dump {
namespace {

std::optional<DateTime> ParseDay(const std::string& text) {
    int y = 0, m = 0, d = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3) return {};
    if (text.size() != 10 || used != 10 || !IsValidDate(y, m, d)) return {};
    return EncodeDate(y, m, d);
}

// A due date as YYYY-MM-DD; null for a day outside the years 1 to 9999, which only a moved
// value can give.
void IsoDay(JsonWriter& out, DateTime value) {
    if (!(value > -693594.0 && value < 2958466.0)) {
        out.Null();
        return;
    }
    DateParts d = DecodeDate(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    out.String(text);
}

int DumpViewToDo(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings", "--category", "--today"});
    if (!parsed.positional.empty()) throw UsageError{"view todo takes no FILE"};
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    int stored = v.settings.ToDoListCategory;
    if (const std::string* n = parsed.Option("--category"))
        stored = IntegerOption("--category", *n);
    DateTime today = Today();
    if (const std::string* text = parsed.Option("--today")) {
        std::optional<DateTime> day = ParseDay(*text);
        if (!day) throw UsageError{"--today needs a date YYYY-MM-DD, not " + *text};
        today = *day;
    }

    TPToDoList list;
    list.SetInputFile(v.settings.ToDoListFile);
    list.LoadFromInputFile();
    std::vector<std::string> combo = list.Categories();
    combo.push_back("All");
    const int count = static_cast<int>(combo.size());
    // The same fallback as every list's category box: an entry not in the box is "All".
    const int category = MemoListCategory(stored, count);
    const ToDoDisplayOptions& options = v.view.ToDoOptions;
    list.SetFindString(v.view.FindString);
    std::vector<ToDoRow> rows =
        BuildToDoRows(list, ToDoRulesFrom(v.view, options, category, count - 1, today));
    const ToDoDrawContext context = ToDoDrawContextFrom(v.view, options, today);
    // No font here: the widths only shorten the category, which is not printed.
    const TextWidthFunction width = FixedCharWidth(6);

    JsonWriter out;
    out.BeginObject();
    out.Member("category", category);
    out.Key("combo");
    TextList(out, combo);
    out.Key("rows").BeginArray();
    for (const ToDoRow& row : rows) {
        ToDoRowFacts facts = ReadToDoRowFacts(list, row.index);
        ToDoRowLayout layout = LayoutToDoRow(facts, Rect{0, 0, 206, 14}, {}, context, width);
        out.BeginObject();
        out.Member("index", row.index);
        out.TextMember("key", row.key);
        out.Key("due");
        if (facts.due < context.noDateThreshold)
            IsoDay(out, facts.due);
        else
            out.String("--");
        out.Member("overdue", layout.overdueX.has_value());
        out.Member("completed", facts.completed);
        out.Member("note", layout.noteX.has_value());
        out.StringMember("colour", ColourName(layout.colour));
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    if (list.Truncated()) WarnTruncated(v.settings.ToDoListFile);
    return 0;
}

const ViewForms::Add kToDo{
    ViewForm{"todo", "todo [--settings INI] [--category N] [--today YYYY-MM-DD]",
             "the to-do list's rows in their order, due dates, marks and colours", DumpViewToDo}};

}  // namespace
}  // namespace lodestar::dump
