// The workspace: a load takes all four files or none, a damaged drawing database costs only the
// drawings, one file reloads alone, and every settings change remakes the view state.
#include "viewer/model/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace lodestar {
namespace {

using fixtures::TempDir;

// Four small files in a folder, the memo pad one folder down so that the drawing database
// beside it lands in the folder's "Backup".
struct Files {
    TempDir dir;
    Files() {
        std::filesystem::create_directories(dir.Path() / "memopad");
        Memos(2);
        fixtures::AddressBookBuilder().WriteTo(dir.File("address.dat"));
        fixtures::ToDoBuilder().WriteTo(dir.File("todo.dat"));
        fixtures::DateBookBuilder().WriteTo(dir.File("datebook.dat"));
    }
    // A folder where a file should be: there, and refused by the reader.
    void Unreadable(const std::string& name) const {
        std::filesystem::remove(dir.Path() / name);
        std::filesystem::create_directory(dir.Path() / name);
    }
    void Memos(int count) const {
        fixtures::MemoPadBuilder memos;
        for (int i = 1; i <= count; ++i) memos.Memo(i, "memo " + std::to_string(i));
        memos.WriteTo(MemoPad());
    }
    std::string MemoPad() const { return dir.File("memopad/memopad.dat"); }
    Settings Paths() const {
        Settings s;
        s.MemoPadFile = MemoPad();
        s.AddressBookFile = dir.File("address.dat");
        s.DateBookFile = dir.File("datebook.dat");
        s.ToDoListFile = dir.File("todo.dat");
        return s;
    }
};

TEST(Workspace, LoadTakesAllFourFilesOrNone) {
    Files files;
    Workspace work;
    work.Start(files.Paths(), FormatSettings{});
    ASSERT_TRUE(work.AllFilesExist());
    work.Load();
    ASSERT_EQ(work.MemoPad().Memos().size(), 2u);
    // A date book that cannot be read: nothing is taken, the memo pad read before it neither.
    files.Memos(3);
    files.Unreadable("datebook.dat");
    EXPECT_ANY_THROW(work.Load());
    EXPECT_EQ(work.MemoPad().Memos().size(), 2u);
    EXPECT_EQ(work.DateBook().InputFile(), files.dir.File("datebook.dat"));
}

TEST(Workspace, DamagedDrawingDatabaseCostsOnlyTheDrawings) {
    Files files;
    std::filesystem::create_directories(files.dir.Path() / "Backup");
    fixtures::WriteFile(files.dir.File("Backup/MemoPlusDrawingDB.PDB"), "not a database");
    Workspace work;
    work.Start(files.Paths(), FormatSettings{});
    const LoadReport report = work.Load();
    ASSERT_TRUE(report.drawingsFailure.has_value());
    EXPECT_NE(report.drawingsFailure->find("MemoPlusDrawingDB.PDB"), std::string::npos);
    EXPECT_TRUE(work.Drawings().InputFile().empty());
    EXPECT_EQ(work.MemoPad().Memos().size(), 2u);
}

TEST(Workspace, ReloadFileReadsThatFileAlone) {
    Files files;
    Workspace work;
    work.Start(files.Paths(), FormatSettings{});
    work.Load();
    files.Memos(3);
    files.Unreadable("todo.dat");
    EXPECT_FALSE(work.ReloadFile(DataFile::MemoPad));
    EXPECT_EQ(work.MemoPad().Memos().size(), 3u);
    // One that cannot be read keeps the data read before.
    EXPECT_ANY_THROW(work.ReloadFile(DataFile::ToDoList));
    EXPECT_EQ(work.ToDoList().InputFile(), files.dir.File("todo.dat"));
}

TEST(Workspace, EverySettingsChangeRemakesTheViewState) {
    Workspace work;
    work.Start(Settings{}, FormatSettings{});
    std::vector<WorkspaceChange> heard;
    const int id = work.Listen([&](WorkspaceChange c) { heard.push_back(c); });
    work.ChangeSettings([](Settings& s) {
        s.WeekStartDay = 1;
        s.FindString = "caf\xC3\xA9";  // UTF-8 in the settings, the code page in the view
    });
    EXPECT_EQ(work.View().WeekStartDay, 1);
    EXPECT_EQ(work.View().FindString, "caf\xE9");
    EXPECT_EQ(work.DateBook().FindString(), "caf\xE9");
    work.SetFilter(FilterMode::Highlight);
    EXPECT_EQ(work.View().FilterType, FilterMode::Highlight);
    EXPECT_EQ(work.CurrentSettings().FilterType, 1);
    // The filter outlives the next settings change.
    work.ChangeSettings([](Settings& s) { s.EndTime = 20; });
    EXPECT_EQ(work.Filter(), FilterMode::Highlight);
    work.StopListening(id);
    work.SetShownDate(45000);
    EXPECT_EQ(heard, (std::vector{WorkspaceChange::Settings, WorkspaceChange::Filter,
                                  WorkspaceChange::Settings}));
}

TEST(Workspace, DateBookSelectionIsHeardOnceAChange) {
    Workspace work;
    int heard = 0;
    work.Listen([&](WorkspaceChange) { ++heard; });
    work.SetShownDate(45000);
    work.SetShownDate(45000);
    work.SetSelectedEvent(EventOccurrence{3, 45000});
    work.SetSelectedEvent(EventOccurrence{3, 45000});
    work.SetSelectedEvent(std::nullopt);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(work.ShownDate(), 45000);
    EXPECT_FALSE(work.SelectedEvent());
}

}  // namespace
}  // namespace lodestar
