// lodestar-export calendar [DATEBOOK] [--todo TODO] [--floating]: the date book, the to-do list
// or both as one iCalendar file.

#include <memory>

#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "export/ICalendarExport.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

// Loads whichever of the two files are given, picks records from each with the same options, and
// has ICalendarExport write both into one calendar through Emit.
int ExportCalendar(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--todo"}, {"--floating"});
    const std::string* todo = parsed.Option("--todo");
    if (parsed.positional.size() > 1 || (parsed.positional.empty() && !todo))
        throw UsageError{"calendar needs a DATEBOOK file, a --todo TODO file or both"};

    // A file that was not given leaves its pointer null, and every later step tests for that;
    // ICalendarExport receives the null as it is.
    std::unique_ptr<TPDateBook> book;
    if (!parsed.positional.empty()) {
        book = std::make_unique<TPDateBook>();
        book->SetInputFile(parsed.positional[0]);
        book->LoadFromInputFile();
    }
    std::unique_ptr<TPToDoList> list;
    if (todo) {
        list = std::make_unique<TPToDoList>();
        list->SetInputFile(*todo);
        list->LoadFromInputFile();
    }
    // --category names a category of each file given.
    RecordSelection events, items;
    // With both files given, a category found in only one of them ends the run with an error. This
    // happens before Emit, so no output has been started.
    if (book) events = SelectionFrom(parsed, book->Categories(), book->InputFile());
    if (list) items = SelectionFrom(parsed, list->Categories(), list->InputFile());

    CalendarOptions options;
    options.floating = parsed.Flag("--floating");
    options.zone = CurrentTimeZone();
    options.zoneName = CurrentZoneName();
    // When the file's change time cannot be had, the stamp keeps the default that CalendarOptions
    // gave it.
    if (book) options.eventStamp = FileChangeTime(book->InputFile()).value_or(options.eventStamp);
    if (list) options.todoStamp = FileChangeTime(list->InputFile()).value_or(options.todoStamp);
    ExportResult result = Emit(parsed, [&](const TextDrain& drain) {
        return ICalendarExport(book.get(), events, list.get(), items, options, drain);
    });
    // Reached only when the export succeeded: an error thrown in Emit leaves the function before
    // these warnings and the tallies.
    if (book && book->Truncated()) cli::WarnTruncated(book->InputFile());
    if (list && list->Truncated()) cli::WarnTruncated(list->InputFile());
    ReportTallies(parsed, result);
    return 0;
}

const Commands::Add kCalendar{
    Command{"calendar",
            std::string("calendar [DATEBOOK] [--todo TODO] [--floating] [-o FILE] ") + kCommonUsage,
            "the date book, the to-do list or both as iCalendar", ExportCalendar}};

}  // namespace
}  // namespace lodestar::exporttool
