// The to-do list's exports over arbitrary to-do list files: the iCalendar text passes the
// strict iCalendar check (libical reads it without an error) with one VTODO per record it
// counts; the CSV table has one row per record, each with the header's number of fields.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafiles/ToDoList.h"
#include "export/CsvExport.h"
#include "export/ICalendarExport.h"
#include "fuzz/Require.h"
#include "tests/fixtures/ICalendarCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lodestar;
    using fuzz::Require;
    TPToDoList list;
    if (!fuzz::Load(list, data, size)) return 0;
    const RecordSelection all = fuzz::EveryRecord();
    ExportResult calendar = ICalendarExport(nullptr, {}, &list, all, CalendarOptions{});
    int items = -1;
    Require(fixtures::ICalendarProblem(calendar.text, &items), "iCalendar", calendar.text);
    Require(items == calendar.records, "the calendar's items are not the records counted");
    ExportResult csv = ToDoListCsv(list, all);
    fuzz::RequireCsvTable(csv);
    return 0;
}
