// Loads an address book from arbitrary bytes and reads every accessor of every record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafiles/AddressBook.h"
#include "datafiles/DesktopFile.h"
#include "fuzz/Pieces.h"

// Loads one input from memory and again from a file, and traps when the two disagree on refusal or
// contents. An accepted book is then walked by its current entry: SetEntryIndex picks the record
// the accessors after it read. Their lengths go into one sum, so the results are used.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lodestar::TPAddressBook book;
    try {
        book.LoadFromBuffer(bytes);
    } catch (const lodestar::WrongFileKind&) {
        // Only the refusal is compared here; the check returns before it looks at the book's
        // contents.
        lodestar::fuzz::CheckReadFromFile(bytes, book, true);
        return 0;  // a schema of another kind: refused before any record
    }
    lodestar::fuzz::CheckReadFromFile(bytes, book, false);
    book.SetFindString("A1");
    size_t sink = 0;
    for (int k = 0; k <= 5; ++k) sink += book.CustomLabel(k).size();
    for (int i = -1; i <= 8; ++i) sink += book.PhoneLabel(i).size();
    const int count = static_cast<int>(book.Count());
    for (int r = -1; r <= count; ++r) {  // one index on each side of the records as well
        book.SetEntryIndex(r);
        sink += book.LastName().size() + book.FirstName().size() + book.Title().size() +
                book.Company().size() + book.Address().size() + book.City().size() +
                book.State().size() + book.Zip().size() + book.Country().size() +
                book.Note().size();
        // Phones run from 1 to 5 and custom fields from 1 to 4, so 0 and 6 fall outside both.
        for (int k = 0; k <= 6; ++k) {
            sink += book.Phone(k).size();
            sink += book.PhoneLabel(book.PhoneLabelId(k)).size();
            sink += book.Custom(k).size();
        }
        sink += static_cast<size_t>(book.CategoryPosition());
        sink += book.IsDeleted() + book.IsPrivate() + book.MatchesFindString();
        sink += book.DisplayedPhone().size();
        sink += book.PhoneLabel(book.DisplayedPhoneLabelId()).size();
        sink += book.LastFirstName().size() + book.CompanyLastName().size();
    }
    // Values(0) needs a first record, which an empty book lacks.
    if (count > 0) sink += book.Values(0).size();
    book.Clear();
    // Gives 0 unless the sum equals the largest size_t.
    return sink == static_cast<size_t>(-1) ? 1 : 0;
}
