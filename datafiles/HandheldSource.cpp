#include "datafiles/HandheldSource.h"

#include <cstring>
#include <optional>

#include "common/ByteReader.h"
#include "common/Text.h"

namespace lodestar {

namespace {

constexpr size_t kNameBytes = 32;
constexpr size_t kTypeAt = 0x3C;
constexpr size_t kCreatorAt = 0x40;

bool Printable(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F;
}

// Four printable characters, or as many as the image holds of them.
bool PrintableCode(std::string_view image, size_t at) {
    for (size_t i = at; i < at + 4 && i < image.size(); ++i)
        if (!Printable(image[i])) return false;
    return true;
}

HandheldKind HandheldKindOf(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::MemoPad:
            return HandheldKind::Memos;
        case DesktopKind::AddressBook:
            return HandheldKind::Addresses;
        case DesktopKind::ToDoList:
            return HandheldKind::ToDos;
        case DesktopKind::DateBook:
            break;
    }
    return HandheldKind::DateBook;
}

DesktopKind DesktopKindOf(HandheldKind kind) {
    switch (kind) {
        case HandheldKind::Memos:
            return DesktopKind::MemoPad;
        case HandheldKind::Addresses:
            return DesktopKind::AddressBook;
        case HandheldKind::ToDos:
            return DesktopKind::ToDoList;
        case HandheldKind::DateBook:
            break;
    }
    return DesktopKind::DateBook;
}

// A four-character code as a message shows it: printable bytes as they are, others in hex.
std::string ShownCode(std::string_view code) {
    std::string out;
    for (char c : code) {
        if (Printable(c)) {
            out += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            auto b = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace

bool LooksLikeHandheldDatabase(std::string_view image) {
    std::string_view name = image.substr(0, kNameBytes);
    const void* zero = std::memchr(name.data(), '\0', name.size());
    if (!zero) return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - name.data());
    if (length == 0) return false;
    for (size_t i = 0; i < length; ++i)
        if (!Printable(name[i])) return false;
    return PrintableCode(image, kTypeAt) && PrintableCode(image, kCreatorAt);
}

int HandheldSource::PositionOf(std::uint8_t attributes) const {
    if ((attributes & (kRecordDelete | kRecordBusy)) != 0) return 0;
    return positionOfSlot[attributes & kRecordCategoryMask];
}

HandheldSource ReadHandheldSource(std::string_view image, DesktopKind kind, std::string_view file) {
    HandheldSource source;
    try {
        source.db = ViewHandheldDatabase(image);
    } catch (const NotHandheldDatabase& e) {
        throw WrongFileKind::BrokenDatabase(std::string(file), e.what(), kind);
    }
    const HandheldDatabase& header = source.db.header;
    const std::optional<HandheldKind> found = KindOf(header.type, header.creator);
    if (!found)
        throw WrongFileKind::Database(std::string(file), std::nullopt,
                                      "a database of another application of the handheld (type " +
                                          ShownCode(header.type) + ", creator " +
                                          ShownCode(header.creator) + ")",
                                      kind);
    if (*found != HandheldKindOf(kind))
        throw WrongFileKind::Database(std::string(file), DesktopKindOf(*found), {}, kind);
    try {
        source.info = DecodeAppInfo(*found, header.appInfo);
    } catch (const TruncatedData&) {
        throw WrongFileKind::BrokenDatabase(std::string(file),
                                            "the application-info block is too short", kind);
    }

    // Slot 0 is "Unfiled" whatever it is named; an empty slot has no place in the list.
    source.categories.assign(1, "Unfiled");
    CategoryPositionTable positions{};
    for (size_t slot = 1; slot < kCategorySlots; ++slot) {
        const std::string& name = source.info.categories.names[slot];
        if (name.empty()) continue;
        positions[slot] = static_cast<int>(source.categories.size());
        source.categories.push_back(DesktopText(name));
    }
    if (kind != DesktopKind::DateBook) SortCategoryList(source.categories, positions);
    for (size_t slot = 0; slot < kCategorySlots; ++slot)
        source.positionOfSlot[slot] = positions[slot];
    return source;
}

std::int32_t StatusOfAttributes(std::uint8_t attributes) {
    if ((attributes & kRecordDelete) == 0) return 0;
    return (attributes & kRecordArchive) != 0 ? 128 : 4;
}

void AppendDesktopText(std::string& out, std::string_view text) {
    for (;;) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        if (!lf) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - text.data());
        out.append(text.data(), at);
        // A pair another program left in stays one line break.
        out.append(at > 0 && text[at - 1] == '\r' ? "\n" : "\r\n");
        text.remove_prefix(at + 1);
    }
    out.append(text);
}

std::string DesktopText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendDesktopText(out, text);
    return out;
}

}  // namespace lodestar
