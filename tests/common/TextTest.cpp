/*
 * Checks text helpers that work on single bytes: case is folded for the ASCII letters alone, and
 * bytes above 127 keep their value and sort as unsigned. A zero byte is an ordinary character
 * except to UpToZero, so inputs with one are written as string literals with the s suffix, which
 * keep their full length.
 */
#include "common/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace lodestar {
namespace {

using namespace std::string_literals;

TEST(Text, TrimRemovesCodes32AndBelow) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  abc  ", "abc"},
        {"\t\r\n abc\x01\x1F", "abc"},
        {"\0abc\0"s, "abc"},
        {"a b", "a b"},
        {"   ", ""},
        {"", ""},
        {"\xA0x\xA0", "\xA0x\xA0"},  // a no-break space is above 32
        {"\x7F", "\x7F"},
    };
    for (const auto& c : cases) {
        // Both forms must agree on every input, including those that trim to nothing.
        EXPECT_EQ(Trim(c.in), c.out) << c.in;
        EXPECT_EQ(TrimCopy(c.in), c.out) << c.in;
    }
}

TEST(Text, UpperAsciiChangesOnlyAToZ) {
    // The backquote (96) and the brace (123) lie just outside a to z, so a range one too wide
    // would change them.
    EXPECT_EQ(UpperAscii("abc xyz 123 {|}~ `@ ABC"), "ABC XYZ 123 {|}~ `@ ABC");
    EXPECT_EQ(UpperAscii("caf\xE9 \xE0 \xFF"), "CAF\xE9 \xE0 \xFF");
    EXPECT_EQ(UpperAscii("a\0b"s), "A\0B"s);
}

TEST(Text, CompareTextAscii) {
    struct Case {
        std::string a, b;
        int sign;
    } cases[] = {
        {"alpha", "ALPHA", 0}, {"Alpha", "beta", -1}, {"beta", "Alpha", 1}, {"abc", "abcd", -1},
        {"", "", 0},           {"", "a", -1},         {"_", "a", 1},  // '_' (95) sorts after 'A'
                                                                      // (65), the folded 'a'
        {"Z", "\xC0", -1},                                            // unsigned bytes
        {"\xE9", "\xC9", 1},                                          // no folding above 127
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        int r = CompareTextAscii(c.a, c.b);
        // Brings any result to -1, 0 or 1, as only its sign is compared here.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(SameTextAscii(c.a, c.b), c.sign == 0);
    }
    EXPECT_TRUE(StartsWithTextAscii("Smith", "sm"));
    // A prefix longer than the text does not match, even though the text agrees as far as it goes.
    EXPECT_FALSE(StartsWithTextAscii("Sm", "smi"));
}

// Only the text is folded; the search word must already be in upper case, so "milk" is not found
// in "Buy milk". Spaces count as characters, and an empty word matches nothing.
TEST(Text, MatchesFind) {
    struct Case {
        std::string text, find;
        bool matches;
    } cases[] = {
        {"Buy milk", "MILK", true},   {"Buy milk", "milk", false}, {"Buy milk", " MILK", true},
        {"Buy milk", "  ", false},    {"Buy milk", "", false},     {"Buy milk", "BUY MILK", true},
        {"Buy milk", "MILKS", false}, {"MILK", "MILK", true},      {"", "X", false},
        {"mil", "MILK", false},       {"a\0milk"s, "MILK", true},  // the caller cuts at zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFind(c.text, c.find), c.matches) << c.find << " in " << c.text;
    EXPECT_EQ(UpToZero("ab\0cd"s), "ab");
    EXPECT_EQ(UpToZero("abcd"), "abcd");
}

}  // namespace
}  // namespace lodestar
