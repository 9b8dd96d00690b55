/*
 * Checks the readers that the desktop data files share, mostly through tables of cases run against
 * bytes made by DesktopFileBuilder. The calls depend on their order: ReadFileHeader must come
 * first, and ReadEntryCount or ReadRecords then goes on from where it left the same ByteReader.
 * The header also yields the category position table, which ReadRecords needs to turn a stored
 * category into a place in the list. Data that ends early makes ReadCountedString and
 * ReadFileHeader throw TruncatedData, while ReadRecords returns the complete records with its
 * truncated flag set.
 */
#include "datafiles/DesktopFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "builders/DesktopFileBuilder.h"

namespace lodestar {
namespace {

using fixtures::DesktopFileBuilder;
using fixtures::Le16;
using fixtures::Le32;
using namespace std::string_literals;

// A length up to 254 takes one byte; 255 announces a 16-bit length, low byte first. So FF 2C 01
// means 0x012C = 300 characters, 303 bytes in all. A text of exactly 255 characters needs the long
// form as well, because the byte 255 is taken as the marker.
TEST(DesktopFile, CountedStrings) {
    struct Case {
        const char* name;
        // Some literals are split after the length byte because a \x escape would take the
        // following a, b or c as further hex digits. The s suffix keeps NUL bytes that would
        // otherwise end the text.
        std::string bytes;
        std::optional<std::string> text;  // nullopt: the data ends first
        // Counts the length bytes too. It is not looked at when the read throws.
        size_t consumed;
    } cases[] = {
        {"empty", "\x00"s, "", 1},
        {"short",
         "\x03"
         "abcX",
         "abc", 4},
        {"254", "\xFE" + std::string(254, 'a'), std::string(254, 'a'), 255},
        {"255 and a 16-bit 300", "\xFF\x2C\x01" + std::string(300, 'b'), std::string(300, 'b'),
         303},
        {"255 and a 16-bit 255", "\xFF\xFF\x00"s + std::string(255, 'c'), std::string(255, 'c'),
         258},
        {"255 and a 16-bit 0", "\xFF\x00\x00"s, "", 3},
        {"characters missing",
         "\x05"
         "ab",
         std::nullopt, 0},
        {"16-bit length cut", "\xFF\x2C", std::nullopt, 0},
        {"16-bit length, characters missing", "\xFF\x2C\x01" + std::string(299, 'd'), std::nullopt,
         0},
        {"nothing", "", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(c.bytes);
        if (!c.text) {
            EXPECT_THROW(ReadCountedString(in), TruncatedData);
            continue;
        }
        EXPECT_EQ(ReadCountedString(in), *c.text);
        // In the "short" case the X behind the text must stay unread, as the next field would
        // begin there.
        EXPECT_EQ(in.Position(), c.consumed);
    }
    // The builder must write the long form the same way, since other tests rely on it for their
    // input.
    EXPECT_EQ(fixtures::CountedString(std::string(300, 'x')).substr(0, 3), "\xFF\x2C\x01");
}

// The entries stand in file order and the list is the expected result after sorting, with
// "Unfiled" always ahead at position 0.
struct HeaderCase {
    const char* name;
    std::vector<std::pair<std::int32_t, std::string>> entries;  // (index, long name)
    std::vector<std::string> list;
    std::vector<std::pair<int, int>> slots;  // (key, position); every other slot is 0
};

// Names are sorted without regard to case and by unsigned bytes: "work" comes before "Workshop",
// and \xE9 after "z". The table then leads from a category's file index to its place in the sorted
// list, so beta with index 1 ends up at position 3. Slots end at 16; a category with index 17 is
// listed and shifts the others, but records cannot reach it.
TEST(DesktopFile, CategoryListAndPositionTable) {
    const HeaderCase cases[] = {
        {"no categories", {}, {"Unfiled"}, {}},
        {"beta, Alpha, alpha",
         {{1, "beta"}, {2, "Alpha"}, {3, "alpha"}},
         {"Unfiled", "Alpha", "alpha", "beta"},
         {{1, 3}, {2, 1}, {3, 2}}},
        {"already sorted", {{5, "A"}, {6, "B"}}, {"Unfiled", "A", "B"}, {{5, 1}, {6, 2}}},
        {"reversed",
         {{1, "c"}, {2, "b"}, {3, "a"}},
         {"Unfiled", "a", "b", "c"},
         {{1, 3}, {2, 2}, {3, 1}}},
        {"prefix sorts first",
         {{1, "Workshop"}, {2, "work"}},
         {"Unfiled", "work", "Workshop"},
         {{1, 2}, {2, 1}}},
        {"bytes above 127 compare unsigned",
         {{1, "\xE9t\xE9"}, {2, "zoo"}},
         {"Unfiled", "zoo", "\xE9t\xE9"},
         {{1, 2}, {2, 1}}},
        {"index above 16 keeps its place but has no slot",
         {{1, "Mid"}, {17, "Aardvark"}, {2, "Zulu"}},
         {"Unfiled", "Aardvark", "Mid", "Zulu"},
         {{1, 2}, {2, 3}}},
        {"only the index's low byte",
         {{0x102, "Two"}, {0x201, "One"}},
         {"Unfiled", "One", "Two"},
         {{1, 1}, {2, 2}}},
        {"a later entry with the same index takes the slot",
         {{4, "first"}, {4, "second"}},
         {"Unfiled", "first", "second"},
         {{4, 2}}},
        {"index 16 is the last slot", {{16, "Last"}}, {"Unfiled", "Last"}, {{16, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopFileBuilder file(6);
        file.SecondHeader("second header");
        for (const auto& [index, name] : c.entries) file.Category(index, name);
        const std::string bytes = file.Build();
        ByteReader in(bytes);
        FileHeader h = ReadFileHeader(in, true);
        EXPECT_EQ(h.categories, c.list);
        EXPECT_EQ(h.secondHeader, "second header");
        // Starts with all slots at zero, so the comparison also catches a slot that was filled
        // without need.
        CategoryPositionTable expected{};
        for (const auto& [key, position] : c.slots) expected[key] = position;
        EXPECT_EQ(h.positions, expected);
        // The schema block and entry count follow.
        EXPECT_EQ(ReadEntryCount(in, 6), 0);
        // Being at the end shows that the header read took exactly its own bytes, whatever the
        // number and length of the names.
        EXPECT_TRUE(in.AtEnd());
    }
}

// With false as second argument the names are not sorted, so positions follow the file: beta is 1
// and Alpha 2, where sorting would swap them.
TEST(DesktopFile, UnsortedHeaderKeepsFileOrder) {
    auto bytes = DesktopFileBuilder(15).Category(1, "beta").Category(2, "Alpha").Build();
    ByteReader in(bytes);
    FileHeader h = ReadFileHeader(in, false);
    EXPECT_EQ(h.categories, (std::vector<std::string>{"Unfiled", "beta", "Alpha"}));
    EXPECT_EQ(h.positions[1], 1);
    EXPECT_EQ(h.positions[2], 2);
}

TEST(DesktopFile, CategoryCountUsesItsLowByte) {
    // 0x101 announces one category; the bytes of a second one are then the schema block.
    auto bytes = DesktopFileBuilder(6).Category(1, "Only").CategoryCount(0x101).Build();
    ByteReader in(bytes);
    EXPECT_EQ(ReadFileHeader(in, true).categories, (std::vector<std::string>{"Unfiled", "Only"}));
    // A count beyond the entries runs into the end of the data.
    auto lying = DesktopFileBuilder(6).Category(1, "Only").CategoryCount(200).Build();
    // 200 fits in the low byte, so it is believed, and the read fails at the first missing entry
    // instead of returning a partial header.
    ByteReader in2(lying);
    EXPECT_THROW(ReadFileHeader(in2, true), TruncatedData);
}

// The index is cut to its low byte before the lookup: 0x101 becomes 1 and finds position 3, and -1
// becomes 255. Anything beyond slot 16, or a slot never filled, gives 0, the position of
// "Unfiled", so bad values need no check by the caller.
TEST(DesktopFile, CategoryPositionOfLooksUpTheLowByte) {
    CategoryPositionTable t{};
    t[1] = 3;
    t[16] = 2;
    struct Case {
        std::int32_t value;
        int position;
    } cases[] = {{1, 3}, {0x101, 3}, {16, 2}, {9, 0}, {17, 0}, {255, 0}, {-1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(CategoryPositionOf(t, c.value), c.position) << c.value;
}

// Both overloads accept exactly 4, 128 and 129. The text overload compares whole strings without
// parsing, so "04" and " 4" are refused although they would convert to 4.
TEST(DesktopFile, DeletedStatus) {
    for (std::int32_t s : {4, 128, 129}) EXPECT_TRUE(IsDeletedStatus(s)) << s;
    for (std::int32_t s : {0, 1, 2, 8, 130, 260, -4, 132}) EXPECT_FALSE(IsDeletedStatus(s)) << s;
    // As a value text: only the decimal text the reader writes.
    for (std::string_view t : {"4", "128", "129"}) EXPECT_TRUE(IsDeletedStatus(t)) << t;
    for (std::string_view t : {"", "0", "04", "+4", " 4", "4 ", "129x", "260", "-4", "Deleted"})
        EXPECT_FALSE(IsDeletedStatus(t)) << t;
}

// Turns a UTC date and time into the seconds since 1970 that the files store. A day fraction is
// seldom exact in binary, so the product is rounded; cutting it off could lose a second and spoil
// the cases one second either side of a switch.
std::int32_t Seconds(int y, int m, int d, int h, int mi, int s) {
    return static_cast<std::int32_t>(
        std::llround((EncodeDateTime(y, m, d, h, mi, s) - kUnixEpochDay) * kSecondsPerDay));
}

// Builds a yearly switch date and leaves the year unset: wDay is then the week of the month, with
// 5 for the last, and wDayOfWeek 0 is Sunday. Rule(10, 5, 0) is the last Sunday of October, the
// 29th in 2000.
SystemTime Rule(int month, int week, int weekday) {
    SystemTime t;
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDay = static_cast<std::uint16_t>(week);
    t.wDayOfWeek = static_cast<std::uint16_t>(weekday);
    return t;
}

// With a year set, the same structure names one fixed date, and wDay is the day of the month.
SystemTime Absolute(int y, int m, int d, int h) {
    SystemTime t;
    t.wYear = static_cast<std::uint16_t>(y);
    t.wMonth = static_cast<std::uint16_t>(m);
    t.wDay = static_cast<std::uint16_t>(d);
    t.wHour = static_cast<std::uint16_t>(h);
    return t;
}

// Bias is in minutes and is subtracted from UTC: eastern summer time is 300 - 60 = 240 minutes, so
// 12:00 becomes 8:00. Daylight time holds strictly between the two switch points, and both points
// themselves are standard. They are compared with the time before conversion, which is why the
// eastern switch shows at 00:00 UTC on 2 April.
TEST(DesktopFile, DesktopTimeToLocal) {
    TimeZoneInfo plusOne;
    plusOne.Bias = -60;

    // EST5EDT,M4.1.0,M10.5.0
    TimeZoneInfo eastern;
    eastern.Bias = 300;
    eastern.DaylightBias = -60;
    eastern.DaylightDate = Rule(4, 1, 0);
    eastern.StandardDate = Rule(10, 5, 0);

    // AEST-10AEDT,M10.1.0,M4.1.0/3: daylight time over the new year.
    TimeZoneInfo sydney;
    // Here D comes later in the year than S, so daylight time is what lies outside the stretch
    // from S to D. January and December both get eleven hours, July ten.
    sydney.Bias = -600;
    sydney.DaylightBias = -60;
    sydney.DaylightDate = Rule(10, 1, 0);
    sydney.StandardDate = Rule(4, 1, 0);

    // Fixed dates apply in their own year alone: in July 2001 this zone stays on standard time.
    TimeZoneInfo absolute = eastern;
    absolute.DaylightDate = Absolute(2000, 4, 2, 2);
    absolute.StandardDate = Absolute(2000, 10, 29, 2);

    // With both switches at the same moment there is no time between them, so July stays at five
    // hours.
    TimeZoneInfo degenerate = eastern;
    degenerate.StandardDate = degenerate.DaylightDate;

    struct Case {
        const char* name;
        // A reference, so the zones above must outlive the table.
        const TimeZoneInfo& zone;
        std::int32_t seconds;
        DateTime local;
    } cases[] = {
        {"no daylight saving", plusOne, 0, EncodeDateTime(1970, 1, 1, 1, 0, 0)},
        {"summer", eastern, Seconds(2000, 7, 1, 12, 0, 0), EncodeDateTime(2000, 7, 1, 8, 0, 0)},
        {"winter", eastern, Seconds(2000, 1, 15, 12, 0, 0), EncodeDateTime(2000, 1, 15, 7, 0, 0)},
        {"exactly the daylight point stays standard", eastern, Seconds(2000, 4, 2, 0, 0, 0),
         EncodeDateTime(2000, 4, 1, 19, 0, 0)},
        {"one second after the daylight point", eastern, Seconds(2000, 4, 2, 0, 0, 1),
         EncodeDateTime(2000, 4, 1, 20, 0, 1)},
        {"one second before the standard point", eastern, Seconds(2000, 10, 28, 23, 59, 59),
         EncodeDateTime(2000, 10, 28, 19, 59, 59)},
        {"exactly the standard point", eastern, Seconds(2000, 10, 29, 0, 0, 0),
         EncodeDateTime(2000, 10, 28, 19, 0, 0)},
        {"southern summer before S", sydney, Seconds(2000, 1, 15, 0, 0, 0),
         EncodeDateTime(2000, 1, 15, 11, 0, 0)},
        {"southern winter", sydney, Seconds(2000, 7, 1, 0, 0, 0),
         EncodeDateTime(2000, 7, 1, 10, 0, 0)},
        {"southern summer after D", sydney, Seconds(2000, 12, 1, 0, 0, 0),
         EncodeDateTime(2000, 12, 1, 11, 0, 0)},
        {"exactly S is standard", sydney, Seconds(2000, 4, 2, 0, 0, 0),
         EncodeDateTime(2000, 4, 2, 10, 0, 0)},
        {"exactly D is standard", sydney, Seconds(2000, 10, 1, 0, 0, 0),
         EncodeDateTime(2000, 10, 1, 10, 0, 0)},
        {"one second after D", sydney, Seconds(2000, 10, 1, 0, 0, 1),
         EncodeDateTime(2000, 10, 1, 11, 0, 1)},
        {"absolute dates, before D's hour", absolute, Seconds(2000, 4, 2, 1, 0, 0),
         EncodeDateTime(2000, 4, 1, 20, 0, 0)},
        {"absolute dates, after D's hour", absolute, Seconds(2000, 4, 2, 3, 0, 0),
         EncodeDateTime(2000, 4, 1, 23, 0, 0)},
        {"absolute dates, another year", absolute, Seconds(2001, 7, 1, 12, 0, 0),
         EncodeDateTime(2001, 7, 1, 7, 0, 0)},
        {"D equal to S never gives daylight", degenerate, Seconds(2000, 7, 1, 12, 0, 0),
         EncodeDateTime(2000, 7, 1, 7, 0, 0)},
        {"before 1970", plusOne, -86400, EncodeDateTime(1969, 12, 31, 1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Allows a tenth of a second for rounding in the day fraction, well below the one-second
        // steps tested.
        EXPECT_NEAR(DesktopTimeToLocal(c.seconds, c.zone), c.local, 0.1 / kSecondsPerDay);
    }
}

// The field number, not the code, marks the category: field 5 is looked up under code 2 as well as
// 1, and 0x103 finds Work by its low byte. Fields are counted as they stand in the file, even when
// an earlier one gave no value. Unknown codes add nothing, and neither does 8 while no repeat-rule
// reader is set.
TEST(DesktopFile, RecordLoopCodes) {
    // F = 6, category field 5: integer, date, text, boolean, category (code 2), unknown code 9.
    DesktopFileBuilder file(6);
    file.Category(3, "Work");
    file.Int(17).Date(86400).Text("hello").Bool(true).Int(3, 2).Int(99, 9);
    file.Int(18, 8).Date(5).Text("").Bool(false).Int(0x103, 1).Int(42, 7);
    const std::string bytes = file.Build();

    struct Case {
        const char* name;
        bool code3HasValue;
        std::vector<std::vector<std::string>> records;
    } cases[] = {
        {"code 3 with a value", true, {{"17", "86400", "hello", "1", "1"}, {"5", "", "0", "1"}}},
        {"code 3 as any other code", false, {{"17", "hello", "1", "1"}, {"", "0", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(bytes);
        FileHeader h = ReadFileHeader(in, true);
        RecordLayout layout;
        layout.fields = 6;
        layout.categoryField = 5;
        // When this is off, a date's bytes are still read past but give no value, so the values
        // behind it move up one place.
        layout.code3HasValue = c.code3HasValue;
        RecordRun run = ReadRecords(in, layout, h.positions);
        EXPECT_FALSE(run.truncated);
        ASSERT_EQ(run.records.size(), c.records.size());
        for (size_t r = 0; r < c.records.size(); ++r)
            EXPECT_EQ(run.records[r], ValueList(c.records[r].begin(), c.records[r].end()));
    }
}

// The count is in fields and is divided by F, rounding down: 13 / 6 is two records, though three
// are stored. A count that is too large, 600 for a hundred records, stops at the end of the data
// and sets truncated. Either cut at the end costs the last record alone.
TEST(DesktopFile, RecordLoopCountsAndTruncation) {
    struct Case {
        const char* name;
        std::int32_t count;  // -1: honest
        size_t cut;          // bytes removed from the end
        size_t records;
        bool truncated;
    } cases[] = {
        {"honest", -1, 0, 3, false},
        {"13 with F = 6 is two records", 13, 0, 2, false},
        {"below F", 5, 0, 0, false},
        {"zero", 0, 0, 0, false},
        {"negative", -12, 0, 0, false},
        {"lying count", 600, 0, 3, true},
        {"huge count", 0x7FFFFFFF, 0, 3, true},
        {"last record cut inside its text", -1, 3, 2, true},
        {"last record cut after its first field", -1, 40, 2, true},
        {"cut inside the entry count", -1, 1000, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopFileBuilder file(6);
        for (int r = 0; r < 3; ++r) file.Int(r).Int(0).Int(0).Text("text of record").Bool(0).Int(0);
        // -1 stands for the builder's own count and is not written, unlike -12, which is stored
        // and means no records.
        if (c.count != -1) file.EntryCount(c.count);
        std::string bytes = file.Build();
        ByteReader header(bytes);
        ReadFileHeader(header, true);
        // A cut of 1000 is a marker, not a length: it keeps ten bytes after the header, so the
        // data ends before any record begins. The header is read once beforehand to find that
        // place.
        size_t keep = c.cut >= 1000 ? header.Position() + 10 : bytes.size() - c.cut;
        std::string_view data = std::string_view(bytes).substr(0, keep);
        ByteReader in(data);
        FileHeader h = ReadFileHeader(in, true);
        RecordLayout layout;
        layout.fields = 6;
        layout.categoryField = 6;
        RecordRun run = ReadRecords(in, layout, h.positions);
        EXPECT_EQ(run.records.size(), c.records);
        EXPECT_EQ(run.truncated, c.truncated);
        for (size_t r = 0; r < run.records.size(); ++r) {
            ASSERT_EQ(run.records[r].size(), 6u);
            // The first value is the record's number, which proves that the records kept are the
            // first ones, in file order.
            EXPECT_EQ(run.records[r][0], std::to_string(r));
            EXPECT_EQ(run.records[r][3], "text of record");
        }
    }
}

// A field with code 8 is handed to readRepeatRule once its code has been read. The function must
// take exactly the field's remaining bytes and add its own values, here four bytes skipped and
// 0xBEEF = 48879. The "0" of the third field shows that reading goes on at the right byte.
TEST(DesktopFile, RepeatRuleHook) {
    DesktopFileBuilder file(3);
    // Raw writes the bytes without counting a field, so CountField is needed to bring the count to
    // 3, one full record.
    file.Int(1).Raw(Le32(8) + Le32(0) + Le16(0xBEEF)).CountField().Int(0);
    const std::string bytes = file.Build();
    ByteReader in(bytes);
    FileHeader h = ReadFileHeader(in, false);
    RecordLayout layout;
    layout.fields = 3;
    layout.categoryField = 3;
    layout.readRepeatRule = [](ByteReader& r, ValueList& values) {
        r.Skip(4);
        values.push_back(std::to_string(r.U16()));
    };
    RecordRun run = ReadRecords(in, layout, h.positions);
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0], (ValueList{"1", "48879", "0"}));
    EXPECT_FALSE(run.truncated);
}

}  // namespace
}  // namespace lodestar
