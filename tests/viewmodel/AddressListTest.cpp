// The address list's rules: the category box, which rows are listed and in which order, the
// look-up and its keys, and the shortening of a row that does not fit.

#include "viewer/model/AddressList.h"

#include <gtest/gtest.h>

#include "builders/AddressBookBuilder.h"
#include "datafiles/AddressBook.h"
#include "viewer/model/CategoryEntries.h"
#include "viewer/model/ListCollation.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

// Category 0 is the default, the entry the box shows as Unfiled.
AddressRecord Card(std::string last, std::string first, std::string company, int category = 0) {
    AddressRecord r;
    r.lastName = std::move(last);
    r.firstName = std::move(first);
    r.company = std::move(company);
    r.category = category;
    return r;
}

// Records keep the order of the vector, so a position in it is the index the tests expect in
// AddressRow and pass to LayoutAddressRow. Categories 1 and 2 must match the box positions used by
// Rules.
TPAddressBook Load(const std::vector<AddressRecord>& records) {
    AddressBookBuilder b;
    b.Category(1, "Business").Category(2, "Personal");
    for (const auto& r : records) b.Add(r);
    TPAddressBook book;
    book.LoadFromBuffer(b.Build());
    return book;
}

// The rules for a box of Unfiled, Business, Personal and All.
AddressListRules Rules(int category, bool showPrivate = true, bool showDeleted = false,
                       FilterMode filterType = FilterMode::None, std::string find = "",
                       int sortOrder = 0) {
    AddressListRules r;
    r.category = category;
    // All is no stored category but the entry after the last one: 0 to 2 are Unfiled, Business and
    // Personal, so a category of 3 lists every category. Adding a category in Load would move this
    // index.
    r.allIndex = 3;
    r.showPrivate = showPrivate;
    r.showDeleted = showDeleted;
    r.filterType = filterType;
    r.findString = std::move(find);
    r.sortOrder = sortOrder;
    return r;
}

std::vector<std::string> Texts(const std::vector<AddressRow>& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(r.text);
    return t;
}

TEST(AddressList, CategoryBoxAndTheRememberedEntry) {
    TPAddressBook book = Load({});
    EXPECT_EQ(CategoryBoxEntries(book.Categories()),
              (std::vector<std::string>{"Unfiled", "Business", "Personal", "All"}));
    // A remembered entry inside the box is kept. Anything outside it, such as -1, 4 or 5 with four
    // entries, falls back to the last entry, count - 1, which is All.
    struct Case {
        int remembered, count, selected;
    } cases[] = {{0, 4, 0}, {2, 4, 2}, {3, 4, 3}, {5, 4, 3}, {4, 4, 3}, {-1, 4, 3}, {1, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ListCategoryEntry(c.remembered, c.count), c.selected) << c.remembered;
}

TEST(AddressList, WhichRecordsAreListed) {
    auto smith = Card("Smith", "John", "Acme", 1);
    auto jones = Card("Jones", "", "", 0);
    auto secret = Card("Private", "Pat", "", 2);
    secret.isPrivate = 1;
    auto gone = Card("Deleted", "Dee", "", 1);
    // Status 128 makes the record count as deleted, so it is missing even from All and shows up
    // only in the case that turns deleted records on.
    gone.status = 128;
    // The row text is just "Brown", but the company contains the find text. This record proves
    // that the filter searches more than what the row shows, and that "SMITH" also matches inside
    // "Smithy".
    auto smithy = Card("Brown", "", "Smithy Tools", 2);
    TPAddressBook book = Load({smith, jones, secret, gone, smithy});
    struct Case {
        const char* name;
        AddressListRules rules;
        std::vector<std::string> texts;
    } cases[] = {
        {"All", Rules(3), {"Brown", "Jones", "Private, Pat", "Smith, John"}},
        {"Unfiled", Rules(0), {"Jones"}},
        {"Business", Rules(1), {"Smith, John"}},
        {"private on by default", Rules(2), {"Brown", "Private, Pat"}},
        {"private off", Rules(2, false), {"Brown"}},
        {"deleted on", Rules(1, true, true), {"Deleted, Dee", "Smith, John"}},
        {"filter SMITH",
         Rules(3, true, false, FilterMode::Filter, "SMITH"),
         {"Brown", "Smith, John"}},
        {"filter with an empty find text lists everything",
         Rules(3, true, false, FilterMode::Filter, "  "),
         {"Brown", "Jones", "Private, Pat", "Smith, John"}},
        {"highlight lists everything",
         Rules(3, true, false, FilterMode::Highlight, "SMITH"),
         {"Brown", "Jones", "Private, Pat", "Smith, John"}},
        {"company first",
         Rules(3, true, false, FilterMode::None, "", 1),
         {"Acme, Smith", "Jones", "Private", "Smithy Tools, Brown"}},
    };
    // With sort order 1 the text becomes company and last name without the first name, so
    // "Private, Pat" turns into "Private". The rows are then sorted by that new text.
    for (const auto& c : cases) {
        std::vector<AddressRow> rows = BuildAddressRows(book, c.rules);
        EXPECT_EQ(Texts(rows), c.texts) << c.name;
    }
}

TEST(AddressList, SortOrderOneListsTheCompanyFirst) {
    // By last name Baker would come first; with the company in front, "Acme, Zorn" does. The
    // indexes still point into the book, so a row can be traced to its record after sorting.
    TPAddressBook book = Load({Card("Zorn", "Al", "Acme"), Card("Baker", "", "")});
    std::vector<AddressRow> rows =
        BuildAddressRows(book, Rules(3, true, false, FilterMode::None, "", 1));
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"Acme, Zorn", "Baker"}));
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[1].index, 1);
}

