#pragma once
// The handheld's own databases read as the source of a desktop reader's component: the memo,
// address, to-do and date book databases fill the same records the desktop data files fill. A
// file is told by its content: a database header, or else the desktop file's layout.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DesktopFile.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"

namespace lodestar {

/// Whether a file image begins as a database of the handheld rather than as a desktop data
/// file: a name of printable characters ended by a zero byte within its 32 bytes, and, where the
/// image reaches them, a type and a creator of four printable characters each. A desktop data
/// file begins with its version tag, whose first byte no database name begins with.
[[nodiscard]] bool LooksLikeHandheldDatabase(std::string_view image);

/// A database of the kind a component reads, with its categories as that component lists them.
struct HandheldSource {
    HandheldDatabaseView db;  ///< its records view the image
    HandheldAppInfo info;
    /// Position 0 "Unfiled", then the named slots 1 to 15, sorted as the desktop reader of the
    /// kind sorts its list (the date book keeps slot order).
    std::vector<std::string> categories;
    /// The category-list position of each slot; 0 for an empty slot.
    std::array<int, kCategorySlots> positionOfSlot{};

    /// The category-list position of a record: its slot's, or 0 for a deleted or busy record,
    /// whose low bits hold no category.
    int PositionOf(std::uint8_t attributes) const;
};

/// Reads an image that LooksLikeHandheldDatabase as the database of `kind`. Raises
/// WrongFileKind naming `file` for a database of another application, or one whose header,
/// record list or application-info block cannot be read.
HandheldSource ReadHandheldSource(std::string_view image, DesktopKind kind, std::string_view file);
/// The same for an image of `size` bytes of which only the front is at hand (as for
/// LayOutHandheldDatabase): `db.records` stays empty, and `places` says where the records lie.
HandheldSource LayOutHandheldSource(size_t size,
                                    const std::function<std::string_view(size_t)>& front,
                                    DesktopKind kind, std::string_view file,
                                    std::vector<HandheldRecordPlace>& places);

/// The desktop status value of a record's attributes: 4 deleted, 128 deleted with an archive
/// copy kept, 0 for a live record.
std::int32_t StatusOfAttributes(std::uint8_t attributes);
inline bool IsSecret(std::uint8_t attributes) {
    return (attributes & kRecordSecret) != 0;
}

/// A text of the handheld as the desktop files keep it: every line feed as carriage return and
/// line feed (one already after a carriage return stays as it is), appended to `out`; every
/// other byte unchanged.
void AppendDesktopText(std::string& out, std::string_view text);
std::string DesktopText(std::string_view text);

/// The line feeds in `text`, for the room AppendDesktopText and CopyDesktopText take.
size_t CountLineFeeds(std::string_view text);
/// The text up to its first zero byte (all of it without one) as AppendDesktopText writes it,
/// to `out`, which has room for twice the text's bytes; returns the bytes written. Sixteen or
/// eight bytes at a time: the memo database's texts are all its bytes.
size_t CopyDesktopText(std::string_view text, char* out);

}  // namespace lodestar
