// The conversion to the handheld's databases over arbitrary desktop data: the first byte picks
// the kind, the rest is the file. Every conversion must hold what the handheld relies on, and
// read back from its image exactly as written.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DesktopFile.h"
#include "handheld/convert/DesktopConversion.h"
#include "handheld/HandheldRecords.h"
#include "tests/fixtures/Zones.h"

namespace {

using namespace lodestar;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const bool kSeams = [] {
    SetTimeZone([] { return fixtures::UsEastern(); });
    SetClock([] { return EncodeDateTime(2001, 3, 5, 8, 0, 0); });
    return true;
}();

// The rules the handheld's own consistency checks apply to a date book record.
void CheckEvent(const HandheldEvent& e) {
    Check(UnpackDay(e.date).has_value());
    if (e.Untimed()) {
        Check(e.endHour == kNoTime && e.endMinute == kNoTime);
    } else {
        Check(e.startHour < 24 && e.startMinute < 60 && e.endHour < 24 && e.endMinute < 60);
        Check(e.startHour * 60 + e.startMinute <= e.endHour * 60 + e.endMinute);
    }
    if (e.alarm) Check(e.alarm->advance >= 0 && e.alarm->advance <= 99 && e.alarm->unit <= 2);
    if (e.repeat) {
        const auto& r = *e.repeat;
        Check(r.type >= 1 && r.type <= 5 && r.frequency >= 1 && r.frequency <= 99);
        Check(r.end == kNoPackedDate || (UnpackDay(r.end) && r.end >= e.date));
        if (r.type == 2) Check(r.repeatOn != 0 && r.repeatOn < 0x80);
        if (r.type == 3) Check(r.repeatOn <= 34);
        if (r.type != 2 && r.type != 3) Check(r.repeatOn == 0);
        Check(r.weekStart == 0);
    }
    Check(e.description.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)kSeams;
    if (size == 0) return 0;
    const auto kind = static_cast<HandheldKind>(data[0] % 4);
    std::string_view image(reinterpret_cast<const char*>(data + 1), size - 1);
    ConversionOptions options;
    options.deleted = (data[0] & 4) != 0;
    Conversion c;
    try {
        c = ConvertDesktopFile(kind, image, options);
    } catch (const WrongFileKind&) {
        return 0;  // a schema of another kind: refused before any record
    }

    HandheldDatabase back = ReadHandheldDatabase(WriteHandheldDatabase(c.db));
    Check(back.records.size() == c.db.records.size() && back.records.size() <= kMostRecords);
    Check(DecodeAppInfo(kind, back.appInfo).categories.names[0] == "Unfiled");
    std::set<std::uint32_t> ids;
    for (size_t i = 0; i < back.records.size(); ++i) {
        const HandheldRecord& r = back.records[i];
        Check(r.data == c.db.records[i].data && r.attributes == c.db.records[i].attributes);
        Check(r.uniqueId >= 1 && r.uniqueId <= kLargestUniqueId && ids.insert(r.uniqueId).second);
        Check(back.uniqueIdSeed > r.uniqueId);
        Check(options.deleted || (r.attributes & kRecordDelete) == 0);
        if (kind == HandheldKind::DateBook) CheckEvent(DecodeEvent(r.data));
        if (kind == HandheldKind::ToDos) {
            HandheldToDo t = DecodeToDo(r.data);
            Check(t.priority >= 1 && t.priority <= 5);
            Check(t.due == kNoPackedDate || UnpackDay(t.due).has_value());
        }
        if (kind == HandheldKind::Memos) Check(DecodeMemo(r.data).size() + 1 == r.data.size());
    }
    return 0;
}