TEST(AddressList, OrderIgnoresCaseAndAccentsAndKeepsFileOrderForEqualTexts) {
    // Names are single-byte text, with 0xC1 for the accented A. A hex escape takes in every hex
    // digit that follows, so the literal works because "v" is not one; before a letter from a to f
    // the string would have to be split.
    TPAddressBook book = Load({Card("zeta", "", ""), Card("\xC1vila", "", ""),
                               Card("adams", "", ""), Card("Adams", "", ""), Card("Avery", "", ""),
                               Card("ADAMS", "", ""), Card("b", "", "")});
    std::vector<AddressRow> rows = BuildAddressRows(book, Rules(3));
    std::vector<int> indexes;
    for (const auto& r : rows) indexes.push_back(r.index);
    // adams, Adams and ADAMS are equal: file order. Ávila sorts among the A's.
    EXPECT_EQ(indexes, (std::vector<int>{2, 3, 5, 4, 1, 6, 0}));
    // Letters are compared first without case or accent, so the accented "ete" comes before "etf".
    // Only when they are equal does an accent count, putting the accented text after the plain
    // one. A difference in case alone gives 0, which is what leaves adams, Adams and ADAMS in file
    // order. The "[" and the thorn come after Z.
    struct Case {
        const char *a, *b;
        int order;
    } cases[] = {{"abc", "ABD", -1},         {"ab", "abc", -1},   {"\xE9t\xE9", "ETE", 1},
                 {"\xE9t\xE9", "etf", -1},   {"Zorn", "[x]", -1}, {"\xFEorn", "Zorn", 1},
                 {"m\xFCller", "MULLER", 1}, {"same", "SAME", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CompareListText(c.a, c.b), c.order) << c.a << " / " << c.b;
}

TEST(AddressList, LookUpFindsTheFirstRowWithThePrefix) {
    std::vector<AddressRow> rows = {
        {"Adams", 0}, {"baker", 1}, {"Bell", 2}, {"\xC9mile", 3}, {"Smith, John", 4}};
    // The prefix match ignores case and accents, so "e" finds the row with the accented E. Empty
    // text matches the first row, while a text longer than the row, such as "Smith, John and",
    // cannot be its prefix and gives -1.
    struct Case {
        const char* text;
        int row;
    } cases[] = {{"b", 1},    {"B", 1},        {"be", 2},
                 {"bz", -1},  {"", 0},         {"e", 3},
                 {"\xE9", 3}, {"smith, j", 4}, {"Smith, John and", -1}};
    for (const auto& c : cases) EXPECT_EQ(LookUpRow(rows, c.text), c.row) << c.text;
    // With no rows there is no first row to return, so even empty text gives -1.
    EXPECT_EQ(LookUpRow({}, ""), -1);
}

TEST(AddressList, KeysOfTheLookUpBox) {
    struct Case {
        LookUpKey key;
        // Here k is the current row, -1 for none, n the number of rows and v the rows in view. A
        // page moves v - 1 rows, so 3 becomes 13. A landing one row short of an end goes on to
        // that end: 18 would reach 28 but gives 29, and 11 would reach 1 but gives 0. Up from the
        // first row and Down from the last give -1, as does an empty list.
        int k, n, v, row;
    } cases[] = {
        {LookUpKey::PageDown, 3, 30, 11, 13},  {LookUpKey::PageDown, 20, 30, 11, 29},
        {LookUpKey::PageDown, 17, 30, 11, 27}, {LookUpKey::PageDown, 18, 30, 11, 29},
        {LookUpKey::PageDown, -1, 30, 11, 9},  {LookUpKey::PageDown, 0, 5, 11, 4},
        {LookUpKey::PageUp, 20, 30, 11, 10},   {LookUpKey::PageUp, 11, 30, 11, 0},
        {LookUpKey::PageUp, 12, 30, 11, 2},    {LookUpKey::PageUp, -1, 30, 11, 0},
        {LookUpKey::Up, 5, 30, 11, 4},         {LookUpKey::Up, 0, 30, 11, -1},
        {LookUpKey::Up, -1, 30, 11, -1},       {LookUpKey::Down, 5, 30, 11, 6},
        {LookUpKey::Down, 29, 30, 11, -1},     {LookUpKey::Down, -1, 30, 11, 0},
        {LookUpKey::Down, -1, 0, 11, -1},      {LookUpKey::PageDown, -1, 0, 11, -1},
        {LookUpKey::PageUp, -1, 0, 11, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookUpKeyRow(c.key, c.k, c.n, c.v), c.row)
            << static_cast<int>(c.key) << " k=" << c.k << " n=" << c.n;
    // Enter needs both a current row and a list that is not empty; row 0 of no rows is refused.
    EXPECT_TRUE(LookUpEnterOpens(0, 1));
    EXPECT_FALSE(LookUpEnterOpens(-1, 3));
    EXPECT_FALSE(LookUpEnterOpens(0, 0));
}

// With every character 6 pixels wide a row of 224 pixels fits 35 characters.
TEST(AddressList, ShorteningOfALongRow) {
    // No two characters are alike, so a cut at the wrong place shows up in the comparison.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    auto first = [&](size_t n) { return alphabet.substr(0, n); };
    struct Case {
        const char* branch;
        // The phone is set from the right edge, 9 pixels in: 224 - 9 - 48 = 167 for eight
        // characters. A name of 26 characters, 156 pixels, clears it; one of 27, 162 pixels, comes
        // too close. The cut then goes well beyond the least needed, down to 15 characters and the
        // dots. In the last case 150 - 9 - 78 = 63, left of the row's own edge at 100.
        int left, right;
        std::string name, phone;
        std::string shortName, shortPhone;
        int phoneStart;
    } cases[] = {
        {"both fit", 0, 224, "Smith, John", "555-1234", "Smith, John", "555-1234", 167},
        {"a short phone: the name gives way", 0, 224, first(30), "555-1234", first(15) + "...",
         "555-1234", 167},
        {"the name just clears the phone", 0, 224, first(26), "555-1234", first(26), "555-1234",
         167},
        {"the name just meets the phone", 0, 224, first(27), "555-1234", first(15) + "...",
         "555-1234", 167},
        {"a short name: the phone gives way", 0, 224, "Bo", first(40), "Bo", first(19) + "...", 83},
        {"both long and equal: both give way", 0, 224, first(20), first(20), first(14) + "...",
         first(14) + "...", 113},
        {"both long: the phone gives way alone once the name is at 12", 0, 224, first(14),
         first(25), first(12) + "...", first(16) + "...", 101},
        {"an empty name that cannot give way ends the loop", 100, 150, "", first(10), "...",
         first(10) + "...", 63},
    };
    for (const auto& c : cases) {
        ShortenedAddressRow r =
            ShortenAddressRow(c.name, c.phone, c.left, c.right, FixedCharWidth(6));
        EXPECT_EQ(r.name, c.shortName) << c.branch;
        EXPECT_EQ(r.phone, c.shortPhone) << c.branch;
        EXPECT_EQ(r.phoneStart, c.phoneStart) << c.branch;
    }
}

TEST(AddressList, RowLayoutLetterAndColour) {
    auto mobile = Card("Smith", "John", "", 0);
    // Labels and phones share positions, and displayedPhone counts from 1: the value 2 picks
    // "555-1234" with id 7, whose label "Mobile" supplies the letter M.
    mobile.phoneLabelIds = {0, 7, 0, 0, 0};
    mobile.phones = {"555-0100", "555-1234", "", "", ""};
    mobile.displayedPhone = 2;
    auto none = Card("Empty", "", "", 0);
    none.phones = {"", "", "", "", ""};
    none.displayedPhone = 1;
    auto gone = Card("Gone", "", "", 0);
    gone.status = 4;
    gone.phones = {"1", "", "", "", ""};
    gone.phoneLabelIds = {9, 0, 0, 0, 0};  // no label: no letter
    TPAddressBook book = Load({mobile, none, gone});
    // The edges are left, top, right and bottom. The top is not 0, so a y taken from anywhere but
    // the rectangle would show.
    const Rect rect{0, 30, 224, 45};
    auto width = FixedCharWidth(6);

    AddressRowLayout m =
        LayoutAddressRow(book, 0, 0, "SMITH", FilterMode::Highlight, rect, {}, width);
    EXPECT_EQ(m.name, "Smith, John");
    EXPECT_EQ(m.nameX, 1);
    EXPECT_EQ(m.phone, "555-1234");
    // Counted from the right: a margin of 1, the letter's 6, a gap of 2 and eight characters of
    // phone make 167, the same start as in ShorteningOfALongRow.
    EXPECT_EQ(m.phoneX, 224 - 1 - 6 - 2 - 48);
    EXPECT_EQ(m.letter, "M");
    EXPECT_EQ(m.letterX, 224 - 1 - 6);
    EXPECT_EQ(m.colour, ColourRole::Red);
    // The first flag marks the selected row, whose text must be readable on the highlight
    // background, so it takes HighlightText.
    EXPECT_EQ(LayoutAddressRow(book, 0, 0, "SMITH", FilterMode::Filter, rect, {true, false}, width)
                  .colour,
              ColourRole::HighlightText);
    EXPECT_EQ(LayoutAddressRow(book, 0, 0, "", FilterMode::None, rect, {}, width).colour,
              ColourRole::WindowText);

    // An empty phone also suppresses its letter, so no label stands alone at the right edge.
    AddressRowLayout e = LayoutAddressRow(book, 1, 0, "", FilterMode::None, rect, {}, width);
    EXPECT_EQ(e.phone, "");
    EXPECT_EQ(e.letter, "");
    AddressRowLayout g =
        LayoutAddressRow(book, 2, 0, "GONE", FilterMode::Highlight, rect, {true, true}, width);
    EXPECT_EQ(g.letter, "");
    // Grey wins here over the red of a matching find text and over the colour of a selected row.
    EXPECT_EQ(g.colour, ColourRole::GrayText);

    // The fill must come first, or it would paint over the texts. The count is asserted because
    // the following lines index up to 3.
    DrawOps ops = DrawAddressRow(m, rect, {});
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(ops[0].colour, ColourRole::Window);
    EXPECT_EQ(ops[2].text, "M");
    EXPECT_EQ(ops[3].y, 30);
    // A row with neither phone nor letter needs one operation fewer than the full one, and
    // selection changes its background from Window to Highlight.
    EXPECT_EQ(DrawAddressRow(e, rect, {true, false}).size(), 3u);
    EXPECT_EQ(DrawAddressRow(e, rect, {true, false})[0].colour, ColourRole::Highlight);
}

}  // namespace
}  // namespace lodestar
