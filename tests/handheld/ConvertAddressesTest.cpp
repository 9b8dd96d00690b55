// Address book files converted to the handheld's address database and read back.

#include <gtest/gtest.h>

#include "builders/AddressBookBuilder.h"
#include "datafiles/AddressBook.h"
#include "handheld/HandheldRecords.h"
#include "tests/handheld/ConversionSupport.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;
using handheldtest::Convert;

// The fields not given here keep the defaults of AddressRecord; tests overwrite just those they
// are about.
AddressRecord Person(std::int32_t id, std::string last, std::string first,
                     std::string company = "") {
    AddressRecord a;
    a.id = id;
    a.lastName = std::move(last);
    a.firstName = std::move(first);
    a.company = std::move(company);
    return a;
}

// Converts one full and one empty record, then compares the result with what TPAddressBook reads
// from the same bytes, so reader and converter have to agree on every field.
TEST(ConvertAddresses, EveryFieldReadsBackAsItsSource) {
    AddressBookBuilder file;
    file.CustomLabels({"Birthday", "", "A label of 20 bytes", "Spouse"});
    file.Category(1, "Business").Category(3, "family");
    AddressRecord full = Person(5, "Smith", "Jo", "Acme");
    full.title = "Dr";
    full.phoneLabelIds = {7, 6, 5, 4, 3};
    // The third number is empty and the fifth is a single blank: the first must read back as
    // absent, the second as text.
    full.phones = {"555-1", "555-2", "", "me@example.org", " "};
    full.address = "1 Main St\r\nFlat 2";
    full.city = "Springfield";
    full.state = "IL";
    full.zip = "62701";
    full.country = "USA";
    full.note = "Met at the fair";
    // A value other than 1, to show that it too sets the secret bit.
    full.isPrivate = 2;
    // Category 2 is not defined. The record must still land in slot 3, so the slots are not closed
    // up.
    full.category = 3;
    full.custom = {"May 1", "", "x", "Sam"};
    full.displayedPhone = 4;
    file.Add(full);
    AddressRecord bare = Person(6, "", "", "");
    // Out of range for five phones; it reads back as 0, the first one.
    bare.displayedPhone = 9;
    file.Add(bare);
    std::string image = file.Build();

    auto r = Convert(HandheldKind::Addresses, image);
    ASSERT_EQ(r.Records().size(), 2u);
    // No last name sorts by the (empty) company: before Smith.
    HandheldAddress empty = DecodeAddress(r.Records()[0].data);
    for (const auto& f : empty.fields) EXPECT_EQ(f, std::nullopt);
    EXPECT_EQ(empty.displayedPhone, 0);
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(r.Records()[0].data.substr(0, 9), std::string("\x00\x04\x32\x10\0\0\0\0\0", 9));

    TPAddressBook source;
    source.LoadFromBuffer(image);
    // The source keeps file order, so the full record is entry 0 here although it is record 1
    // after the sort.
    source.SetEntryIndex(0);
    const HandheldRecord& rec = r.Records()[1];
    HandheldAddress a = DecodeAddress(rec.data);
    EXPECT_EQ(rec.uniqueId, 5u);
    EXPECT_NE(rec.attributes & kRecordSecret, 0);
    EXPECT_EQ(r.CategoryOf(1), "family");
    EXPECT_EQ(r.Slot(1), 3);
    EXPECT_EQ(a.fields[kAddrLastName], std::string(source.LastName()));
    EXPECT_EQ(a.fields[kAddrFirstName], std::string(source.FirstName()));
    EXPECT_EQ(a.fields[kAddrCompany], std::string(source.Company()));
    EXPECT_EQ(a.fields[kAddrTitle], std::string(source.Title()));
    // Phones count from 1 in the address book and from 0 in the handheld record, hence the two
    // different offsets.
    for (int k = 1; k <= 5; ++k) {
        auto phone = std::string(source.Phone(k));
        EXPECT_EQ(a.fields[kAddrPhone1 + k - 1],
                  phone.empty() ? std::nullopt : std::optional<std::string>(phone));
        EXPECT_EQ(a.phoneLabels[static_cast<size_t>(k) - 1], source.PhoneLabelId(k));
    }
    EXPECT_EQ(a.fields[kAddrPhone1 + 4], " ");  // blanks are text: present
    EXPECT_EQ(a.fields[kAddrStreet], "1 Main St\nFlat 2");
    EXPECT_EQ(a.fields[kAddrCity], std::string(source.City()));
    EXPECT_EQ(a.fields[kAddrState], std::string(source.State()));
    EXPECT_EQ(a.fields[kAddrZip], std::string(source.Zip()));
    EXPECT_EQ(a.fields[kAddrCountry], std::string(source.Country()));
    EXPECT_EQ(a.fields[kAddrNote], std::string(source.Note()));
    EXPECT_EQ(a.fields[kAddrCustom1], "May 1");
    EXPECT_EQ(a.fields[kAddrCustom1 + 1], std::nullopt);
    EXPECT_EQ(a.fields[kAddrCustom1 + 3], "Sam");
    // The same shift by one: phone 4 on the desktop is index 3 here.
    EXPECT_EQ(a.displayedPhone, 3);

    const auto& labels = r.appInfo.labels;
    EXPECT_EQ(labels[kAddrCustom1], "Birthday");
    // An empty desktop label gives way to the default text and does not count as renamed.
    EXPECT_EQ(labels[kAddrCustom1 + 1], "Custom 2");
    EXPECT_EQ(labels[kAddrCustom1 + 2], "A label of 20 b");
    EXPECT_EQ(labels[kAddrCustom1 + 3], "Spouse");
    EXPECT_EQ(labels[21], "Mobile");
    // One bit for each label that was changed: the first, third and fourth custom labels. Bit 15,
    // for the second, stays clear.
    EXPECT_EQ(r.appInfo.renamedLabels, (1u << 14) | (1u << 16) | (1u << 17));
    EXPECT_EQ(r.appInfo.country, kUnitedStates);
    EXPECT_FALSE(r.appInfo.sortByCompany);
    EXPECT_EQ(r.NotesOf(0),
              std::vector<std::string>{
                  "lost: custom label \"A label of 20 bytes\" longer than 15 bytes, cut"});
    EXPECT_TRUE(r.NotesOf(1).empty());
}

