// The strict checks the fuzz targets of the writers apply: each catches the fault of its row,
// and the golden exports pass them all.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/ExportChecks.h"
#include "tests/fixtures/ICalendarCheck.h"

namespace lodestar::fixtures {
namespace {

namespace fs = std::filesystem;

// Small hand-built vCard, iCalendar and CSV texts go through the check functions, and the problem
// text that comes back is compared with the fragment its row expects. The builders supply the
// mandatory lines, so a row shows little more than the property under test. The three tables share
// ExpectProblem, where an empty expectation means the text must pass. The last test runs the same
// checks over the golden exports, so a check that grows too strict fails there even if its own
// rows still pass.
std::string Card(const std::string& properties, const std::string& version = "4.0") {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nFN:A\r\nN:A;;;;\r\n" + properties +
           "END:VCARD\r\n";
}

// The components must end with CRLF themselves, because END:VCALENDAR follows them directly. An
// empty argument gives a calendar with no components.
std::string Calendar(const std::string& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n" + components +
           "END:VCALENDAR\r\n";
}

// Each row adds its own DTSTART, since UID and DTSTAMP alone are filled in here. The argument may
// also hold a nested component, as the alarm row does with its VALARM block.
std::string Event(const std::string& properties) {
    return Calendar("BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20000101T000000Z\r\n" + properties +
                    "END:VEVENT\r\n");
}

struct Row {
    const char* name;
    std::string text;
    const char* problem;  // a part of the problem text; empty: none
};

// A test name from a row's name: its letters and digits, '_' for the rest.
struct {
    // GoogleTest accepts just letters, digits and underscores in these names and needs them unique
    // within a suite: "76 octets" becomes 76_octets, and two names that differ in punctuation
    // alone would clash. As a template it serves both row types, which need no more than a name
    // member.
    template <typename P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        std::string name = info.param.name;
        // The cast matters where char is signed: a byte above 0x7F would reach isalnum as a
        // negative number, which is undefined.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
} RowName;

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Row. Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

// The empty expectation needs its own branch: find("") succeeds at position 0 of whatever text it
// searches, so a row that should pass would also accept a reported fault.
void ExpectProblem(const std::string& actual, const Row& row) {
    if (*row.problem == '\0')
        EXPECT_EQ(actual, "");
    else
        EXPECT_NE(actual.find(row.problem), std::string::npos) << "problem: " << actual;
}

class VCardCheck : public testing::TestWithParam<Row> {};

TEST_P(VCardCheck, FindsTheFault) {
    ExpectProblem(VCardProblem(GetParam().text), GetParam());
}

// The length rows sit on both sides of the limit: "NOTE:" is 5 octets, so 70 more make 75 and
// pass, while 71 make 76. The continuation line counts its leading space, 1 + 74 = 75. In the
// split character, 5 + 69 + 1 is also 75, so the fold between \xC3 and \xA9 is the sole fault. Six
// semicolons give an address 7 components, five give 6. The row for two names works because Card
// already holds an FN.
INSTANTIATE_TEST_SUITE_P(
    Rows, VCardCheck,
    testing::Values(
        Row{"two cards", Card("NOTE:a\\, b\\; c\\\\d\\ne\r\n") + Card("", "3.0"), ""},
        Row{"no cards", "", ""},
        Row{"folded at 75",
            Card("NOTE:" + std::string(70, 'x') + "\r\n " + std::string(74, 'y') + "\r\n"), ""},
        Row{"76 octets", Card("NOTE:" + std::string(71, 'x') + "\r\n"), "a line of 76 octets"},
        Row{"fold inside a character", Card("NOTE:" + std::string(69, 'x') + "\xC3\r\n \xA9\r\n"),
            "not UTF-8 on its own"},
        Row{"overlong form", Card("NOTE:\xC0\xAF\r\n"), "not UTF-8"},
        Row{"control character", Card("NOTE:a\x1B[0m\r\n"), "control character 0x1B"},
        Row{"delete", Card("NOTE:a\x7F\r\n"), "control character 0x7F"},
        Row{"tab allowed", Card("NOTE:a\tb\r\n"), ""},
        Row{"bare line feed", Card("NOTE:a\nb\r\n"), "line feed without"},
        Row{"bare carriage return", Card("NOTE:a\rb\r\n"), "control character 0x0D"},
        Row{"last line open", Card("").substr(0, Card("").size() - 2), "not ended by CRLF"},
        Row{"unbalanced", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\n", "without its END"},
        Row{"outside a card", Card("") + "NOTE:x\r\n", "outside BEGIN:VCARD"},
        Row{"no version", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n", "no VERSION"},
        Row{"two names", Card("FN:B\r\n"), "2 FN"},
        Row{"no N in 3.0", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n", "no N"},
        Row{"bare comma", Card("NOTE:a,b\r\n"), "comma not escaped"},
        Row{"bare semicolon", Card("TITLE:a;b\r\n"), "semicolon not escaped"},
        Row{"address of 7", Card("ADR:;;1 Main St;Town;;;\r\n"), ""},
        Row{"address of 6", Card("ADR:;;1 Main St;Town;;\r\n"), "6 components"},
        Row{"escape of nothing", Card("NOTE:a\\tb\r\n"), "escapes nothing"},
        Row{"trailing backslash", Card("NOTE:a\\\r\n"), "escapes nothing"},
        Row{"quoted parameter", Card("X-A;X-LABEL=\"a, b; c^^ ^n ^'\":v\r\n"), ""},
        Row{"caret of nothing", Card("X-A;X-LABEL=\"a^b\":v\r\n"), "caret"},
        Row{"quote in a parameter", Card("X-A;X-LABEL=\"a\"b\":v\r\n"), "not a content line"},
        Row{"no colon", Card("NOTE\r\n"), "not a content line"}),
    RowName);

class ICalendarCheck : public testing::TestWithParam<Row> {};

TEST_P(ICalendarCheck, FindsTheFault) {
    ExpectProblem(ICalendarProblem(GetParam().text), GetParam());
}

// An end equal to the start passes, 10:00 to 10:00, and 09:00 does not. The SUMMARY pair shows
// that escapes must be read from left to right: \n is a line break, but in \\n the first two
// characters are an escaped backslash and the n is plain text. UNTIL and EXDATE must be dates when
// DTSTART is one. Unlike two cards, two calendars in one text are refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, ICalendarCheck,
    testing::Values(
        Row{"timed event",
            Event("DTSTART:20000101T100000\r\nDTEND:20000101T100000\r\nSUMMARY:A\r\n"), ""},
        Row{"untimed repeating",
            Event("DTSTART;VALUE=DATE:20000101\r\nDTEND;VALUE=DATE:20000102\r\n"
                  "RRULE:FREQ=DAILY;UNTIL=20000105\r\nEXDATE;VALUE=DATE:20000103\r\n"),
            ""},
        Row{"two calendars", Calendar("") + Calendar(""), "a second BEGIN:VCALENDAR"},
        Row{"no DTEND", Event("DTSTART:20000101T100000\r\n"), "without DTEND"},
        Row{"end before start", Event("DTSTART:20000101T100000\r\nDTEND:20000101T090000\r\n"),
            "DTEND before DTSTART"},
        Row{"line break in SUMMARY",
            Event("DTSTART:20000101T100000\r\nDTEND:20000101T100000\r\nSUMMARY:a\\nb\r\n"),
            "line break in SUMMARY"},
        Row{"escaped backslash before n",
            Event("DTSTART:20000101T100000\r\nDTEND:20000101T100000\r\nSUMMARY:a\\\\nb\r\n"), ""},
        Row{"value libical refuses", Event("DTSTART:garbage\r\nDTEND:20000101T100000\r\n"),
            "libical"},
        Row{"floating UNTIL of a date",
            Event("DTSTART;VALUE=DATE:20000101\r\nDTEND;VALUE=DATE:20000102\r\n"
                  "RRULE:FREQ=DAILY;UNTIL=20000105T000000\r\n"),
            "UNTIL of another kind"},
        Row{"EXDATE of a date-time",
            Event("DTSTART;VALUE=DATE:20000101\r\nDTEND;VALUE=DATE:20000102\r\n"
                  "RRULE:FREQ=DAILY\r\nEXDATE:20000103T000000\r\n"),
            "EXDATE of another kind"},
        Row{"alarm without trigger",
            Event("DTSTART:20000101T100000\r\nDTEND:20000101T100000\r\n"
                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nEND:VALARM\r\n"),
            "alarm without"},
        Row{"control character", Event("SUMMARY:\x01\r\n"), "control character 0x01"},
        Row{"crossed components", Calendar("BEGIN:VEVENT\r\nEND:VTODO\r\n"),
            "closes BEGIN:VEVENT"}),
    RowName);

// The records count leaves out the header: "a" and "1" on two lines are one record, so claiming 2
// is a fault.
struct CsvRow {
    const char* name;
    std::string text;
    int records;
    const char* problem;
};

void PrintTo(const CsvRow& r, std::ostream* os) {
    *os << r.name;
}

class CsvCheck : public testing::TestWithParam<CsvRow> {};

TEST_P(CsvCheck, FindsTheFault) {
    const CsvRow& row = GetParam();
    // The braces build a temporary Row in member order, so that the CSV table can share
    // ExpectProblem. It lives until the call returns.
    ExpectProblem(CsvTableProblem(row.text, row.records), {row.name, row.text, row.problem});
}

// The first row packs the quoting rules into one record of three fields: x,"y" from doubled
// quotes, a field with a CRLF inside, and an empty one. It spans two lines yet counts as 1. A lone
// comma is likewise two empty fields, matching the header a,b.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvCheck,
    testing::Values(CsvRow{"quoted fields", "a,b,c\r\n\"x,\"\"y\"\"\",\"1\r\n2\",\r\n", 1, ""},
                    CsvRow{"empty last field", "a,b\r\n,\r\n", 1, ""},
                    CsvRow{"short row", "a,b,c\r\n1,2\r\n", 1, "has 2 fields, the header 3"},
                    CsvRow{"long row", "a\r\n1,2\r\n", 1, "has 2 fields"},
                    CsvRow{"record count", "a\r\n1\r\n", 2, "1 rows for 2 records"},
                    CsvRow{"no header", "", 0, "no header"},
                    CsvRow{"quote in a plain field", "a\r\nx\"y\r\n", 1, "double quote inside"},
                    CsvRow{"text after a quote", "a\r\n\"x\"y\r\n", 1, "after a closing quote"},
                    CsvRow{"quote never closed", "a\r\n\"x\r\n", 1, "never closed"},
                    CsvRow{"bare line feed", "a\nb\r\n", 0, "line feed without"},
                    CsvRow{"bare carriage return", "a\rb\r\n", 0, "carriage return without"},
                    CsvRow{"last record open", "a\r\nb", 1, "not ended by CRLF"},
                    CsvRow{"not UTF-8", "a\r\n\xE9\r\n", 1, "not UTF-8"}),
    RowName);

// Dots are refused just when they are the whole name, which is why "_.." passes.
TEST(FileNameCheck, RefusesWhatLeavesTheFolder) {
    EXPECT_EQ(FileNameProblem("Groceries.txt"), "");
    EXPECT_EQ(FileNameProblem("_.."), "");
    EXPECT_NE(FileNameProblem(""), "");
    EXPECT_NE(FileNameProblem("."), "");
    EXPECT_NE(FileNameProblem(".."), "");
    EXPECT_NE(FileNameProblem("a/b"), "");
    // The explicit length of 3 keeps the NUL and the b; built from the literal alone, the view
    // would end after "a" and test an ordinary name.
    EXPECT_NE(FileNameProblem(std::string_view("a\0b", 3)), "");
}

// The checks read the formats as the writers mean them: every golden export passes.
TEST(ExportChecks, GoldenExportsPass) {
    int files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(LODESTAR_SOURCE_DIR) / "tests/export/golden")) {
        // Binary mode keeps CRLF as it is in the file on platforms that translate line ends, and
        // the checks depend on it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string ext = entry.path().extension().string();
        std::string problem;
        if (ext == ".ics") {
            problem = ICalendarProblem(text.str());
        } else if (ext == ".vcf") {
            problem = VCardProblem(text.str());
        } else if (ext == ".csv") {
            // A parse problem is kept and skips the table check. The record count is taken from
            // the parsed rows less the header, so 4 rows pass 3; no rows pass 0 rather than -1.
            auto rows = ParseCsv(text.str(), &problem);
            if (problem.empty())
                problem = CsvTableProblem(text.str(),
                                          rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
        } else {
            continue;
        }
        ++files;
        EXPECT_EQ(problem, "") << entry.path();
    }
    // Without a lower limit the test would pass on an empty folder, having checked nothing. Files
    // with other extensions are not counted.
    EXPECT_GE(files, 7);
}

}  // namespace
}  // namespace lodestar::fixtures
