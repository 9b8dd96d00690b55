#pragma once
// Each desktop data file as one CSV table: a header row of field names, then one row per record
// the selection takes, texts in UTF-8 and dates in ISO 8601.

#include "export/RecordSelection.h"

namespace lodestar {

class TPMemoPad;
class TPAddressBook;
class TPToDoList;
class TPDateBook;

// With a drain the text goes there in pieces as it is made.
ExportResult MemoPadCsv(const TPMemoPad& pad, const RecordSelection& selection,
                        const TextDrain& drain = {});
ExportResult AddressBookCsv(const TPAddressBook& book, const RecordSelection& selection,
                            const TextDrain& drain = {});
ExportResult ToDoListCsv(const TPToDoList& list, const RecordSelection& selection,
                         const TextDrain& drain = {});
ExportResult DateBookCsv(const TPDateBook& book, const RecordSelection& selection,
                         const TextDrain& drain = {});

/// A category's name for an export: empty for a position outside the list.
std::string ExportCategoryName(const std::vector<std::string>& categories, int position);

}  // namespace lodestar
