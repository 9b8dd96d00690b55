// Golden tests of `lodestar-dump memopad`: a small memo pad file beside the JSON it must print.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "builders/MemoPadBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using dumptest::DumpRun;
using dumptest::RunDump;
using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;
using namespace std::string_literals;

// Checks the JSON printed for memo pad files, both whole and cut short, and the errors for paths
// or arguments that cannot be used. Fixture builds one file with four awkward memos, which the
// golden test prints in full and the truncation test shortens. A changed memo there therefore
// affects both tests, and the order of the memos matters too.
class DumpMemoPad : public dumptest::DumpFolderTest {
  protected:
    // Categories out of order, a private memo, a deleted one, code page bytes, a zero byte
    // inside a text, a category index without an entry and an empty memo.
    static MemoPadBuilder Fixture() {
        MemoPadBuilder file;
        // The dump prints the list as Unfiled, Business, Personal and gives each memo its position
        // in that list: stored category 1 becomes 2, and 2 becomes 1.
        file.Category(1, "Personal").Category(2, "Business");
        file.Memo(1, "Groceries\r\nmilk\teggs", 1);
        MemoRecord cafe;
        cafe.recordId = 2;
        cafe.text = "Caf\xE9 \x80 5\x01";
        cafe.privateValue = 1;
        cafe.category = 2;
        file.Memo(cafe);
        MemoRecord old;
        old.recordId = 3;
        old.status = 128;
        // The s suffix keeps the zero byte and what follows it in the string; a plain literal
        // would end at "Old" and test nothing. The dump must stop at the zero byte.
        old.text = "Old\0hidden"s;
        // No category 9 is defined, so the dump falls back to 0, Unfiled.
        old.category = 9;
        file.Memo(old);
        // Must stay last: the truncation test cuts five bytes off the end and expects to lose just
        // this memo.
        file.Memo(4, "");
        return file;
    }
};

TEST_F(DumpMemoPad, PrintsTheGoldenJson) {
    auto path = (dir_ / "memopad.dat").string();
    Fixture().WriteTo(path);
    DumpRun r = RunDump({"memopad", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Compared as exact text, so key order and indentation count too. The path is inserted
    // unescaped.
    const std::string expected = R"({
  "file": ")" + path + R"(",
  "truncated": false,
  "categories": [
    "Unfiled",
    "Business",
    "Personal"
  ],
  "memos": [
    {
      "index": 0,
      "recordId": 1,
      "category": 2,
      "private": false,
      "deleted": false,
      "title": "Groceries",
      "text": "Groceries\r\nmilk\teggs"
    },
    {
      "index": 1,
      "recordId": 2,
      "category": 1,
      "private": true,
      "deleted": false,
      "title": "Café € 5\u0001",
      "text": "Café € 5\u0001"
    },
    {
      "index": 2,
      "recordId": 3,
      "category": 0,
      "private": false,
      "deleted": true,
      "title": "Old",
      "text": "Old"
    },
    {
      "index": 3,
      "recordId": 4,
      "category": 0,
      "private": false,
      "deleted": false,
      "title": "",
      "text": ""
    }
  ]
}
)";
    EXPECT_EQ(r.out, expected);
}

TEST_F(DumpMemoPad, TitleBeforeCleaning) {
    auto path = (dir_ / "memopad.dat").string();
    // 37 characters and 40 dots make 77, so the title is cut at 50, after 13 dots, before the
    // carriage return is reached. Tab and line feed must survive in it.
    std::string longLine = "Tabs\tand\nline feeds stay in the title" + std::string(40, '.');
    MemoPadBuilder().Memo(9, longLine + "\rsecond").WriteTo(path);
    DumpRun r = RunDump({"memopad", path});
    ASSERT_EQ(r.status, 0);
    auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["memos"][0]["title"], longLine.substr(0, 50));
    EXPECT_EQ(doc["memos"][0]["text"], longLine + "\rsecond");
    EXPECT_EQ(doc["categories"], nlohmann::json::array({"Unfiled"}));
}

TEST_F(DumpMemoPad, TruncatedFileKeepsTheCompleteMemos) {
    auto path = (dir_ / "cut.dat").string();
    std::string bytes = Fixture().Build();
    fixtures::WriteFile(path, bytes.substr(0, bytes.size() - 5));
    DumpRun r = RunDump({"memopad", path});
    EXPECT_EQ(r.status, 0);
    auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["truncated"], true);
    // Fatal, because the next line reads the third memo.
    ASSERT_EQ(doc["memos"].size(), 3u);
    EXPECT_EQ(doc["memos"][2]["recordId"], 3);
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
}

// Status 1 is for a file that cannot be read, 2 for wrong arguments. Two missing files give 2, so
// the count is checked before a file is opened.
TEST_F(DumpMemoPad, FailuresAndExitStatus) {
    auto missing = (dir_ / "missing.dat").string();
    auto folder = (dir_ / "folder").string();
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> inErr;
    } cases[] = {
        {"missing file", {"memopad", missing}, 1, {missing, "No such file or directory"}},
        {"a folder", {"memopad", folder}, 1, {folder, "Is a directory"}},
        {"no file", {"memopad"}, 2, {"usage", "memopad FILE"}},
        {"two files", {"memopad", missing, missing}, 2, {"usage"}},
        {"unknown option", {"memopad", "--zone", "x", missing}, 2, {"usage", "--zone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DumpRun r = RunDump(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        for (const auto& part : c.inErr) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        // The first newline must be the last character. Empty output would pass as well, since
        // npos equals size() - 1 at size 0, but the parts looked for above rule that out.
        if (c.status == 1) {
            // One line naming the file and the reason.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

}  // namespace
}  // namespace lodestar
