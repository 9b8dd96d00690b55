#include "datafiles/DesktopFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "common/Convert.h"
#include "common/Text.h"

namespace lodestar {

std::string_view ReadCountedString(ByteReader& in) {
    size_t length = in.U8();
    if (length == 255) length = in.U16();
    return in.Bytes(length);
}

FileHeader ReadFileHeader(ByteReader& in, bool sort) {
    FileHeader h;
    in.Skip(4);  // version tag
    ReadCountedString(in);
    h.secondHeader = std::string(ReadCountedString(in));
    in.Skip(4);
    int n = in.I32() & 0xFF;
    h.positions.fill(0);
    h.categories.reserve(static_cast<size_t>(n) + 1);
    h.categories.emplace_back("Unfiled");
    for (int k = 1; k <= n; ++k) {
        auto key = static_cast<std::uint8_t>(in.I32() & 0xFF);
        in.Skip(8);
        std::string name(ReadCountedString(in));
        ReadCountedString(in);  // short name
        h.categories.push_back(std::move(name));
        // An index above 16 has no slot: its records are "Unfiled", the name keeps its place.
        if (key < h.positions.size()) h.positions[key] = k;
    }
    if (sort) SortCategoryList(h.categories, h.positions);
    return h;
}

void SortCategoryList(std::vector<std::string>& categories, CategoryPositionTable& positions) {
    const int n = static_cast<int>(categories.size()) - 1;
    auto slotHolding = [&](int value) -> int {
        for (size_t key = 0; key < positions.size(); ++key)
            if (positions[key] == value) return static_cast<int>(key);
        return -1;
    };
    for (int pass = 0; pass < n; ++pass) {
        bool swapped = false;
        for (int i = 1; i < n; ++i) {
            if (CompareTextAscii(categories[i], categories[i + 1]) <= 0) continue;
            std::swap(categories[i], categories[i + 1]);
            int a = slotHolding(i);
            int b = slotHolding(i + 1);
            if (a >= 0) positions[a] = i + 1;
            if (b >= 0) positions[b] = i;
            swapped = true;
        }
        if (!swapped) break;  // sorted: further passes would change nothing
    }
}

namespace {
// Transition point of one side of the zone for the year of `u`.
DateTime TransitionPoint(const SystemTime& t, int year) {
    if (t.wMonth < 1 || t.wMonth > 12) return 0;
    int week = t.wDay < 1 ? 1 : (t.wDay > 5 ? 5 : t.wDay);
    return NthWeekdayOfMonth(year, t.wMonth, week, (t.wDayOfWeek % 7) + 1);
}

DateTime AbsolutePoint(const SystemTime& t) {
    if (!IsValidDate(t.wYear, t.wMonth, t.wDay)) return 0;
    return EncodeDate(t.wYear, t.wMonth, t.wDay) + EncodeTime(t.wHour, t.wMinute, t.wSecond);
}
}  // namespace

DateTime DesktopTimeToLocal(std::int32_t seconds, const TimeZoneInfo& zone) {
    DateTime u = DesktopTimeToUtc(seconds);
    if (zone.StandardDate.wMonth == 0) return u - zone.Bias / 1440.0;
    DateTime d, s;
    if (zone.StandardDate.wYear != 0) {
        d = AbsolutePoint(zone.DaylightDate);
        s = AbsolutePoint(zone.StandardDate);
    } else {
        int year = DecodeDate(u).year;
        s = TransitionPoint(zone.StandardDate, year);
        d = TransitionPoint(zone.DaylightDate, year);
    }
    // A daylight period over the new year (southern hemisphere) applies after D or before S;
    // D equal to S leaves no daylight period at all.
    bool daylight = d < s ? (d < u && u < s) : (d > s && (u > d || u < s));
    return u - (zone.Bias + (daylight ? zone.DaylightBias : zone.StandardBias)) / 1440.0;
}

std::int32_t ReadEntryCount(ByteReader& in, int fields) {
    auto block = in.Bytes(static_cast<size_t>(26 + 2 * fields));
    return ByteReader::I32At(block, block.size() - 4);
}

namespace {

// The kinds and their number of fields per record.
struct KindSchema {
    DesktopKind kind;
    const char* name;
    std::int32_t fields;
};
const std::array<KindSchema, 4>& Schemas() {
    static const std::array<KindSchema, 4> schemas = {{
        {DesktopKind::MemoPad, "a memo pad", 6},
        {DesktopKind::AddressBook, "an address book", 30},
        {DesktopKind::ToDoList, "a to-do list", 10},
        {DesktopKind::DateBook, "a date book", 15},
    }};
    return schemas;
}

const KindSchema& SchemaOf(DesktopKind kind) {
    return Schemas()[static_cast<size_t>(kind)];
}

// The schema block's fixed part: resource id, fields per row, the positions of the record id,
// the status and the placement, then the count of the 16-bit field codes that follow.
constexpr size_t kSchemaHead = 22;
constexpr size_t kFieldsPerRowAt = 4;
constexpr size_t kFieldCountAt = 20;

// The kind whose number of fields the schema block gives both as fields per row and as its
// count of field codes; none when the two differ or match no kind.
std::optional<DesktopKind> KindOfSchema(std::string_view rest) {
    if (rest.size() < kSchemaHead) return std::nullopt;
    const std::int32_t perRow = ByteReader::I32At(rest, kFieldsPerRowAt);
    if (perRow != ByteReader::U16At(rest, kFieldCountAt)) return std::nullopt;
    for (const KindSchema& schema : Schemas())
        if (schema.fields == perRow) return schema.kind;
    return std::nullopt;
}

}  // namespace

std::string_view KindName(DesktopKind kind) {
    return SchemaOf(kind).name;
}

std::string_view DatabaseKindName(DesktopKind kind) {
    static constexpr std::string_view kNames[] = {"memo", "address", "to-do", "date book"};
    return kNames[static_cast<size_t>(kind)];
}

std::string WrongFileKind::Message(Form form, const std::string& file,
                                   std::optional<DesktopKind> found, const std::string& what,
                                   DesktopKind expected) {
    std::string out = file.empty() ? std::string("This file") : file;
    switch (form) {
        case Form::Desktop:
            out += " is " +
                   (found ? std::string(KindName(*found)) + ", not " : std::string("not ")) +
                   std::string(KindName(expected));
            break;
        case Form::Database: {
            std::string name(DatabaseKindName(expected));
            out += " is " +
                   (found ? "the handheld's " + std::string(DatabaseKindName(*found)) + " database"
                          : what) +
                   ", not " + (name == "address" ? "an " : "a ") + name + " database";
            break;
        }
        case Form::BrokenDatabase:
            out += " cannot be read as a handheld database: " + what;
            break;
    }
    return out;
}

WrongFileKind::WrongFileKind(Form form, std::string file, std::optional<DesktopKind> found,
                             std::string what, DesktopKind expected)
    : LodestarError(Message(form, file, found, what, expected)),
      form_(form),
      found_(found),
      what_(std::move(what)),
      expected_(expected) {}

WrongFileKind::WrongFileKind(std::string file, std::optional<DesktopKind> found,
                             DesktopKind expected)
    : WrongFileKind(Form::Desktop, std::move(file), found, {}, expected) {}

WrongFileKind WrongFileKind::Database(std::string file, std::optional<DesktopKind> found,
                                      std::string what, DesktopKind expected) {
    return {Form::Database, std::move(file), found, std::move(what), expected};
}

WrongFileKind WrongFileKind::BrokenDatabase(std::string file, std::string reason,
                                            DesktopKind expected) {
    return {Form::BrokenDatabase, std::move(file), std::nullopt, std::move(reason), expected};
}

WrongFileKind WrongFileKind::Named(std::string file) const {
    return {form_, std::move(file), found_, what_, expected_};
}

std::int32_t ReadEntryCount(ByteReader& in, DesktopKind kind, std::string_view file) {
    // Only a schema block that plainly names another kind refuses the file. Any other block,
    // zeros or codes this reader does not know included, is skipped as it always was: the
    // records are read by the kind's own layout, never by the block.
    const size_t at = in.Position();
    // Only its head tells the kind: a file read in pieces is not read further for it.
    const std::optional<DesktopKind> found =
        KindOfSchema(in.Bytes(std::min(in.Remaining(), kSchemaHead)));
    in.Seek(at);
    if (found && *found != kind) throw WrongFileKind(std::string(file), found, kind);
    return ReadEntryCount(in, SchemaOf(kind).fields);
}

namespace {
// Collects the values as one ValueList per record.
class ValueListSink final : public RecordSink {
  public:
    explicit ValueListSink(int fields, RecordRun& run) : fields_(fields), run_(run) {}
    void Expect(size_t records, size_t) override { run_.records.reserve(records); }
    void BeginRecord() override {
        current_.clear();
        current_.reserve(static_cast<size_t>(fields_) + 4);
    }
    void Append(std::string_view value) override { current_.emplace_back(value); }
    void EndRecord() override { run_.records.push_back(std::move(current_)); }
    void DropRecord() override { current_.clear(); }

