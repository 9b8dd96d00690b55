/*
 * Builds address book files with AddressBookBuilder, loads them into TPAddressBook and checks what
 * its accessors return. The accessors read the record picked by SetEntryIndex, and a load leaves
 * the first record picked. A record is a list of values found by position, which is why a field
 * that yields no value moves the later ones. Damaged or cut input still loads, with Truncated
 * reporting missing records, while a file that can't be opened throws.
 */
#include "datafiles/AddressBook.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "builders/AddressBookBuilder.h"
#include "common/Errors.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

TPAddressBook Load(const std::string& bytes) {
    TPAddressBook book;
    book.LoadFromBuffer(bytes);
    return book;
}

// Callers read the result without SetEntryIndex, relying on the load to have picked the record at
// index 0.
TPAddressBook LoadOne(const AddressRecord& r) {
    return Load(AddressBookBuilder().Add(r).Build());
}

// Labels end at a line feed alone and are not trimmed, so a carriage return or a blank before it
// stays in the label. Missing lines give empty labels and an empty line keeps its place: in the
// first case Web is label 4, not 3.
TEST(AddressBook, CustomLabelsFromTheSecondHeaderString) {
    struct Case {
        std::string header;
        std::array<std::string, 4> labels;
    } cases[] = {
        {"Birthday\nSpouse\n\nWeb\n", {"Birthday", "Spouse", "", "Web"}},
        {"", {"", "", "", ""}},
        {"\n\n\n\n", {"", "", "", ""}},
        {"Birthday\nSpouse\n", {"Birthday", "Spouse", "", ""}},
        {"Birthday\nSpouse", {"Birthday", "Spouse", "", ""}},  // last line without its end
        {"A\nB\nC\nD", {"A", "B", "C", "D"}},
        {"A\nB\nC\nD\nE\n", {"A", "B", "C", "D"}},  // a fifth line is no label
        {"Web\r\nMail \n", {"Web\r", "Mail ", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.header));
        AddressBookBuilder b;
        b.File().SecondHeader(c.header);
        auto book = Load(b.Build());
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(book.CustomLabel(k), c.labels[k - 1]) << k;
        // Custom labels count from 1, so 0 and 5 are the nearest numbers outside the four.
        EXPECT_EQ(book.CustomLabel(0), "");
        EXPECT_EQ(book.CustomLabel(5), "");
    }
}

// Phone label ids count from 0, unlike phone and custom field numbers. An id comes from the file
// and may be out of range, so the lookup has to answer with an empty text instead of indexing the
// table.
TEST(AddressBook, PhoneLabelsAreSetByTheLoadAndNeverReadOutsideTheTable) {
    TPAddressBook book;
    EXPECT_EQ(book.PhoneLabel(0), "");
    book.LoadFromBuffer(AddressBookBuilder().Build());
    const char* names[] = {"Work", "Home", "Fax", "Other", "E-Mail", "Main", "Pager", "Mobile"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(book.PhoneLabel(i), names[i]);
    for (int id : {-1, 8, 255, 1 << 30}) EXPECT_EQ(book.PhoneLabel(id), "") << id;
}

TEST(AddressBook, FieldsInTheirPlaces) {
    AddressRecord r;
    r.lastName = " Smith ";
    r.firstName = "John";
    r.title = "Dr.";
    r.company = "Acme";
    // Descending ids keep a label id from being mistaken for its slot: phone k carries id 8 - k,
    // so phone 1 has 7 and phone 5 has 3.
    r.phoneLabelIds = {7, 6, 5, 4, 3};
    r.phones = {"p1", "p2", "p3", "p4", "p5"};
    r.address = "1 Main St";
    r.city = "Springfield";
    r.state = "IL";
    r.zip = "62701";
    r.country = "USA";
    r.note = "line 1\r\nline 2";
    r.custom = {"c1", "c2", "c3", "c4"};
    r.displayedPhone = 3;
    auto book = LoadOne(r);
    ASSERT_EQ(book.Count(), 1u);
    EXPECT_FALSE(book.Truncated());
    book.SetEntryIndex(0);
    EXPECT_EQ(book.LastName(), " Smith ");  // untrimmed
    EXPECT_EQ(book.FirstName(), "John");
    EXPECT_EQ(book.Title(), "Dr.");
    EXPECT_EQ(book.Company(), "Acme");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(book.Phone(k), "p" + std::to_string(k));
        EXPECT_EQ(book.PhoneLabelId(k), 8 - k);
    }
    EXPECT_EQ(book.Phone(0), "");
    EXPECT_EQ(book.Phone(6), "");
    // An id of 0 for a phone number out of range is the same value as the id of the label Work, so
    // the id alone does not tell the two apart.
    EXPECT_EQ(book.PhoneLabelId(6), 0);
    EXPECT_EQ(book.Address(), "1 Main St");
    EXPECT_EQ(book.City(), "Springfield");
    EXPECT_EQ(book.State(), "IL");
    EXPECT_EQ(book.Zip(), "62701");
    EXPECT_EQ(book.Country(), "USA");
    EXPECT_EQ(book.Note(), "line 1\r\nline 2");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(book.Custom(k), "c" + std::to_string(k));
    EXPECT_EQ(book.Custom(5), "");
    EXPECT_EQ(book.DisplayedPhone(), "p3");
    // Field 30 holds 3, which selects the third phone, p3, and with it the third id of the list
    // above, 5.
    EXPECT_EQ(book.DisplayedPhoneLabelId(), 5);
    // A record with a value for each field has 30; the shifted records further down have 29.
    EXPECT_EQ(book.Values(0).size(), 30u);
}

