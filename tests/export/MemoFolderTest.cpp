// The folder of memos: the names clashing titles get, the folders of categories made only of
// dots, what a symbolic link in the folder may do, and the drawings beside the memos.

#include "export/MemoFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "builders/DrawingDbBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "common/Errors.h"
#include "datafiles/MemoPad.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "export/DrawingPng.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using fixtures::MemoPadBuilder;

TEST(ClashNumbering, LaterTitlesAreNumberedPastEveryNameGiven) {
    struct Case {
        const char* name;
        std::vector<std::string> titles, names;
    } cases[] = {
        {"one title", {"Plan", "Plan", "Plan"}, {"Plan", "Plan (2)", "Plan (3)"}},
        {"letter case", {"Plan", "PLAN", "plan"}, {"Plan", "PLAN (2)", "plan (3)"}},
        {"a title that is a number's name",
         {"Plan (3)", "Plan", "Plan", "Plan", "Plan"},
         {"Plan (3)", "Plan", "Plan (2)", "Plan (4)", "Plan (5)"}},
        {"a numbered name as a title",
         {"Plan", "Plan", "Plan (2)", "Plan"},
         {"Plan", "Plan (2)", "Plan (2) (2)", "Plan (3)"}},
        {"titles apart", {"A", "B", "A", "B"}, {"A", "B", "A (2)", "B (2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClashNumbering numbering;
        std::vector<std::string> names;
        for (const auto& t : c.titles) names.push_back(numbering.Next(t));
        EXPECT_EQ(names, c.names);
    }
}

TEST(ClashNumbering, TwentyThousandOfOneTitleAreNumberedInOrder) {
    ClashNumbering numbering;
    std::set<std::string> seen;
    std::string last;
    for (int i = 0; i < 20000; ++i) {
        last = numbering.Next("Note");
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 20000u);
    EXPECT_EQ(last, "Note (20000)");
}

TEST(SafeFolderName, NamesOfDotsKeepThemBehindAnUnderscore) {
    struct Case {
        std::string category, folder;
    } cases[] = {
        {".", "_."}, {"..", "_.."},    {"...", "_..."},   {" . ", "_."},  {"", "_"},
        {"  ", "_"}, {"Work", "Work"}, {".Work", "Work"}, {"a/..", "a_"}, {"Unfiled", "Unfiled"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFolderName(c.category), c.folder) << c.category;
}

class MemoFolder : public dumptest::DumpFolderTest {
  protected:
    // One memo in "Work", one in ".", one in ".." and one in "Unfiled".
    TPMemoPad& Pad() {
        MemoPadBuilder b;
        b.Category(1, "Work").Category(2, ".").Category(3, "..");
        b.Memo(1, "At work", 1).Memo(2, "In dot", 2).Memo(3, "In dot dot", 3).Memo(4, "Loose", 0);
        pad_.Clear();
        pad_.LoadFromBuffer(b.Build());
        return pad_;
    }
    std::set<std::string> Tree(const fs::path& root) const {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            names.insert(fs::relative(e.path(), root).string());
        return names;
    }
    TPMemoPad pad_;
};

TEST_F(MemoFolder, CategoriesOfDotsGetFoldersOfTheirOwn) {
    TPMemoPad& pad = Pad();
    const fs::path out = dir_ / "out";
    MemoFolderCount n = WriteMemoFolder(pad, {}, out);
    EXPECT_EQ(n.memos, 4);
    EXPECT_EQ(Tree(out),
              (std::set<std::string>{"Work", "Work/At work.txt", "_.", "_./In dot.txt", "_..",
                                     "_../In dot dot.txt", "Unfiled", "Unfiled/Loose.txt"}));
    // Nothing climbed out of the folder.
    EXPECT_EQ(Tree(dir_),
              (std::set<std::string>{"out", "out/Work", "out/Work/At work.txt", "out/_.",
                                     "out/_./In dot.txt", "out/_..", "out/_../In dot dot.txt",
                                     "out/Unfiled", "out/Unfiled/Loose.txt"}));
}

TEST_F(MemoFolder, NeverWritesThroughASymbolicLink) {
    const fs::path out = dir_ / "out", outside = dir_ / "outside";
    fs::create_directories(out / "Unfiled");
    fs::create_directories(outside);
    fixtures::WriteFile((outside / "Loose.txt").string(), "kept");
    fixtures::WriteFile((outside / "target").string(), "kept");

    // A link at a memo's name is replaced by the memo; what it pointed to stays.
    fs::create_symlink(outside / "target", out / "Unfiled" / "Loose.txt");
    TPMemoPad& pad = Pad();
    RecordSelection unfiled;
    unfiled.category = 0;
    EXPECT_EQ(WriteMemoFolder(pad, unfiled, out).memos, 1);
    EXPECT_FALSE(fs::is_symlink(out / "Unfiled" / "Loose.txt"));
    EXPECT_EQ(dumptest::ReadBack(out / "Unfiled" / "Loose.txt"), "Loose");
    EXPECT_EQ(dumptest::ReadBack(outside / "target"), "kept");

    // A category folder that is a link out of the folder is refused, by name.
    fs::remove_all(out / "Unfiled");
    fs::create_directory_symlink(outside, out / "Unfiled");
    try {
        WriteMemoFolder(pad, unfiled, out);
        ADD_FAILURE() << "written through the link";
    } catch (const LodestarError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + (out / "Unfiled").string() + ": it is a symbolic link");
    }
    EXPECT_EQ(dumptest::ReadBack(outside / "Loose.txt"), "kept");
    EXPECT_EQ(Tree(outside), (std::set<std::string>{"Loose.txt", "target"}));
}

// The memo files get the modes every whole-file write gives (a new one under the umask, an
// existing one its own), and what a killed export of the same file left is removed.
TEST_F(MemoFolder, FilesTakeTheirModesAndLeftoversOfKilledExportsGo) {
    const fs::path out = dir_ / "out";
    fs::create_directories(out / "Work");
    fixtures::WriteFile((out / "Work" / "At work.txt").string(), "old");
    fs::permissions(out / "Work" / "At work.txt", fs::perms::owner_read | fs::perms::owner_write);
    // A process id that is surely gone: a child that has ended and been reaped.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    const fs::path dead = out / "Work" / (".At work.txt.new-" + std::to_string(gone) + "-0");
    const fs::path live = out / "Work" / (".At work.txt.new-" + std::to_string(::getpid()) + "-7");
    const fs::path other = out / "Work" / (".Other.txt.new-" + std::to_string(gone) + "-0");
    for (const auto& p : {dead, live, other}) fixtures::WriteFile(p.string(), "left");

    const mode_t mask = ::umask(022);
    TPMemoPad& pad = Pad();
    WriteMemoFolder(pad, {}, out);
    ::umask(mask);
    auto mode = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(out / "Work" / "At work.txt"), 0600u);
    EXPECT_EQ(mode(out / "Unfiled" / "Loose.txt"), 0644u);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));   // its writer is still running
    EXPECT_TRUE(fs::exists(other));  // of a file this export did not write
}

