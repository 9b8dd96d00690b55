#pragma once
// Each desktop data file as one CSV table: a header row of field names, then one row per record
// the selection takes, texts in UTF-8 and dates in ISO 8601.

#include "export/RecordSelection.h"

namespace lodestar {

class TPMemoPad;
class TPAddressBook;
class TPToDoList;
class TPDateBook;

ExportResult MemoPadCsv(TPMemoPad& pad, const RecordSelection& selection);
ExportResult AddressBookCsv(TPAddressBook& book, const RecordSelection& selection);
ExportResult ToDoListCsv(TPToDoList& list, const RecordSelection& selection);
ExportResult DateBookCsv(TPDateBook& book, const RecordSelection& selection);

/// A category's name for an export: empty for a position outside the list.
std::string ExportCategoryName(const std::vector<std::string>& categories, int position);

}  // namespace lodestar
