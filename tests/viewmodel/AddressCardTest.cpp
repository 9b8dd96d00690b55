// The address card: which lines it gets, at which size, with which tab stops and indents.

#include "viewer/model/AddressCard.h"

#include <gtest/gtest.h>

#include "builders/AddressBookBuilder.h"
#include "datafiles/AddressBook.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

// The record goes through the builder's byte image and LoadFromBuffer, so the cards under test are
// composed from parsed data, not from the fixture itself. It is the book's one record, hence the
// index 0 passed to Compose. The labels belong to the four custom fields by position.
TPAddressBook LoadOne(const AddressRecord& r, std::array<std::string, 4> labels = {
                                                  "Birthday", "Spouse", "Customer", "Web"}) {
    TPAddressBook book;
    book.LoadFromBuffer(AddressBookBuilder().CustomLabels(labels).Add(r).Build());
    return book;
}

// A record with nothing filled.
AddressRecord Blank() {
    // All five phones are emptied explicitly, so a case shows just the fields it fills and each
    // expected line can be traced to one of them.
    AddressRecord r;
    r.phones = {"", "", "", "", ""};
    return r;
}

// The card as "points|text" lines.
std::vector<std::string> Shape(const AddressCard& card) {
    // Tab stops and indents are left out here and checked in TabStopsAndIndents. An empty line of
    // the card appears as "8|".
    std::vector<std::string> out;
    for (const CardLine& l : card.Lines()) out.push_back(std::to_string(l.points) + "|" + l.text);
    return out;
}