// The parts are trimmed before they are judged empty, and control characters count as blanks: a
// first name of \x01 is treated as missing. The company is a fallback for when both names are
// empty and is not added to a name, and the placeholder comes last.
TEST(AddressBook, LastFirstName) {
    struct Case {
        std::string last, first, company, expected;
    } cases[] = {
        {"Smith", "John", "", "Smith, John"},
        {"Smith", "", "", "Smith"},
        {"", "John", "", "John"},
        {"", "", "Acme", "Acme"},
        {"", "", "", "-Unnamed-"},
        {"   ", "John", "", "John"},
        {"\tSmith ", " John\r\n", "Acme", "Smith, John"},
        {" ", "\x01", " Acme ", "Acme"},
        {"", "", "  ", "-Unnamed-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        AddressRecord r;
        r.lastName = c.last;
        r.firstName = c.first;
        r.company = c.company;
        EXPECT_EQ(LoadOne(r).LastFirstName(), c.expected);
    }
}

// Here the company leads and the last name follows it. The first name stands in when company and
// last name are both empty, so Acme with just a first name John stays Acme.
TEST(AddressBook, CompanyLastName) {
    struct Case {
        std::string company, last, first, expected;
    } cases[] = {
        {"Acme", "Smith", "John", "Acme, Smith"},
        {"", "Smith", "John", "Smith"},
        {"", "", "John", "John"},
        {"", "", "", "-Unnamed-"},
        {"Acme", "", "John", "Acme"},
        {" Acme ", "  ", "", "Acme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        AddressRecord r;
        r.company = c.company;
        r.lastName = c.last;
        r.firstName = c.first;
        EXPECT_EQ(LoadOne(r).CompanyLastName(), c.expected);
    }
}

// The whole number must lie from 1 to 5. Otherwise the phone is empty and the label id is 0, which
// is also the id expected for a valid choice of phone 1 here, so the phone text is what separates
// the two results.
TEST(AddressBook, DisplayedPhoneSelectedByField30) {
    struct Case {
        std::int32_t field30;
        std::string phone;
        int labelId;
    } cases[] = {
        {1, "555-0001", 0}, {2, "555-1234", 1}, {5, "555-0005", 4}, {0, "", 0},
        {6, "", 0},         {-1, "", 0},        {257, "", 0},  // no low-byte reading: 257 selects
                                                               // nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field30);
        AddressRecord r;
        r.phones = {"555-0001", "555-1234", "555-0003", "555-0004", "555-0005"};
        r.phoneLabelIds = {0, 1, 2, 3, 4};
        r.displayedPhone = c.field30;
        auto book = LoadOne(r);
        EXPECT_EQ(book.DisplayedPhone(), c.phone);
        EXPECT_EQ(book.DisplayedPhoneLabelId(), c.labelId);
    }
    // Follows the chain a display would use: field 30 selects phone 2, phone 2 has label id 1, and
    // id 1 is looked up as Home.
    AddressRecord r;
    r.phones[1] = "555-1234";
    r.phoneLabelIds[1] = 1;
    r.displayedPhone = 2;
    auto book = LoadOne(r);
    EXPECT_EQ(book.PhoneLabel(book.DisplayedPhoneLabelId()), "Home");
}

// Deletion compares whole status values and does not test bits: 128 and 129 are deleted, but 130,
// which also has bit 128 set, is not. 260 is 256 + 4 and does not pass for 4.
TEST(AddressBook, FlagsFollowTheValueTexts) {
    struct Case {
        std::int32_t status;
        std::int32_t isPrivate;
        bool deleted;
    } cases[] = {
        {0, 0, false},  {1, 1, false},  {2, 2, false},   {4, 0, true},    {8, -1, false},
        {128, 0, true}, {129, 1, true}, {130, 0, false}, {260, 0, false},  // the whole value
                                                                           // counts, not its low
                                                                           // byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        AddressRecord r;
        r.status = c.status;
        r.isPrivate = c.isPrivate;
        auto book = LoadOne(r);
        EXPECT_EQ(book.IsDeleted(), c.deleted);
        EXPECT_EQ(book.IsPrivate(), c.isPrivate != 0);  // any text but "0"
    }
}

// Record texts are raised to upper case for the search but the find string is taken as given, so
// SMI finds Blacksmith and smi finds nothing. Callers have to pass upper case.
TEST(AddressBook, MatchesFindString) {
    AddressRecord base;
    base.lastName = "Jones";
    base.company = "Blacksmith Ltd";
    // With the label ids at 0, the digit 1 occurs in this record just in the id 1111 and in field
    // 30. A search for 1 therefore fails until a case puts a 1 into a searched field.
    base.phoneLabelIds = {0, 0, 0, 0, 0};
    base.displayedPhone = 1;
    base.id = 1111;
    struct Case {
        std::string find;
        bool matches;
        std::function<void(AddressRecord&)> change;
    } cases[] = {
        {"SMI", true, nullptr},
        {"smi", false, nullptr},
        {"", false, nullptr},
        {"   ", false, nullptr},
        {" LTD", true, nullptr},     // untrimmed: the blank before Ltd is in the company
        {" JONES", false, nullptr},  // and a blank that is not in the text finds nothing
        {"BLACKSMITH LTD!", false, nullptr},
        {"1", false, nullptr},  // record id and field 30 are not searched
        {"1", true, [](AddressRecord& r) { r.isPrivate = 1; }},
        {"1", true, [](AddressRecord& r) { r.phoneLabelIds[4] = 1; }},
        {"WEB", true, [](AddressRecord& r) { r.custom[3] = "web.example"; }},
        {"PARIS", true, [](AddressRecord& r) { r.city = "paris"; }},
        {"MILK", true, [](AddressRecord& r) { r.note = "buy\nmilk"; }},
        {"\xE9T\xC9", false, [](AddressRecord& r) { r.note = "\xE9t\xE9"; }},  // a to z only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.find));
        AddressRecord r = base;
        // An empty std::function would throw when called, so cases without a change skip it.
        if (c.change) c.change(r);
        auto book = LoadOne(r);
        book.SetFindString(c.find);
        EXPECT_EQ(book.MatchesFindString(), c.matches);
    }
    // The category position is searched through its decimal text.
    auto book = Load(AddressBookBuilder()
                         .Category(3, "Business")
                         .Add([&] {
                             AddressRecord r = base;
                             r.category = 3;
                             return r;
                         }())
                         .Build());
    // The one named category sorts to position 1 behind Unfiled although the file stores index 3.
    // Finding 1 shows that the position is searched and not the stored index.
    book.SetFindString("1");
    EXPECT_TRUE(book.MatchesFindString());
}

// A type code whose low byte is 0, 2 or 3 makes field 4, the last name, yield no value. The later
// values each move one place forward, so LastName reads the first name and FirstName reads the
// title. The effect has to stay inside that record.
TEST(AddressBook, FieldWithoutValueShiftsTheRecord) {
    AddressRecord r;
    r.lastName = "Smith";
    r.firstName = "John";
    r.title = "Dr.";
    r.phones = {"555-1234", "", "", "", ""};
    r.custom = {"c1", "c2", "c3", "c4"};
    r.displayedPhone = 1;
    struct Case {
        int field;
        std::int32_t code;
    } cases[] = {{4, 3}, {4, 0}, {4, 2}, {4, 0x103}};  // only the low byte of the code counts
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.code);
        AddressRecord shifted = r;
        shifted.codes[c.field] = c.code;
        auto book = Load(AddressBookBuilder().Add(shifted).Add(r).Build());
        ASSERT_EQ(book.Count(), 2u);
        EXPECT_EQ(book.Records().ValueCount(0), 29u);
        EXPECT_EQ(book.LastName(), "John");  // the neighbour's text
        EXPECT_EQ(book.FirstName(), "Dr.");
        // The slot of the first label id now holds the first phone's text, which is no number and
        // so gives 0.
        EXPECT_EQ(book.PhoneLabelId(1), 0);  // the text "555-1234" reads as 0
        EXPECT_EQ(book.Custom(3), "c4");
        EXPECT_EQ(book.Custom(4), "1");        // field 30's value
        EXPECT_EQ(book.DisplayedPhone(), "");  // past the end of the list
        EXPECT_EQ(book.DisplayedPhoneLabelId(), 0);
        EXPECT_EQ(book.LastFirstName(), "John, Dr.");
        book.SetEntryIndex(1);  // the next record is read in full
        EXPECT_EQ(book.LastName(), "Smith");
        EXPECT_EQ(book.DisplayedPhone(), "555-1234");
    }
}

