// The container of the handheld's databases: what the writer lays out, and what the reader
// accepts and refuses.

#include <gtest/gtest.h>

#include <string>

#include "handheld/HandheldDatabase.h"

namespace lodestar {
namespace {

using namespace std::string_literals;

// Each byte passes through uint8_t because a plain char may be signed, and 0xAB would otherwise
// spread ones over the higher bits. The caller keeps at + 3 inside the string.
std::uint32_t U32(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) |
           (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
}
// Overwrites four bytes in place, highest first, so the image keeps its length and one offset can
// be altered alone.
void SetU32(std::string& s, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// The two timestamps differ by one, so swapping those fields would fail the comparisons.
HandheldDatabase Sample() {
    HandheldDatabase db;
    db.name = "MemoDB";
    db.attributes = kDatabaseBackup;
    db.created = 0x12345678;
    db.modified = 0x12345679;
    db.type = "DATA";
    db.creator = "memo";
    db.uniqueIdSeed = 0xABCDEF + 1;
    db.appInfo = std::string(282, '\x01');
    // The s suffix keeps embedded NULs, giving records of 4, 1 and 6 bytes; without it the second
    // would be empty.
    db.records = {{kRecordSecret | 3, 7, "one\0"s},
                  {kRecordDelete | kRecordArchive, 0xABCDEF, "\0"s},
                  {0, 9, "three\0"s}};
    return db;
}

TEST(HandheldDatabase, LaysOutHeaderListGapAndBlocks) {
    std::string image = WriteHandheldDatabase(Sample());
    // The terms are header, three 8-byte entries, gap, application info and the three records: 397
    // bytes.
    ASSERT_EQ(image.size(), 78u + 3 * 8 + 2 + 282 + 4 + 1 + 6);
    EXPECT_EQ(image.substr(0, 32), "MemoDB" + std::string(26, '\0'));
    EXPECT_EQ(image.substr(0x20, 4), "\x00\x08\x00\x00"s);
    EXPECT_EQ(U32(image, 0x24), 0x12345678u);
    EXPECT_EQ(U32(image, 0x28), 0x12345679u);
    EXPECT_EQ(U32(image, 0x2C), 0u);
    EXPECT_EQ(U32(image, 0x34), 80u + 8 * 3);  // the application-info block
    EXPECT_EQ(U32(image, 0x38), 0u);
    EXPECT_EQ(image.substr(0x3C, 8), "DATAmemo");
    EXPECT_EQ(U32(image, 0x44), 0xABCDEFu + 1);
    EXPECT_EQ(U32(image, 0x48), 0u);
    EXPECT_EQ(image.substr(0x4C, 2), "\x00\x03"s);
    // Entries: offset, attributes, 24-bit id; the records back to back after the block.
    const size_t first = 80 + 24 + 282;
    // first is 386, so the three entries point to 386, 390 and 391.
    EXPECT_EQ(U32(image, 78), first);
    // The attribute byte and the 24-bit id share four bytes: kRecordSecret | 3 gives 0x13, then 00
    // 00 07.
    EXPECT_EQ(image.substr(82, 4), "\x13\x00\x00\x07"s);
    EXPECT_EQ(U32(image, 86), first + 4);
    EXPECT_EQ(image.substr(90, 4), "\x88\xAB\xCD\xEF"s);
    EXPECT_EQ(U32(image, 94), first + 5);
    EXPECT_EQ(image.substr(78 + 24, 2), "\0\0"s);
    EXPECT_EQ(image.substr(first), "one\0\0three\0"s);
}

TEST(HandheldDatabase, ReadsBackWhatItWrote) {
    HandheldDatabase db = Sample();
    HandheldDatabase back = ReadHandheldDatabase(WriteHandheldDatabase(db));
    EXPECT_EQ(back.name, db.name);
    EXPECT_EQ(back.attributes, db.attributes);
    EXPECT_EQ(back.created, db.created);
    EXPECT_EQ(back.modified, db.modified);
    EXPECT_EQ(back.type, db.type);
    EXPECT_EQ(back.creator, db.creator);
    EXPECT_EQ(back.uniqueIdSeed, db.uniqueIdSeed);
    EXPECT_EQ(back.appInfo, db.appInfo);
    // This has to be an ASSERT, because the loop below would index past the end of a shorter
    // vector.
    ASSERT_EQ(back.records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.records[i].attributes, db.records[i].attributes);
        EXPECT_EQ(back.records[i].uniqueId, db.records[i].uniqueId);
        EXPECT_EQ(back.records[i].data, db.records[i].data);
    }
}

TEST(HandheldDatabase, TakesBlockBoundariesFromTheOffsets) {
    HandheldDatabase db = Sample();
    std::string image = WriteHandheldDatabase(db);
    // No gap at all: everything moves two bytes forward.
    std::string noGap = image.substr(0, 102) + image.substr(104);
    // The list ends at 78 + 24 = 102, so the block now touches it, and the records drop to 384,
    // 388 and 389.
    SetU32(noGap, 0x34, 102);
    for (size_t i = 0; i < 3; ++i) SetU32(noGap, 78 + 8 * i, U32(image, 78 + 8 * i) - 2);
    // A gap of six bytes.
    std::string wide = image.substr(0, 104) + "\0\0\0\0"s + image.substr(104);
    // The four inserted zeros push the block from 104 to 108 and the records to 390, 394 and 395.
    SetU32(wide, 0x34, 108);
    for (size_t i = 0; i < 3; ++i) SetU32(wide, 78 + 8 * i, U32(image, 78 + 8 * i) + 4);
    for (const std::string* variant : {&noGap, &wide}) {
        HandheldDatabase back = ReadHandheldDatabase(*variant);
        EXPECT_EQ(back.appInfo, db.appInfo);
        ASSERT_EQ(back.records.size(), 3u);
        // No offset follows the last record, so its 6 bytes are bounded by the end of the image.
        EXPECT_EQ(back.records[2].data, "three\0"s);
    }
}

TEST(HandheldDatabase, RefusesWhatItCannotFollow) {
    const std::string image = WriteHandheldDatabase(Sample());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // 90 bytes hold the whole header but only one and a half of the three entries it announces.
    std::string chained = image, outside = image, backwards = image, listCut = image.substr(0, 90);
    SetU32(chained, 0x48, 200);
    // This makes the third record start at 398 in an image of 397 bytes.
    SetU32(outside, 94, static_cast<std::uint32_t>(image.size() + 1));
    // The second record would start at 385, before the first at 386, leaving the first a negative
    // length.
    SetU32(backwards, 86, U32(image, 78) - 1);
    std::string appInfoLate = image;
    // The block would start at 390, where the second record does.
    SetU32(appInfoLate, 0x34, U32(image, 86));
    const Case cases[] = {
        {"shorter than the header", image.substr(0, 77)},
        {"record list cut", listCut},
        {"chained record list", chained},
        {"record past the end", outside},
        {"records out of order", backwards},
        {"application-info block after the first record", appInfoLate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadHandheldDatabase(c.bytes), NotHandheldDatabase);
    }
}

TEST(HandheldDatabase, SecondsSince1904) {
    // Day numbers count from 1899-12-30, which puts 1904-01-01 at 1462: (25569 - 1462) * 86400 =
    // 2082844800.
    EXPECT_EQ(HandheldSeconds(25569.0), 2082844800u);  // 1970-01-01 00:00
    EXPECT_EQ(HandheldSeconds(1462.0 + 1.5), 86400u + 43200u);
    EXPECT_EQ(HandheldSeconds(0.0), 0u);  // before 1904: the earliest value
}

}  // namespace
}  // namespace lodestar
