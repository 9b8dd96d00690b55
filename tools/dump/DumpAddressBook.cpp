// lodestar-dump address FILE: the address book's categories, labels and records.

#include "datafiles/AddressBook.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// Records written a block at a time on the writer's threads.
constexpr size_t kRecordsPerBlock = 256;

// Writes one record's object. BeginRecord has opened it, so the EndObject here closes an object
// that this function does not visibly begin.
void Card(JsonWriter& out, const RecordStore& store, const AddressRecordView& card, size_t r) {
    BeginRecord(out, store, r, card.IsDeleted(), card.IsPrivate());
    out.Member("category", card.CategoryPosition());
    out.TextMember("lastFirstName", card.LastFirstName());
    out.TextMember("companyLastName", card.CompanyLastName());
    out.TextMember("displayedPhone", card.DisplayedPhone());
    out.Member("displayedPhoneLabelId", card.DisplayedPhoneLabelId());
    out.EndObject();
}

int DumpAddressBook(const std::vector<std::string>& args) {
    auto parsed = ParseArgs(args, {});
    if (parsed.positional.size() != 1) throw UsageError{"expects one FILE"};
    const std::string& file = parsed.positional[0];

    TPAddressBook book;
    book.Clear();
    book.SetInputFile(file);
    book.LoadFromInputFile();
    // The warning goes to standard error; the "truncated" member below tells the same to a program
    // that reads only the JSON.
    if (book.Truncated()) WarnTruncated(file);

    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", book.Truncated());
    out.Key("categories");
    TextList(out, book.Categories());
    out.Key("customLabels").BeginArray();
    // Custom labels are numbered from 1, so element 0 of the array is label 1; the phone labels
    // below start at 0 and match their positions.
    for (int k = 1; k <= 4; ++k) out.Text(book.CustomLabel(k));
    out.EndArray();
    out.Key("phoneLabels").BeginArray();
    for (int i = 0; i <= 7; ++i) out.Text(book.PhoneLabel(i));
    out.EndArray();

    out.Key("records").BeginArray();
    // The blocks are made on several threads, so the lambda only reads the book and writes to the
    // w it is given, not to out.
    out.Values(book.Count(), kRecordsPerBlock, [&book](JsonWriter& w, size_t r) {
        Card(w, book.Records(), book.Record(static_cast<int>(r)), r);
    });
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

// Constructing this object registers the subcommand, so no other file has to name it.
Commands::Add addAddress{
    {"address", "address FILE", "an address book file (address.dat)", DumpAddressBook}};

}  // namespace
}  // namespace lodestar::dump