// Field 25 is the exception to the rule tested above: codes 0, 2 and 3 drop the last name, but
// here the category is still read and the record keeps its 30 values, so Custom(1) stays in place.
TEST(AddressBook, CategoryFieldIsReadWhateverItsCode) {
    for (std::int32_t code : {1, 3, 0, 6, 2}) {
        AddressRecord r;
        r.category = 2;
        r.codes[25] = code;
        r.custom = {"c1", "c2", "c3", "c4"};
        auto book = Load(
            AddressBookBuilder().Category(2, "Personal").Category(1, "Business").Add(r).Build());
        ASSERT_EQ(book.Count(), 1u) << code;
        EXPECT_EQ(book.Records().ValueCount(0), 30u) << code;
        EXPECT_EQ(book.CategoryPosition(), 2) << code;
        EXPECT_EQ(book.Custom(1), "c1") << code;
    }
}

// Records store a category index from the file, while CategoryPosition gives the place in the
// sorted list, with Unfiled at 0. Index 1 is beta and stands at 3, index 2 is Alpha and stands at
// 1. The low byte decides, so 0x102 acts as 2, and an unknown index falls back to 0.
TEST(AddressBook, CategoriesSortedAndLookedUp) {
    struct Case {
        std::int32_t index;
        int position;
    } cases[] = {{1, 3}, {2, 1}, {3, 2}, {9, 0}, {0, 0}, {0x102, 1}, {17, 0}};
    AddressBookBuilder b;
    b.Category(1, "beta").Category(2, "Alpha").Category(3, "alpha");
    for (const auto& c : cases) {
        AddressRecord r;
        r.category = c.index;
        b.Add(r);
    }
    auto book = Load(b.Build());
    EXPECT_EQ(book.Categories(), (std::vector<std::string>{"Unfiled", "Alpha", "alpha", "beta"}));
    ASSERT_EQ(book.Count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        book.SetEntryIndex(static_cast<int>(i));
        EXPECT_EQ(book.CategoryPosition(), cases[i].position) << cases[i].index;
    }
}

