// Loads a to-do list from arbitrary bytes and reads every accessor of every record; the
// conversion accessors may raise their conversion error, nothing else.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/Errors.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/ToDoList.h"
#include "fuzz/Pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lodestar::TPToDoList list;
    try {
        list.LoadFromBuffer(bytes);
    } catch (const lodestar::WrongFileKind&) {
        lodestar::fuzz::CheckReadFromFile(bytes, list, true);
        return 0;  // a schema of another kind: refused before any record
    }
    lodestar::fuzz::CheckReadFromFile(bytes, list, false);
    list.SetFindString("1A");
    double sink = 0;
    const int count = static_cast<int>(list.Count());
    for (int r = -1; r <= count; ++r) {  // one index on each side of the records as well
        list.SetEntryIndex(r);
        sink += static_cast<double>(list.Description().size() + list.Note().size());
        sink += list.IsCompleted() + list.IsPrivate() + list.HasNote() + list.IsDeleted() +
                list.MatchesFindString();
        try {
            sink += lodestar::TPToDoList::IsDueDate(list.DueDate());
        } catch (const lodestar::ConvertError&) {
        }
        try {
            sink += list.Priority() & 0xFF;
        } catch (const lodestar::ConvertError&) {
        }
        try {
            sink += list.CategoryPosition();
        } catch (const lodestar::ConvertError&) {
        }
    }
    if (count > 0) sink += static_cast<double>(list.Values(0).size());
    sink += static_cast<double>(list.Categories().size());
    list.Clear();
    return sink < -1e300 ? 1 : 0;
}