// Covers the sort order, the byte limits and label ids out of range, with a deleted record among
// the live ones.
TEST(ConvertAddresses, OrderLimitsAndLabelIds) {
    AddressBookBuilder file;
    file.Add(Person(1, "smith", "Zoe"));
    file.Add(Person(2, "", "Al", "Baker Ltd"));
    file.Add(Person(3, "Smith", "adam"));
    AddressRecord odd = Person(4, "Able", "");
    odd.phoneLabelIds = {8, -1, 2, 3, 4};
    // One byte over the limit of 4096, as the city is one over its 255, so each must lose exactly
    // one byte.
    odd.note = std::string(4097, 'n');
    odd.city = std::string(256, 'c');
    file.Add(odd);
    AddressRecord gone = Person(5, "Aaron", "");
    gone.status = 4;
    file.Add(gone);
    auto r = Convert(HandheldKind::Addresses, file.Build(), /*deleted=*/true);
    std::vector<std::uint32_t> order;
    for (const auto& rec : r.Records()) order.push_back(rec.uniqueId);
    // The keys are Able, Baker Ltd (the company, as there is no last name), then the two Smiths,
    // where case is ignored and adam precedes Zoe. Aaron would come first by name, but deleted
    // records go to the end.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{4, 2, 3, 1, 5}));
    HandheldAddress a = DecodeAddress(r.Records()[0].data);
    // Ids 8 and -1 are out of range and become 3, which the notes call Other; 2, 3 and 4 pass
    // unchanged.
    EXPECT_EQ(a.phoneLabels, (std::array<std::uint8_t, 5>{3, 3, 2, 3, 4}));
    EXPECT_EQ(a.fields[kAddrNote]->size(), 4096u);
    EXPECT_EQ(a.fields[kAddrCity]->size(), 255u);
    // The order counts as well: cut fields come first, then the phone labels.
    EXPECT_EQ(r.NotesOf(4),
              (std::vector<std::string>{"lost: city longer than 255 bytes, cut",
                                        "lost: note longer than 4096 bytes, cut",
                                        "changed: phone 1 label 8 written as Other",
                                        "changed: phone 2 label -1 written as Other"}));
    // Compared as a whole and not by mask, so the deleted record may carry neither a category slot
    // nor the secret bit.
    EXPECT_EQ(r.Records()[4].attributes, kRecordDelete);
}

}  // namespace
}  // namespace lodestar
