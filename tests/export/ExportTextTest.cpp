// Escaping and folding of content lines, CSV quoting, and the file names of exported memos.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/CsvWriter.h"
#include "export/ExportText.h"
#include "export/MemoFolder.h"
#include "tests/export/VCardCheck.h"

namespace lodestar {
namespace {

using exporttest::PhysicalLines;
using fixtures::IsValidUtf8;

// Undoes the folding: every CRLF followed by a blank goes.
std::string Unfold(std::string text) {
    for (size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
    return text;
}

struct FoldCase {
    const char* name;
    std::string value;  // code page bytes
};

class ContentLineFolding : public testing::TestWithParam<FoldCase> {};

// Every physical line holds at most 75 octets and is whole UTF-8, and unfolding gives back
// the escaped value exactly.
TEST_P(ContentLineFolding, FoldsAfter75OctetsWithoutSplittingACharacter) {
    std::string value = ExportText(GetParam().value);
    std::string line;
    AppendTextLine(line, "NOTE", value);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    for (const auto& physical : PhysicalLines(line)) {
        EXPECT_LE(physical.size(), 75u) << physical;
        EXPECT_TRUE(IsValidUtf8(physical)) << physical;
    }
    std::string escaped;
    AppendEscapedText(escaped, value);
    EXPECT_EQ(Unfold(line), std::string("NOTE:").append(escaped).append("\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ContentLineFolding,
    testing::Values(FoldCase{"Short", "Lunch"}, FoldCase{"Exactly70", std::string(70, 'a')},
                    FoldCase{"Ascii200", std::string(200, 'x')},
                    // Two-byte characters in UTF-8 at every offset across the fold.
                    FoldCase{"Latin", std::string(40, '\xE9').append("x").append(40, '\xFC')},
                    // The euro sign is three bytes in UTF-8.
                    FoldCase{"Euro", std::string("a").append(60, '\x80')},
                    FoldCase{"EscapesAtTheFold", std::string(68, 'a').append(",;\\\r\n,;\\")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportText, ConvertsTheCodePageAndLineBreaksAndStopsAtAZeroByte) {
    EXPECT_EQ(ExportText("Caf\xE9\r\nline\rtwo\nthree"), "Caf\xC3\xA9\nline\ntwo\nthree");
    EXPECT_EQ(ExportText(std::string("seen\0hidden", 11)), "seen");
}

TEST(ExportText, EscapesTextValues) {
    std::string out;
    AppendEscapedText(out, "a,b;c\\d\ne");
    EXPECT_EQ(out, "a\\,b\\;c\\\\d\\ne");
}

// No control byte but tab goes into a text value: the handheld's ellipsis and figure space
// become their characters, every other one U+FFFD; line feeds are escaped as before.
TEST(ExportText, ControlBytesBecomeCharactersInTextValues) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text, escaped;
    };
    const std::vector<Case> cases = {
        {"a\x01z", "a" + replacement + "z"},
        {"\x08\x0B\x0C", replacement + replacement + replacement},
        {"\x1F", replacement},
        {"del\x7F", "del" + replacement},
        {"wait\x18", "wait\xE2\x80\xA6"},
        {"1\x19"
         "2",
         "1\xE2\x80\x87"
         "2"},
        {"tab\tkept", "tab\tkept"},
        {"\r", replacement},
        {"line\nbreak", "line\\nbreak"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendEscapedText(out, c.text);
        EXPECT_EQ(out, c.escaped) << testing::PrintToString(c.text);
    }
    std::string all;
    for (int b = 1; b < 0x80; ++b) all += static_cast<char>(b);
    std::string line;
    AppendTextLine(line, "NOTE", all);
    line = Unfold(line);
    line.resize(line.size() - 2);  // the closing CRLF
    for (char c : line)
        EXPECT_TRUE(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
            << static_cast<int>(c);
    EXPECT_TRUE(IsValidUtf8(line));
}

TEST(CsvWriter, QuotesCommasQuotesAndLineBreaksOnly) {
    CsvWriter csv;
    csv.Row({"plain", "with,comma", "say \"hi\"", "two\nlines", "cr\rhere", "", " spaced "});
    EXPECT_EQ(csv.Text(),
              "plain,\"with,comma\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\",, spaced \r\n");
}

TEST(SafeFileName, ReplacesWhatFileSystemsRefuseAndKeepsWholeCharacters) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"Groceries", "Groceries"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\nnext", "tab here next"},
        {"  ..hidden.  ", "hidden"},
        {"", "Untitled"},
        {"...", "Untitled"},
        {std::string(79, 'a').append("\xC3\xA9"
                                     "b"),
         std::string(79, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.text, "Untitled"), c.expected) << c.text;
}

}  // namespace
}  // namespace lodestar