// The header counts fields, not records, and 30 fields make a record. The division drops the
// remainder: 89 gives 2 records and 29 gives none, neither reported as truncated. 120 announces 4
// records where 3 exist, so reading stops at the end of the data and Truncated is set.
TEST(AddressBook, EntryCountDecidesTheRecords) {
    struct Case {
        std::int32_t entries;
        size_t records;
        bool truncated;
    } cases[] = {
        {90, 3, false},        {89, 2, false},  {65, 2, false}, {29, 0, false},
        {0, 0, false},         {-30, 0, false}, {120, 3, true},  // announces a fourth record
        {0x7FFFFFFF, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        AddressBookBuilder b;
        for (int i = 1; i <= 3; ++i) {
            AddressRecord r;
            r.id = i;
            r.lastName = std::to_string(i);
            b.Add(r);
        }
        b.File().EntryCount(c.entries);
        auto book = Load(b.Build());
        EXPECT_EQ(book.Count(), c.records);
        EXPECT_EQ(book.Truncated(), c.truncated);
        if (c.records) {
            book.SetEntryIndex(static_cast<int>(c.records) - 1);
            // Records are named 1, 2 and 3, so the last one kept carries the record count as its
            // name.
            EXPECT_EQ(book.LastName(), std::to_string(c.records));
        }
    }
}

TEST(AddressBook, CutFileKeepsTheCompleteRecords) {
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "", "", ""}).Category(1, "Business");
    for (int i = 1; i <= 3; ++i) {
        AddressRecord r;
        r.lastName = std::to_string(i);
        r.note = std::string(300, 'n');  // a counted string with a 16-bit length
        b.Add(r);
    }
    const std::string whole = b.Build();
    // Size of one record: the file with three records less the same file without them, divided by
    // 3. This needs records of equal length, so the names have one digit and the notes are equally
    // long.
    const size_t record = (whole.size() - AddressBookBuilder()
                                              .CustomLabels({"Birthday", "", "", ""})
                                              .Category(1, "Business")
                                              .Build()
                                              .size()) /
                          3;
    // The cuts fall on both sides of a record's edge: taking record - 1 bytes leaves one byte of
    // the third record, taking record bytes leaves exactly two, and one byte more breaks the
    // second. A cut of 3 * record + 1 takes the header's last byte, yet labels and categories have
    // been read by then.
    struct Case {
        size_t cut;  // bytes taken away from the end
        size_t records;
        bool headerWhole;
    } cases[] = {
        {0, 3, true},
        {1, 2, true},
        {record - 1, 2, true},
        {record, 2, true},
        {record + 1, 1, true},
        {3 * record, 0, true},
        {3 * record + 1, 0, true},
        {whole.size() - 3, 0, false},
        {whole.size(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        auto book = Load(whole.substr(0, whole.size() - c.cut));
        EXPECT_EQ(book.Count(), c.records);
        // Even a cut exactly between records counts as truncated, because the header still
        // announces three. An empty input is reported as truncated too.
        EXPECT_EQ(book.Truncated(), c.cut != 0);
        ASSERT_FALSE(book.Categories().empty());
        EXPECT_EQ(book.Categories()[0], "Unfiled");
        EXPECT_EQ(book.Categories().size(), c.headerWhole ? 2u : 1u);
        EXPECT_EQ(book.CustomLabel(1), c.headerWhole ? "Birthday" : "");
        for (size_t i = 0; i < book.Count(); ++i) {
            book.SetEntryIndex(static_cast<int>(i));
            EXPECT_EQ(book.Note().size(), 300u);
        }
    }
}

// An index outside the records reads as a record of empty values, not as the nearest record or an
// error. The name accessors then give their usual placeholder and the category falls to 0.
TEST(AddressBook, EntryIndexOutsideTheRecordsReadsAnEmptyRecord) {
    AddressRecord r;
    r.lastName = "Smith";
    auto book = LoadOne(r);
    for (int index : {-1, 1, 1000}) {
        book.SetEntryIndex(index);
        EXPECT_EQ(book.LastName(), "");
        EXPECT_EQ(book.LastFirstName(), "-Unnamed-");
        EXPECT_EQ(book.CategoryPosition(), 0);
        EXPECT_FALSE(book.IsDeleted());
        book.SetFindString("A");
        EXPECT_FALSE(book.MatchesFindString());
    }
}

TEST(AddressBook, LoadFromInputFileAndClear) {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("lodestar-address-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "address.dat").string();
    AddressRecord r;
    r.lastName = "Smith";
    AddressBookBuilder()
        .CustomLabels({"Birthday", "", "", ""})
        .Category(1, "Business")
        .Add(r)
        .WriteTo(path);

    TPAddressBook book;
    book.SetInputFile(path);
    EXPECT_EQ(book.InputFile(), path);
    book.LoadFromInputFile();
    EXPECT_EQ(book.Count(), 1u);
    EXPECT_EQ(book.Categories().size(), 2u);
    EXPECT_EQ(book.LastName(), "Smith");

    // Clear drops the records and the categories, Unfiled included, so the category list is empty
    // here although a load of even an empty buffer puts Unfiled in it.
    book.Clear();
    EXPECT_EQ(book.Count(), 0u);
    EXPECT_TRUE(book.Categories().empty());
    EXPECT_EQ(book.CustomLabel(1), "Birthday");  // labels stay until the next load
    EXPECT_EQ(book.PhoneLabel(1), "Home");

    book.SetInputFile((dir / "missing.dat").string());
    // A missing file is an error, unlike a cut one, which loads as far as it goes.
    EXPECT_THROW(book.LoadFromInputFile(), FileOpenError);
    std::filesystem::remove_all(dir);
}

// 2000 records of 30 values make 60000 small values, so whatever the store spends on each value
// beyond its text weighs heavily in this total. Widening that bookkeeping is what would break the
// bound.
TEST(AddressBook, RecordsTakeAtMostThreeTimesTheFileSize) {
    AddressBookBuilder b;
    for (int i = 0; i < 2000; ++i) {
        AddressRecord r;
        r.id = 100000 + i;
        r.lastName = std::to_string(i);
        b.Add(r);  // mostly empty texts and small numbers: the worst case for the store
    }
    const std::string bytes = b.Build();
    auto book = Load(bytes);
    ASSERT_EQ(book.Count(), 2000u);
    EXPECT_LE(book.Records().MemoryBytes(), 3 * bytes.size());
}

}  // namespace
}  // namespace lodestar
