/*
 * Turns a handheld database into its file image and back. Writing works out where the data starts,
 * then emits header, record list, blocks and records in one pass, with a running offset that must
 * follow the order of the appends. Reading rests on LayOutHandheldDatabase, which checks the
 * offsets and derives each length from the next offset. ViewHandheldDatabase adds views into the
 * image, and ReadHandheldDatabase copies those into records of their own. A caller holding only
 * the front of a file can use the layout alone.
 */
#include "handheld/HandheldDatabase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/ByteReader.h"
#include "common/DateTime.h"
#include "common/Text.h"
#include "handheld/BigEndianWriter.h"

namespace lodestar {

namespace {
constexpr size_t kNameBytes = 32;
constexpr size_t kGapBytes = 2;

// Four characters, as stored (missing ones as zeros).
void PutCode(std::string& out, std::string_view code) {
    // Cutting to four comes first because PutFixed subtracts the text's length from the width, and
    // a longer text would make that unsigned difference wrap around.
    std::string four(code.substr(0, 4));
    PutFixed(out, four, 4);
}
}  // namespace

std::string WriteHandheldDatabase(const HandheldDatabase& db) {
    const size_t n = db.records.size();
    // With two records the data starts at 78 + 16 + 2 = 96.
    size_t dataStart = kHeaderBytes + kRecordEntryBytes * n + kGapBytes;
    size_t total = dataStart + db.appInfo.size() + db.sortInfo.size();
    for (const auto& r : db.records) total += r.data.size();

    std::string out;
    out.reserve(total);
    // At most 31 bytes of the name are kept, so the field always ends in a zero byte.
    PutFixed(out, std::string_view(db.name).substr(0, kNameBytes - 1), kNameBytes);
    PutU16(out, db.attributes);
    PutU16(out, db.version);
    PutU32(out, db.created);
    PutU32(out, db.modified);
    PutU32(out, db.backedUp);
    PutU32(out, db.modificationNumber);
    size_t offset = dataStart;
    // Offset 0 stands for a block that is not there; the reader takes it the same way.
    PutU32(out, db.appInfo.empty() ? 0 : static_cast<std::uint32_t>(offset));
    offset += db.appInfo.size();
    PutU32(out, db.sortInfo.empty() ? 0 : static_cast<std::uint32_t>(offset));
    offset += db.sortInfo.size();
    PutCode(out, db.type);
    PutCode(out, db.creator);
    PutU32(out, db.uniqueIdSeed);
    PutU32(out, 0);  // no chained record list
    // The count field has 16 bits, so the caller must keep to kMostRecords.
    PutU16(out, static_cast<std::uint32_t>(n));
    for (const auto& r : db.records) {
        PutU32(out, static_cast<std::uint32_t>(offset));
        PutU8(out, r.attributes);
        PutU24(out, r.uniqueId);
        offset += r.data.size();
    }
    out.append(kGapBytes, '\0');
    out.append(db.appInfo);
    out.append(db.sortInfo);
    for (const auto& r : db.records) out.append(r.data);
    return out;
}

HandheldDatabase ReadHandheldDatabase(std::string_view image) {
    HandheldDatabaseView view = ViewHandheldDatabase(image);
    // The view's header has no records yet, so it can be moved whole and only the record data
    // needs copying.
    HandheldDatabase db = std::move(view.header);
    db.records.reserve(view.records.size());
    for (const auto& r : view.records)
        db.records.push_back({r.attributes, r.uniqueId, std::string(r.data)});
    return db;
}

HandheldDatabaseView ViewHandheldDatabase(std::string_view image) {
    HandheldDatabaseLayout layout =
        LayOutHandheldDatabase(image.size(), [&](size_t k) { return image.substr(0, k); });
    HandheldDatabaseView view;
    view.header = std::move(layout.header);
    view.records = ViewRecords(image, layout.records);
    return view;
}

// The places must come from a layout of this same image, which guarantees begin <= end <= size.
// The views are valid only as long as the image's bytes.
std::vector<HandheldRecordView> ViewRecords(std::string_view image,
                                            const std::vector<HandheldRecordPlace>& places) {
    std::vector<HandheldRecordView> records(places.size());
    for (size_t i = 0; i < places.size(); ++i)
        records[i] = {places[i].attributes, places[i].uniqueId,
                      image.substr(places[i].begin, places[i].end - places[i].begin)};
    return records;
}

HandheldDatabaseLayout LayOutHandheldDatabase(
    size_t size, const std::function<std::string_view(size_t)>& front) {
    if (size < kHeaderBytes) throw NotHandheldDatabase("shorter than a database header");
    HandheldDatabaseLayout layout;
    HandheldDatabase& db = layout.header;
    // Each view from `front` is finished with before `front` is called again, and what is kept is
    // copied out, so a caller may reuse one buffer.
    std::string_view head = front(kHeaderBytes);
    db.name = std::string(UpToZero(head.substr(0, kNameBytes)));
    db.attributes = BigEndianReader::U16At(head, 0x20);
    db.version = BigEndianReader::U16At(head, 0x22);
    db.created = BigEndianReader::U32At(head, 0x24);
    db.modified = BigEndianReader::U32At(head, 0x28);
    db.backedUp = BigEndianReader::U32At(head, 0x2C);
    db.modificationNumber = BigEndianReader::U32At(head, 0x30);
    const std::uint32_t appInfoAt = BigEndianReader::U32At(head, 0x34);
    const std::uint32_t sortInfoAt = BigEndianReader::U32At(head, 0x38);
    db.type = std::string(head.substr(0x3C, 4));
    db.creator = std::string(head.substr(0x40, 4));
    db.uniqueIdSeed = BigEndianReader::U32At(head, 0x44);
    if (BigEndianReader::U32At(head, 0x48) != 0)
        throw NotHandheldDatabase("a chained second record list");
    const size_t n = BigEndianReader::U16At(head, 0x4C);

    const size_t listEnd = kHeaderBytes + kRecordEntryBytes * n;
    if (listEnd > size) throw NotHandheldDatabase("the record list runs past the end");
    const std::string_view list = front(listEnd);
    layout.records.resize(n);
    for (size_t i = 0; i < n; ++i) {
        std::string_view entry =
            list.substr(kHeaderBytes + kRecordEntryBytes * i, kRecordEntryBytes);
        HandheldRecordPlace& place = layout.records[i];
        place.begin = BigEndianReader::U32At(entry, 0);
        place.attributes = BigEndianReader::Byte(entry, 4);
        // The four bytes read here start with the attributes, which the mask removes: 0x40000005
        // gives id 5.
        place.uniqueId = BigEndianReader::U32At(entry, 4) & kLargestUniqueId;
        // Equal offsets pass, as does one equal to the file size: both describe an empty record.
        if (place.begin < listEnd || place.begin > size ||
            (i > 0 && place.begin < layout.records[i - 1].begin))
            throw NotHandheldDatabase("record " + std::to_string(i) + " lies outside its place");
    }
    // Without records the blocks may run to the end of the file.
    const size_t recordsStart = n > 0 ? layout.records[0].begin : size;
    // Each block ends where the next one begins.
    std::string_view blocks;
    auto block = [&](std::uint32_t at, std::uint32_t next, const char* what) -> std::string {
        if (at == 0) return {};
        // A following block that is absent or lies earlier sets no limit, so this one runs to the
        // first record: from 96 to a record at 376 makes 280 bytes.
        size_t end = next != 0 && next > at ? next : recordsStart;
        if (at < listEnd || at > end || end > size)
            throw NotHandheldDatabase(std::string("the ") + what + " block lies outside its place");
        // Asks for more of the file only when the bytes at hand stop short of this block's end.
        if (blocks.size() < end) blocks = front(end);
        return std::string(blocks.substr(at, end - at));
    };
    db.appInfo = block(appInfoAt, sortInfoAt, "application-info");
    db.sortInfo = block(sortInfoAt, 0, "sort-info");
    // The ends can be filled in only now that the offsets are known to rise; the last record takes
    // the rest of the file.
    for (size_t i = 0; i < n; ++i)
        layout.records[i].end = i + 1 < n ? layout.records[i + 1].begin : size;
    return layout;
}

std::uint32_t HandheldSeconds(double localDateTime) {
    // Day fractions are rarely exact in a double, hence the rounding: 1.5 days after the start
    // gives 129600. Clamping must precede the cast, which is undefined for values outside 32 bits;
    // dates before 1904 become 0.
    double seconds = std::round((localDateTime - EncodeDate(1904, 1, 1)) * kSecondsPerDay);
    return static_cast<std::uint32_t>(std::clamp(seconds, 0.0, 4294967295.0));
}

}  // namespace lodestar
