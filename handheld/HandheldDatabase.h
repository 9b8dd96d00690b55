#pragma once
// The container of the handheld's own database files: a 78-byte header, a list of 8-byte record
// entries, the application-info block and the records back to back. Integers are big-endian;
// no block carries its length, each ends where the next begins.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"

namespace lodestar {

/// Record attribute bits (the byte before each 24-bit unique id).
inline constexpr std::uint8_t kRecordDelete = 0x80;
inline constexpr std::uint8_t kRecordDirty = 0x40;
inline constexpr std::uint8_t kRecordBusy = 0x20;
inline constexpr std::uint8_t kRecordSecret = 0x10;
/// Low four bits: the category slot of a live record; 0x08 "archive" of a deleted one.
inline constexpr std::uint8_t kRecordCategoryMask = 0x0F;
inline constexpr std::uint8_t kRecordArchive = 0x08;

/// Database attribute bit: back this database up on every synchronisation.
inline constexpr std::uint16_t kDatabaseBackup = 0x0008;

inline constexpr std::uint32_t kLargestUniqueId = 0xFFFFFF;
inline constexpr size_t kMostRecords = 65535;
inline constexpr size_t kHeaderBytes = 78;
inline constexpr size_t kRecordEntryBytes = 8;

struct HandheldRecord {
    std::uint8_t attributes = 0;
    std::uint32_t uniqueId = 0;  ///< 24 bits
    std::string data;
};

struct HandheldDatabase {
    std::string name;  ///< at most 31 bytes
    std::uint16_t attributes = 0;
    std::uint16_t version = 0;
    std::uint32_t created = 0;  ///< seconds since 1904-01-01 00:00, local
    std::uint32_t modified = 0;
    std::uint32_t backedUp = 0;  ///< 0: never
    std::uint32_t modificationNumber = 0;
    std::string type;     ///< four characters
    std::string creator;  ///< four characters
    std::uint32_t uniqueIdSeed = 0;
    std::string appInfo;   ///< empty: no application-info block
    std::string sortInfo;  ///< empty: no sort-info block
    std::vector<HandheldRecord> records;
};

/// A record of a database read in place: its data view the file image.
struct HandheldRecordView {
    std::uint8_t attributes = 0;
    std::uint32_t uniqueId = 0;  ///< 24 bits
    std::string_view data;
};

/// A database read in place: the header and the blocks copied out (`header.records` stays
/// empty), the records viewing the image, which must outlive them.
struct HandheldDatabaseView {
    HandheldDatabase header;
    std::vector<HandheldRecordView> records;
};

/// Where a record of a database lies in its file image: bytes `begin` to `end`.
struct HandheldRecordPlace {
    std::uint8_t attributes = 0;
    std::uint32_t uniqueId = 0;  ///< 24 bits
    size_t begin = 0;
    size_t end = 0;
};

/// A database's header and blocks copied out (`header.records` stays empty), and where its
/// records lie.
struct HandheldDatabaseLayout {
    HandheldDatabase header;
    std::vector<HandheldRecordPlace> records;
};

/// A file that is not a database this reader follows: the message says why.
class NotHandheldDatabase : public LodestarError {
  public:
    using LodestarError::LodestarError;
};

/// The file image: header, record list, two zero bytes, the blocks and the records in order.
std::string WriteHandheldDatabase(const HandheldDatabase& db);

/// Reads a file image. Block boundaries come from the offsets, the gap after the record list may
/// have any length. Raises NotHandheldDatabase for a file shorter than its header or record list,
/// a chained second record list, or offsets that point outside the file or backwards.
HandheldDatabase ReadHandheldDatabase(std::string_view image);
/// The same checks, without copying the records.
HandheldDatabaseView ViewHandheldDatabase(std::string_view image);
/// The same checks on an image of `size` bytes of which only the front is at hand: `front(k)`
/// gives its first k bytes (k at most `size`), asked for as far as the header, then the record
/// list, then the blocks before the first record reach. A reader of a large file reads the
/// records themselves where they lie.
HandheldDatabaseLayout LayOutHandheldDatabase(size_t size,
                                              const std::function<std::string_view(size_t)>& front);
/// The records of a layout as views into the whole image.
std::vector<HandheldRecordView> ViewRecords(std::string_view image,
                                            const std::vector<HandheldRecordPlace>& places);

/// Seconds since 1904-01-01 00:00 of a local date-time number, clamped to the 32-bit range.
std::uint32_t HandheldSeconds(double localDateTime);

}  // namespace lodestar
