// lodestar-dump address: a small address book beside the exact JSON it prints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

// Runs lodestar-dump in the test's folder so that the file name in the output is the relative one.
class AddressDump : public dumptest::DumpFolderTest {
  protected:
    // Passes the fixture's folder as the working folder of the run, so the arguments can be bare
    // file names.
    dumptest::DumpRun Dump(const std::vector<std::string>& args) {
        return dumptest::RunDump(args, {.dir = dir_});
    }
};

// Two records with different jobs: the first is regular and shows where each value belongs, the
// second is deleted and has its values shifted. Both tests use this book, and the cut in the
// second one relies on the shifted record being the last.
std::string SmallBook() {
    AddressBookBuilder b;
    // The empty third label must keep its place, or "Web" would move to another custom field.
    b.CustomLabels({"Birthday", "Spouse", "", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal");
    AddressRecord smith;
    smith.id = 101;
    smith.lastName = "Smith";
    smith.firstName = "John";
    smith.company = "Acme";
    // Five phones, each with an index into the phone labels. The output puts the id in front of
    // its number, so 0 and "555-0100" come first and 7 with an empty number last.
    smith.phoneLabelIds = {0, 1, 2, 3, 7};
    smith.phones = {"555-0100", "555-1234", "", "", ""};
    // 0xFC is ü in a single-byte Western encoding. The dump must write it as UTF-8.
    smith.city = "M\xFCnchen";
    smith.category = 1;
    smith.custom = {"May 1", "", "", ""};
    // Counts from 1: 2 selects the second phone, "555-1234", whose label id is 1.
    smith.displayedPhone = 2;
    b.Add(smith);
    AddressRecord hidden;
    hidden.id = 102;
    // This status makes the dump print "deleted": true. The record is still listed.
    hidden.status = 128;
    hidden.isPrivate = 1;
    hidden.company = "Blacksmith Ltd";
    // The book defines categories 1 and 2, and this id appears as "0" among the printed values.
    hidden.category = 9;
    hidden.displayedPhone = 0;
    // The first name adds no value: the rest moves up one place, so the company is read from
    // phone 1's label id and the private flag from the category.
    hidden.codes[5] = 3;
    b.Add(hidden);
    return b.Build();
}

TEST_F(AddressDump, PrintsTheSchema) {
    fixtures::WriteFile((dir_ / "address.dat").string(), SmallBook());
    auto run = Dump({"address", "address.dat"});
    EXPECT_EQ(run.status, 0);
    // The comparison covers all of the output, including key order, indentation and the final
    // newline. The first record has 30 values and the second 29. In the shifted record the private
    // flag "1" sits at value 22, but the dump reads value 23, so it prints false; both display
    // names fall back to the company, which reads as "0".
    EXPECT_EQ(run.out, R"({
  "file": "address.dat",
  "truncated": false,
  "categories": [
    "Unfiled",
    "Business",
    "Personal"
  ],
  "customLabels": [
    "Birthday",
    "Spouse",
    "",
    "Web"
  ],
  "phoneLabels": [
    "Work",
    "Home",
    "Fax",
    "Other",
    "E-Mail",
    "Main",
    "Pager",
    "Mobile"
  ],
  "records": [
    {
      "index": 0,
      "values": [
        "101",
        "0",
        "0",
        "Smith",
        "John",
        "",
        "Acme",
        "0",
        "555-0100",
        "1",
        "555-1234",
        "2",
        "",
        "3",
        "",
        "7",
        "",
        "",
        "München",
        "",
        "",
        "",
        "",
        "0",
        "1",
        "May 1",
        "",
        "",
        "",
        "2"
      ],
      "deleted": false,
      "private": false,
      "category": 1,
      "lastFirstName": "Smith, John",
      "companyLastName": "Acme, Smith",
      "displayedPhone": "555-1234",
      "displayedPhoneLabelId": 1
    },
    {
      "index": 1,
      "values": [
        "102",
        "128",
        "0",
        "",
        "",
        "Blacksmith Ltd",
        "0",
        "",
        "1",
        "",
        "2",
        "",
        "3",
        "",
        "4",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "1",
        "0",
        "",
        "",
        "",
        "",
        "0"
      ],
      "deleted": true,
      "private": false,
      "category": 0,
      "lastFirstName": "0",
      "companyLastName": "0",
      "displayedPhone": "",
      "displayedPhoneLabelId": 0
    }
  ]
}
)");
}

TEST_F(AddressDump, CutFileAndErrors) {
    std::string bytes = SmallBook();
    // Four bytes less leave the last record incomplete, so it is dropped while record 0 stays.
    fixtures::WriteFile((dir_ / "cut.dat").string(), bytes.substr(0, bytes.size() - 4));
    auto run = Dump({"address", "cut.dat"});
    // A truncated file isn't an error for the caller: the status is 0 and the JSON carries the
    // flag.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"truncated\": true"), std::string::npos);
    EXPECT_NE(run.out.find("\"index\": 0"), std::string::npos);
    EXPECT_EQ(run.out.find("\"index\": 1"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        // 1 when the file can't be read, 2 when the number of arguments is wrong. "a" and "b"
        // don't exist either, so the last case shows that the argument count is checked first.
        int status;
    } cases[] = {{{"address", "missing.dat"}, 1}, {{"address"}, 2}, {{"address", "a", "b"}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Dump(c.args).status, c.status) << testing::PrintToString(c.args);
}

}  // namespace
}  // namespace lodestar
