/*
 * Converts single memo, to-do, address and event records between their structs and the handheld's
 * big-endian bytes. Encoders append to the caller's string, and decoders read the same fields back
 * in the same order. Optional parts are announced by flag bits ahead of them, so the bits and the
 * order of the parts must agree on both sides. Dates travel as 16-bit packed values, converted to
 * and from day numbers here.
 */
#include "handheld/HandheldRecords.h"

#include "common/ByteReader.h"
#include "handheld/BigEndianWriter.h"

namespace lodestar {

namespace {
// The packed year has seven bits, so the range is 1904 to 1904 + 127 = 2031.
constexpr int kFirstYear = 1904;
constexpr int kLastYear = 2031;

constexpr std::uint8_t kEventAlarm = 0x40;
constexpr std::uint8_t kEventRepeat = 0x20;
constexpr std::uint8_t kEventNote = 0x10;
constexpr std::uint8_t kEventExceptions = 0x08;
constexpr std::uint8_t kEventDescription = 0x04;
}  // namespace

// The range check comes first so that the year offset fits its seven bits. 2024-03-05 gives (120
// << 9) | (3 << 5) | 5 = 61541. Packed values compare in calendar order because the year is in the
// top bits.
std::optional<std::uint16_t> PackDay(int dayNumber) {
    if (dayNumber < EncodeDate(kFirstYear, 1, 1) || dayNumber > EncodeDate(kLastYear, 12, 31))
        return {};
    DateParts d = DecodeDate(dayNumber);
    return static_cast<std::uint16_t>(((d.year - kFirstYear) << 9) | (d.month << 5) | d.day);
}

std::optional<int> UnpackDay(std::uint16_t packed) {
    int year = kFirstYear + (packed >> 9), month = (packed >> 5) & 0x0F, day = packed & 0x1F;
    // kNoPackedDate also ends here: 0xFFFF unpacks to month 15, which is no date.
    if (!IsValidDate(year, month, day)) return {};
    return static_cast<int>(EncodeDate(year, month, day));
}

void AppendMemo(std::string& out, std::string_view text) {
    PutString(out, text);
}

std::string DecodeMemo(std::string_view data) {
    BigEndianReader in(data);
    return std::string(in.ZeroTerminated());
}

void AppendToDo(std::string& out, const HandheldToDo& todo) {
    PutU16(out, todo.due);
    // The top bit holds completion and the low seven the priority, so a completed to-do of
    // priority 3 is written as 0x83.
    PutU8(out, (todo.priority & 0x7F) | (todo.completed ? 0x80 : 0));
    PutString(out, todo.description);
    PutString(out, todo.note);
}

HandheldToDo DecodeToDo(std::string_view data) {
    BigEndianReader in(data);
    HandheldToDo todo;
    todo.due = in.U16();
    std::uint8_t priority = in.U8();
    todo.priority = priority & 0x7F;
    todo.completed = (priority & 0x80) != 0;
    // At least one byte must follow the priority, if only the zero byte of an empty description.
    in.Need(1);
    todo.description = std::string(in.ZeroTerminated());
    todo.note = std::string(in.ZeroTerminated());
    return todo;
}

void AppendAddress(std::string& out, const HandheldAddress& a) {
    std::uint32_t phones = static_cast<std::uint32_t>(a.displayedPhone & 0x0F) << 20;
    // Label k takes bits 4k to 4k + 3, below the displayed phone in bits 20 to 23. The default
    // labels 0 to 4 with the first phone shown give 0x00043210.
    for (size_t k = 0; k < a.phoneLabels.size(); ++k)
        phones |= static_cast<std::uint32_t>(a.phoneLabels[k] & 0x0F) << (4 * k);
    std::uint32_t present = 0;
    // An optional that holds an empty string still counts as present and is written as a lone zero
    // byte.
    for (size_t i = 0; i < kAddressFields; ++i)
        if (a.fields[i]) present |= 1u << i;
    // The company string starts at 8 + this offset, after the name strings before it.
    std::uint32_t companyOffset = 0;
    // Zero stands for no company. With last name "Doe" and first name "Ann" the offset is 1 + 4 +
    // 4 = 9, and the company starts at byte 8 + 9 = 17, after 9 header bytes and 8 bytes of names.
    if (a.fields[kAddrCompany]) {
        companyOffset = 1;
        for (size_t i : {kAddrLastName, kAddrFirstName})
            if (a.fields[i]) companyOffset += static_cast<std::uint32_t>(a.fields[i]->size() + 1);
    }
    PutU32(out, phones);
    PutU32(out, present);
    PutU8(out, companyOffset);
    for (const auto& f : a.fields)
        if (f) PutString(out, *f);
}

HandheldAddress DecodeAddress(std::string_view data) {
    BigEndianReader in(data);
    HandheldAddress a;
    auto phones = static_cast<std::uint32_t>(in.I32());
    a.displayedPhone = (phones >> 20) & 0x0F;
    for (size_t k = 0; k < a.phoneLabels.size(); ++k) a.phoneLabels[k] = (phones >> (4 * k)) & 0x0F;
    auto present = static_cast<std::uint32_t>(in.I32());
    in.U8();  // the company offset follows from the fields
    for (size_t i = 0; i < kAddressFields; ++i) {
        if (((present >> i) & 1) == 0) continue;
        in.Need(1);
        a.fields[i] = std::string(in.ZeroTerminated());
    }
    return a;
}

void AppendEvent(std::string& out, const HandheldEvent& e) {
    PutU8(out, e.startHour);
    PutU8(out, e.startMinute);
    PutU8(out, e.endHour);
    PutU8(out, e.endMinute);
    PutU16(out, e.date);
    // The flags come from the same optionals that decide below which parts are written, so the two
    // cannot disagree.
    std::uint8_t flags = (e.alarm ? kEventAlarm : 0) | (e.repeat ? kEventRepeat : 0) |
                         (e.note ? kEventNote : 0) | (e.exceptions ? kEventExceptions : 0) |
                         (e.description ? kEventDescription : 0);
    PutU8(out, flags);
    PutU8(out, 0);
    if (e.alarm) {
        PutU8(out, static_cast<std::uint8_t>(e.alarm->advance));
        PutU8(out, e.alarm->unit);
    }
    if (e.repeat) {
        PutU8(out, e.repeat->type);
        PutU8(out, 0);
        PutU16(out, e.repeat->end);
        PutU8(out, e.repeat->frequency);
        PutU8(out, e.repeat->repeatOn);
        PutU8(out, e.repeat->weekStart);
        PutU8(out, 0);
    }
    if (e.exceptions) {
        PutU16(out, static_cast<std::uint32_t>(e.exceptions->size()));
        for (auto day : *e.exceptions) PutU16(out, day);
    }
    // The description goes before the note, although the note has the higher flag bit; DecodeEvent
    // reads them in this order.
    if (e.description) PutString(out, *e.description);
    if (e.note) PutString(out, *e.note);
}

HandheldEvent DecodeEvent(std::string_view data) {
    BigEndianReader in(data);
    HandheldEvent e;
    e.startHour = in.U8();
    e.startMinute = in.U8();
    e.endHour = in.U8();
    e.endMinute = in.U8();
    e.date = in.U16();
    std::uint8_t flags = in.U8();
    in.Skip(1);
    if (flags & kEventAlarm) {
        // Braces make the two reads run left to right, advance before unit. Function-call
        // parentheses would not fix that order.
        e.alarm = HandheldAlarm{static_cast<std::int8_t>(in.U8()), in.U8()};
    }
    if (flags & kEventRepeat) {
        HandheldRepeat r;
        r.type = in.U8();
        in.Skip(1);
        r.end = in.U16();
        r.frequency = in.U8();
        r.repeatOn = in.U8();
        r.weekStart = in.U8();
        in.Skip(1);
        e.repeat = r;
    }
    if (flags & kEventExceptions) {
        size_t count = in.U16();
        // Checks that the record holds the whole list before room is made for it.
        in.Need(2 * count);
        std::vector<std::uint16_t> days(count);
        for (auto& day : days) day = in.U16();
        e.exceptions = std::move(days);
    }
    if (flags & kEventDescription) {
        in.Need(1);
        e.description = std::string(in.ZeroTerminated());
    }
    if (flags & kEventNote) {
        in.Need(1);
        e.note = std::string(in.ZeroTerminated());
    }
    return e;
}

}  // namespace lodestar
