// The drawing database reader over arbitrary bytes: it must refuse or read, never read past
// the data, and leave a database whose entries and drawings can all be asked for.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/Convert.h"
#include "drawings/MemoPlusDrawingDB.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    TMemoPlusDrawingDB db;
    db.Clear();
    try {
        db.LoadFromBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const NotMemoPlusFile&) {
        return 0;
    }
    size_t checksum = 0;
    for (size_t i = 0; i < db.Entries().size(); ++i) {
        const auto& e = db.Entries()[i];
        if (e.values.size() != 4) __builtin_trap();
        if (e.image < 0 || static_cast<size_t>(e.image) > db.Images().size()) __builtin_trap();
        db.SetEntryIndex(static_cast<int>(i));
        if (db.HasDrawing() != (e.image > 0)) __builtin_trap();
        checksum += db.Bitmap().Pixel(static_cast<int>(i % 160), 0);
        if (auto id = TryStrToInt(e.RecordId())) db.FindMemo(*id);
    }
    db.FindMemo(0);
    return static_cast<int>(checksum & 0);
}
