// The memo list's pure rules: title cleaning, row numbers, which memos get a row and in which
// order, the colour rule, the row drawing, the category box, over a real memo pad file.

#include "viewer/model/MemoList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/MemoPadBuilder.h"
#include "datafiles/MemoPad.h"
#include "viewer/model/CategoryEntries.h"

namespace lodestar {
namespace {

struct TitleCase {
    const char* title;
    const char* cleaned;
};
class CleanTitleTest : public testing::TestWithParam<TitleCase> {};

// Line breaks are replaced first, then tabs, and a blank already standing before one is not
// doubled. In "a\r\n\r\nb" the second break meets the blank left by the first, so one blank
// remains. In "a\t\r\nb" the break meets a tab, which is not a blank yet, so it adds its own and
// the tab then becomes a second one. A break at the very start that is followed by a blank leaves
// one blank, while the same after a letter leaves two.
TEST_P(CleanTitleTest, BreaksAndTabsBecomeOneBlank) {
    EXPECT_EQ(CleanTitle(GetParam().title), GetParam().cleaned);
}
INSTANTIATE_TEST_SUITE_P(
    Titles, CleanTitleTest,
    testing::Values(TitleCase{"Shopping\tlist", "Shopping list"}, TitleCase{"a\r\nb", "a b"},
                    TitleCase{"Shopping \r\nlist", "Shopping list"},  // keeps one blank
                    TitleCase{"a\r\n b", "a  b"},  // a blank after the break is not looked at
                    TitleCase{"a\r\n\r\nb", "a b"}, TitleCase{"\r\nb", " b"},
                    TitleCase{"\r\n b", " b"}, TitleCase{"\r\n", " "},
                    TitleCase{"a\rb\nc", "a\rb\nc"},  // lone CR and LF stay
                    TitleCase{"a \tb", "a b"},
                    TitleCase{"a\t\r\nb", "a  b"},  // breaks first, then tabs
                    TitleCase{"", ""}));

// Two places is a minimum width: 7 gets a leading blank, while 100 and 10000 are written in full
// and not cut.
TEST(MemoList, RowNumbersAsTwoPlaceFloats) {
    const std::pair<int, const char*> cases[] = {{1, " 1"},  {7, " 7"},    {10, "10"},
                                                 {99, "99"}, {100, "100"}, {10000, "10000"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(FormatRowNumber(number), text) << number;
}

// The facts of one memo as the row builder asks for them. `matches` is given, not worked out from
// the title, so the rules can be tested without a text search.
struct Memo {
    const char* title;
    int category;
    bool deleted;
    bool isPrivate;
    bool matches;
};
// The place in this table is the memo's file index. Index 2 is private and index 3 is deleted.
// Indexes 1 and 3 differ only in letter case, which makes them equal when sorted.
const Memo kMemos[] = {
    {"pear", 0, false, false, true},         {"Apple", 1, false, false, false},
    {"banana", 2, false, true, true},        {"apple", 1, true, false, true},
    {"Cherry\tpie", 0, false, false, false},
};

struct RowsCase {
    const char* name;
    // Filled by position: the chosen category, the index that means all, whether private and then
    // deleted memos are shown, the filter mode, whether to sort alphabetically, and the find text.
    MemoListRules rules;  // allIndex is 3
    std::vector<std::string> texts;
    std::vector<int> indexes;
};
class MemoRowsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(MemoRowsTest, RowsInDisplayOrder) {
    // The count must follow the length of kMemos, because the callback indexes the table without a
    // check of its own.
    auto rows = BuildMemoRows(
        5,
        [](int i) {
            const Memo& m = kMemos[i];
            return MemoFacts{m.title, m.category, m.deleted, m.isPrivate, m.matches};
        },
        GetParam().rules);
    // Texts and indexes are checked apart: the number in a text counts the rows shown, while the
    // index still points to the memo in the file. Under "AllFileOrder" the fourth row is " 4.
    // Cherry pie" with index 4, because the deleted memo 3 got neither a row nor a number.
    std::vector<std::string> texts;
    std::vector<int> indexes;
    for (const MemoRow& r : rows) {
        texts.push_back(r.text);
        indexes.push_back(r.index);
    }
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(indexes, GetParam().indexes);
}
// The filter goes by the `matches` fact, so banana is listed under "PEAR". A find text of only a
// blank switches the filter off and all five memos are listed. Highlight mode drops no row: Cherry
// pie stays although it does not match. In the alphabetical case "Apple" and "apple" have equal
// keys and keep their file order, 1 before 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, MemoRowsTest,
    testing::Values(RowsCase{"AllFileOrder",
                             {3, 3, true, false, FilterMode::None, false, ""},
                             {" 1. pear", " 2. Apple", " 3. banana", " 4. Cherry pie"},
                             {0, 1, 2, 4}},
                    RowsCase{"AllAlphabeticalEqualTextsInFileOrder",
                             {3, 3, true, true, FilterMode::None, true, ""},
                             {" 1. Apple", " 2. apple", " 3. banana", " 4. Cherry pie", " 5. pear"},
                             {1, 3, 2, 4, 0}},
                    RowsCase{"CategoryWithDeleted",
                             {1, 3, true, true, FilterMode::None, false, ""},
                             {" 1. Apple", " 2. apple"},
                             {1, 3}},
                    RowsCase{
                        "PrivateHidden", {2, 3, false, false, FilterMode::None, false, ""}, {}, {}},
                    RowsCase{"Filter",
                             {3, 3, true, true, FilterMode::Filter, false, "PEAR"},
                             {" 1. pear", " 2. banana", " 3. apple"},
                             {0, 2, 3}},
                    RowsCase{"FilterWithABlankFindTextListsAll",
                             {3, 3, true, true, FilterMode::Filter, false, " "},
                             {" 1. pear", " 2. Apple", " 3. banana", " 4. apple", " 5. Cherry pie"},
                             {0, 1, 2, 3, 4}},
                    RowsCase{"HighlightListsAll",
                             {0, 3, true, false, FilterMode::Highlight, false, "PEAR"},
                             {" 1. pear", " 2. Cherry pie"},
                             {0, 4}}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

TEST(MemoList, ManyEqualTitlesKeepFileOrder) {
    // More equal keys than a sort handles by insertion (16), so only a stable sort keeps them
    // in file order; the letter case differs, the keys do not.
    const char* const titles[] = {"b", "A", "B", "a"};
    // Gives 24 memos for each of the two keys, more than the 16 named above.
    const int count = 48;
    auto rows = BuildMemoRows(
        count,
        [&](int i) {
            return MemoFacts{titles[i % 4], 0, false, false, false};
        },
        MemoListRules{3, 3, true, true, FilterMode::None, true, ""});
    std::vector<int> got, expected;
    for (const MemoRow& r : rows) got.push_back(r.index);
    // In the repeating four titles the odd places hold "A" and "a" and the even ones "b" and "B".
    // The sorted list is therefore all odd indexes upwards, then all even ones.
    for (int i = 1; i < count; i += 2) expected.push_back(i);  // "A" and "a"
    for (int i = 0; i < count; i += 2) expected.push_back(i);  // "b" and "B"
    EXPECT_EQ(got, expected);
}

// The first rule that applies decides: deleted is grey, then a match in highlight mode is red,
// then a selected row takes the highlight text colour, and the rest take the window's. In RowState
// the first flag is the selection and the second the focus, which alone changes nothing.
TEST(MemoList, ListTextColourRule) {
    struct Case {
        bool deleted, matches;
        FilterMode filterType;
        RowState state;
        ColourRole colour;
    } cases[] = {
        {false, false, FilterMode::None, {}, ColourRole::WindowText},
        {false, false, FilterMode::None, {true, false}, ColourRole::HighlightText},
        {false,
         false,
         FilterMode::None,
         {false, true},
         ColourRole::WindowText},  // focused, not selected
        {false, false, FilterMode::None, {true, true}, ColourRole::HighlightText},
        {false,
         true,
         FilterMode::Highlight,
         {true, false},
         ColourRole::Red},  // red wins over the selection
        {false,
         true,
         FilterMode::Filter,
         {},
         ColourRole::WindowText},  // only highlight mode draws red
        {true,
         true,
         FilterMode::Highlight,
         {},
         ColourRole::GrayText},  // deleted wins over the match
        {true, false, FilterMode::None, {true, true}, ColourRole::GrayText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListTextColour(c.deleted, c.matches, c.filterType, c.state), c.colour);
}

// The background follows the selection and the text follows the colour rule, so a selected match
// is red text on the highlight colour.
TEST(MemoList, DrawMemoRow) {
    DrawOps ops = DrawMemoRow(Rect{0, 30, 200, 45}, " 3. Milk", false, true, FilterMode::Highlight,
                              {true, false});
    // The size is asserted because the checks below index both operations. The fill must come
    // first, or it would cover the text.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(ops[0].colour, ColourRole::Highlight);
    EXPECT_EQ(ops[0].rect.Height(), 15);
    EXPECT_EQ(ops[1].kind, DrawOp::Text);
    // The text starts one pixel right of the row's left edge and at its top.
    EXPECT_EQ(ops[1].x, 1);
    EXPECT_EQ(ops[1].y, 30);
    EXPECT_EQ(ops[1].text, " 3. Milk");
    EXPECT_EQ(ops[1].colour, ColourRole::Red);
    EXPECT_EQ(DrawMemoRow(Rect{0, 0, 10, 15}, "x", false, false, FilterMode::None, {})[0].colour,
              ColourRole::Window);
}

// With no selection (-1) the next entry is the first one. An empty box has to be handled apart,
// since wrapping by a count of zero would divide by zero, and it stays at -1.
TEST(MemoList, NextComboIndex) {
    EXPECT_EQ(NextComboIndex(0, 4), 1);
    EXPECT_EQ(NextComboIndex(3, 4), 0);  // the last wraps to the first
    EXPECT_EQ(NextComboIndex(-1, 4), 0);
    EXPECT_EQ(NextComboIndex(-1, 0), -1);
}

// With four entries "All" is the last, index 3. A stored index outside 0 to 3, negative ones
// included, falls back to it, so a category that has since gone does not leave the list without a
// selection.
TEST(MemoList, StoredCategoryPastTheEndIsAll) {
    const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {4, 3}, {5, 3}, {-1, 3}};
    for (const auto& [stored, used] : cases)
        EXPECT_EQ(ListCategoryEntry(stored, 4), used) << stored;
}

// The view state over a memo pad file: the category box, the rows and their colours.
TEST(MemoList, RowsOfAMemoPadUnderTheViewState) {
    // The random seed in the name makes it less likely that two runs use the same file.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("memolist-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".dat");
    fixtures::MemoPadBuilder b;
    b.Category(1, "Business");
    b.Memo(11, "Milk run\r\nto the shop", 0);
    b.Memo({12, 4, "Old MILK note", 0, 1});  // deleted
    b.Memo({13, 0, "Secret", 1, 1});         // private
    b.WriteTo(path.string());
    TPMemoPad pad;
    // The path must be set before the load, which reads from it.
    pad.SetInputFile(path.string());
    pad.LoadFromInputFile();
    // The file can go at once, because what follows uses only the loaded memo pad.
    std::filesystem::remove(path);
    // Only "Business" was added by the test. "Unfiled" comes first and "All" last, at index 2,
    // which is why 2 is passed below both as the chosen category and as the one that means all.
    EXPECT_EQ(CategoryBoxEntries(pad.Categories()),
              (std::vector<std::string>{"Unfiled", "Business", "All"}));

    ViewState view = ViewStateFrom(Settings{}, FormatSettings{});
    // The find text is in capitals and the match ignores case: it finds both "Milk run" and "Old
    // MILK note".
    view.FindString = "MILK";
    view.FilterType = FilterMode::Highlight;
    view.ShowDeleted = true;
    auto rows = MemoListRows(pad, 2, 2, view);
    ASSERT_EQ(rows.size(), 3u);
    // Only the first line of the memo is its title.
    EXPECT_EQ(rows[0].text, " 1. Milk run");
    EXPECT_EQ(MemoRowColour(pad, rows[0].index, view, {}), ColourRole::Red);
    // This memo matches as well, but being deleted decides its colour.
    EXPECT_EQ(MemoRowColour(pad, rows[1].index, view, {}), ColourRole::GrayText);
    EXPECT_EQ(MemoRowColour(pad, rows[2].index, view, {}), ColourRole::WindowText);
    // Two rules now leave out "Secret": it is private and it does not match. The deleted memo
    // stays because ShowDeleted is still on.
    view.ShowPrivate = false;
    view.FilterType = FilterMode::Filter;
    rows = MemoListRows(pad, 2, 2, view);
    ASSERT_EQ(rows.size(), 2u);  // the matches, the deleted one among them
    EXPECT_EQ(rows[1].index, 1);
}

}  // namespace
}  // namespace lodestar
