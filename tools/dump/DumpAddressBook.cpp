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

    Json doc;
    doc["file"] = file;
    doc["truncated"] = book.Truncated();
    doc["categories"] = TextList(book.Categories());
    Json custom = Json::array();
    for (int k = 1; k <= 4; ++k) custom.push_back(Text(book.CustomLabel(k)));
    doc["customLabels"] = std::move(custom);
    Json phones = Json::array();
    for (int i = 0; i <= 7; ++i) phones.push_back(Text(book.PhoneLabel(i)));
    doc["phoneLabels"] = std::move(phones);

    Json records = Json::array();
    const RecordStore& store = book.Records();
    for (size_t r = 0; r < book.Count(); ++r) {
        book.SetEntryIndex(static_cast<int>(r));
        Json values = Json::array();
        for (size_t v = 0; v < store.ValueCount(r); ++v) values.push_back(Text(store.Value(r, v)));
        Json rec;
        rec["index"] = r;
        rec["values"] = std::move(values);
        rec["deleted"] = book.IsDeleted();
        rec["private"] = book.IsPrivate();
        rec["category"] = book.CategoryPosition();
        rec["lastFirstName"] = Text(book.LastFirstName());
        rec["companyLastName"] = Text(book.CompanyLastName());
        rec["displayedPhone"] = Text(book.DisplayedPhone());
        rec["displayedPhoneLabelId"] = book.DisplayedPhoneLabelId();
        records.push_back(std::move(rec));
    }
    doc["records"] = std::move(records);
    Print(doc);
    return 0;
}

Commands::Add addAddress{
    {"address", "address FILE", "an address book file (address.dat)", DumpAddressBook}};

}  // namespace
}  // namespace lodestar::dump
