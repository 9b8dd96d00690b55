/*
 * Checks how settings travel between an ini file and a Settings object. Flags such as kStartupRead
 * and kShutdownWrite pick a batch of keys, and the same batch drives reading, writing and copying,
 * while SettingsTable describes the keys with their fields and defaults. The tests cover the
 * defaults, the rules for odd stored values, the consistency of the table, and that a batch leaves
 * other fields and keys alone. Those that need a file on disk write it under a temporary path and
 * remove it at the end.
 */
#include "settings/Settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "builders/DesktopFileBuilder.h"
#include "common/Text.h"
#include "settings/IniFile.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// Only builds a path and creates nothing. The process id at the end keeps test runs in parallel
// processes from using one another's files.
std::string TempFile(const std::string& name) {
    return (fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
}

TEST(Settings, MissingFileGivesTheStartDefaults) {
    // Batches are bit flags, so one call can read two of them. The file is not created beforehand:
    // a missing file must give defaults, not an error.
    auto s = ReadSettings(TempFile("no-such-settings.ini"), kStartupRead | kToDoOptions);
    EXPECT_FALSE(s.PasswordSet);
    EXPECT_EQ(s.MemoPadFile, "~/Organizer/YourName/memopad/memopad.dat");
    EXPECT_EQ(s.AddressBookFile, "~/Organizer/YourName/address/address.dat");
    EXPECT_EQ(s.DateBookFile, "~/Organizer/YourName/datebook/datebook.dat");
    EXPECT_EQ(s.ToDoListFile, "~/Organizer/YourName/todo/todo.dat");
    EXPECT_TRUE(s.ShowPrivate);
    EXPECT_FALSE(s.ShowDeleted);
    EXPECT_TRUE(s.AlarmsEnabled);
    EXPECT_TRUE(s.ShowTimed);
    EXPECT_TRUE(s.ShowUntimed);
    EXPECT_EQ(s.StartTime, 9);
    EXPECT_EQ(s.EndTime, 17);
    EXPECT_EQ(s.FontName, "Arial");
    EXPECT_EQ(s.ActivePage, "MemoPad");
    EXPECT_EQ(s.Top, 0);
    EXPECT_EQ(s.Left, 0);
    const Settings& o = s;
    EXPECT_FALSE(o.ShowCompleted || o.ShowOnlyDue || o.ShowDueDates || o.ShowPriorities ||
                 o.ShowCategories);
    EXPECT_EQ(o.SortBy, 0);
}

// Numbers may be hexadecimal with "0x" or "$", so both 0x20 and $20 read as 32. Text that is no
// number gives the default, as with StartTime=abc and 9. Any such text for a boolean does not fail
// either, and 2 counts as true. Section names match without regard to case, and SortBy=7 is
// returned as stored with no range check.
TEST(Settings, StoredValuesAndTheirReadingRules) {
    std::string path = TempFile("startup-settings.ini");
    fixtures::WriteFile(path,
                        "[settings]\n"
                        "Top=0x20\nLeft=$20\nFilterType=abc\nShowDeleted=2\nShowPrivate=yes\n"
                        "ActivePage=dayview\nStartTime=abc\n"
                        "[Datebook]\nStartTime=abc\nEndTime=20\nMilitaryTime=1\n"
                        "[ToDoList]\nSortBy=7\nShowOnlyDue=1\n"
                        "[TODOLIST]\nShowCompleted=1\n");
    auto s = ReadSettings(path, kStartupRead);
    EXPECT_EQ(s.Top, 32);
    EXPECT_EQ(s.Left, 32);
    EXPECT_EQ(s.FilterType, 0);
    EXPECT_TRUE(s.ShowDeleted);
    EXPECT_TRUE(s.ShowPrivate);
    EXPECT_EQ(s.ActivePage, "dayview");  // taken as stored; the window compares it exactly
    EXPECT_EQ(s.StartTime, 9);
    EXPECT_EQ(s.EndTime, 20);
    EXPECT_TRUE(s.MilitaryTime);
    // The same file is read again with another batch, which fills the to-do fields that this test
    // checks next.
    auto o = ReadSettings(path, kToDoOptions);
    EXPECT_EQ(o.SortBy, 7);
    EXPECT_TRUE(o.ShowOnlyDue);
    // Only the first of two sections with one name counts: ShowCompleted is in the second.
    EXPECT_FALSE(o.ShowCompleted);
    fs::remove(path);
}

TEST(Settings, PasswordIsOnlyTestedNotKept) {
    struct Case {
        const char* stored;
        bool set;
    } cases[] = {
        {"", false},
        {"\x40\x40\x40", false},        // legacy form of three blanks
        {"\x82\x84\x86", true},         // legacy form of "ABC"
        {"!$argon2id$v=19$...", true},  // current form
    };
    std::string path = TempFile("password-settings.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fixtures::WriteFile(path, std::string("[SETTINGS]\nPassword=") + c.stored + "\n");
        // Startup and dialog reads must agree. Each reports just whether a password is set, so
        // code that checks an entry has to get the stored text elsewhere.
        EXPECT_EQ(ReadSettings(path, kStartupRead).PasswordSet, c.set);
        EXPECT_EQ(ReadSettings(path, kDialogRead).PasswordSet, c.set);
    }
    fs::remove(path);
}

TEST(Settings, EachKeyOnceInTheTable) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const SettingKey& k : SettingsTable()) {
        SCOPED_TRACE(std::string(k.section) + " " + std::string(k.key));
        // Names are upper-cased first because lookups ignore case; two rows differing only in case
        // would compete for one line in the file. emplace reports false for a pair already
        // present.
        EXPECT_TRUE(seen.emplace(UpperAscii(k.section), UpperAscii(k.key)).second);
        // The field's kind is the key's kind.
        const size_t kinds[] = {1, 2, 3};  // text, integer, boolean fields
        // Index 0 marks a row without a field, so there is no kind to compare. That empty
        // alternative also shifts the others by one: an integer key has kind 1, field index 2 and
        // default index 1. Reordering the kinds or either variant breaks this match.
        if (k.field.index() != 0) {
            EXPECT_EQ(k.field.index(), kinds[static_cast<int>(k.kind)]);
        }
        EXPECT_EQ(k.defaultValue.index(), static_cast<size_t>(k.kind));
    }
}

