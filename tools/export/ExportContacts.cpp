// lodestar-export contacts ADDRESS [--sort 0|1] [--vcard 3.0|4.0]: the address book as vCard.

#include "datafiles/AddressBook.h"
#include "export/VCardExport.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

// Checks the option values before the address book is opened, so a mistyped one fails without
// reading the file.
int ExportContacts(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--sort", "--vcard"});
    if (parsed.positional.size() != 1) throw UsageError{"contacts needs exactly one ADDRESS file"};
    int sort = 0;
    if (const std::string* s = parsed.Option("--sort")) {
        // The whole text is compared, not a number parsed from it: "01" or an empty value is
        // refused as well.
        if (*s != "0" && *s != "1") throw UsageError{"--sort needs 0 or 1, not " + *s};
        sort = *s == "1" ? 1 : 0;
    }
    // Without --vcard the cards are 4.0; naming 4.0 changes nothing, and only 3.0 switches the
    // version.
    VCardVersion version = VCardVersion::V4;
    if (const std::string* v = parsed.Option("--vcard")) {
        if (*v != "3.0" && *v != "4.0") throw UsageError{"--vcard needs 3.0 or 4.0, not " + *v};
        if (*v == "3.0") version = VCardVersion::V3;
    }
    const std::string& file = parsed.positional[0];
    TPAddressBook book;
    book.SetInputFile(file);
    book.LoadFromInputFile();
    // Needs the loaded book, because --category is looked up among the categories read from this
    // file.
    RecordSelection selection = SelectionFrom(parsed, book.Categories(), file);
    // The lambda holds references to locals, which is sound because Emit calls it before
    // returning.
    ExportResult result = Emit(parsed, [&](const TextDrain& drain) {
        return AddressBookToVCard(book, selection, sort, version, drain);
    });
    if (book.Truncated()) cli::WarnTruncated(file);
    ReportTallies(parsed, result);
    return 0;
}

const Commands::Add kContacts{Command{
    "contacts",
    std::string("contacts ADDRESS [--sort 0|1] [--vcard 3.0|4.0] [-o FILE] ") + kCommonUsage,
    "the address book as vCard 4.0, or 3.0 for older readers (--sort 1: named Company, "
    "Last)",
    ExportContacts}};

}  // namespace
}  // namespace lodestar::exporttool
