// Sample address book: a few categories, private and deleted cards, long names and phones,
// custom fields and notes.

#include "builders/AddressBookBuilder.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

using fixtures::AddressRecord;

// Fills the fields that nearly every card sets; the rest keep what AddressRecord starts with, and
// the caller sets those it needs before Add. The strings come by value and are moved in, so
// passing literals costs no second copy.
AddressRecord Card(std::int32_t id, std::string last, std::string first, std::string company,
                   std::int32_t category) {
    AddressRecord r;
    r.id = id;
    r.lastName = std::move(last);
    r.firstName = std::move(first);
    r.company = std::move(company);
    r.category = category;
    return r;
}

// Builds cards 1001 to 1009, each covering a different case for a reader of the file, then writes
// them in one go at the end. Ids are unique, so a new card needs the next free one.
void WriteAddressBook(const SampleContext& ctx) {
    fixtures::AddressBookBuilder b;
    // The four labels name the four entries of a card's `custom` by position: "Customer No." is
    // third, as is "C-10442" on card 1001. Category numbers are indexes that cards refer to, not
    // places in a list, which the gap at 4 brings out.
    b.CustomLabels({"Birthday", "Spouse", "Customer No.", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal")
        .Category(3, "QuickList")
        .Category(5, "Suppliers");

    auto smith = Card(1001, "Smith", "John", "Acme Corporation", 1);
    smith.title = "Sales Manager";
    // Label ids pair with `phones` by position, five of each. Id 4 marks an e-mail address: here
    // it is the fifth entry, on card 1002 the third. Reordering one list means reordering the
    // other.
    smith.phoneLabelIds = {0, 1, 2, 7, 4};
    smith.phones = {"(555) 010-1000", "(555) 010-2000", "(555) 010-1001", "(555) 301-4455",
                    "john.smith@acme.example"};
    // Zero stands for no phone shown, as on card 1007, so a card that shows one needs a value from
    // 1 up.
    smith.displayedPhone = 1;
    smith.address = "1200 Industrial Parkway\r\nSuite 400";
    smith.city = "Springfield";
    smith.state = "IL";
    smith.zip = "62701";
    smith.country = "USA";
    smith.note = "Met at the trade fair.\r\nPrefers calls before noon.";
    smith.custom = {"May 14", "Mary", "C-10442", "www.acme.example"};
    b.Add(smith);

    // The name is split after \xED because a hex escape takes in every hex digit that follows:
    // "\xEDa" would be read as one escape too large for a char. The byte is an accented i in
    // Windows-1252, not UTF-8, so it also exercises the conversion of high bytes.
    auto garcia = Card(1002,
                       "Garc\xED"
                       "a",
                       "Mar\xED"
                       "a",
                       "", 2);
    garcia.phoneLabelIds = {1, 7, 4, 3, 0};
    garcia.phones = {"+34 91 555 0142", "+34 600 555 017", "maria@example.org", "", ""};
    garcia.displayedPhone = 2;
    garcia.address = "Calle Mayor 12, 3\xBA";
    garcia.city = "Madrid";
    garcia.zip = "28013";
    garcia.country = "Spain";
    garcia.custom = {"Oct 2", "Luis", "", ""};
    b.Add(garcia);

    // No last or first name, so a list has to fall back on the company to title this card.
    auto plumber = Card(1003, "", "", "Blacksmith & Sons Plumbing Ltd", 5);
    plumber.phoneLabelIds = {5, 2, 6, 0, 0};
    plumber.phones = {"(555) 777-0000", "(555) 777-0001", "(555) 777-0099", "", ""};
    plumber.displayedPhone = 1;
    plumber.note = "24-hour emergency service.";
    b.Add(plumber);

    // Long names, title and phone texts, for layouts that must cut or wrap them.
    auto doctor = Card(1004, "Okonkwo-Whitfield-Bartholomew", "Adaeze Chiamaka Elizabeth",
                       "Riverside Community Health and Family Medicine Centre", 3);
    doctor.title = "Consultant in General and Family Practice";
    doctor.phoneLabelIds = {0, 2, 5, 6, 4};
    doctor.phones = {"+44 (0)20 7946 0000 extension 4471 (reception, mornings only)",
                     "+44 (0)20 7946 0001", "+44 (0)20 7946 0002", "+44 (0)7700 900123",
                     "a.okonkwo-whitfield@riverside-health.example.co.uk"};
    doctor.displayedPhone = 1;
    // The first piece must be a std::string, since two literals can't be joined with +; from there
    // each + has a string on its left.
    doctor.note = std::string("Surgery hours:\r\n") + "Mon-Fri 08:00-18:30\r\n" +
                  "Sat 09:00-12:00\r\n" + "Closed on public holidays.";
    b.Add(doctor);

    auto secret = Card(1005, "Nakamura", "Ken", "", 2);
    secret.isPrivate = 1;
    secret.phoneLabelIds = {7, 1, 0, 0, 0};
    secret.phones = {"(555) 123-9876", "", "", "", ""};
    secret.displayedPhone = 1;
    secret.note = "Surprise party planning: keep this card private.";
    b.Add(secret);

    auto old = Card(1006, "Fischer", "Anna", "Old Supplies GmbH", 5);
    old.status = 128;  // deleted on the handheld, still in the file
    old.phones = {"+49 30 555 0100", "", "", "", ""};
    b.Add(old);

    // Names and company are all empty and category 0 gets no Category call above, so the phone
    // number is the only text on this card.
    auto unnamed = Card(1007, "", "", "", 0);
    unnamed.phones = {"(555) 000-0000", "", "", "", ""};
    unnamed.displayedPhone = 0;  // no phone shown in the list
    b.Add(unnamed);

    auto first = Card(1008, "", "Zoe", "", 9);  // a category index without a category
    first.phoneLabelIds = {7, 0, 0, 0, 0};
    first.phones = {"(555) 246-8100", "", "", "", ""};
    b.Add(first);

    auto lee = Card(1009, "Lee", "Jordan", "", 1);
    // A different status from the 128 of card 1006, so code that tests for just one of the two
    // values misses a deleted card. This one is private as well, which checks that both conditions
    // hold together.
    lee.status = 4;  // deleted
    lee.isPrivate = 1;
    b.Add(lee);

    // The folder is made before the file is written into it; MakeDirs accepts one left from an
    // earlier run.
    MakeDirs(ctx.root + "/address");
    b.WriteTo(ctx.root + "/address/address.dat");
}

// Registers the writer while static objects are set up, before main walks Writers::Sorted().
// WriteAddressBook is local to this file, so this entry is the way main reaches it; a run with
// --scale skips it.
Writers::Add addAddressBook{{"address", WriteAddressBook}};

}  // namespace
}  // namespace lodestar::sample
