#include "common/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace lodestar {
namespace {

using namespace std::string_literals;

TEST(CodePage, Cp1252ToUtf8) {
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

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage, CharactersOutsideTheCodePage) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");        // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");  // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");              // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b");  // not a lead byte
}

}  // namespace
}  // namespace lodestar