TEST_F(MemoFolder, DrawingsGoBesideTheirMemosAsTheMemoPageFindsThem) {
    // Memo 1 has a drawing, memo 2 an entry without one, memo 4 none; memo 3's record id has two
    // entries, and the last one's drawing is the one the memo page shows.
    Bitmap first, second, third;
    first.SetPixel(0, 0);
    second.SetPixel(159, 139);
    third.SetPixel(80, 70);
    fixtures::DrawingDbBuilder db;
    db.G010(1, "first", first.Packed()).G010(2, "none").G010(3, "old", second.Packed());
    db.G010(3, "new", third.Packed());
    TMemoPlusDrawingDB drawings;
    drawings.LoadFromBuffer(db.Build());
    ASSERT_EQ(drawings.Images().size(), 3u);

    TPMemoPad& pad = Pad();
    const fs::path out = dir_ / "out";
    MemoFolderCount n = WriteMemoFolder(pad, {}, out, &drawings);
    EXPECT_EQ(n.memos, 4);
    EXPECT_EQ(n.drawings, 2);
    EXPECT_EQ(dumptest::ReadBack(out / "Work" / "At work.png"), DrawingPng(first));
    EXPECT_EQ(dumptest::ReadBack(out / "_.." / "In dot dot.png"), DrawingPng(third));
    EXPECT_FALSE(fs::exists(out / "_." / "In dot.png"));
    EXPECT_FALSE(fs::exists(out / "Unfiled" / "Loose.png"));
}

}  // namespace
}  // namespace lodestar
