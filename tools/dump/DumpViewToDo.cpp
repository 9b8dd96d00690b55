// lodestar-dump view todo [--settings INI] [--category N] [--today YYYY-MM-DD]: the to-do list's
// rows as the window builds and draws them from the settings file, in list order.

#include "common/IsoDate.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/ToDoRows.h"

namespace lodestar::dump {
namespace {

// Rows laid out a block at a time on worker threads: each reads its record at random.
constexpr size_t kRowsPerBlock = 512;

int DumpViewToDo(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseListFormArgs(args, "todo", {"--today"});
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const int stored = CategoryOption(parsed, v.settings.ToDoListCategory);
    const DateTime today = TodayOption(parsed);

    TPToDoList list;
    list.SetInputFile(v.settings.ToDoListFile);
    list.LoadFromInputFile();
    const std::vector<std::string> combo = CategoryBoxEntries(list.Categories());
    const int count = static_cast<int>(combo.size());
    const int category = ListCategoryEntry(stored, count);
    const ToDoDisplayOptions& options = v.view.ToDoOptions;
    std::vector<ToDoRow> rows =
        BuildToDoRows(list, ToDoRulesFrom(v.view, options, category, count - 1, today));
    const ToDoDrawContext context = ToDoDrawContextFrom(v.view, options, today);
    // No font here: the widths only shorten the category, which is not printed.
    const TextWidthFunction width = FixedCharWidth(6);

    PrintListRows(
        category, combo, rows,
        [&](JsonWriter& out, const ToDoRow& row) {
            ToDoRowFacts facts = ReadToDoRowFacts(list, row.index, v.view.FindString);
            ToDoRowLayout layout = LayoutToDoRow(facts, Rect{0, 0, 206, 14}, {}, context, width);
            out.TextMember("key", row.key);
            // A day outside the years 1 to 9999, which only a moved value can give, is null.
            out.Key("due");
            if (facts.due >= context.noDateThreshold)
                out.String("--");
            else if (!(facts.due > -693594.0 && facts.due < 2958466.0))
                out.Null();
            else
                out.String(IsoDate(DayNumber(facts.due)));
            out.Member("overdue", layout.overdueX.has_value());
            out.Member("completed", facts.completed);
            out.Member("note", layout.noteX.has_value());
            out.StringMember("colour", ColourName(layout.colour));
        },
        kRowsPerBlock);
    if (list.Truncated()) WarnTruncated(v.settings.ToDoListFile);
    return 0;
}

const ViewForms::Add kToDo{
    ViewForm{"todo", "todo [--settings INI] [--category N] [--today YYYY-MM-DD]",
             "the to-do list's rows in their order, due dates, marks and colours", DumpViewToDo}};

}  // namespace
}  // namespace lodestar::dump
