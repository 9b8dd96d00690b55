// The date book's exports over arbitrary date book files: the iCalendar text, with local times
// in a zone and floating, passes the strict iCalendar check (libical reads it without an error)
// and holds one component per record it counts; the CSV table has one row per record, each
// with the header's number of fields.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "export/CsvExport.h"
#include "export/ICalendarExport.h"
#include "fuzz/Require.h"
#include "tests/fixtures/ICalendarCheck.h"
#include "tests/fixtures/Zones.h"

namespace {

const bool kSeams = [] {
    lodestar::SetTimeZone([] { return lodestar::fixtures::UsEastern(); });
    lodestar::SetClock([] { return lodestar::EncodeDateTime(2001, 3, 5, 8, 0, 0); });
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lodestar;
    using fuzz::Require;
    (void)kSeams;
    TPDateBook book;
    if (!fuzz::Load(book, data, size)) return 0;
    const RecordSelection all = fuzz::EveryRecord();
    for (bool floating : {false, true}) {
        CalendarOptions options;
        options.floating = floating;
        options.zone = fixtures::UsEastern();
        options.zoneName = "America/New_York";
        ExportResult calendar = ICalendarExport(&book, all, nullptr, {}, options);
        int items = -1;
        Require(fixtures::ICalendarProblem(calendar.text, &items), "iCalendar", calendar.text);
        Require(items == calendar.records, "the calendar's events are not the records counted");
    }
    ExportResult csv = DateBookCsv(book, all);
    fuzz::RequireCsvTable(csv);
    return 0;
}
