#pragma once
// The address book as vCard 4.0 (RFC 6350): one card per record the selection takes.

#include "export/RecordSelection.h"

namespace lodestar {

class TPAddressBook;

/// `sortOrder` 0 names each card "Last, First" (FN), 1 "Company, Last", as the list does.
ExportResult AddressBookToVCard(TPAddressBook& book, const RecordSelection& selection,
                                int sortOrder);

}  // namespace lodestar
