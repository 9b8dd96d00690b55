// The vCard of an address: the properties each field becomes, escaping of the structured and
// text values, folding of long lines in UTF-8, and the custom fields under their labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/AddressBook.h"
#include "export/VCardExport.h"
#include "tests/fixtures/AddressBookBuilder.h"

namespace lodestar {
namespace {

std::vector<std::string> PhysicalLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0, at; (at = text.find("\r\n", begin)) != std::string::npos; begin = at + 2)
        lines.push_back(text.substr(begin, at - begin));
    return lines;
}

// The logical lines: every CRLF followed by a blank undone.
std::vector<std::string> Unfolded(std::string text) {
    for (size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
    return PhysicalLines(text);
}

TEST(VCardExport, EscapesFoldsAndLabelsEveryField) {
    fixtures::AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Say \"hi\"", "", "Web"});
    b.Category(1, "Friends");
    fixtures::AddressRecord a;
    a.id = 77;
    a.lastName = "O'Neil; Jr";
    a.firstName = "Ren\xE9";
    a.company = "Smith, Jones & Co";
    a.title = "Head\\of\\sales";
    a.phoneLabelIds = {0, 5, 4, 7, 3};
    a.phones = {"555-1000", "555-2000", "rene@example.org", "555-3000", "555-4000"};
    a.address = "1 Main St\r\nFlat 2";
    a.city = "Springfield";
    a.note = std::string(30, '\xE9') + " " + std::string(60, 'x') + "\r\nsecond line";
    a.category = 1;
    a.custom = {"May 1", "hello", "skipped", ""};
    b.Add(a);
    TPAddressBook book;
    book.LoadFromBuffer(b.Build());
    ExportResult r = AddressBookToVCard(book, {}, 0);
    EXPECT_EQ(r.records, 1);

    for (const auto& line : PhysicalLines(r.text)) EXPECT_LE(line.size(), 75u) << line;
    const std::string e = "\xC3\xA9";  // é in UTF-8
    std::string note = "NOTE:";
    for (int i = 0; i < 30; ++i) note += e;
    note += " " + std::string(60, 'x') + "\\nsecond line";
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
    EXPECT_NE(byName.text.find("\r\nFN:Smith\r\n"), std::string::npos);
    ExportResult byCompany = AddressBookToVCard(book, {}, 1);
    EXPECT_EQ(byCompany.records, 2);
    EXPECT_NE(byCompany.text.find("\r\nFN:Acme\\, Smith\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lodestar
