// Reads arbitrary bytes as a database of the handheld's own applications, then every record
// under each of the four layouts; only the reader's refusal and a record's early end may be
// raised.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/ByteReader.h"
#include "handheld/HandheldDatabase.h"
#include "handheld/HandheldKind.h"
#include "handheld/HandheldRecords.h"

namespace {

using namespace lodestar;

size_t Decode(HandheldKind kind, std::string_view data) {
    switch (kind) {
        case HandheldKind::Memos:
            return DecodeMemo(data).size();
        case HandheldKind::ToDos: {
            HandheldToDo t = DecodeToDo(data);
            return t.description.size() + t.note.size() + UnpackDay(t.due).value_or(0);
        }
        case HandheldKind::Addresses: {
            HandheldAddress a = DecodeAddress(data);
            size_t n = a.displayedPhone;
            for (const auto& f : a.fields) n += f ? f->size() : 0;
            return n;
        }
        case HandheldKind::DateBook: {
            HandheldEvent e = DecodeEvent(data);
            size_t n = e.Untimed() + (e.exceptions ? e.exceptions->size() : 0);
            if (e.repeat) n += UnpackDay(e.repeat->end).value_or(0);
            return n + e.description.value_or("").size() + e.note.value_or("").size();
        }
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HandheldDatabase db;
    try {
        db = ReadHandheldDatabase(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const NotHandheldDatabase&) {
        return 0;
    }
    size_t sink = KindOf(db.type, db.creator).has_value();
    for (auto kind : {HandheldKind::Memos, HandheldKind::ToDos, HandheldKind::Addresses,
                      HandheldKind::DateBook}) {
        try {
            sink += DecodeAppInfo(kind, db.appInfo).categories.names[0].size();
        } catch (const TruncatedData&) {
        }
        for (const auto& r : db.records) {
            try {
                sink += Decode(kind, r.data);
            } catch (const TruncatedData&) {
            }
        }
    }
    return sink == static_cast<size_t>(-1) ? 1 : 0;
}
