// The vCard of an address: the properties each field becomes, escaping of the structured and
// text values, folding of long lines in UTF-8, and the custom fields under their labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "datafiles/AddressBook.h"
#include "export/VCardExport.h"
#include "tests/export/VCardCheck.h"

namespace lodestar {
namespace {

using exporttest::PhysicalLines;
using exporttest::VCardFaults;

// The logical lines: every CRLF followed by a blank undone.
std::vector<std::string> Unfolded(std::string text) {
    // Removes the line break and exactly one blank; a second blank belongs to the value and stays.
    // This must happen before the split, or a folded value would come out as several lines.
    for (size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
    return PhysicalLines(text);
}

// Exports one record that fills nearly every field and compares the complete list of lines, so a
// missing, surplus or misplaced property fails too.
TEST(VCardExport, EscapesFoldsAndLabelsEveryField) {
    fixtures::AddressBookBuilder b;
    // The third label is empty though its field has text, and the fourth field is empty though it
    // has a label. The first gives a line without X-LABEL, the second no line.
    b.CustomLabels({"Birthday", "Say \"hi\"", "", "Web"});
    b.Category(1, "Friends");
    fixtures::AddressRecord a;
    a.id = 77;
    a.lastName = "O'Neil; Jr";
    a.firstName = "Ren\xE9";
    a.company = "Smith, Jones & Co";
    a.title = "Head\\of\\sales";
    // The ids choose the property, as the expected lines show: 0 work, 5 the preferred voice
    // number, 4 an e-mail address, 7 cell, 3 plain voice.
    a.phoneLabelIds = {0, 5, 4, 7, 3};
    a.phones = {"555-1000", "555-2000", "rene@example.org", "555-3000", "555-4000"};
    a.address = "1 Main St\r\nFlat 2";
    a.city = "Springfield";
    // Each accented byte becomes two octets, so the line has 5 + 60 + 1 + 60 + 2 + 11 = 139 octets
    // and has to be folded.
    a.note = std::string(30, '\xE9') + " " + std::string(60, 'x') + "\r\nsecond line";
    a.category = 1;
    a.custom = {"May 1", "hello", "skipped", ""};
    b.Add(a);
    TPAddressBook book;
    book.LoadFromBuffer(b.Build());
    ExportResult r = AddressBookToVCard(book, {}, 0);
    EXPECT_EQ(r.records, 1);

    // Checked on the physical lines, since unfolding loses the places of the folds. The limit
    // leaves out the CRLF.
    for (const auto& line : PhysicalLines(r.text)) EXPECT_LE(line.size(), 75u) << line;
    const std::string e = "\xC3\xA9";  // é in UTF-8
    std::string note = "NOTE:";
    for (int i = 0; i < 30; ++i) note += e;
    note += " " + std::string(60, 'x') + "\\nsecond line";
    // Semicolons between the parts of N and ADR stay bare, while those inside a part are escaped.
    // In FN even the comma that joins last and first name is escaped, because the whole name is
    // one text.
    const std::vector<std::string> expected = {
        "BEGIN:VCARD",
        "VERSION:4.0",
        "UID;VALUE=text:address-77@lodestar",
        "FN:O'Neil\\; Jr\\, Ren" + e,
        "N:O'Neil\\; Jr;Ren" + e + ";;;",
        "ORG:Smith\\, Jones & Co",
        "TITLE:Head\\\\of\\\\sales",
        "TEL;TYPE=work:555-1000",
        "TEL;TYPE=voice;PREF=1:555-2000",
        "EMAIL:rene@example.org",
        "TEL;TYPE=cell:555-3000",
        "TEL;TYPE=voice:555-4000",
        "ADR:;;1 Main St\\nFlat 2;Springfield;;;",
        note,
        "CATEGORIES:Friends",
        "X-LODESTAR-CUSTOM1;X-LABEL=\"Birthday\":May 1",
        "X-LODESTAR-CUSTOM2;X-LABEL=\"Say ^'hi^'\":hello",
        "X-LODESTAR-CUSTOM3:skipped",
        "END:VCARD",
    };
    EXPECT_EQ(Unfolded(r.text), expected);
}

TEST(VCardExport, SortOrderNamesTheCardAndTheSelectionTakesRecords) {
    fixtures::AddressBookBuilder b;
    fixtures::AddressRecord a;
    a.lastName = "Smith";
    a.company = "Acme";
    b.Add(a);
    // A copy under another id, differing only in its private mark, so the record counts tell
    // whether it was taken.
    fixtures::AddressRecord hidden = a;
    hidden.id = 2;
    hidden.isPrivate = 1;
    b.Add(hidden);
    TPAddressBook book;
    book.LoadFromBuffer(b.Build());
    RecordSelection noPrivate;
    noPrivate.includePrivate = false;
    ExportResult byName = AddressBookToVCard(book, noPrivate, 0);
    EXPECT_EQ(byName.records, 1);
    // The line breaks on both sides make this match the whole line; without them a longer name
    // beginning with Smith would pass.
    EXPECT_NE(byName.text.find("\r\nFN:Smith\r\n"), std::string::npos);
    ExportResult byCompany = AddressBookToVCard(book, {}, 1);
    EXPECT_EQ(byCompany.records, 2);
    EXPECT_NE(byCompany.text.find("\r\nFN:Acme\\, Smith\r\n"), std::string::npos);
}

// A card with every hazard the fields may hold.
std::string HazardBook() {
    // Shared by the strict check and the exact comparison below, so a change here also changes the
    // expected lines there.
    fixtures::AddressBookBuilder b;
    b.CustomLabels({"Say \"hi\"", "caret^and\x01", "Web", ""});
    b.Category(1, "Friends, old");
    fixtures::AddressRecord a;
    a.id = 9;
    a.lastName = "O'Neil; Jr, \\III";
    // The control byte at the end comes out as an ellipsis in N, but is gone from the list name in
    // FN.
    a.firstName = "Ren\xE9\x18";
    a.company = "Smith; Jones, Co";
    a.title = "Boss\x07\x7F";
    a.phoneLabelIds = {5, 4, 6, 7, 2};
    a.phones = {"555-1000", "rene@example.org", "555-2000", "555-3000", "555-4000"};
    a.address = "1 Main St\r\nFlat 2; rear";
    // Every comma doubles when escaped: 5 + 100 + 2 + 200 = 307 octets, so the folding has to cope
    // with runs of accents and of escapes.
    a.note = std::string(50, '\xE9') + "\r\n" + std::string(100, ',');
    a.isPrivate = 1;
    a.category = 1;
    a.custom = {"one", "two", "three", "four"};
    b.Add(a);
    fixtures::AddressRecord gone;
    gone.id = 10;
    // Status 4 marks a deleted record; the tests set includeDeleted to get its card.
    gone.status = 4;
    gone.lastName = "Gone";
    gone.phoneLabelIds = {0, 1, 3, 3, 3};
    // The two empty numbers must give no TEL line.
    gone.phones = {"1", "2", "3", "", ""};
    b.Add(gone);
    return b.Build();
}

class VCardVersions : public testing::TestWithParam<VCardVersion> {};

TEST_P(VCardVersions, EveryCardPassesTheStrictCheck) {
    TPAddressBook book;
    book.LoadFromBuffer(HazardBook());
    RecordSelection all;
    all.includeDeleted = true;
    ExportResult r = AddressBookToVCard(book, all, 0, GetParam());
    EXPECT_EQ(r.records, 2);
    size_t begin = 0;
    // Cuts the text after each END:VCARD, whose 9 characters and CRLF make the 11, so that faults
    // are reported for the card they belong to.
    for (size_t end; (end = r.text.find("END:VCARD\r\n", begin)) != std::string::npos;
         begin = end + 11) {
        std::string card = r.text.substr(begin, end + 11 - begin);
        EXPECT_EQ(VCardFaults(card, GetParam()), std::vector<std::string>{}) << card;
    }
    // Nothing may follow the last card. This also fails if no card was found, because begin is
    // then still 0.
    EXPECT_EQ(begin, r.text.size());
}

INSTANTIATE_TEST_SUITE_P(Versions, VCardVersions,
                         testing::Values(VCardVersion::V3, VCardVersion::V4), [](const auto& info) {
                             return std::string(info.param == VCardVersion::V3 ? "V3" : "V4");
                         });

// What 3.0 writes in its own way: the version, the UID without a value type, the preferred
// number as a type, e-mail as internet, the private class, labels without caret escapes; and
// the marks that both versions give a private and a deleted card.
TEST(VCardExport, Version3WritesRfc2426AndBothMarkPrivateAndDeletedCards) {
    TPAddressBook book;
    book.LoadFromBuffer(HazardBook());
    RecordSelection all;
    all.includeDeleted = true;
    const std::string e = "\xC3\xA9", fffd = "\xEF\xBF\xBD";
    std::string note = "NOTE:";
    for (int i = 0; i < 50; ++i) note += e;
    note += "\\n";
    for (int i = 0; i < 100; ++i) note += "\\,";
    // A parameter in 3.0 has no escape for a double quote, so the label gets single quotes
    // instead, and a caret stays as it is. Control bytes become the replacement character.
    const std::vector<std::string> v3 = {
        "BEGIN:VCARD",
        "VERSION:3.0",
        "UID:address-9@lodestar",
        "FN:O'Neil\\; Jr\\, \\\\III\\, Ren" + e,  // the list name, trimmed
        "N:O'Neil\\; Jr\\, \\\\III;Ren" + e + "\xE2\x80\xA6;;;",
        "ORG:Smith\\; Jones\\, Co",
        "TITLE:Boss" + fffd + fffd,
        "TEL;TYPE=voice,pref:555-1000",
        "EMAIL;TYPE=internet:rene@example.org",
        "TEL;TYPE=pager:555-2000",
        "TEL;TYPE=cell:555-3000",
        "TEL;TYPE=fax:555-4000",
        "ADR:;;1 Main St\\nFlat 2\\; rear;;;;",
        note,
        "CATEGORIES:Friends\\, old",
        "CLASS:PRIVATE",
        "X-LODESTAR-CUSTOM1;X-LABEL=\"Say 'hi'\":one",
        "X-LODESTAR-CUSTOM2;X-LABEL=\"caret^and" + fffd + "\":two",
        "X-LODESTAR-CUSTOM3;X-LABEL=\"Web\":three",
        "X-LODESTAR-CUSTOM4:four",
        "END:VCARD",
        "BEGIN:VCARD",
        "VERSION:3.0",
        "UID:address-10@lodestar",
        "FN:Gone",
        "N:Gone;;;;",
        "TEL;TYPE=work:1",
        "TEL;TYPE=home:2",
        "TEL;TYPE=voice:3",
        "X-LODESTAR-DELETED:TRUE",
        "END:VCARD",
    };
    EXPECT_EQ(Unfolded(AddressBookToVCard(book, all, 0, VCardVersion::V3).text), v3);

    // For 4.0 only the lines that differ from 3.0 or carry the marks are looked up, each as a
    // whole line; their order is not checked here.
    auto v4 = Unfolded(AddressBookToVCard(book, all, 0, VCardVersion::V4).text);
    auto has = [&](const std::string& line) {
        return std::find(v4.begin(), v4.end(), line) != v4.end();
    };
    EXPECT_TRUE(has("VERSION:4.0"));
    EXPECT_TRUE(has("TEL;TYPE=voice;PREF=1:555-1000"));
    EXPECT_TRUE(has("X-LODESTAR-PRIVATE:TRUE"));
    EXPECT_TRUE(has("X-LODESTAR-DELETED:TRUE"));
    EXPECT_TRUE(has("X-LODESTAR-CUSTOM1;X-LABEL=\"Say ^'hi^'\":one"));
    // The caret introduces escapes in 4.0 parameters, so a literal one is doubled.
    EXPECT_TRUE(has("X-LODESTAR-CUSTOM2;X-LABEL=\"caret^^and" + fffd + "\":two"));
    EXPECT_FALSE(has("CLASS:PRIVATE"));
}

}  // namespace
}  // namespace lodestar