  private:
    int fields_;
    RecordRun& run_;
    ValueList current_;
};
}  // namespace

RecordRun ReadRecords(ByteReader& in, const RecordLayout& layout,
                      const CategoryPositionTable& positions) {
    RecordRun run;
    ValueListSink sink(layout.fields, run);
    run.truncated = ReadRecords(in, layout, positions, sink);
    return run;
}

namespace {
// The layout's own functions as the loop's hooks.
struct LayoutHooks {
    const RecordLayout& layout;
    ValueList repeat;

    bool Integer(int field, std::int32_t value, RecordSink& sink) {
        if (!layout.integerText ||
            (layout.integerTextFields != 0 && ((layout.integerTextFields >> field) & 1) == 0))
            return false;
        sink.Append(layout.integerText(field, value));
        return true;
    }
    bool Repeat(ByteReader& in, RecordSink& sink) {
        if (!layout.readRepeatRule) return false;
        repeat.clear();
        layout.readRepeatRule(in, repeat);
        for (const auto& v : repeat) sink.Append(v);
        return true;
    }
};
}  // namespace

bool ReadRecords(ByteReader& in, const RecordLayout& layout, const CategoryPositionTable& positions,
                 RecordSink& sink) {
    LayoutHooks hooks{layout, {}};
    return ReadRecordsWith(in, layout, positions, sink, hooks);
}

}  // namespace lodestar
