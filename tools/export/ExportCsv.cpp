// lodestar-export csv memopad|address|todo|datebook FILE: one CSV table of the file's records.

#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "export/CsvExport.h"
#include "tools/export/Export.h"

namespace lodestar::exporttool {
namespace {

// The steps all four kinds share. Book is named by the caller, while Table is deduced from the
// function passed; a new kind needs a Book with the same loading, Categories and Truncated
// members, and a table function taking book, selection and drain.
template <typename Book, typename Table>
int Export(const ParsedArgs& parsed, const std::string& file, Table table) {
    Book book;
    book.SetInputFile(file);
    book.LoadFromInputFile();
    // Done before Emit, so an unknown category raises its error while the output is still
    // untouched.
    RecordSelection selection = SelectionFrom(parsed, book.Categories(), file);
    ExportResult result =
        Emit(parsed, [&](const TextDrain& drain) { return table(book, selection, drain); });
    if (book.Truncated()) cli::WarnTruncated(file);
    ReportTallies(parsed, result);
    return 0;
}

// The first positional argument picks the reader and its table function; the file's content is not
// consulted to check that choice.
int ExportCsv(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseExportArgs(args);
    if (parsed.positional.size() != 2) throw UsageError{"csv needs a KIND and one FILE"};
    const std::string& kind = parsed.positional[0];
    const std::string& file = parsed.positional[1];
    if (kind == "memopad") return Export<TPMemoPad>(parsed, file, MemoPadCsv);
    if (kind == "address") return Export<TPAddressBook>(parsed, file, AddressBookCsv);
    if (kind == "todo") return Export<TPToDoList>(parsed, file, ToDoListCsv);
    if (kind == "datebook") return Export<TPDateBook>(parsed, file, DateBookCsv);
    throw UsageError{"csv needs memopad, address, todo or datebook, not " + kind};
}

const Commands::Add kCsv{
    Command{"csv", std::string("csv memopad|address|todo|datebook FILE [-o FILE] ") + kCommonUsage,
            "the records of any desktop data file as a CSV table", ExportCsv}};

}  // namespace
}  // namespace lodestar::exporttool
