#pragma once
// The four databases of the handheld's own applications: name, type, creator and the layout of
// their application-info block.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ByteReader.h"

namespace lodestar {

enum class HandheldKind { Memos, Addresses, ToDos, DateBook };

struct HandheldKindInfo {
    HandheldKind kind;
    std::string_view name;     ///< database name
    std::string_view creator;  ///< with the type "DATA"
    std::string_view label;    ///< "memos", "addresses", "todos", "datebook"
    size_t appInfoBytes;
};

const HandheldKindInfo& InfoOf(HandheldKind kind);
/// The kind a type and creator select; none for anything but the four "DATA" databases.
[[nodiscard]] std::optional<HandheldKind> KindOf(std::string_view type, std::string_view creator);

inline constexpr std::string_view kDataType = "DATA";
inline constexpr size_t kCategorySlots = 16;
inline constexpr size_t kCategoryNameBytes = 16;
inline constexpr size_t kCategoryTableBytes = 276;
inline constexpr size_t kAddressLabels = 22;
inline constexpr std::uint8_t kUnitedStates = 23;

/// The category table every application-info block begins with.
struct CategoryTable {
    std::uint16_t renamed = 0;  ///< bit i: slot i was named
    std::array<std::string, kCategorySlots> names;
    std::array<std::uint8_t, kCategorySlots> ids{};
    std::uint8_t lastUniqueId = 0;
};

/// The application-info block of any of the four kinds; each kind uses its own fields.
struct HandheldAppInfo {
    CategoryTable categories;
    std::uint8_t sortOrder = 0;         ///< memos, to-dos
    std::uint16_t changedSettings = 0;  ///< to-dos
    std::uint8_t startOfWeek = 0;       ///< date book
    std::uint32_t renamedLabels = 0;    ///< addresses
    std::array<std::string, kAddressLabels> labels;
    std::uint8_t country = 0;
    bool sortByCompany = false;
};

/// The built-in address field labels, slot by slot.
const std::array<std::string_view, kAddressLabels>& DefaultAddressLabels();

/// The block as the kind lays it out (InfoOf(kind).appInfoBytes bytes).
std::string EncodeAppInfo(HandheldKind kind, const HandheldAppInfo& info);
/// Reads a block; a block shorter than the kind's layout raises TruncatedData.
HandheldAppInfo DecodeAppInfo(HandheldKind kind, std::string_view block);

}  // namespace lodestar
