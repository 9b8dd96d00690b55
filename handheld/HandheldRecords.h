#pragma once
// The record layouts of the four databases, and the packed dates and times they share.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"

namespace lodestar {

/// "No date" in a packed date field.
inline constexpr std::uint16_t kNoPackedDate = 0xFFFF;
/// "No time" for an hour or minute byte.
inline constexpr std::uint8_t kNoTime = 0xFF;

/// ((year - 1904) << 9) | (month << 5) | day for a day number inside 1904-01-01 to 2031-12-31;
/// none outside.
std::optional<std::uint16_t> PackDay(int dayNumber);
/// The day number of a packed date; none for a value that is no calendar day.
[[nodiscard]] std::optional<int> UnpackDay(std::uint16_t packed);

struct HandheldToDo {
    std::uint16_t due = kNoPackedDate;
    std::uint8_t priority = 1;  ///< 1 to 5
    bool completed = false;
    std::string description;
    std::string note;
};

inline constexpr size_t kAddressFields = 19;
enum AddressField : size_t {
    kAddrLastName = 0,
    kAddrFirstName = 1,
    kAddrCompany = 2,
    kAddrPhone1 = 3,  // phones 1 to 5 at 3 to 7
    kAddrStreet = 8,
    kAddrCity = 9,
    kAddrState = 10,
    kAddrZip = 11,
    kAddrCountry = 12,
    kAddrTitle = 13,
    kAddrCustom1 = 14,  // custom 1 to 4 at 14 to 17
    kAddrNote = 18,
};

struct HandheldAddress {
    std::array<std::uint8_t, 5> phoneLabels{0, 1, 2, 3, 4};  ///< 0 to 7
    std::uint8_t displayedPhone = 0;                         ///< 0 to 4
    std::array<std::optional<std::string>, kAddressFields> fields;
};

struct HandheldAlarm {
    std::int8_t advance = 0;
    std::uint8_t unit = 0;  ///< 0 minutes, 1 hours, 2 days
};

struct HandheldRepeat {
    std::uint8_t type = 0;  ///< 1 daily .. 5 yearly
    std::uint16_t end = kNoPackedDate;
    std::uint8_t frequency = 1;
    std::uint8_t repeatOn = 0;
    std::uint8_t weekStart = 0;
};

struct HandheldEvent {
    std::uint8_t startHour = kNoTime, startMinute = kNoTime;
    std::uint8_t endHour = kNoTime, endMinute = kNoTime;
    std::uint16_t date = 0;
    std::optional<HandheldAlarm> alarm;
    std::optional<HandheldRepeat> repeat;
    std::optional<std::vector<std::uint16_t>> exceptions;
    std::optional<std::string> description;
    std::optional<std::string> note;

    bool Untimed() const { return startHour == kNoTime && startMinute == kNoTime; }
};

// Encoders append one record; decoders read one record's bytes and raise TruncatedData when they
// end before the layout does. A missing zero byte ends a string at the record's end.
void AppendMemo(std::string& out, std::string_view text);
std::string DecodeMemo(std::string_view data);
void AppendToDo(std::string& out, const HandheldToDo& todo);
HandheldToDo DecodeToDo(std::string_view data);
void AppendAddress(std::string& out, const HandheldAddress& address);
HandheldAddress DecodeAddress(std::string_view data);
void AppendEvent(std::string& out, const HandheldEvent& event);
HandheldEvent DecodeEvent(std::string_view data);

}  // namespace lodestar