// What a batch writes is what the same batch reads back; keys of other batches stay untouched.
TEST(Settings, BatchesWriteTheirKeysOnly) {
    // MemoPadFile and StartTime get values though neither batch below contains them, so a write
    // that ignored its batch would show up as extra keys.
    Settings values;
    values.MemoPadFile = "/data/memo.dat";
    values.MemoPadCategory = 4;
    values.FilterType = 2;
    values.StartTime = 7;
    values.ShowCompleted = true;
    values.ActivePage = "DayView";
    struct Case {
        unsigned batch;
        // Expected keys in the order they are written. Category appears three times because the
        // key exists in three sections, and section names are not recorded here.
        std::vector<std::string> keys;
    } cases[] = {
        {kShutdownWrite,
         {"Category", "Category", "Category", "Top", "Left", "FilterType", "StayOnTop",
          "LastShutdown", "ActivePage"}},
        {kToDoOptions,
         {"ShowCompleted", "ShowOnlyDue", "ShowDueDates", "ShowPriorities", "ShowCategories",
          "SortBy"}},
    };
    for (const auto& c : cases) {
        // Starting from empty text means that each key found afterwards was put there by
        // WriteSettings.
        auto ini = IniFile::FromText("");
        WriteSettings(ini, c.batch, values);
        std::vector<std::string> keys;
        std::string text = ini.Text();
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            // Section headers have no '=' and are passed over; for the rest, the part before the
            // first '=' is the key.
            if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        EXPECT_EQ(keys, c.keys);
        Settings back;
        ReadSettings(ini, c.batch, back);
        Settings expected;
        // Copies just the fields of the batch onto defaults, giving what a read of that batch
        // should produce. FilterType is thus 2 for the shutdown batch but stays at its default for
        // the to-do batch.
        CopySettings(values, c.batch, expected);
        EXPECT_EQ(back.MemoPadCategory, expected.MemoPadCategory);
        EXPECT_EQ(back.FilterType, expected.FilterType);
        EXPECT_EQ(back.ShowCompleted, expected.ShowCompleted);
        EXPECT_EQ(back.ActivePage, expected.ActivePage);
        EXPECT_EQ(back.MemoPadFile, Settings().MemoPadFile);  // in neither batch
    }
    // The shutdown write can leave the active page as it was.
    auto ini = IniFile::FromText("[SETTINGS]\nActivePage=ToDoList\n");
    WriteSettings(ini, kShutdownWrite, values, std::nullopt, &Settings::ActivePage);
    EXPECT_EQ(ini.ReadString("SETTINGS", "ActivePage", ""), "ToDoList");
}

}  // namespace
}  // namespace lodestar
