#pragma once
// The address book as vCard 4.0 (RFC 6350), or 3.0 (RFC 2426) for older readers: one card per
// record the selection takes.

#include "export/RecordSelection.h"

namespace lodestar {

class TPAddressBook;

enum class VCardVersion { V3, V4 };

/// `sortOrder` 0 names each card "Last, First" (FN), 1 "Company, Last", as the list does. With
/// a drain the text goes there in pieces as it is made.
ExportResult AddressBookToVCard(const TPAddressBook& book, const RecordSelection& selection,
                                int sortOrder, VCardVersion version = VCardVersion::V4,
                                const TextDrain& drain = {});

}  // namespace lodestar