TEST(AddressCard, LinesOfTheCard) {
    struct Case {
        const char* name;
        AddressRecord record;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    {
        AddressRecord r = Blank();
        r.firstName = "John";
        r.lastName = "Smith";
        r.title = "Manager";
        r.company = "Acme";
        r.phones[0] = "555-0100";
        // The name takes the 11 point heading and the rest stays at 8. The phone block has an
        // empty line on both sides, and the tab after "Work:" carries the number to the value
        // column.
        cases.push_back(
            {"name, title, company and one phone",
             r,
             {"11|John Smith", "8|Manager", "8|Acme", "8|", "8|Work:\t555-0100", "8|"}});
    }
    {
        AddressRecord r = Blank();
        r.company = "Acme";
        r.title = "Manager";
        // Without a name the company moves up into the heading and is not repeated below the
        // title.
        cases.push_back({"only company and title", r, {"11|Acme", "8|Manager", "8|"}});
    }
    {
        AddressRecord r = Blank();
        r.title = "Manager";
        cases.push_back({"only a title: no heading line", r, {"8|Manager", "8|"}});
    }
    {
        AddressRecord r = Blank();
        r.address = "1 Main St";
        // The separator depends on something standing above the block; on an empty card it would
        // leave a gap at the top.
        cases.push_back({"only a street address: no empty line before it", r, {"8|1 Main St"}});
    }
    {
        AddressRecord r = Blank();
        r.firstName = "  Ann";
        r.lastName = "Lee";
        r.address = "1 Main St\r\nFlat 2";
        cases.push_back(
            {"no phone: one empty line, from the postal block; leading blanks of "
             "the first name go; the street's line break makes two lines",
             r,
             {"11|Ann Lee", "8|", "8|1 Main St", "8|Flat 2"}});
    }
    {
        AddressRecord r = Blank();
        r.lastName = "Lee";
        r.phones = {"", "", "1", "", "2"};
        // Ids pair with phones by position: the third phone has id 7, "Mobile", and the fifth has
        // id 9, which has no label, so its line starts with the bare colon.
        r.phoneLabelIds = {0, 0, 7, 0, 9};
        cases.push_back({"only the filled phones, an id without a label has none",
                         r,
                         {"11|Lee", "8|", "8|Mobile:\t1", "8|:\t2", "8|"}});
    }
    // The comma needs both a filled city and a state: "C" and "Z" give "C Z". A missing zip still
    // leaves the blank after the state. A city of one blank gets no comma, yet the line starts
    // with a blank.
    for (auto [city, state, zip, line] : {std::tuple{"C", "S", "Z", "C, S Z"},
                                          {"C", "", "Z", "C Z"},
                                          {"", "S", "Z", "S Z"},
                                          {"", "", "Z", "Z"},
                                          {"C", "S", "", "C, S "},
                                          {" ", "S", "Z", " S Z"}}) {
        AddressRecord r = Blank();
        r.city = city;
        r.state = state;
        r.zip = zip;
        cases.push_back({"city line", r, {std::string("8|") + line}});
    }
    {
        AddressRecord r = Blank();
        r.company = "Acme";
        // Fields 0 and 3 are filled, so they take labels 0 and 3, "Birthday" and "Web"; the empty
        // ones between them leave neither a line nor a gap.
        r.custom = {"May 1", "", "", "acme.example"};
        r.note = "Call first.\r\nNever on Sunday.";
        cases.push_back({"two custom fields and the note, each in its own block",
                         r,
                         {"11|Acme", "8|", "8|Birthday:\tMay 1", "8|", "8|Web:\tacme.example", "8|",
                          "8|Call first.", "8|Never on Sunday."}});
    }
    {
        AddressRecord r = Blank();
        // The second line starts with a tab in place of the label, which keeps it under the value.
        // A bare line feed breaks the line just as a carriage return and line feed do.
        r.custom = {"", "Line one\nline two", "", ""};
        cases.push_back(
            {"a custom field of two lines", r, {"8|Spouse:\tLine one", "8|\tline two"}});
    }
    {
        AddressRecord r = Blank();
        r.country = "Spain";
        // A note of blanks must not bring its separator either, or the card would end in a stray
        // empty line.
        r.note = "  ";
        cases.push_back({"a blank note adds nothing", r, {"8|Spain"}});
    }
    for (const auto& c : cases) {
        TPAddressBook book = LoadOne(c.record);
        AddressCard card = AddressCard::Compose(book, 0, FixedCharWidth(6));
        EXPECT_EQ(Shape(card), c.lines) << c.name;
    }
}

// At 5 pixels a character, "Birthday: " is 10 characters or 50 pixels and gives column 40. "Web: "
// is only 25, so the minimum of 36 applies and gives 28. Both agree with four fifths of the pixel
// width, fraction dropped. "Birthdays: " would be 55 pixels, but its field is empty.
TEST(AddressCard, TabStopsAndIndents) {
    struct Case {
        const char* name;
        std::array<std::string, 4> labels;
        std::array<std::string, 4> custom;
        int column;
    } cases[] = {
        {"labels narrower than 36 pixels", {"Web", "", "", ""}, {"x", "", "", ""}, 28},
        {"a label 50 pixels wide with its colon and blank",
         {"Birthday", "", "", ""},
         {"x", "", "", ""},
         40},
        {"an empty custom field's label does not count",
         {"Web", "Birthdays", "", ""},
         {"x", "", "", ""},
         28},
    };
    for (const auto& c : cases) {
        AddressRecord r = Blank();
        r.lastName = "Lee";
        r.phones[0] = "555";
        r.custom = c.custom;
        TPAddressBook book = LoadOne(r, c.labels);
        AddressCard card = AddressCard::Compose(book, 0, FixedCharWidth(5));
        EXPECT_EQ(card.LabelColumn(), c.column) << c.name;
        const int a = c.column;
        // Heading and empty lines carry the same stops as the rest. Column 28 gives 28, 44, 60, 76
        // and 92.
        for (const CardLine& l : card.Lines())
            EXPECT_EQ(l.tabStops, (std::array<int, 5>{a, a + 16, a + 32, a + 48, a + 64}))
                << c.name;
        // Heading, empty line, phone, empty line, custom field: only the phone block wraps
        // into the value column.
        std::vector<int> indents;
        for (const CardLine& l : card.Lines()) indents.push_back(l.continuationIndent);
        EXPECT_EQ(indents, (std::vector<int>{1, a, a, 1, 1})) << c.name;
    }
}

// Width plays no part in these results: long words stay whole and no break is added. The one
// change is a tab after each line feed, so further lines start in the value column; a carriage
// return before it stays.
TEST(AddressCard, LayoutCardValue) {
    const std::string word30 = "abcdefghijklmnopqrstuvwxyz0123";
    struct Case {
        const char* name;
        std::string value;
        std::string laidOut;
    } cases[] = {
        {"a value that fits", "555-0100", "555-0100"},
        {"an unbroken word too wide is kept as it is", word30, word30},
        {"a long e-mail address", "a.okonkwo-whitfield@riverside-e-health.example.co.uk",
         "a.okonkwo-whitfield@riverside-e-health.example.co.uk"},
        {"a first word that fits, then a long one", "555 " + word30, "555 " + word30},
        {"a long word, then a further line", "a " + word30 + "\r\nb", "a " + word30 + "\r\n\tb"},
        {"every line feed is followed by a tab", "a\nb\nc", "a\n\tb\n\tc"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LayoutCardValue(c.value), c.laidOut) << c.name;
}

TEST(AddressCard, AddCardLineSkipsBlankTextAndKeepsFilledTextUntrimmed) {
    AddressCard card;
    card.AddCardLine("");
    card.AddCardLine(" \t\r\n");
    EXPECT_TRUE(card.Lines().empty());
    card.AddCardLine("  x ");
    // An assertion that stops the test is needed here, because the next line reads element 0.
    ASSERT_EQ(card.Lines().size(), 1u);
    EXPECT_EQ(card.Lines()[0].text, "  x ");
    EXPECT_FALSE(card.LastLineEmpty());
}

}  // namespace
}  // namespace lodestar
