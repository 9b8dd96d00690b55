/*
 * Turns the page on show into an export: PageSelection translates the view state and list category
 * into a RecordSelection, and WritePageExport adds the find text, runs the exporter of the kind
 * and writes the result. ExportTargetOf gives the names for a kind, and ExportMessage joins them
 * to the count that WritePageExport returns. Nothing is kept between calls, so the caller carries
 * the selection from one step to the next.
 */
#include "viewer/model/PageExport.h"

#include "common/TimeZone.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "export/ExportFile.h"
#include "export/ICalendarExport.h"
#include "export/MemoFolder.h"
#include "export/VCardExport.h"

namespace lodestar {

ExportTarget ExportTargetOf(ExportKind kind) {
    switch (kind) {
        case ExportKind::Memos:
            return {true, "memos", "", "", "memo", "memos"};
        case ExportKind::Contacts:
            return {false, "address.vcf", "vCard files|*.vcf|All files|*.*",
                    "vcf", "address",     "addresses"};
        case ExportKind::ToDoCalendar:
            return {false, "todo.ics",   "iCalendar files|*.ics|All files|*.*",
                    "ics", "to-do item", "to-do items"};
        case ExportKind::DateBookCalendar:
            return {false, "datebook.ics", "iCalendar files|*.ics|All files|*.*",
                    "ics", "event",        "events"};
    }
    // Reached only by a value that is none of the enumerators: a file target with empty texts.
    return {};
}

RecordSelection PageSelection(ExportKind kind, const ViewState& view,
                              std::optional<int> listCategory, size_t categoryCount) {
    RecordSelection s;
    s.includeDeleted = view.ShowDeleted;
    s.includePrivate = view.ShowPrivate;
    // The list's last entry, "All", has the index categoryCount and so fails the upper test: with
    // 3 categories, entries 0 to 2 set the category and entry 3 leaves it at its default. The date
    // book is passed over whatever the caller hands in.
    if (kind != ExportKind::DateBookCalendar && listCategory && *listCategory >= 0 &&
        static_cast<size_t>(*listCategory) < categoryCount)
        s.category = *listCategory;
    // The export takes what the page lists: an empty find text filters nothing.
    s.matchFindString = FilterHidesUnmatched(view.FilterType, view.FindString);
    return s;
}

int WritePageExport(ExportKind kind, const RecordSelection& pageSelection, ExportSources sources,
                    const ViewState& view, const std::string& target) {
    // The page's find text goes with the selection; the components keep their own.
    RecordSelection selection = pageSelection;
    selection.find = view.FindString;
    switch (kind) {
        case ExportKind::Memos:
            return WriteMemoFolder(sources.memoPad, selection, target, sources.drawings).memos;
        case ExportKind::Contacts: {
            ExportResult r = AddressBookToVCard(sources.addressBook, selection, view.SortOrder);
            WriteExportFile(target, r.text);
            return r.records;
        }
        case ExportKind::ToDoCalendar:
        case ExportKind::DateBookCalendar: {
            CalendarOptions options;
            options.zone = CurrentTimeZone();
            options.zoneName = CurrentZoneName();
            ExportResult r;
            if (kind == ExportKind::ToDoCalendar) {
                // When the change time of the list's file cannot be had, value_or keeps the stamp
                // that options started with.
                options.todoStamp =
                    FileChangeTime(sources.toDoList.InputFile()).value_or(options.todoStamp);
                r = ICalendarExport(nullptr, {}, &sources.toDoList, selection, options);
            } else {
                options.eventStamp =
                    FileChangeTime(sources.dateBook.InputFile()).value_or(options.eventStamp);
                r = ICalendarExport(&sources.dateBook, selection, nullptr, {}, options);
            }
            // Written only once the whole text is made, so an exporter that raises leaves the
            // target untouched.
            WriteExportFile(target, r.text);
            return r.records;
        }
    }
    return 0;
}

std::string ExportMessage(ExportKind kind, int records, const std::string& target) {
    ExportTarget t = ExportTargetOf(kind);
    return std::to_string(records) + " " + (records == 1 ? t.one : t.many) + " written to " +
           target + ".";
}

}  // namespace lodestar
