// lodestar-export calendar DATEBOOK [--todo TODO] [--floating]: the date book (and the to-do
// list) as one iCalendar file.

#include <memory>

#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "export/ICalendarExport.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

int ExportCalendar(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--todo"}, {"--floating"});
    if (parsed.positional.size() != 1) throw UsageError{"calendar needs exactly one DATEBOOK file"};
    const std::string& file = parsed.positional[0];

    TPDateBook book;
    book.SetInputFile(file);
    book.LoadFromInputFile();
    std::unique_ptr<TPToDoList> list;
    if (const std::string* todo = parsed.Option("--todo")) {
        list = std::make_unique<TPToDoList>();
        list->SetInputFile(*todo);
        list->LoadFromInputFile();
    }
    RecordSelection events = SelectionFrom(parsed, book.Categories(), file);
    RecordSelection items = events;
    if (list) items = SelectionFrom(parsed, list->Categories(), list->InputFile());

    CalendarOptions options;
    options.floating = parsed.Flag("--floating");
    options.zone = CurrentTimeZone();
    options.zoneName = CurrentZoneName();
    options.eventStamp = FileChangeTime(file).value_or(options.eventStamp);
    if (list) options.todoStamp = FileChangeTime(list->InputFile()).value_or(options.todoStamp);
    Emit(parsed, ICalendarExport(&book, events, list.get(), items, options).text);
    if (book.Truncated()) cli::WarnTruncated(file);
    if (list && list->Truncated()) cli::WarnTruncated(list->InputFile());
    return 0;
}

const Commands::Add kCalendar{
    Command{"calendar",
            std::string("calendar DATEBOOK [--todo TODO] [--floating] [-o FILE] ") + kCommonUsage,
            "the date book (and the to-do list) as iCalendar", ExportCalendar}};

}  // namespace
}  // namespace lodestar::exporttool
