// lodestar-dump settings: a small settings file beside the exact JSON it prints.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builders/DesktopFileBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// Checks what the settings command prints for missing, odd, unreadable and oversized settings
// files, and that a stored password never shows. SetUp makes a private configuration folder,
// Config names files in it, and Dump points the command there. Tests write their file through
// Config first and then run Dump with the bare name or the full path. Defaults holds the full
// output for a file that does not exist.
class SettingsDump : public dumptest::DumpFolderTest {
  protected:
    void SetUp() override {
        // The base class goes first, because the folder made next lies inside its dir_.
        DumpFolderTest::SetUp();
        fs::create_directories(dir_ / "config");
    }

    /// Runs lodestar-dump with the configuration folder inside the test's folder.
    dumptest::DumpRun Dump(const std::vector<std::string>& args) {
        // Without this variable the command would look in the configuration folder of whoever runs
        // the tests, and the results would depend on their own settings.
        return dumptest::RunDump(args, {.env = {{"XDG_CONFIG_HOME", (dir_ / "config").string()}}});
    }
    std::string Config(const std::string& name) const { return (dir_ / "config" / name).string(); }
};

// The complete output when no setting is stored; only the file path varies. It is compared as
// exact text, so a new setting, another order or a changed default in the command must be repeated
// here.
std::string Defaults(const std::string& file) {
    return R"({
  "file": ")" +
           file + R"(",
  "SETTINGS": {
    "Password set": false,
    "Top": 0,
    "Left": 0,
    "ShowPrivate": true,
    "ShowDeleted": false,
    "FindString": "",
    "FilterType": 0,
    "StayOnTop": false,
    "TrayClickMode": 0,
    "FontName": "Arial",
    "ActivePage": "MemoPad"
  },
  "MEMOPAD": {
    "MemoPadFile": "~/Organizer/YourName/memopad/memopad.dat",
    "Category": 0,
    "AlphaMemos": false
  },
  "ADDRESSBOOK": {
    "AddressBookFile": "~/Organizer/YourName/address/address.dat",
    "Category": 0,
    "SortOrder": 0
  },
  "DATEBOOK": {
    "DateBookFile": "~/Organizer/YourName/datebook/datebook.dat",
    "WeekStartDay": 0,
    "AlarmsEnabled": true,
    "ShowTimed": true,
    "ShowUntimed": true,
    "StartTime": 9,
    "EndTime": 17,
    "MilitaryTime": false
  },
  "TODOLIST": {
    "ToDoListFile": "~/Organizer/YourName/todo/todo.dat",
    "Category": 0,
    "ShowCompleted": false,
    "ShowOnlyDue": false,
    "ShowDueDates": false,
    "ShowPriorities": false,
    "ShowCategories": false,
    "SortBy": 0
  }
}
)";
}

// A missing file is no error: status 0 and nothing on stderr. The cases cover the three ways to
// choose a file, of which only a path with a folder is taken as it stands.
TEST_F(SettingsDump, MissingFileGivesEveryDefault) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{"settings"}, Config("Wayfinder.ini")},     // the default settings file
        {{"settings", "my.ini"}, Config("my.ini")},  // a bare name: the config folder too
        {{"settings", (dir_ / "none.ini").string()}, (dir_ / "none.ini").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto run = Dump(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, Defaults(c.file));
        EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(fs::exists(Config("Wayfinder.ini")));  // only read, never created
}

