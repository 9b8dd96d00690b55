// lodestar-dump address: a small address book beside the exact JSON it prints.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/fixtures/AddressBookBuilder.h"

namespace lodestar {
namespace {

using fixtures::AddressBookBuilder;
using fixtures::AddressRecord;

struct Run {
    int status = -1;
    std::string out;
};

// Runs lodestar-dump in `dir` so that the file name in the output is the relative one.
Run RunDumpIn(const std::filesystem::path& dir, const std::string& args) {
    std::string command =
        "cd '" + dir.string() + "' && '" LODESTAR_DUMP "' " + args + " 2>/dev/null";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class AddressDump : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lodestar-dump-address-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

std::string SmallBook() {
    AddressBookBuilder b;
    b.CustomLabels({"Birthday", "Spouse", "", "Web"})
        .Category(1, "Business")
        .Category(2, "Personal");
    AddressRecord smith;
    smith.id = 101;
    smith.lastName = "Smith";
    smith.firstName = "John";
    smith.company = "Acme";
    smith.phoneLabelIds = {0, 1, 2, 3, 7};
    smith.phones = {"555-0100", "555-1234", "", "", ""};
    smith.city = "M\xFCnchen";
    smith.category = 1;
    smith.custom = {"May 1", "", "", ""};
    smith.displayedPhone = 2;
    b.Add(smith);
    AddressRecord hidden;
    hidden.id = 102;
    hidden.status = 128;
    hidden.isPrivate = 1;
    hidden.company = "Blacksmith Ltd";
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
    auto run = RunDumpIn(dir_, "address address.dat");
    EXPECT_EQ(run.status, 0);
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
    fixtures::WriteFile((dir_ / "cut.dat").string(), bytes.substr(0, bytes.size() - 4));
    auto run = RunDumpIn(dir_, "address cut.dat");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"truncated\": true"), std::string::npos);
    EXPECT_NE(run.out.find("\"index\": 0"), std::string::npos);
    EXPECT_EQ(run.out.find("\"index\": 1"), std::string::npos);

    struct Case {
        std::string args;
        int status;
    } cases[] = {{"address missing.dat", 1}, {"address", 2}, {"address a b", 2}};
    for (const auto& c : cases) EXPECT_EQ(RunDumpIn(dir_, c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace lodestar
