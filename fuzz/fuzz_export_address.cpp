// The address book's exports over arbitrary address book files: the vCard text, in both name
// orders and in vCard 4.0 and 3.0, passes the strict vCard check with one card per record it
// counts; the CSV table has one row per record, each with the header's number of fields.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "datafiles/AddressBook.h"
#include "export/CsvExport.h"
#include "export/VCardExport.h"
#include "fuzz/Require.h"
#include "tests/fixtures/ExportChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lodestar;
    using fuzz::Require;
    TPAddressBook book;
    if (!fuzz::Load(book, data, size)) return 0;
    const RecordSelection all = fuzz::EveryRecord();
    const std::pair<int, VCardVersion> kinds[] = {
        {0, VCardVersion::V4}, {1, VCardVersion::V4}, {0, VCardVersion::V3}};
    for (const auto& [sortOrder, version] : kinds) {
        ExportResult cards = AddressBookToVCard(book, all, sortOrder, version);
        int count = -1;
        Require(fixtures::VCardProblem(cards.text, &count), "vCard", cards.text);
        Require(count == cards.records, "the cards are not the records counted");
    }
    ExportResult csv = AddressBookCsv(book, all);
    fuzz::RequireCsvTable(csv);
    return 0;
}
