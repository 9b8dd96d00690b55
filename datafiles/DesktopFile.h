#pragma once
// The layout shared by the four desktop data files: file header, category table, schema block,
// entry count and the run of type-coded fields, and the local-time rule of the date book.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ByteReader.h"
#include "common/DateTime.h"
#include "common/Errors.h"
#include "common/TimeZone.h"

namespace lodestar {

/// Slots keyed 0..16 by a category index's low byte, each holding a category-list position.
using CategoryPositionTable = std::array<int, 17>;

/// A record in memory: one text per field that carried a value, numbers as decimal text.
using ValueList = std::vector<std::string>;

struct FileHeader {
    std::vector<std::string> categories;  // position 0 is "Unfiled"
    CategoryPositionTable positions{};
    std::string secondHeader;
};

/// Field type codes that carry a value.
enum FieldCode : std::uint8_t {
    kCodeInteger = 1,
    kCodeDate = 3,
    kCodeText = 5,
    kCodeBoolean = 6,
    kCodeRepeat = 8,
};

/// A counted string: length byte, a 16-bit length when that byte is 255, the characters.
std::string_view ReadCountedString(ByteReader& in);

/// Items 1 to 6 of the file layout; sorts the categories when asked.
FileHeader ReadFileHeader(ByteReader& in, bool sort);

/// Sorts positions 1..N without regard to ASCII case, stable, keeping the table in step.
void SortCategoryList(std::vector<std::string>& categories, CategoryPositionTable& positions);

/// The category-list position of a category value (its low byte looked up in the table).
inline int CategoryPositionOf(const CategoryPositionTable& positions, std::int32_t value) {
    auto key = static_cast<std::uint8_t>(value & 0xFF);
    return key < positions.size() ? positions[key] : 0;
}

/// The deleted rule of every record kind: status 4, 128 or 129.
inline bool IsDeletedStatus(std::int32_t status) {
    return status == 4 || status == 128 || status == 129;
}

/// The same rule for a status as the value list keeps it: the decimal text of the number.
inline bool IsDeletedStatus(std::string_view text) {
    std::int32_t status = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), status);
    // Only the text the reader writes for a number counts ("04" or " 4" is no status).
    return error == std::errc{} && end == text.data() + text.size() && text.front() != '0' &&
           IsDeletedStatus(status);
}

/// Local date-time number of a desktop time in the given zone.
DateTime DesktopTimeToLocal(std::int32_t seconds, const TimeZoneInfo& zone);

/// The four kinds of desktop data file. Each has its own number of fields per record and its
/// own type code per field, which the file states in its schema block.
enum class DesktopKind { MemoPad, AddressBook, ToDoList, DateBook };

/// The kind as a message names it: "a memo pad", "an address book", ...
std::string_view KindName(DesktopKind kind);

/// A file whose schema block is not that of the kind its reader reads: "FILE is a date book,
/// not an address book", or "FILE is not an address book" when it is of no kind at all. The
/// same for the handheld's own databases: "FILE is the handheld's address database, not a memo
/// database", or one that cannot be read: "FILE cannot be read as a handheld database: ...".
class WrongFileKind : public LodestarError {
  public:
    WrongFileKind(std::string file, std::optional<DesktopKind> found, DesktopKind expected);
    /// A database of another of the four applications (`found`), or of none (`found` empty,
    /// `what` saying what it is instead).
    static WrongFileKind Database(std::string file, std::optional<DesktopKind> found,
                                  std::string what, DesktopKind expected);
    /// A file that starts as a database and cannot be read as one, for `reason`.
    static WrongFileKind BrokenDatabase(std::string file, std::string reason, DesktopKind expected);
    /// The same refusal naming another file (a reader given bytes alone knows no name).
    WrongFileKind Named(std::string file) const;
    std::optional<DesktopKind> Found() const { return found_; }
    DesktopKind Expected() const { return expected_; }

  private:
    enum class Form { Desktop, Database, BrokenDatabase };
    WrongFileKind(Form form, std::string file, std::optional<DesktopKind> found, std::string what,
                  DesktopKind expected);
    static std::string Message(Form form, const std::string& file, std::optional<DesktopKind> found,
                               const std::string& what, DesktopKind expected);

    Form form_;
    std::optional<DesktopKind> found_;
    std::string what_;
    DesktopKind expected_;
};

/// The kind's database as a message names it: "memo", "address", "to-do", "date book".
std::string_view DatabaseKindName(DesktopKind kind);

/// How one kind of file lays out its records for the generic record loop.
struct RecordLayout {
    int fields = 0;  // F
    /// When set, a schema block of another kind is refused (WrongFileKind), and `file` is the
    /// name the refusal gives.
    std::optional<DesktopKind> kind;
    std::string_view file;
    int categoryField = 0;  // 1-based field number
    bool code3HasValue = true;
    /// Text of an integer field; null means its decimal text. The date book converts its
    /// desktop-time fields here.
    std::function<std::string(int field, std::int32_t value)> integerText;
    /// When not 0, only the fields whose bit (1 << field) is set go through integerText; the
    /// others get their decimal text without a call.
    std::uint32_t integerTextFields = 0;
    /// Reads a code-8 field after its type code; null means code 8 adds nothing.
    std::function<void(ByteReader& in, ValueList& values)> readRepeatRule;
};

