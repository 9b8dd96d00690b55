#pragma once
// "Export..." of the tray menu and the page menu: what the page on show exports (the memo pad as
// a folder of memos, the address book as vCard, the to-do list and the date book as iCalendar),
// which of its records (the list category, the private and deleted rules and the filter as the
// page shows them), and the writing itself.

#include <optional>
#include <string>

#include "export/RecordSelection.h"
#include "viewer/model/MainWindowModel.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

class TPMemoPad;
class TPAddressBook;
class TPToDoList;
class TPDateBook;
class TMemoPlusDrawingDB;

enum class ExportKind { Memos, Contacts, ToDoCalendar, DateBookCalendar };

/// The export of a page: the memo and drawing pages export the memo pad, the address pages the
/// address book, the to-do pages the to-do list, the month, day and event pages the date book
/// (the page table's column).
ExportKind ExportKindOf(Page page);

/// What the dialog offers and the message names for a kind.
struct ExportTarget {
    bool folder = false;        ///< the memos go into a folder
    const char* fileName = "";  ///< the name the dialog proposes
    const char* filter = "";    ///< in the "description|patterns" form
    const char* suffix = "";    ///< without the dot
    const char* one = "";       ///< "1 memo"
    const char* many = "";      ///< "2 memos"
};
ExportTarget ExportTargetOf(ExportKind kind);

/// The records the page shows: its list category entry (`listCategory`, the last entry "All";
/// the date book has none), private records when they are shown, deleted ones when they are
/// shown, and under the filter mode only the matching ones. As the lists do, an empty find text
/// then leaves the memo and to-do lists empty and the address book and date book whole.
RecordSelection PageSelection(ExportKind kind, const ViewState& view,
                              std::optional<int> listCategory, size_t categoryCount);

/// The components an export reads.
struct ExportSources {
    const TPMemoPad& memoPad;
    const TPAddressBook& addressBook;
    const TPToDoList& toDoList;
    const TPDateBook& dateBook;
    /// The drawings written beside the memos; none without.
    const TMemoPlusDrawingDB* drawings = nullptr;
};

/// Writes the export to `target` (a folder for the memos and their drawings, else a file,
/// atomically) and returns
/// the number of records written; raises LodestarError when it cannot be written. Records
/// match the view's find text; the components' cursors and find texts stay as they were.
int WritePageExport(ExportKind kind, const RecordSelection& selection, ExportSources sources,
                    const ViewState& view, const std::string& target);

/// "3 memos written to /home/me/memos." for the message box.
std::string ExportMessage(ExportKind kind, int records, const std::string& target);

}  // namespace lodestar
