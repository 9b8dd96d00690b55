// Seeds for fuzz_address: a whole small book, shifted and cut records, odd headers.

#include "builders/AddressBookBuilder.h"
#include "fuzz/seeds/Seeds.h"

namespace lodestar::fuzzseeds {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

std::string Book() {
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"}).Category(1, "Business").Category(2, "Home");
    AddressRecord r;
    r.lastName = "Smith";
    r.firstName = "John";
    r.company = "Acme";
    r.phones = {"555-0100", "555-1234", "", "", "john@example.com"};
    r.category = 1;
    r.displayedPhone = 2;
    r.note = std::string(300, 'n');
    b.Add(r);
    AddressRecord s;
    s.status = 128;
    s.isPrivate = 1;
    s.company = "Blacksmith Ltd";
    // Only categories 1 and 2 are named above, so 9 points at neither of them.
    s.category = 9;
    s.codes[4] = 3;
    b.Add(s);
    return b.Build();
}

Seeds Make() {
    Seeds seeds;
    std::string book = Book();
    seeds.emplace_back("book.dat", book);
    // The 300-character note alone keeps the size above 7, so this subtraction cannot wrap round.
    seeds.emplace_back("cut.dat", book.substr(0, book.size() - 7));
    seeds.emplace_back("header-only.dat", book.substr(0, 60));
    AddressBookBuilder odd;
    // Claims 2147483647 entries, the largest signed 32-bit value, though only one record is added
    // below.
    odd.File().SecondHeader("A\nB").EntryCount(0x7FFFFFFF);
    odd.Category(200, "High index").Category(3, "alpha").Category(4, "Alpha");
    AddressRecord r;
    r.phoneLabelIds = {-1, 8, 255, 7, 0};
    r.displayedPhone = 6;
    r.codes = {{8, 0}, {25, 5}, {30, 8}};
    odd.Add(r);
    seeds.emplace_back("odd.dat", odd.Build());
    return seeds;
}

// Registers during static initialisation, so the target is listed before main walks the registry;
// Make itself runs only when main calls it.
Targets::Add addAddress{{"fuzz_address", Make}};

}  // namespace
}  // namespace lodestar::fuzzseeds
