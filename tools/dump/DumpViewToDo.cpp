// lodestar-dump view todo [--settings INI] [--category N] [--today YYYY-MM-DD]: the to-do list's
// rows as the window builds and draws them from the settings file, in list order.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "common/IsoDate.h"
#include "common/SideBySide.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/ToDoRows.h"

namespace lodestar::dump {
namespace {

// Rows written a block at a time on worker threads.
constexpr size_t kRowsPerBlock = 512;
// Rows looked at in parts side by side from this many up.
constexpr size_t kPartsFrom = 4096;

// What a row prints of its item, worked out by the window's own row reading and layout.
struct Printed {
    DateTime due = 0;
    bool overdue = false;
    bool completed = false;
    bool note = false;
    bool failed = false;  // a value did not convert: the row's failure stands in `failures`
    ColourRole colour = ColourRole::WindowText;
};

// A row in list order: the item's index and where its row stands among the rows in file order.
struct Ordered {
    int index;
    std::uint32_t at;
};

// The rows in list order, each worked out where it is printed (on the worker threads) from
// the list order and the rows in file order.
struct InListOrder {
    const std::vector<std::uint32_t>& order;
    const std::vector<ToDoRow>& rows;
    size_t size() const { return order.size(); }
    Ordered operator[](size_t k) const { return Ordered{rows[order[k]].index, order[k]}; }
};

int DumpViewToDo(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseListFormArgs(args, "todo", {"--today"});
    ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const int stored = CategoryOption(parsed, v.settings.ToDoListCategory);
    const DateTime today = TodayOption(parsed);

    // The list and what is made of it are kept to the end: the program ends once the rows are
    // printed, and their many blocks need not be freed one by one on the way out.
    TPToDoList& list = *KeepToTheEnd(std::make_unique<TPToDoList>());
    list.SetInputFile(v.settings.ToDoListFile);
    list.LoadFromInputFile();
    const std::vector<std::string> combo = CategoryBoxEntries(list.Categories());
    const int count = static_cast<int>(combo.size());
    const int category = ListCategoryEntry(stored, count);
    const ToDoDisplayOptions& options = v.view.ToDoOptions;
    // The rows as BuildToDoRows makes them, kept in file order with their list order beside
    // them: what each prints is then read from the records one after another, not all over.
    std::vector<ToDoRow>& rows = KeepToTheEnd(std::vector<ToDoRow>());
    AppendToDoRows(list, ToDoRulesFrom(v.view, options, category, count - 1, today), rows);
    const ToDoDrawContext context = ToDoDrawContextFrom(v.view, options, today);
    // No font here: the widths only shorten the category, which is not printed.
    const TextWidthFunction width = FixedCharWidth(6);

    // A row whose value does not convert fails where it is printed, as when it is read there.
    std::vector<Printed>& printed = KeepToTheEnd(std::vector<Printed>());
    const size_t parts = rows.size() >= kPartsFrom ? std::max<size_t>(PieceWorkers(), 1) : 1;
    std::vector<std::vector<std::pair<std::uint32_t, std::exception_ptr>>> failures;
    std::vector<std::uint32_t>& order = KeepToTheEnd(std::vector<std::uint32_t>());
    auto facts = [&](size_t part) {
        const size_t end = rows.size() * (part + 1) / parts;
        for (size_t r = rows.size() * part / parts; r < end; ++r) {
            Printed& p = printed[r];
            try {
                const ToDoRowFacts facts = ReadToDoRowFacts(list, rows[r].index, v.view.FindString);
                const ToDoRowLayout layout =
                    LayoutToDoRow(facts, Rect{0, 0, 206, 14}, {}, context, width);
                p.due = facts.due;
                p.overdue = layout.overdueX.has_value();
                p.completed = facts.completed;
                p.note = layout.noteX.has_value();
                p.colour = layout.colour;
            } catch (...) {
                p.failed = true;
                failures[part].emplace_back(static_cast<std::uint32_t>(r),
                                            std::current_exception());
            }
        }
    };
    // The list order, the longest job, is found on this thread at once; the facts in parts
    // beside it.
    RunSideBySide(2, [&](size_t job) {
        if (job == 1) {
            // Made here, not before the order is begun.
            printed.resize(rows.size());
            failures.resize(parts);
            RunSideBySide(parts, facts);
            return;
        }
        order = ToDoRowOrder(rows);
    });
    auto failure = [&](std::uint32_t r) {
        for (const auto& part : failures)
            for (const auto& [at, error] : part)
                if (at == r) return error;
        return std::exception_ptr{};
    };

    PrintListRows(
        category, combo, InListOrder{order, rows},
        [&](JsonWriter& out, const Ordered& o) {
            const Printed& p = printed[o.at];
            if (p.failed) std::rethrow_exception(failure(o.at));
            out.TextMember("key", rows[o.at].key);
            // A day outside the years 1 to 9999, which only a moved value can give, is null.
            out.Key("due");
            if (p.due >= context.noDateThreshold)
                out.String("--");
            else if (!(p.due > -693594.0 && p.due < 2958466.0))
                out.Null();
            else
                out.String(IsoDate(DayNumber(p.due)));
            out.Member("overdue", p.overdue);
            out.Member("completed", p.completed);
            out.Member("note", p.note);
            out.StringMember("colour", ColourName(p.colour));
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