// Numbers may be decimal or hexadecimal: 0x20 and $20 both give 32. What is no number (abc, 0x,
// yes, no) falls back to the default, so ShowTimed=no stays true and StartTime=abc stays 9. A
// switch is on for a number other than zero, as ShowDeleted=2 shows. Category=-1 and SortBy=7 pass
// through unchanged.
TEST_F(SettingsDump, OddValuesAsTheViewerTakesThem) {
    // Section names are written in mixed case on purpose and must still be found. Keys left out,
    // such as ShowUntimed, must show their defaults, and the blanks around the font name must go.
    fixtures::WriteFile(Config("odd.ini"),
                        "[settings]\r\n"
                        "Password=@@@@\r\n"  // legacy form of blanks only: no password
                        "Top=0x20\r\nLeft=$20\r\nFilterType=abc\r\nShowDeleted=2\r\n"
                        "ShowPrivate=yes\r\nStayOnTop=yes\r\nFindString=M\xDCNCHEN\r\n"
                        "ActivePage=dayview\r\nTrayClickMode=0x\r\nFontName=  Liberation Sans \r\n"
                        "[memopad]\r\nMemoPadFile=/data/memopad/memopad.dat\r\nCategory=3\r\n"
                        "AlphaMemos=1\r\n"
                        "[AddressBook]\r\nCategory=-1\r\nSortOrder=$1\r\n"
                        "[datebook]\r\nStartTime=abc\r\nEndTime=20\r\nWeekStartDay=1\r\n"
                        "AlarmsEnabled=0\r\nShowTimed=no\r\nMilitaryTime=1\r\n"
                        "[todolist]\r\nShowCompleted=1\r\nSortBy=7\r\nShowCategories=0x0\r\n");
    auto run = Dump({"settings", "odd.ini"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, R"({
  "file": ")" + Config("odd.ini") +
                           R"(",
  "SETTINGS": {
    "Password set": false,
    "Top": 32,
    "Left": 32,
    "ShowPrivate": true,
    "ShowDeleted": true,
    "FindString": "MÜNCHEN",
    "FilterType": 0,
    "StayOnTop": false,
    "TrayClickMode": 0,
    "FontName": "Liberation Sans",
    "ActivePage": "dayview"
  },
  "MEMOPAD": {
    "MemoPadFile": "/data/memopad/memopad.dat",
    "Category": 3,
    "AlphaMemos": true
  },
  "ADDRESSBOOK": {
    "AddressBookFile": "~/Organizer/YourName/address/address.dat",
    "Category": -1,
    "SortOrder": 1
  },
  "DATEBOOK": {
    "DateBookFile": "~/Organizer/YourName/datebook/datebook.dat",
    "WeekStartDay": 1,
    "AlarmsEnabled": false,
    "ShowTimed": true,
    "ShowUntimed": true,
    "StartTime": 9,
    "EndTime": 20,
    "MilitaryTime": true
  },
  "TODOLIST": {
    "ToDoListFile": "~/Organizer/YourName/todo/todo.dat",
    "Category": 0,
    "ShowCompleted": true,
    "ShowOnlyDue": false,
    "ShowDueDates": false,
    "ShowPriorities": false,
    "ShowCategories": false,
    "SortBy": 7
  }
}
)");
    // The stored password text must not appear even when it counts as no password.
    EXPECT_EQ(run.out.find("@@@@"), std::string::npos);
}

// Covers an empty value, the legacy form and an argon2id hash. Only whether a password is set may
// be printed, neither its stored form nor a key named Password.
TEST_F(SettingsDump, PasswordIsOnlySaidToBeSet) {
    struct Case {
        const char* stored;
        bool set;
    } cases[] = {
        {"", false},
        {"@@\x40", false},           // legacy blanks
        {"\xE8\xCA\xE6\xE8", true},  // legacy form of "test"
        {"!$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fixtures::WriteFile(Config("pw.ini"),
                            std::string("[SETTINGS]\nPassword=") + c.stored + "\n");
        auto run = Dump({"settings", "pw.ini"});
        EXPECT_EQ(run.status, 0);
        // The closing quote and colon belong to the search text, so the value is checked together
        // with its key.
        EXPECT_NE(run.out.find(std::string("\"Password set\": ") + (c.set ? "true" : "false")),
                  std::string::npos);
        EXPECT_EQ(run.out.find("argon2id"), std::string::npos);
        EXPECT_EQ(run.out.find("\"Password\":"), std::string::npos);
    }
}

// A folder in place of the file exists but cannot be read, so it gives status 1, unlike a missing
// file, which gives the defaults.
TEST_F(SettingsDump, UnreadableFileAndUsage) {
    fs::create_directory(Config("folder.ini"));
    auto run = Dump({"settings", "folder.ini"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(Config("folder.ini")), std::string::npos);
    // Empty output would pass this check alone, as npos equals size() - 1 at size 0; the check for
    // the path before it excludes that.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line

    run = Dump({"settings", "a.ini", "b.ini"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: lodestar-dump settings [INI]"), std::string::npos);
}

TEST_F(SettingsDump, FileOverOneMebibyteIsRefused) {
    const std::string path = Config("big.ini");
    // The text before the filler is 18 bytes, so the file is 1048576 + 18 = 1048594 bytes long.
    // The filler sits in a comment line after valid settings, which leaves the size as the reason
    // for refusal.
    fixtures::WriteFile(path, "[SETTINGS]\nTop=5\n;" + std::string(1 << 20, 'x'));
    auto run = Dump({"settings", path});
    EXPECT_EQ(run.status, 1);
    // Top=5 comes early in the file, but nothing may be printed from a file that is refused.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lodestar-dump: cannot open " + path + ": too large for a settings file\n");
}

}  // namespace
}  // namespace lodestar
