// lodestar-dump view todo: the sample to-do list, made for a fixed day, beside the rows the
// to-do page lists for it (tests/dump/views/todo-*.json) in each order and with the
// display options and filter of a settings file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

constexpr const char* kDay = "2026-03-14";

dumptest::DumpRun View(std::vector<std::string> args) {
    args.insert(args.begin(), {"view", "todo"});
    return dumptest::RunDump(args);
}

struct ViewCase {
    const char* golden;
    const char* settings;  // lines of the SETTINGS section
    const char* todo;      // lines of the TODOLIST section besides the file
    std::vector<std::string> args;
};

class ViewToDo : public dumptest::DumpFolderTest, public testing::WithParamInterface<ViewCase> {
  protected:
    void SetUp() override {
        DumpFolderTest::SetUp();
        auto made = dumptest::RunProgram(LODESTAR_SAMPLE, {(dir_ / "sample").string(), "--now",
                                                           std::string(kDay) + "T08:00:00"});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    std::string Settings(const ViewCase& c) {
        std::string path = (dir_ / "todo.ini").string();
        fixtures::WriteFile(path, std::string("[SETTINGS]\n") + c.settings +
                                      "[TODOLIST]\nToDoListFile=" +
                                      (dir_ / "sample/todo/todo.dat").string() + "\n" + c.todo);
        return path;
    }
};

TEST_P(ViewToDo, ListsTheRowsOfTheWindow) {
    const ViewCase& c = GetParam();
    std::vector<std::string> args = {"--settings", Settings(c), "--today", kDay};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = View(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, dumptest::ReadBack(std::string(LODESTAR_SOURCE_DIR) + "/tests/dump/views/" +
                                          c.golden + ".json"));
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ViewToDo,
    testing::Values(
        // Priority, due date: the overdue marks against the fixed day, undated items last.
        ViewCase{"todo-priority", "", "SortBy=0\nShowDueDates=1\nCategory=4\n", {}},
        // Due date, priority, only what is due (or undated), completed items too; a category
        // past the box's end is "All".
        ViewCase{"todo-due-only",
                 "",
                 "SortBy=1\nShowDueDates=1\nShowCompleted=1\nShowOnlyDue=1\n",
                 {"--category", "99"}},
        // Category, priority, with the matches of a highlight in red, a deleted one grey.
        ViewCase{"todo-category-highlight",
                 "FilterType=1\nFindString=THE\nShowDeleted=1\n",
                 "SortBy=2\nShowCategories=1\nCategory=4\n",
                 {}},
        // Category, due date, one category given on the command line, private items hidden.
        ViewCase{"todo-category-due",
                 "ShowPrivate=0\n",
                 "SortBy=3\nShowDueDates=1\nCategory=0\n",
                 {"--category", "3"}},
        // A damaged sort setting is the first order; a filter lists only the matches.
        ViewCase{
            "todo-filter", "FilterType=2\nFindString=RE\n", "SortBy=7\n", {"--category", "-1"}}),
    [](const auto& info) {
        std::string name = info.param.golden + 5;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST(ViewToDoErrors, BadArgumentsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {{{"--today", "2026-02-30"}, 2, "--today needs a date YYYY-MM-DD"},
                 {{"--today", "14.3.2026"}, 2, "--today needs a date YYYY-MM-DD"},
                 {{"--category", "x"}, 2, "--category needs a whole number"},
                 {{"todo.dat"}, 2, "takes no FILE"},
                 {{"--settings", "/nonexistent/folder/x.ini"}, 1, "cannot open"}};
    for (const Case& c : cases) {
        auto run = View(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace lodestar
