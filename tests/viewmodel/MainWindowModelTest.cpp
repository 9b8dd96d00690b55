// The window's rules without a widget: page names, where the drawing database lives, the tray
// click, and the view state made from the settings.

#include "viewer/model/MainWindowModel.h"

#include <gtest/gtest.h>

#include "viewer/model/ViewState.h"

namespace lodestar {
namespace {

// A null name stands for a page that has no stored name.
TEST(MainWindowModel, ActivePageNames) {
    const std::pair<Page, const char*> cases[] = {
        {Page::MemoPad, "MemoPad"}, {Page::AddBook, "AddressBook"}, {Page::MonthView, "MonthView"},
        {Page::DayView, "DayView"}, {Page::ToDo, "ToDoList"},       {Page::Drawing, nullptr},
        {Page::TDShow, nullptr},    {Page::DBDetails, nullptr},
    };
    for (const auto& [page, name] : cases) {
        auto written = ActivePageName(page);
        ASSERT_EQ(written.has_value(), name != nullptr) << static_cast<int>(page);
        // The pages without a name stop here, since reading an empty optional is undefined.
        if (!written) continue;
        EXPECT_EQ(*written, name);
        // The way back must give the same page, so two pages can't share a name.
        EXPECT_EQ(PageFromActivePage(*written), page);
    }
    EXPECT_FALSE(PageFromActivePage("memopad"));  // compared exactly
    EXPECT_FALSE(PageFromActivePage(""));
    EXPECT_STREQ(PageObjectName(Page::TDNote), "tsTDNote");
}

// The path is handled as text, with both kinds of separator on any platform. The file and its
// folder are dropped and the separator before them is kept: "C:\a\b\memo.dat" becomes "C:\a\" plus
// the Backup part. With no folder to drop, "C:\memopad.dat" leaves just "C:", and a bare file name
// leaves nothing and gets a backslash.
TEST(MainWindowModel, DrawingDatabaseBesideTheMemoPadFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"~/Organizer/YourName/memopad/memopad.dat",
         "~/Organizer/YourName/Backup/MemoPlusDrawingDB.PDB"},
        {"C:\\Organizer\\YourName\\memopad\\memopad.dat",
         "C:\\Organizer\\YourName\\Backup\\MemoPlusDrawingDB.PDB"},
        {"C:\\a\\b\\memo.dat", "C:\\a\\Backup\\MemoPlusDrawingDB.PDB"},
        {"C:\\memopad.dat", "C:Backup\\MemoPlusDrawingDB.PDB"},
        {"memopad.dat", "Backup\\MemoPlusDrawingDB.PDB"},
        {"/home/u/handheld/memopad/memopad.dat", "/home/u/handheld/Backup/MemoPlusDrawingDB.PDB"},
        {"/memopad/memopad.dat", "/Backup/MemoPlusDrawingDB.PDB"},
        {"memopad/memopad.dat", "Backup/MemoPlusDrawingDB.PDB"},
        {"C:\\x/memopad\\m.dat", "C:\\x/Backup\\MemoPlusDrawingDB.PDB"},  // mixed: backslashes
    };
    for (const auto& [memoPad, database] : cases)
        EXPECT_EQ(LocateDrawingDatabase(memoPad), database) << memoPad;
}

// Mode 0 shows the window whether or not it is visible, mode 1 toggles it, and the values outside
// these two do nothing.
TEST(MainWindowModel, TrayClick) {
    struct Case {
        int mode;
        bool visible;
        TrayAction action;
    } cases[] = {
        {0, true, TrayAction::Show},     {0, false, TrayAction::Show},
        {1, true, TrayAction::Hide},     {1, false, TrayAction::Show},
        {2, false, TrayAction::Nothing}, {-1, true, TrayAction::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(TrayClickAction(c.mode, c.visible), c.action) << c.mode;
}

TEST(ViewState, FromTheSettings) {
    Settings s;
    s.FindString = "M\xC3\x9C";  // UTF-8 as stored
    s.FilterType = 2;
    s.ShowCompleted = true;
    s.SortBy = 3;
    FormatSettings formats;
    formats.ShortDateFormat = "dd.MM.yyyy";
    formats.DateSeparator = '.';
    // The hours and ShowPrivate checked below were not set above, so they come from the defaults
    // of Settings.
    ViewState v = ViewStateFrom(s, formats);
    // The two UTF-8 bytes C3 9C are one character, U+00DC, which is the single byte DC in the code
    // page.
    EXPECT_EQ(v.FindString, "M\xDC");  // the code page its records are matched in
    EXPECT_EQ(v.FilterType, FilterMode::Filter);
    EXPECT_TRUE(v.ShowPrivate);
    EXPECT_EQ(v.StartTime, 9);
    EXPECT_EQ(v.EndTime, 17);
    EXPECT_EQ(v.NoDateThreshold, 47849.0);
    // Day and month lose their leading zeros and the year is left out: "dd.MM.yyyy" gives "d.M".
    EXPECT_EQ(v.ShortDueDateFormat, "d.M");
    EXPECT_TRUE(v.ToDoOptions.ShowCompleted);
    EXPECT_EQ(v.ToDoOptions.SortBy, 3);
}

}  // namespace
}  // namespace lodestar
