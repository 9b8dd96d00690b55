// Memo pad files converted to the handheld's memo database and read back.

#include <gtest/gtest.h>

#include "builders/MemoPadBuilder.h"
#include "datafiles/MemoPad.h"
#include "handheld/HandheldRecords.h"
#include "tests/handheld/ConversionSupport.h"

namespace lodestar {
namespace {

using fixtures::MemoPadBuilder;
using fixtures::MemoRecord;
using handheldtest::Convert;
using namespace std::string_literals;

// Converts memo pad images to the handheld's memo database and checks texts, category slots,
// attributes, unique ids and the notes on losses. Memo fills one source record; tests then adjust
// its status or privacy, add it to a builder and pass the built image to Convert. The result gives
// the decoded records together with the header and category table read back from the written
// database. Text comparisons go through DecodeMemo, while attributes are compared as raw bits.
MemoRecord Memo(std::int32_t id, std::string text, std::int32_t category = 0) {
    MemoRecord m;
    m.recordId = id;
    m.text = std::move(text);
    m.category = category;
    return m;
}

TEST(ConvertMemos, EveryRecordReadsBackAsItsSource) {
    MemoPadBuilder file;
    // Indexes 2 and 1 keep their numbers as slots. Indexes 0 and 16 cannot be slots for a named
    // category, so they wait until the others are placed and take 3 and 4.
    file.Category(2, "Personal")
        .Category(1, "Business")
        .Category(0, "Ideas")
        .Category(16, "Travel");
    std::vector<MemoRecord> memos = {
        Memo(11, "Groceries\r\nmilk\teggs\r", 2),
        Memo(12, "Caf\xE9 \x80 5\x95", 1),
        Memo(13, "Idea", 0),
        Memo(14, "Trip", 16),
        Memo(15, "Nowhere", 9),
        Memo(16, ""),
        Memo(17, std::string(4096, 'x')),
    };
    memos[1].privateValue = 1;
    memos[2].privateValue = 257;  // the low byte is what counts
    for (const auto& m : memos) file.Memo(m);
    // Built once, so that the converter and the viewer's reader below work from the same bytes.
    std::string image = file.Build();

    auto r = Convert(HandheldKind::Memos, image);
    TPMemoPad source;
    source.LoadFromBuffer(image);
    ASSERT_EQ(r.Records().size(), memos.size());
    const std::vector<std::string> expectedText = {
        "Groceries\nmilk\teggs\n", "Caf\xE9 \x80 5\x95", "Idea", "Trip", "Nowhere", "",
        std::string(4096, 'x')};
    for (size_t i = 0; i < memos.size(); ++i) {
        SCOPED_TRACE(i);
        const HandheldRecord& rec = r.Records()[i];
        const TPMemo& m = source.Memos()[i].second;
        EXPECT_EQ(rec.uniqueId, static_cast<std::uint32_t>(memos[i].recordId));
        EXPECT_EQ(DecodeMemo(rec.data), expectedText[i]);
        // Even the empty memo has one byte of data, its closing zero, so back() has something to
        // read.
        EXPECT_EQ(rec.data.back(), '\0');
        EXPECT_EQ((rec.attributes & kRecordSecret) != 0, m.IsPrivate);
        EXPECT_EQ((rec.attributes & (kRecordDelete | kRecordDirty | kRecordBusy)), 0);
        // The reader's category is an index into its own list, not a slot, so the two sides are
        // compared by name. Index 0 is treated apart because the handheld calls it \"Unfiled\".
        EXPECT_EQ(r.CategoryOf(i), m.Category == 0 ? "Unfiled" : source.Categories()[m.Category]);
    }
    // Indexes 1 to 15 keep their slot; index 0 and 16 take the lowest free ones in file order.
    EXPECT_EQ(r.Slot(0), 2);
    EXPECT_EQ(r.Slot(1), 1);
    EXPECT_EQ(r.Slot(2), 3);
    EXPECT_EQ(r.Slot(3), 4);
    EXPECT_EQ(r.Slot(4), 0);
    const auto& t = r.appInfo.categories;
    EXPECT_EQ(t.names[0], "Unfiled");
    // Bits 0 to 4 are set, one for each slot in use: the unfiled one and the four named
    // categories.
    EXPECT_EQ(t.renamed, 0x001F);
    EXPECT_EQ(t.lastUniqueId, 15);
    for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(t.ids[i], i);
    EXPECT_EQ(r.appInfo.sortOrder, 0);
    EXPECT_EQ(r.back.name, "MemoDB");
    EXPECT_EQ(r.back.type + r.back.creator, "DATAmemo");
    EXPECT_EQ(r.back.attributes, kDatabaseBackup);
    // Both dates must equal one fixed value, so the output cannot depend on when the conversion
    // runs.
    EXPECT_EQ(r.back.created, 0x12345678u);
    EXPECT_EQ(r.back.modified, 0x12345678u);
    // One above the highest id in use, 17, so that the next record made on the handheld gets a new
    // one.
    EXPECT_EQ(r.back.uniqueIdSeed, 18u);
    EXPECT_TRUE(r.conversion.notes.empty());
    EXPECT_FALSE(r.conversion.Lossy());
}

TEST(ConvertMemos, DeletedRecordsOnlyOnRequestAndAfterTheLiveOnes) {
    MemoPadBuilder file;
    file.Category(1, "Business");
    std::vector<MemoRecord> memos = {Memo(1, "gone", 1), Memo(2, "kept", 1), Memo(3, "archived", 1),
                                     Memo(4, "also gone"), Memo(5, "live")};
    memos[0].status = 4;
    memos[2].status = 128;
    // 260 is 0x104; only the low byte decides, as with the private flag.
    memos[3].status = 260;  // low byte 4
    memos[2].privateValue = 1;
    for (const auto& m : memos) file.Memo(m);

    auto live = Convert(HandheldKind::Memos, file.Build());
    ASSERT_EQ(live.Records().size(), 2u);
    EXPECT_EQ(DecodeMemo(live.Records()[0].data), "kept");
    EXPECT_EQ(DecodeMemo(live.Records()[1].data), "live");
    // The seed follows the records written, and the highest of those is id 5.
    EXPECT_EQ(live.back.uniqueIdSeed, 6u);

    auto all = Convert(HandheldKind::Memos, file.Build(), /*deleted=*/true);
    ASSERT_EQ(all.Records().size(), 5u);
    // The low four bits of the attributes are the category slot, so 1 for \"kept\" is slot 1 with
    // no flags. Deleted memos lose their category: \"gone\" was in Business too, yet only its
    // delete flag remains. Status 128 adds the archive flag, status 4 does not.
    struct Expect {
        const char* text;
        std::uint8_t attributes;
    } expected[] = {{"kept", 1},
                    {"live", 0},
                    {"gone", kRecordDelete},
                    {"archived", kRecordDelete | kRecordArchive | kRecordSecret},
                    {"also gone", kRecordDelete}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(DecodeMemo(all.Records()[i].data), expected[i].text);
        EXPECT_EQ(all.Records()[i].attributes, expected[i].attributes) << i;
    }
}

// An id must lie in 1 to 0xFFFFFF, and the first record to claim it keeps it. The kept ids are
// settled before any new one is given out, which is why the first 0 in the first case gets
// 0xFFFFFF, one above the kept 0xFFFFFE further down. With the top used up, the next ones take 1,
// 2 and 3.
TEST(ConvertMemos, UniqueIdsKeptWhereTheyFit) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> recordIds;
        std::vector<std::uint32_t> uniqueIds;
        // The highest id plus one, even where that is 0x1000000 and no longer fits in the 24 bits
        // of an id.
        std::uint32_t seed;
    } cases[] = {
        // Kept: 7, 9, 0xFFFFFE; the others after the highest, then the lowest unused.
        {"duplicates, zero and out of range",
         {7, 0, 7, 0x1000000, -3, 9, 0xFFFFFF - 1},
         {7, 0xFFFFFF, 1, 2, 3, 9, 0xFFFFFE},
         0x1000000},
        {"lowest unused around kept ones",
         {1, 0xFFFFFF, 3, 0, 0, 0},
         {1, 0xFFFFFF, 3, 2, 4, 5},
         0x1000000},
        {"all fresh", {0, 0}, {1, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoPadBuilder file;
        for (std::int32_t id : c.recordIds) file.Memo(id, "m");
        auto r = Convert(HandheldKind::Memos, file.Build());
        std::vector<std::uint32_t> ids;
        for (const auto& rec : r.Records()) ids.push_back(rec.uniqueId);
        EXPECT_EQ(ids, c.uniqueIds);
        EXPECT_EQ(r.back.uniqueIdSeed, c.seed);
    }
}

TEST(ConvertMemos, LimitsAreReportedAsLosses) {
    MemoPadBuilder file;
    // Fills each slot that can hold a named category, so that anything added below either replaces
    // one or finds no place.
    for (int k = 1; k <= 15; ++k) file.Category(k, std::string("C").append(std::to_string(k)));
    file.Category(0, "No room");
    file.Category(3, "Later three");  // takes index 3 from C3
    file.Category(17, "Unkeyed");
    file.Category(4, "A name of twenty chars");
    file.Memo(1, std::string(4097, 'y'));
    // The s suffix keeps the text at eight bytes; without it the literal would already end at the
    // zero.
    file.Memo(2, "cut\0here"s, 4);
    file.Memo(3, "fine\r\n", 0);
    auto r = Convert(HandheldKind::Memos, file.Build());
    EXPECT_EQ(DecodeMemo(r.Records()[0].data), std::string(4096, 'y'));
    EXPECT_EQ(DecodeMemo(r.Records()[1].data), "cut");
    // The first 15 bytes of the name, since a 16-byte field needs one for its closing zero.
    EXPECT_EQ(r.CategoryOf(1), "A name of twent");
    EXPECT_EQ(r.Slot(2), 0);  // index 0's category found no slot
    EXPECT_EQ(r.appInfo.categories.names[3], "Later three");
    EXPECT_EQ(r.NotesOf(1),
              std::vector<std::string>{"lost: memo text longer than 4096 bytes, cut"});
    EXPECT_EQ(r.NotesOf(2), std::vector<std::string>{"lost: memo text cut at a zero byte"});
    EXPECT_TRUE(r.NotesOf(3).empty());
    // Id 0 collects the notes that concern the file as a whole, here its categories. The replaced
    // ones come first, then those without a slot, then the cut name.
    auto file0 = r.NotesOf(0);
    ASSERT_EQ(file0.size(), 5u);
    EXPECT_NE(file0[0].find("\"C3\" left out"), std::string::npos) << file0[0];
    EXPECT_NE(file0[1].find("\"C4\" left out"), std::string::npos) << file0[1];
    EXPECT_NE(file0[2].find("\"No room\" left out: all 15"), std::string::npos) << file0[2];
    EXPECT_NE(file0[3].find("\"Unkeyed\" left out"), std::string::npos) << file0[3];
    EXPECT_EQ(file0[4], "lost: category name \"A name of twenty chars\" longer than 15 bytes, cut");
    EXPECT_TRUE(r.conversion.Lossy());
}

TEST(ConvertMemos, TruncatedFileKeepsTheCompleteMemos) {
    MemoPadBuilder file;
    file.Memo(1, "one").Memo(2, "two");
    std::string image = file.Build();
    // The missing three bytes belong to the second memo, so only the first is complete enough to
    // be converted.
    auto r = Convert(HandheldKind::Memos, image.substr(0, image.size() - 3));
    EXPECT_TRUE(r.conversion.truncated);
    ASSERT_EQ(r.Records().size(), 1u);
    auto empty = Convert(HandheldKind::Memos, "");
    EXPECT_TRUE(empty.Records().empty());
    // With no records the seed is 0, not one above an id. The category table is still written with
    // its unfiled slot.
    EXPECT_EQ(empty.back.uniqueIdSeed, 0u);
    EXPECT_EQ(empty.appInfo.categories.names[0], "Unfiled");
}

}  // namespace
}  // namespace lodestar
