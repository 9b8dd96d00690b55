// The one bounds-checked reader in both byte orders: the same bytes read as each order's
// integers, and every read that would pass the end raising the one error.

#include "common/ByteReader.h"

#include <gtest/gtest.h>

#include <string>

namespace lodestar {
namespace {

using namespace std::string_literals;

// Seven bytes are used up exactly by reads of one, two and four, so both readers must finish at
// the end. The pair 02 83 gives 0x8302 with the low byte first and 0x0283 with the high byte
// first.
TEST(ByteReader, IntegersInEachByteOrder) {
    const std::string bytes = "\x01\x02\x83\x04\x05\xF6\x07"s;
    ByteReader little(bytes);
    BigEndianReader big(bytes);
    EXPECT_EQ(little.U8(), 0x01);
    EXPECT_EQ(big.U8(), 0x01);
    EXPECT_EQ(little.U16(), 0x8302);
    EXPECT_EQ(big.U16(), 0x0283);
    EXPECT_EQ(little.I32(), static_cast<std::int32_t>(0x07F60504));
    EXPECT_EQ(big.I32(), static_cast<std::int32_t>(0x0405F607));
    EXPECT_TRUE(little.AtEnd());
    EXPECT_EQ(ByteReader::U32At("\xFF\xFF\xFF\x7F"s, 0), 0x7FFFFFFFu);
    EXPECT_EQ(BigEndianReader::I32At("\x80\x00\x00\x00"s, 0), INT32_MIN);
    // Offset 1 skips the 'x', so the value starts at an odd position.
    EXPECT_EQ(BigEndianReader::U16At("x\x12\x34"s, 1), 0x1234);
}

// The source holds three bytes. Each case gets a fresh reader, so a position moved by one failed
// read cannot affect the next.
TEST(ByteReader, EveryReadPastTheEndRaisesTruncatedData) {
    const std::string bytes = "abc";
    struct Case {
        const char* name;
        void (*read)(BigEndianReader&);
    } cases[] = {
        {"four bytes of three", [](BigEndianReader& r) { r.I32(); }},
        {"skip past the end", [](BigEndianReader& r) { r.Skip(4); }},
        {"bytes past the end", [](BigEndianReader& r) { r.Bytes(4); }},
        {"seek past the end", [](BigEndianReader& r) { r.Seek(4); }},
        {"a byte after the last", [](BigEndianReader& r) { r.Skip(3), r.U8(); }},
        {"two bytes after two", [](BigEndianReader& r) { r.Skip(2), r.U16(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BigEndianReader r(bytes);
        EXPECT_THROW(c.read(r), TruncatedData);
    }
    BigEndianReader r(bytes);
    // Position 3, just behind the last byte, is still a valid place to seek to; only 4 raises.
    r.Seek(3);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, ZeroTerminatedTextsStopAtTheZeroOrTheEnd) {
    // The s suffix keeps the zero inside the string; a plain literal would end at "one".
    const std::string bytes = "one\0two"s;
    BigEndianReader r(bytes);
    EXPECT_EQ(r.ZeroTerminated(), "one");
    // The zero is consumed too: three letters and the terminator put the position at 4.
    EXPECT_EQ(r.Position(), 4u);
    EXPECT_EQ(r.ZeroTerminated(), "two");
    EXPECT_TRUE(r.AtEnd());
    // At the end this read gives an empty text and raises nothing, unlike the fixed-size reads.
    EXPECT_EQ(r.ZeroTerminated(), "");
}

}  // namespace
}  // namespace lodestar
