/*
 * Writes small settings files and checks what ReadStartupSettings and ReadToDoDisplayOptions make
 * of them: the defaults when there is no file, the reading of odd numbers and flags, and the
 * yes-or-no answer about a stored password. TempFile gives each case its path. The two tests that
 * write a file remove it at their end.
 */
#include "settings/StartupSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/fixtures/DesktopFileBuilder.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;

// Only builds a path and creates no file, which the missing-file test depends on. The process id
// keeps two test programs running at once from sharing a file.
std::string TempFile(const std::string& name) {
    return (fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
}

TEST(StartupSettings, MissingFileGivesTheStartDefaults) {
    auto s = ReadStartupSettings(TempFile("no-such-settings.ini"));
    EXPECT_FALSE(s.PasswordSet);
    EXPECT_EQ(s.MemoPadFile, "C:\\pilot\\YourName\\memopad\\memopad.dat");
    EXPECT_EQ(s.AddressBookFile, "C:\\pilot\\YourName\\address\\address.dat");
    EXPECT_EQ(s.DateBookFile, "C:\\pilot\\YourName\\datebook\\datebook.dat");
    EXPECT_EQ(s.ToDoListFile, "C:\\pilot\\YourName\\todo\\todo.dat");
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
    auto o = ReadToDoDisplayOptions(TempFile("no-such-settings.ini"));
    EXPECT_FALSE(o.ShowCompleted || o.ShowOnlyDue || o.ShowDueDates || o.ShowPriorities ||
                 o.ShowCategories);
    EXPECT_EQ(o.SortBy, 0);
}

TEST(StartupSettings, StoredValuesAndTheirReadingRules) {
    std::string path = TempFile("startup-settings.ini");
    fixtures::WriteFile(path,
                        "[settings]\n"
                        "Top=0x20\nLeft=$20\nFilterType=abc\nShowDeleted=2\nShowPrivate=yes\n"
                        "ActivePage=dayview\nStartTime=abc\n"
                        "[Datebook]\nStartTime=abc\nEndTime=20\nMilitaryTime=1\n"
                        "[ToDoList]\nSortBy=7\nShowOnlyDue=1\n"
                        "[TODOLIST]\nShowCompleted=1\n");
    auto s = ReadStartupSettings(path);
    // The hexadecimal forms 0x20 and $20 both give 2 x 16 = 32.
    EXPECT_EQ(s.Top, 32);
    EXPECT_EQ(s.Left, 32);
    // Text that is no number gives the default: 0 here, and 9 for StartTime below.
    EXPECT_EQ(s.FilterType, 0);
    // The stored 2 counts as true, so a flag need not be exactly 1.
    EXPECT_TRUE(s.ShowDeleted);
    EXPECT_TRUE(s.ShowPrivate);
    EXPECT_EQ(s.ActivePage, "dayview");  // taken as stored; the window compares it exactly
    EXPECT_EQ(s.StartTime, 9);
    EXPECT_EQ(s.EndTime, 20);
    EXPECT_TRUE(s.MilitaryTime);
    auto o = ReadToDoDisplayOptions(path);
    // The 7 comes back as stored, with no limit applied by the reader.
    EXPECT_EQ(o.SortBy, 7);
    EXPECT_TRUE(o.ShowOnlyDue);
    // Only the first of two sections with one name counts: ShowCompleted is in the second.
    EXPECT_FALSE(o.ShowCompleted);
    fs::remove(path);
}

TEST(StartupSettings, PasswordIsOnlyTestedNotKept) {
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
        // One path serves every case, so each write has to replace the file of the case before.
        fixtures::WriteFile(path, std::string("[SETTINGS]\nPassword=") + c.stored + "\n");
        EXPECT_EQ(ReadStartupSettings(path).PasswordSet, c.set);
    }
    fs::remove(path);
}

}  // namespace
}  // namespace lodestar
