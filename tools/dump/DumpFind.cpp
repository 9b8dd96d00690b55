// lodestar-dump find TEXT [--settings INI] [--today YYYY-MM-DD]: the find page's results over
// the four data files, in its order, for scripts.

#include "common/CodePage.h"
#include "common/DateTime.h"
#include "common/IsoDate.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/FindResults.h"

namespace lodestar::dump {
namespace {

// Runs one text search over the memo, address, to-do and date book files and prints the hits as a
// JSON object with a single "results" array. The command line and the settings are read first,
// since the settings name the four files. Each file then loads into its own component, and an
// index over the four answers the search. The loader sets the path before it loads, and a
// truncated file brings a warning but does not stop the search.
template <typename Component>
void LoadFile(Component& component, const std::string& path) {
    component.SetInputFile(path);
    component.LoadFromInputFile();
    if (component.Truncated()) WarnTruncated(path);
}

int DumpFind(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings", "--today"});
    if (parsed.positional.size() != 1) throw UsageError{"find needs one TEXT"};
    const DateTime today = TodayOption(parsed);
    const ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    TPMemoPad memos;
    TPAddressBook addresses;
    TPToDoList toDos;
    TPDateBook events;
    LoadFile(memos, v.settings.MemoPadFile);
    LoadFile(addresses, v.settings.AddressBookFile);
    LoadFile(toDos, v.settings.ToDoListFile);
    LoadFile(events, v.settings.DateBookFile);

    // The text as typed (UTF-8) in the records' code page, as the window takes it.
    const std::string text = Utf8ToCp1252(parsed.positional[0]);
    const FindIndex index(memos, addresses, toDos, events, v.view, today);
    JsonWriter out;
    out.BeginObject();
    out.Key("results").BeginArray();
    for (const FindResult& r : index.Find(text, RecordFilterOf(v.view))) {
        // Find and RowText must get the same converted text, so that the row is described for the
        // search that found it.
        const FindRowText row = index.RowText(r, text);
        out.BeginObject();
        out.StringMember("kind", FindKindName(r.kind));
        out.Member("index", r.record);
        out.TextMember("title", row.title);
        // Records of the other kinds leave both keys out instead of printing them as null, so a
        // script must test the kind or the key first.
        if (r.kind == FindKind::Event) {
            out.StringMember("date", IsoDate(DayNumber(r.day)));
            out.Member("upcoming", r.upcoming);
        }
        // An empty place is left out too, so "found" never appears as an empty string.
        if (!row.where.empty()) out.TextMember("found", row.where);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

const Commands::Add kFind{Command{"find", "find TEXT [--settings INI] [--today YYYY-MM-DD]",
                                  "the records that hold every word of TEXT, as the find page "
                                  "lists them",
                                  DumpFind}};

}  // namespace
}  // namespace lodestar::dump
