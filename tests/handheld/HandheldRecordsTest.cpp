// The record layouts, checked against the bytes the handheld's applications write.

#include <gtest/gtest.h>

#include <string>

#include "common/ByteReader.h"
#include "common/DateTime.h"
#include "handheld/HandheldKind.h"
#include "handheld/HandheldRecords.h"

namespace lodestar {
namespace {

using namespace std::string_literals;

int Day(int y, int m, int d) {
    return static_cast<int>(EncodeDate(y, m, d));
}

// Seven bits of years since 1904, four of month and five of day. 0xC86F splits into 100, 3 and 15,
// which is 2004-03-15. Seven bits end at 127, hence 2031 as the last year, and days outside the
// range give nullopt.
TEST(PackedDate, PacksTheHandheldsRange) {
    struct Case {
        int day;
        std::optional<std::uint16_t> packed;
    } cases[] = {
        {Day(2021, 2, 17), 0xEA51},        {Day(2004, 3, 15), 0xC86F},
        {Day(1904, 1, 1), 0x0021},         {Day(2031, 12, 31), 0xFF9F},
        {Day(1903, 12, 31), std::nullopt}, {Day(2032, 1, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackDay(c.day), c.packed) << c.day;
        if (c.packed) {
            EXPECT_EQ(UnpackDay(*c.packed), c.day);
        }
    }
    // The marker for no date is a value of its own and must not unpack to a day.
    EXPECT_EQ(UnpackDay(kNoPackedDate), std::nullopt);
    EXPECT_EQ(UnpackDay(0x0020), std::nullopt);  // day 0
}

TEST(HandheldRecords, ToDoBytes) {
    HandheldToDo rent;
    rent.priority = 2;
    rent.description = "Pay rent";
    std::string out;
    AppendToDo(out, rent);
    // The bytes are the due date (FF FF for none), the priority and two NUL-terminated strings. An
    // empty note still writes its terminator.
    EXPECT_EQ(out, "\xFF\xFF\x02Pay rent\0\0"s);
    rent.due = *PackDay(Day(2004, 3, 15));
    rent.completed = true;
    rent.note = "cash";
    // The Append functions add to the end of the string, so it is emptied before each reuse.
    out.clear();
    AppendToDo(out, rent);
    // Completion is the top bit of the priority byte: 0x80 | 2 = 0x82.
    EXPECT_EQ(out, "\xC8\x6F\x82Pay rent\0cash\0"s);
    HandheldToDo back = DecodeToDo(out);
    EXPECT_EQ(back.due, 0xC86F);
    EXPECT_EQ(back.priority, 2);
    EXPECT_TRUE(back.completed);
    EXPECT_EQ(back.description, "Pay rent");
    EXPECT_EQ(back.note, "cash");
    // The input stops after the priority, before either string has a terminator.
    EXPECT_THROW(DecodeToDo("\xFF\xFF\x02"s), TruncatedData);
}

TEST(HandheldRecords, AddressBytes) {
    HandheldAddress a;
    a.fields[kAddrLastName] = "Smith";
    a.fields[kAddrCompany] = "Acme";
    std::string out;
    AppendAddress(out, a);
    // After a zero byte come the displayed phone and the five labels as nibbles, last label first.
    // Then 32 bits mark the fields present: 5 is bits 0 and 2, last name and company. The next
    // byte locates the company, and the strings follow in field order.
    EXPECT_EQ(out, "\x00\x04\x32\x10\x00\x00\x00\x05\x07Smith\0Acme\0"s);
    // The company offset counts from its own byte at index 8, so 8 + 7 = 15 skips that byte and
    // the six of "Smith\0".
    EXPECT_EQ(out.substr(8 + 7, 4), "Acme");
    a.phoneLabels = {7, 6, 5, 4, 3};
    a.displayedPhone = 4;
    a.fields[kAddrFirstName] = "Jo";
    // An empty note is still a present field: it sets bit 18 and must come back as empty, not
    // absent.
    a.fields[kAddrNote] = "";
    out.clear();
    AppendAddress(out, a);
    // "Jo\0" now stands before the company, so its offset grows by three, from 0x07 to 0x0A.
    EXPECT_EQ(out.substr(0, 9), "\x00\x43\x45\x67\x00\x04\x00\x07\x0A"s);
    HandheldAddress back = DecodeAddress(out);
    EXPECT_EQ(back.phoneLabels, a.phoneLabels);
    EXPECT_EQ(back.displayedPhone, 4);
    EXPECT_EQ(back.fields, a.fields);
}

TEST(HandheldRecords, EventBytes) {
    HandheldEvent team;
    team.startHour = 9;
    team.startMinute = 30;
    team.endHour = 10;
    team.endMinute = 15;
    team.date = *PackDay(Day(2004, 3, 15));
    team.alarm = HandheldAlarm{10, 0};
    team.repeat = HandheldRepeat{2, kNoPackedDate, 1, 0x0A, 0};
    team.exceptions = std::vector<std::uint16_t>{*PackDay(Day(2004, 3, 22))};
    team.description = "Team";
    std::string out;
    AppendEvent(out, team);
    // The fixed part is start, end, date, flags and a zero byte. In 0x6C, 0x40 announces the alarm
    // and 0x04 the description, and the remaining two bits cover repeat and exceptions. The
    // optional parts follow, with the exceptions preceded by a 16-bit count.
    EXPECT_EQ(out,
              "\x09\x1E\x0A\x0F\xC8\x6F\x6C\x00"
              "\x0A\x00"
              "\x02\x00\xFF\xFF\x01\x0A\x00\x00"
              "\x00\x01\xC8\x76"
              "Team\0"s);
    HandheldEvent back = DecodeEvent(out);
    EXPECT_EQ(back.date, team.date);
    EXPECT_EQ(back.alarm->advance, 10);
    EXPECT_EQ(back.repeat->repeatOn, 0x0A);
    EXPECT_EQ(back.exceptions, team.exceptions);
    EXPECT_EQ(back.description, team.description);
    EXPECT_EQ(back.note, std::nullopt);

    HandheldEvent untimed;
    untimed.date = 0x0021;
    untimed.description = "";
    untimed.note = "n";
    out.clear();
    AppendEvent(out, untimed);
    // Four FF bytes replace the times of an untimed event. Flags 0x14 are description (0x04) and
    // note (0x10), so the empty description still takes one NUL.
    EXPECT_EQ(out, "\xFF\xFF\xFF\xFF\x00\x21\x14\x00\0n\0"s);
    EXPECT_TRUE(DecodeEvent(out).Untimed());
    // Flag 0x40 promises a two-byte alarm, but only one byte follows.
    EXPECT_THROW(DecodeEvent("\xFF\xFF\xFF\xFF\x00\x21\x40\x00\x01"s), TruncatedData);
}

TEST(HandheldAppInfo, CategoryTableBytes) {
    HandheldAppInfo info;
    info.categories.names[0] = "Unfiled";
    info.categories.names[1] = "Business";
    info.categories.renamed = 0x0003;
    for (std::uint8_t i = 0; i < 16; ++i) info.categories.ids[i] = i;
    info.categories.lastUniqueId = 15;
    std::string block = EncodeAppInfo(HandheldKind::Memos, info);
    ASSERT_EQ(block.size(), 282u);
    // Names sit in 16 slots of 16 bytes, padded with zeros, so "Unfiled" takes 7 + 9. The table
    // makes 2 + 256 + 16 + 2 = 276 bytes, and the memo fields add 6.
    std::string expected = "\x00\x03"s + "Unfiled" + std::string(9, '\0') + "Business" +
                           std::string(8, '\0') + std::string(14 * 16, '\0');
    for (char i = 0; i < 16; ++i) expected.push_back(i);
    expected += "\x0F\x00"s + std::string(6, '\0');
    EXPECT_EQ(block, expected);

    struct Case {
        HandheldKind kind;
        size_t size;
    } sizes[] = {{HandheldKind::Memos, 282},
                 {HandheldKind::ToDos, 282},
                 {HandheldKind::DateBook, 280},
                 {HandheldKind::Addresses, 638}};
    for (const auto& c : sizes) {
        EXPECT_EQ(EncodeAppInfo(c.kind, info).size(), c.size);
        EXPECT_EQ(InfoOf(c.kind).appInfoBytes, c.size);
        // Dropping just the last byte must already be refused, for each kind.
        EXPECT_THROW(DecodeAppInfo(c.kind, EncodeAppInfo(c.kind, info).substr(0, c.size - 1)),
                     TruncatedData);
    }
}

TEST(HandheldAppInfo, OwnFieldsStartAfterTwoReservedBytes) {
    HandheldAppInfo info;
    info.sortOrder = 1;
    info.startOfWeek = 1;
    info.renamedLabels = 1u << 14;
    for (size_t j = 0; j < kAddressLabels; ++j)
        info.labels[j] = std::string(DefaultAddressLabels()[j]);
    info.country = kUnitedStates;
    info.sortByCompany = true;
    // The category table ends at 276. With sortOrder and startOfWeek both set, each kind still
    // writes a single 1: at byte 280 for memos, at 278 for the date book.
    EXPECT_EQ(EncodeAppInfo(HandheldKind::Memos, info).substr(276), "\0\0\0\0\x01\0"s);
    EXPECT_EQ(EncodeAppInfo(HandheldKind::DateBook, info).substr(276), "\0\0\x01\0"s);
    std::string address = EncodeAppInfo(HandheldKind::Addresses, info);
    EXPECT_EQ(address.substr(278, 4), "\x00\x00\x40\x00"s);
    EXPECT_EQ(address.substr(282, 10), "Last name\0"s);
    // Labels also take 16 bytes each, so index 21 is the last and the list ends at 282 + 22 * 16 =
    // 634.
    EXPECT_EQ(address.substr(282 + 21 * 16, 7), "Mobile\0"s);
    // Country and sortByCompany take one byte each, and each is followed by a zero.
    EXPECT_EQ(address.substr(634), "\x17\x00\x01\x00"s);
    HandheldAppInfo back = DecodeAppInfo(HandheldKind::Addresses, address);
    EXPECT_EQ(back.labels, info.labels);
    EXPECT_EQ(back.country, kUnitedStates);
    EXPECT_TRUE(back.sortByCompany);
    EXPECT_EQ(back.renamedLabels, 1u << 14);
}

}  // namespace
}  // namespace lodestar
