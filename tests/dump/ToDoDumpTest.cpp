// lodestar-dump todo: a small to-do list beside the exact JSON it prints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/ToDoBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

using fixtures::ToDoBuilder;
using fixtures::ToDoItem;

// Runs lodestar-dump in the test's folder so that the file name in the output is the relative one.
class ToDoDump : public dumptest::DumpFolderTest {
  protected:
    dumptest::DumpRun Dump(const std::vector<std::string>& args) {
        return dumptest::RunDump(args, {.dir = dir_});
    }
};

// Builds four records that the tests below know by index: 0 is ordinary, 1 is deleted and at the
// no-date threshold, 2 has altered type codes and 3 has a due date that is no number. Other tests
// rely on the last record ending the file.
std::string SmallList() {
    ToDoBuilder b;
    // The category numbers run against the order of the list on purpose. The output gives a
    // position in the printed list, not the stored number: 2 is Home, printed as 1, and 1 is Work,
    // printed as 2.
    b.Category(2, "Home").Category(1, "Work");
    ToDoItem rent;
    rent.id = 11;
    rent.description = "Pay the rent";
    rent.due = 43200;  // 1970-01-01 12:00
    rent.priority = 1;
    rent.category = 2;
    // The note is stored as the single byte E9 and must come out as UTF-8 in the JSON.
    rent.note = "Caf\xE9 upstairs";
    b.Add(rent);
    ToDoItem someday;
    someday.id = 12;
    someday.status = 4;
    someday.description = "Someday";
    // 1924992000 / 86400 is 22280 days, and 25569 + 22280 gives the printed 47849.0. The date is
    // still printed, but hasDueDate is false at the threshold itself.
    someday.due = 1924992000;  // exactly the no-date threshold
    someday.completed = 1;
    someday.priority = 5;
    someday.isPrivate = 1;
    someday.category = 1;
    // A note of blanks only keeps its text in the output, while hasNote is false.
    someday.note = " \r\n";
    b.Add(someday);
    ToDoItem shifted;
    shifted.id = 13;
    shifted.description = "Moved";
    shifted.due = 100;
    shifted.priority = 3;
    shifted.note = "Call Bob";
    shifted.codes = {{2, 0}, {5, 7}, {6, 0}, {7, 0}, {8, 0}};  // the note lands on the due date
    b.Add(shifted);
    // A due date stored as text: only the due date fails to convert.
    b.File().Int(14).Int(0).Int(0).Text("Later").Text("tomorrow").Bool(false).Int(3).Bool(false);
    // Category 0 and an empty note complete the ten fields of the raw record begun above.
    b.File().Int(0).Text("");
    return b.Build();
}

TEST_F(ToDoDump, PrintsTheSchema) {
    fixtures::WriteFile((dir_ / "todo.dat").string(), SmallList());
    auto run = Dump({"todo", "todo.dat"});
    // Records 2 and 3 each carry an error, yet the run succeeds: a value that does not convert is
    // reported within its record.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, R"({
  "file": "todo.dat",
  "truncated": false,
  "categories": [
    "Unfiled",
    "Home",
    "Work"
  ],
  "records": [
    {
      "index": 0,
      "values": [
        "11",
        "0",
        "0",
        "Pay the rent",
        "43200",
        "0",
        "1",
        "0",
        "1",
        "Café upstairs"
      ],
      "deleted": false,
      "private": false,
      "completed": false,
      "priority": 1,
      "category": 1,
      "description": "Pay the rent",
      "note": "Café upstairs",
      "hasNote": true,
      "dueDate": 25569.5,
      "hasDueDate": true
    },
    {
      "index": 1,
      "values": [
        "12",
        "4",
        "0",
        "Someday",
        "1924992000",
        "1",
        "5",
        "1",
        "2",
        " \r\n"
      ],
      "deleted": true,
      "private": true,
      "completed": true,
      "priority": 5,
      "category": 2,
      "description": "Someday",
      "note": " \r\n",
      "hasNote": false,
      "dueDate": 47849.0,
      "hasDueDate": false
    },
    {
      "index": 2,
      "values": [
        "13",
        "0",
        "Moved",
        "0",
        "Call Bob"
      ],
      "deleted": false,
      "private": true,
      "completed": false,
      "error": "'' is not a valid integer value",
      "description": "0",
      "note": "",
      "hasNote": false
    },
    {
      "index": 3,
      "values": [
        "14",
        "0",
        "0",
        "Later",
        "tomorrow",
        "0",
        "3",
        "0",
        "0",
        ""
      ],
      "deleted": false,
      "private": false,
      "completed": false,
      "priority": 3,
      "category": 0,
      "description": "Later",
      "note": "",
      "hasNote": false,
      "error": "'tomorrow' is not a valid floating point value"
    }
  ]
}
)");
}

TEST_F(ToDoDump, ErrorTakesThePlaceOfTheFirstValueThatDoesNotConvert) {
    ToDoItem item;
    item.description = "Pay rent";
    item.priority = 4;
    item.note = "Call Bob";
    // With field 5 gone the later values move up one place. The priority is then read from the
    // private flag, which gives 0 and not 4, and the category from the note.
    item.codes = {{5, 0}};  // the category is read from the note
    fixtures::WriteFile((dir_ / "todo.dat").string(), ToDoBuilder().Add(item).Build());
    auto run = Dump({"todo", "todo.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(R"("priority": 0,
      "error": "'Call Bob' is not a valid integer value",
      "description": "Pay rent",)"),
              std::string::npos)
        << run.out;
}

TEST_F(ToDoDump, CutFileAndErrors) {
    std::string bytes = SmallList();
    // One byte less leaves the last record incomplete. It is dropped whole, the three before it
    // are kept, and the status stays 0.
    fixtures::WriteFile((dir_ / "cut.dat").string(), bytes.substr(0, bytes.size() - 1));
    auto run = Dump({"todo", "cut.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"truncated\": true"), std::string::npos);
    EXPECT_NE(run.out.find("\"index\": 2"), std::string::npos);
    EXPECT_EQ(run.out.find("\"index\": 3"), std::string::npos);

    // Status 1 is for a file that cannot be read and 2 for a wrong number of arguments. Two names
    // give 2 although neither file exists.
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{"todo", "missing.dat"}, 1}, {{"todo"}, 2}, {{"todo", "a", "b"}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Dump(c.args).status, c.status) << testing::PrintToString(c.args);
}

}  // namespace
}  // namespace lodestar
