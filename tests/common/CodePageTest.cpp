/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. A fixed table
 * covers known characters, then the range 0x80 to 0x9F is compared with the C library's iconv, and
 * a round trip runs over the 256 byte values. The last two tests feed UTF-8 that has no
 * counterpart in the code page or is malformed, where '?' stands in.
 */
#include "common/CodePage.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace lodestar {
namespace {

using namespace std::string_literals;

TEST(CodePage, Cp1252ToUtf8) {
    // Each row is checked both ways, so it must be reversible; texts that turn into '?' belong in
    // the later tests. The s suffix on the row with a zero byte keeps what follows the zero.
    struct Case {
        std::string bytes, utf8;
    } cases[] = {
        {"plain ASCII\t\r\n", "plain ASCII\t\r\n"},
        {"\x80", "\xE2\x82\xAC"},                                              // euro sign
        {"\x85", "\xE2\x80\xA6"},                                              // ellipsis
        {"\x8A", "\xC5\xA0"},                                                  // S caron
        {"\x92", "\xE2\x80\x99"},                                              // right single quote
        {"\x9F", "\xC5\xB8"},                                                  // Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned
        {"\xA0", "\xC2\xA0"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\xFF", "\xC3\xBF"},
        {"a\0b"s, "a\0b"s},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
    }
}

// The C library's converter as the reference; nothing when it has no mapping.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in) {
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // The failure is recorded here because the caller reads an empty result as "byte not
        // assigned" and would otherwise carry on unaware.
        ADD_FAILURE() << "no converter from " << from << " to " << to;
        return std::nullopt;
    }
    // Room enough for the single characters passed in, which need at most three bytes here; a
    // longer input that overflowed it would also come back as nothing.
    std::string out(16, '\0');
    std::string input = in;
    char* inPtr = input.data();
    char* outPtr = out.data();
    size_t inLeft = input.size(), outLeft = out.size();
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) return std::nullopt;
    // outLeft counts the unused bytes: the euro sign writes 3 of 16, leaves 13, and the text is
    // cut to 3.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(CodePage, EveryByteOf0x80To0x9FAgreesWithTheCLibrary) {
    int assigned = 0;
    for (int b = 0x80; b <= 0x9F; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        auto reference = Iconv("UTF-8", "CP1252", byte);
        if (!reference) {
            // Unassigned: the C1 control of the same value, and back.
            const std::string c1 = {static_cast<char>(0xC2), static_cast<char>(b)};
            // In UTF-8 the values 0x80 to 0xBF are the byte C2 followed by the value itself, so
            // 0x81 becomes C2 81.
            EXPECT_EQ(Cp1252ToUtf8(byte), c1);
            EXPECT_EQ(Utf8ToCp1252(c1), byte);
            continue;
        }
        ++assigned;
        EXPECT_EQ(Cp1252ToUtf8(byte), *reference);
        EXPECT_EQ(Utf8ToCp1252(*reference), Iconv("CP1252", "UTF-8", *reference).value_or("?"));
        EXPECT_EQ(Utf8ToCp1252(*reference), byte);
    }
    // Of the 32 values five are unassigned, the ones listed in the first test's table. The count
    // also fails if iconv maps more or fewer bytes than that.
    EXPECT_EQ(assigned, 27);
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // This holds only because the unassigned bytes become C1 controls; turned into '?', those five
    // would be lost.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage, CharactersOutsideTheCodePage) {
    // One '?' stands for the whole character, not for each of its three bytes.
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");        // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");  // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");              // cut sequence
    // The literal is split because 'b' is a hex digit and would be read as part of the escape.
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b");  // not a lead byte
}

// Malformed UTF-8: each broken or overlong sequence is one '?', and the byte that broke a
// sequence is read again as the start of what follows.
TEST(CodePage, MalformedUtf8) {
    // How many '?' come out depends on where a sequence breaks. F0 9F 98 is a valid beginning, so
    // before 'A' it counts as one. After E0 the second byte must be at least A0, so in E0 83 A9
    // the lead fails alone, and 83 and A9 each fail again as stray continuation bytes: three in
    // all. ED A0 and F4 90 break at the second byte in the same way, while C0, C1 and F8 can start
    // nothing.
    struct Case {
        const char* name;
        std::string utf8, bytes;
    } cases[] = {
        {"lead byte before ASCII", "\xC3\x41", "?A"},
        {"lead byte before a lead byte", "\xC3\xC3\xA9", "?\xE9"},
        {"three-byte cut before ASCII", "\xE2\x82\x41", "?A"},
        {"four-byte cut before ASCII", "\xF0\x9F\x98\x41", "?A"},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"overlong slash, two bytes", "\xC0\xAF", "??"},
        {"overlong A, two bytes", "\xC1\x81", "??"},
        {"overlong e acute, three bytes", "\xE0\x83\xA9", "???"},
        {"overlong euro sign, four bytes", "\xF0\x82\x82\xAC", "????"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"no lead byte at all", "\xF8\x88\x80\x80\x80", "?????"},
        {"cut at the end", "ab\xE2\x82", "ab?"},
        {"well formed around a fault",
         "\xC3\xA9\xC3"
         "x\xC3\xA9",
         "\xE9?"
         "x\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
    }
}

}  // namespace
}  // namespace lodestar