struct RecordRun {
    std::vector<ValueList> records;
    bool truncated = false;
};

/// Reads the schema block and entry count (26 + 2F bytes), then E div F records of F fields.
/// Stops at the end of the data: the incomplete record is dropped and `truncated` is set.
RecordRun ReadRecords(ByteReader& in, const RecordLayout& layout,
                      const CategoryPositionTable& positions);

/// Receives the values of the generic record loop, for readers that keep their records in a
/// store of their own instead of one ValueList per record.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    /// Called once before the first record: at most `records` records in `bytes` of data.
    virtual void Expect(size_t records, size_t bytes) {
        (void)records;
        (void)bytes;
    }
    virtual void BeginRecord() = 0;
    virtual void Append(std::string_view value) = 0;
    virtual void EndRecord() = 0;
    /// The data ended inside the record begun last: forget its values.
    virtual void DropRecord() = 0;
};

/// The same loop, handing the values to `sink`; returns true when the data ended early.
[[nodiscard]] bool ReadRecords(ByteReader& in, const RecordLayout& layout,
                               const CategoryPositionTable& positions, RecordSink& sink);

/// Reads the schema block and entry count as one block and returns the entry count.
std::int32_t ReadEntryCount(ByteReader& in, int fields);

/// The same for a file of `kind`: raises WrongFileKind naming `file` when the schema block gives
/// another kind's number of fields (as fields per row and as its count of field codes). A
/// schema block cut by the end of the data raises TruncatedData, as any other read.
std::int32_t ReadEntryCount(ByteReader& in, DesktopKind kind, std::string_view file);

/// The hooks of a reader that adds nothing to the generic loop: every integer its decimal text,
/// a code-8 field nothing.
struct PlainRecordHooks {
    template <typename Sink>
    bool Integer(int, std::int32_t, Sink&) {
        return false;
    }
    template <typename Sink>
    bool Repeat(ByteReader&, Sink&) {
        return false;
    }
};

/// The fields of one record as the generic record loop reads them, handed to `sink` and `hooks`
/// (see ReadRecordsWith); raises TruncatedData when the data ends inside the record.
template <typename Sink, typename Hooks>
void ReadRecordFields(ByteReader& in, const RecordLayout& layout,
                      const CategoryPositionTable& positions, Sink& sink, Hooks& hooks) {
    char number[16];
    auto appendDecimal = [&](std::int32_t value) {
        auto r = std::to_chars(number, number + sizeof number, value);
        sink.Append(std::string_view(number, static_cast<size_t>(r.ptr - number)));
    };
    for (int f = 1; f <= layout.fields; ++f) {
        std::uint8_t code = static_cast<std::uint8_t>(in.I32() & 0xFF);
        if (f == layout.categoryField) {
            appendDecimal(CategoryPositionOf(positions, in.I32()));
            continue;
        }
        switch (code) {
            case kCodeDate:
                if (!layout.code3HasValue) {
                    in.Skip(4);
                    break;
                }
                [[fallthrough]];
            case kCodeInteger:
            case kCodeBoolean: {
                const std::int32_t value = in.I32();
                if (!hooks.Integer(f, value, sink)) appendDecimal(value);
                break;
            }
            case kCodeText:
                in.Skip(4);
                sink.Append(ReadCountedString(in));
                break;
            case kCodeRepeat:
                if (!hooks.Repeat(in, sink)) in.Skip(4);
                break;
            default:
                in.Skip(4);
                break;
        }
    }
}

/// The generic record loop with the reader's own sink and hooks as types, so that the work per
/// value is inlined: ReadRecords with a RecordLayout's functions, without their calls. The
/// layout's functions are not used; `hooks` stands for them:
/// - `bool Integer(int field, std::int32_t value, Sink& sink)`: appends the text of an integer
///   field and returns true, or returns false for its decimal text;
/// - `bool Repeat(ByteReader& in, Sink& sink)`: reads a code-8 field after its type code and
///   appends its values, or returns false for a field that adds nothing (4 bytes skipped).
/// `Sink` has the members of RecordSink (it may be one).
template <typename Sink, typename Hooks>
[[nodiscard]] bool ReadRecordsWith(ByteReader& in, const RecordLayout& layout,
                                   const CategoryPositionTable& positions, Sink& sink,
                                   Hooks& hooks) {
    bool inRecord = false;
    try {
        std::int32_t entries = layout.kind ? ReadEntryCount(in, *layout.kind, layout.file)
                                           : ReadEntryCount(in, layout.fields);
        std::int32_t count = entries / layout.fields;
        if (count > 0) {
            // Each field takes at least 8 bytes: never expect more than the data can hold.
            size_t most = in.Remaining() / (8 * static_cast<size_t>(layout.fields)) + 1;
            sink.Expect(std::min(static_cast<size_t>(count), most), in.Remaining());
        }
        for (std::int32_t r = 0; r < count; ++r) {
            // What came before the record is copied out: a reader over a file read in pieces
            // may let it go.
            in.Settle();
            sink.BeginRecord();
            inRecord = true;
            ReadRecordFields(in, layout, positions, sink, hooks);
            inRecord = false;
            sink.EndRecord();
        }
    } catch (const TruncatedData&) {
        if (inRecord) sink.DropRecord();
        return true;
    }
    return false;
}

}  // namespace lodestar
