// lodestar-dump address FILE: the address book's categories, labels and records.

#include "datafiles/AddressBook.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

int DumpAddressBook(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args, {});
    if (parsed.positional.size() != 1) throw UsageError{"expects one FILE"};
    const std::string& file = parsed.positional[0];

    TPAddressBook book;
    book.Clear();
    book.SetInputFile(file);
    book.LoadFromInputFile();
    if (book.Truncated()) WarnTruncated(file);

    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", book.Truncated());
    out.Key("categories");
    TextList(out, book.Categories());
    out.Key("customLabels").BeginArray();
    for (int k = 1; k <= 4; ++k) out.Text(book.CustomLabel(k));
    out.EndArray();
    out.Key("phoneLabels").BeginArray();
    for (int i = 0; i <= 7; ++i) out.Text(book.PhoneLabel(i));
    out.EndArray();

    out.Key("records").BeginArray();
    const RecordStore& store = book.Records();
    for (size_t r = 0; r < book.Count(); ++r) {
        book.SetEntryIndex(static_cast<int>(r));
        out.BeginObject();
        out.Member("index", r);
        out.Key("values").BeginArray();
        for (size_t v = 0; v < store.ValueCount(r); ++v) out.Text(store.Value(r, v));
        out.EndArray();
        out.Member("deleted", book.IsDeleted());
        out.Member("private", book.IsPrivate());
        out.Member("category", book.CategoryPosition());
        out.TextMember("lastFirstName", book.LastFirstName());
        out.TextMember("companyLastName", book.CompanyLastName());
        out.TextMember("displayedPhone", book.DisplayedPhone());
        out.Member("displayedPhoneLabelId", book.DisplayedPhoneLabelId());
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

Commands::Add addAddress{
    {"address", "address FILE", "an address book file (address.dat)", DumpAddressBook}};

}  // namespace
}  // namespace lodestar::dump
