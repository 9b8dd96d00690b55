// Fuzzes the generic record loop with the layouts of the address book (F = 30, code 3 carries
// no value) and of the to-do list (F = 10), on arbitrary bytes after a file header.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datafiles/DesktopFile.h"

namespace {

void ReadWith(std::string_view bytes, const lodestar::RecordLayout& layout) {
    using namespace lodestar;
    ByteReader in(bytes);
    FileHeader header;
    try {
        header = ReadFileHeader(in, true);
    } catch (const TruncatedData&) {
        return;
    }
    for (int p : header.positions)
        if (p < 0 || static_cast<size_t>(p) >= header.categories.size()) __builtin_trap();
    RecordRun run = ReadRecords(in, layout, header.positions);
    for (const auto& record : run.records)
        if (record.size() > static_cast<size_t>(layout.fields)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace lodestar;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    RecordLayout address;
    address.fields = 30;
    address.categoryField = 25;
    address.code3HasValue = false;
    ReadWith(bytes, address);

    RecordLayout todo;
    todo.fields = 10;
    todo.categoryField = 9;
    ReadWith(bytes, todo);
    return 0;
}
