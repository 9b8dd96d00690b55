// lodestar-export contacts ADDRESS [--sort 0|1]: the address book as vCard 4.0.

#include "datafiles/AddressBook.h"
#include "export/VCardExport.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

int ExportContacts(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args, {"--sort"});
    if (parsed.positional.size() != 1) throw UsageError{"contacts needs exactly one ADDRESS file"};
    int sort = 0;
    if (const std::string* s = parsed.Option("--sort")) {
        if (*s != "0" && *s != "1") throw UsageError{"--sort needs 0 or 1, not " + *s};
        sort = *s == "1" ? 1 : 0;
    }
    const std::string& file = parsed.positional[0];
    TPAddressBook book;
    book.SetInputFile(file);
    book.LoadFromInputFile();
    RecordSelection selection = SelectionFrom(parsed, book.Categories(), file);
    Emit(parsed, AddressBookToVCard(book, selection, sort).text);
    if (book.Truncated()) cli::WarnTruncated(file);
    return 0;
}

const Commands::Add kContacts{
    Command{"contacts", std::string("contacts ADDRESS [--sort 0|1] [-o FILE] ") + kCommonUsage,
            "the address book as vCard 4.0 (--sort 1: named Company, Last)", ExportContacts}};

}  // namespace
}  // namespace lodestar::exporttool
