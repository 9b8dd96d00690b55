/*
 * Builds memo pad files in memory, loads them into a TPMemoPad and checks what the reader holds
 * afterwards. A load fills a list of title and memo pairs, a category list that starts with
 * "Unfiled", and a truncated flag; the accessors for a single memo then answer for the current
 * index, which is 0 after a load until SetMemoIndex changes it. Data that ends too early gives the
 * complete memos plus the flag, not an exception, whereas a missing file or an index out of range
 * throws.
 */
#include "datafiles/MemoPad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builders/MemoPadBuilder.h"
#include "common/Errors.h"

namespace lodestar {
namespace {

using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;
using namespace std::string_literals;

// A title is the text up to the first zero byte or carriage return, and at most 50 bytes. Line
// feeds count as ordinary characters: the 70-byte text gives 30 b's, the line feed and 19 c's.
// Carriage returns after 49 and 50 characters test both sides of the limit.
TEST(MemoPad, TitleRule) {
    const std::string sixty(60, 'a');
    const std::string seventy = std::string(30, 'b') + "\n" + std::string(39, 'c');
    struct Case {
        const char* name;
        std::string text;
        std::string title;
    } cases[] = {
        {"up to the carriage return", "Groceries\r\nmilk", "Groceries"},
        {"first line over 50", sixty + "\rrest", sixty.substr(0, 50)},
        {"begins with a carriage return", "\rsecond line", ""},
        {"line feeds are not looked at", seventy, seventy.substr(0, 50)},
        {"short text is its own title", "Twelve chars", "Twelve chars"},
        {"carriage return at position 50", std::string(49, 'd') + "\rx", std::string(49, 'd')},
        {"carriage return at position 51", std::string(50, 'e') + "\rx", std::string(50, 'e')},
        {"tabs stay in the title", "a\tb\nc", "a\tb\nc"},
        {"zero byte ends the text", "Buy\0milk\rx"s, "Buy"},
        {"empty text", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPMemoPad pad;
        pad.LoadFromBuffer(MemoPadBuilder().Memo(1, c.text).Build());
        ASSERT_EQ(pad.Memos().size(), 1u);
        EXPECT_EQ(pad.Memos()[0].first, c.title);
        // The static function must agree with the title stored by the load, so both are checked
        // against the same row.
        EXPECT_EQ(TPMemoPad::MakeTitle(c.text), c.title);
    }
}

// The lengths include both sides of 255, where the length no longer fits the short form, and
// 65535, the largest a 16-bit length can hold. The marked first and last characters reveal a text
// that is shifted or cut.
TEST(MemoPad, LongTextsAreReadWholeAndTheNextRecordFollows) {
    for (size_t length : {254u, 255u, 300u, 4984u, 4985u, 20000u, 65535u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        text.front() = '<';
        text.back() = '>';
        MemoRecord m;
        m.text = text;
        if (length == 300) {
            // Six fields of 8 bytes make 48, the long form of the length takes 3, and the text
            // 300: 351 in all.
            EXPECT_EQ(fixtures::MemoRecordBytes(m).size(), 351u);
        }
        TPMemoPad pad;
        // The second memo reads correctly only if the reader consumed exactly the first one's
        // bytes.
        pad.LoadFromBuffer(MemoPadBuilder().Memo(m).Memo(2, "after").Build());
        ASSERT_EQ(pad.Memos().size(), 2u);
        EXPECT_FALSE(pad.Truncated());
        EXPECT_EQ(pad.Memos()[0].second.Text, text);
        EXPECT_EQ(pad.Memos()[0].first, text.substr(0, 50));
        EXPECT_EQ(pad.Memos()[1].second.Text, "after");
        EXPECT_EQ(pad.Memos()[1].second.RecordId, 2);
    }
}

// Only the low byte of each value counts, and it is compared as a whole, not bit by bit. Status 4,
// 128 and 129 mean deleted here, while 130 and 0x84 do not, although they share bits with those.
// Private means a low byte of 1: 257 and -255 qualify, 256 and 2 do not.
TEST(MemoPad, FlagsFromTheLowBytes) {
    struct Case {
        std::int32_t status, privateValue;
        bool deleted, isPrivate;
    } cases[] = {
        {0, 0, false, false},       {1, 1, false, true},    {2, 2, false, false},
        {4, 0, true, false},        {8, 257, false, true},  {128, 256, true, false},
        {129, 0, true, false},      {130, 0, false, false}, {260, 0, true, false},
        {0x184, -255, false, true},  // low bytes 0x84 and 1
    };
    MemoPadBuilder file;
    for (size_t i = 0; i < std::size(cases); ++i) {
        MemoRecord m;
        m.recordId = 100 + static_cast<int>(i);
        m.status = cases[i].status;
        m.privateValue = cases[i].privateValue;
        m.text = "memo";
        file.Memo(m);
    }
    TPMemoPad pad;
    pad.LoadFromBuffer(file.Build());
    ASSERT_EQ(pad.Memos().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "status " << cases[i].status << " private " << cases[i].privateValue);
        pad.SetMemoIndex(static_cast<int>(i));
        EXPECT_EQ(pad.IsDeleted(), cases[i].deleted);
        EXPECT_EQ(pad.IsPrivate(), cases[i].isPrivate);
        EXPECT_EQ(pad.RecordId(), 100 + static_cast<int>(i));
        EXPECT_EQ(pad.Memos()[i].second.IsDeleted, cases[i].deleted);
    }
}

// "Unfiled" comes first and the rest are sorted without regard to case; plain byte order would put
// "Zeta" before "alpha". A memo's stored index is translated to a position in that list, so index
// 1 ("beta") becomes 3. An index without a slot falls back to 0, even 20, whose name is in the
// list.
TEST(MemoPad, CategoriesSortedAndLookedUp) {
    MemoPadBuilder file;
    file.Category(1, "beta").Category(2, "Alpha").Category(3, "alpha").Category(20, "Zeta");
    struct Case {
        std::int32_t stored;
        int position;
    } cases[] = {
        {0, 0},     {1, 3}, {2, 1}, {3, 2}, {9, 0},  // no category entry has index 9
        {20, 0},                                     // low byte above 16 has no slot
        {0x101, 3},                                  // only the low byte counts
        {17, 0},
    };
    for (const auto& c : cases) file.Memo(1, "m", c.stored);
    TPMemoPad pad;
    pad.LoadFromBuffer(file.Build());
    EXPECT_EQ(pad.Categories(),
              (std::vector<std::string>{"Unfiled", "Alpha", "alpha", "beta", "Zeta"}));
    ASSERT_EQ(pad.Memos().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        pad.SetMemoIndex(static_cast<int>(i));
        EXPECT_EQ(pad.CategoryPosition(), cases[i].position);
    }
}

// Only the memo text is upper-cased, so the find string must already be in capitals. Blanks in it
// are significant, since "MILK " fails at the end of the text, but a string of nothing except
// white space matches nothing.
TEST(MemoPad, FindStringMatch) {
    struct Case {
        std::string text, find;
        bool matches;
    } cases[] = {
        {"Buy milk", "MILK", true},
        {"Buy milk", "milk", false},
        {"Buy milk", "   ", false},
        {"Buy milk", "", false},
        {"Buy milk", "\t\r\n", false},
        {"Buy milk", " MILK", true},
        {"Buy milk", "MILK ", false},
        {"Buy\0milk"s, "MILK", false},  // only up to the zero byte
        {"Buy\0milk"s, "BUY", true},
        {"café au lait", "CAFé", true},  // bytes above 127 are not upper-cased
        {"café au lait", "CAFÉ", false},
        {"", "A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.find + "' in '" + c.text + "'");
        TPMemoPad pad;
        pad.LoadFromBuffer(MemoPadBuilder().Memo(1, c.text).Build());
        pad.SetFindString(c.find);
        EXPECT_EQ(pad.MatchesFindString(), c.matches);
    }
}

TEST(MemoPad, ZeroByteInsideTheText) {
    TPMemoPad pad;
    // The s suffix keeps the bytes after the zero; a plain literal would end at "Shown" and the
    // test would prove nothing.
    pad.LoadFromBuffer(MemoPadBuilder().Memo(7, "Shown\0hidden\rpart"s).Build());
    ASSERT_EQ(pad.Memos().size(), 1u);
    EXPECT_EQ(pad.MemoText(), "Shown");
    EXPECT_EQ(pad.Memos()[0].first, "Shown");
    // The memo keeps the stored bytes; only what is shown stops at the zero.
    EXPECT_EQ(pad.Memos()[0].second.Text, "Shown\0hidden\rpart"s);
}

// The count is in fields, six to a memo, and is divided rounding down: 13 / 6 gives two memos, 5 /
// 6 none. Too small or negative a count just yields fewer memos. Only a count that promises more
// than the data holds, such as 60 for ten memos, sets the truncated flag.
TEST(MemoPad, EntryCounts) {
    struct Case {
        const char* name;
        std::int32_t count;  // written entry count; -1 for the honest one
        size_t memos;
        bool truncated;
    } cases[] = {
        {"honest", -1, 3, false},          {"zero", 0, 0, false},
        {"below one record", 5, 0, false}, {"13 is two records", 13, 2, false},
        {"negative", -6, 0, false},        {"more than the data", 60, 3, true},
        {"huge", 0x7FFFFFFF, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoPadBuilder file;
        file.Category(1, "Work").Category(2, "Home");
        file.Memo(1, "one").Memo(2, "two").Memo(3, "three");
        if (c.count != -1) file.EntryCount(c.count);
        TPMemoPad pad;
        pad.LoadFromBuffer(file.Build());
        EXPECT_EQ(pad.Memos().size(), c.memos);
        EXPECT_EQ(pad.Truncated(), c.truncated);
        EXPECT_EQ(pad.Categories(), (std::vector<std::string>{"Unfiled", "Home", "Work"}));
    }
}

TEST(MemoPad, EveryCutKeepsTheCompleteMemos) {
    MemoPadBuilder file;
    file.Category(1, "Work");
    const std::vector<std::string> texts = {"first", std::string(300, 'L'), "", "last one"};
    for (size_t i = 0; i < texts.size(); ++i) file.Memo(static_cast<int>(i) + 1, texts[i], 1);
    const std::string full = file.Build();
    // Where each record ends in the file.
    std::vector<size_t> ends;
    // Works backwards from the end of the file, which relies on the records being the last thing
    // in it. Setting only the text is enough, because the other fields have a fixed size. What
    // remains after the loop is the offset of the first record.
    size_t end = full.size();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        ends.insert(ends.begin(), end);
        MemoRecord m;
        m.text = *it;
        end -= fixtures::MemoRecordBytes(m).size();
    }
    const size_t headerEnd = end;
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        TPMemoPad pad;
        pad.LoadFromBuffer(std::string_view(full).substr(0, cut));
        size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= cut) ++complete;
        ASSERT_EQ(pad.Memos().size(), complete);
        // One missing byte is enough to set the flag; only the uncut file is complete.
        EXPECT_EQ(pad.Truncated(), cut < full.size());
        ASSERT_FALSE(pad.Categories().empty());
        EXPECT_EQ(pad.Categories()[0], "Unfiled");
        // Below this offset the cut may have removed the "Work" entry, so the number of categories
        // is left open.
        if (cut >= headerEnd) {
            EXPECT_EQ(pad.Categories().size(), 2u);
        }
        for (size_t i = 0; i < complete; ++i) EXPECT_EQ(pad.Memos()[i].second.Text, texts[i]);
    }
}

TEST(MemoPad, LyingTextLengthNeverReadsPastTheData) {
    // A length of 0xFFFF with only a few bytes behind it.
    auto file = MemoPadBuilder().Memo(1, "ok").EntryCount(12).Build();
    // The count of 12 promises two records, and this is the start of the second: three number
    // fields, then the text field with its long-form length and only five bytes of text. The
    // incomplete memo must be dropped and the first one kept.
    file += fixtures::Le32(1) + fixtures::Le32(2) + fixtures::Le32(1) + fixtures::Le32(0) +
            fixtures::Le32(1) + fixtures::Le32(0) + fixtures::Le32(5) + fixtures::Le32(0) +
            "\xFF\xFF\xFFshort"s;
    TPMemoPad pad;
    pad.LoadFromBuffer(file);
    EXPECT_TRUE(pad.Truncated());
    ASSERT_EQ(pad.Memos().size(), 1u);
    EXPECT_EQ(pad.Memos()[0].second.Text, "ok");
}

TEST(MemoPad, CurrentMemoAccessors) {
    TPMemoPad pad;
    MemoRecord m;
    m.recordId = 5001;
    m.text = "Garden plan\r\nbeans";
    m.category = 1;
    m.privateValue = 1;
    pad.LoadFromBuffer(MemoPadBuilder().Category(1, "Home").Memo(m).Memo(5002, "x").Build());
    EXPECT_EQ(pad.MemoIndex(), 0);
    EXPECT_EQ(pad.MemoText(), "Garden plan\r\nbeans");
    EXPECT_EQ(pad.RecordId(), 5001);
    EXPECT_EQ(pad.CategoryPosition(), 1);
    EXPECT_TRUE(pad.IsPrivate());
    EXPECT_FALSE(pad.IsDeleted());
    pad.SetMemoIndex(1);
    EXPECT_EQ(pad.RecordId(), 5002);
    // Setting a bad index is accepted; it is the accessors that throw. With two memos, -1 and 2
    // are the nearest values outside the range.
    for (int bad : {-1, 2}) {
        pad.SetMemoIndex(bad);
        EXPECT_THROW(pad.MemoText(), LodestarError);
        EXPECT_THROW(pad.RecordId(), LodestarError);
    }
}

TEST(MemoPad, LoadFromInputFileAndClear) {
    auto dir = std::filesystem::path(testing::TempDir()) / "memopad-load";
    std::filesystem::create_directories(dir);
    auto path = (dir / "memopad.dat").string();
    MemoPadBuilder().Category(1, "Work").Memo(1, "one", 1).Memo(2, "two").WriteTo(path);

    TPMemoPad pad;
    pad.SetInputFile(path);
    EXPECT_EQ(pad.InputFile(), path);
    pad.LoadFromInputFile();
    ASSERT_EQ(pad.Memos().size(), 2u);
    EXPECT_EQ(pad.Memos()[1].second.Text, "two");
    EXPECT_EQ(pad.Categories().size(), 2u);

    // Clear removes "Unfiled" as well, unlike a load of empty data, which still provides it.
    pad.Clear();
    EXPECT_TRUE(pad.Memos().empty());
    EXPECT_TRUE(pad.Categories().empty());

    pad.SetInputFile((dir / "missing.dat").string());
    EXPECT_THROW(pad.LoadFromInputFile(), FileOpenError);
    std::filesystem::remove_all(dir);
}

TEST(MemoPad, EmptyDataIsTruncatedWithUnfiledAlone) {
    TPMemoPad pad;
    pad.LoadFromBuffer({});
    EXPECT_TRUE(pad.Truncated());
    EXPECT_EQ(pad.Categories(), std::vector<std::string>{"Unfiled"});
    EXPECT_TRUE(pad.Memos().empty());
}

}  // namespace
}  // namespace lodestar
