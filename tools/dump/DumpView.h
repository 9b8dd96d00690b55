#pragma once
// lodestar-dump view FORM ...: what a page of the window shows, built by the same view logic
// (viewer/model) from the same settings. Each form is a file of its own (DumpViewMemos.cpp,
// ...) that registers itself with ViewForms::Add, as the subcommands do.

#include <functional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "settings/Settings.h"
#include "tools/Registry.h"
#include "tools/dump/Dump.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/ViewState.h"

namespace lodestar::dump {

/// One form: `lodestar-dump view NAME ARGS...`; `run` as a Command's.
struct ViewForm {
    std::string name;
    std::string usage;  // e.g. "memos [--settings INI] [--category N]"
    std::string summary;
    std::function<int(const std::vector<std::string>& args)> run;
};
using ViewForms = tools::Registry<ViewForm>;

/// The settings and the view state the window would start with from the settings file `ini`
/// (a bare name in the configuration folder; null: the program's own), read as its start-up
/// read and to-do options read take them, the data file paths with "~/" expanded. A file that
/// is there but cannot be read is an error.
struct ViewSettings {
    std::string file;
    Settings settings;
    ViewState view;
};
ViewSettings ReadViewSettings(const std::string* ini);

/// A row's text colour as the views print it: "grey", "red" or "text".
const char* ColourName(ColourRole colour);

/// A whole-number option value; raises UsageError for anything else.
int IntegerOption(const std::string& name, const std::string& value);

/// The arguments of a list form (memos, address, todo): --settings INI, --category N and the
/// form's own `options`, and no FILE.
ParsedArgs ParseListFormArgs(const std::vector<std::string>& args, const std::string& form,
                             std::vector<std::string> options);

/// The list category to build for: --category's value, else `stored`, the settings' own.
int CategoryOption(const ParsedArgs& parsed, int stored);

/// The day --today names (YYYY-MM-DD), else today's.
DateTime TodayOption(const ParsedArgs& parsed);

/// Keeps `value` to the program's end without destroying it: the many small blocks of a long
/// list of rows are not freed one by one on the way out. It stays reachable, so a leak checker
/// sees nothing lost.
template <typename T>
T& KeepToTheEnd(T&& value) {
    static auto* const kept = new std::vector<T*>();
    kept->push_back(new T(std::move(value)));
    return *kept->back();
}

/// Prints a list form's document: {"category": N, "combo": [the category box's entries],
/// "rows": [one object a row, its "index" first, then what `writeRow` adds]}. `rows` has size()
/// and [] (a vector, or rows worked out as they are asked for). With `block` above 0 the rows
/// are written `block` at a time on worker threads (JsonWriter::Values), so `writeRow` must
/// then only read what no thread changes meanwhile.
template <typename Rows, typename WriteRow>
void PrintListRows(int category, const std::vector<std::string>& combo, const Rows& rows,
                   WriteRow writeRow, size_t block = 0) {
    JsonWriter out;
    out.BeginObject();
    out.Member("category", category);
    out.Key("combo");
    TextList(out, combo);
    out.Key("rows").BeginArray();
    auto write = [&](JsonWriter& w, const auto& row) {
        w.BeginObject();
        w.Member("index", row.index);
        writeRow(w, row);
        w.EndObject();
    };
    if (block > 0)
        out.Values(rows.size(), block, [&](JsonWriter& w, size_t r) { write(w, rows[r]); });
    else
        for (size_t r = 0; r < rows.size(); ++r) write(out, rows[r]);
    out.EndArray();
    out.EndObject();
    out.Finish();
}

}  // namespace lodestar::dump
