/*
 * Describes the handheld's four built-in databases and converts their application-info blocks
 * between bytes and HandheldAppInfo. A table row per kind gives the name, creator and block size.
 * A block is the shared category table, two reserved bytes and a tail that depends on the kind.
 * Encoding and decoding walk the same layout, so a change to one needs the same change in the
 * other and in the table's size.
 */
#include "handheld/HandheldKind.h"

#include "common/Text.h"
#include "handheld/BigEndianWriter.h"

namespace lodestar {

namespace {
// InfoOf indexes this table by the enum's value, so the rows must stay in the order of
// HandheldKind. The last column is the block size: for addresses 276 + 2 + 4 + 22 * 16 + 4 = 638.
constexpr HandheldKindInfo kKinds[] = {
    {HandheldKind::Memos, "MemoDB", "memo", "memos", 282},
    {HandheldKind::Addresses, "AddressDB", "addr", "addresses", 638},
    {HandheldKind::ToDos, "ToDoDB", "todo", "todos", 282},
    {HandheldKind::DateBook, "DatebookDB", "date", "datebook", 280},
};
constexpr size_t kLabelBytes = 16;

// Writes 2 + 16 * 16 + 16 + 1 + 1 = 276 bytes, which is kCategoryTableBytes.
void PutCategoryTable(std::string& out, const CategoryTable& t) {
    PutU16(out, t.renamed);
    for (const auto& name : t.names) PutFixed(out, name, kCategoryNameBytes);
    for (auto id : t.ids) PutU8(out, id);
    PutU8(out, t.lastUniqueId);
    PutU8(out, 0);
}

CategoryTable ReadCategoryTable(BigEndianReader& in) {
    CategoryTable t;
    t.renamed = in.U16();
    for (auto& name : t.names) name = std::string(UpToZero(in.Bytes(kCategoryNameBytes)));
    for (auto& id : t.ids) id = in.U8();
    t.lastUniqueId = in.U8();
    in.Skip(1);
    return t;
}
}  // namespace

const HandheldKindInfo& InfoOf(HandheldKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

std::optional<HandheldKind> KindOf(std::string_view type, std::string_view creator) {
    if (type != kDataType) return {};
    for (const auto& k : kKinds)
        if (k.creator == creator) return k.kind;
    return {};
}

const std::array<std::string_view, kAddressLabels>& DefaultAddressLabels() {
    static constexpr std::array<std::string_view, kAddressLabels> labels = {
        "Last name", "First name", "Company",  "Work",     "Home",     "Fax",
        "Other",     "E-mail",     "Address",  "City",     "State",    "Zip Code",
        "Country",   "Title",      "Custom 1", "Custom 2", "Custom 3", "Custom 4",
        "Note",      "Main",       "Pager",    "Mobile"};
    return labels;
}

std::string EncodeAppInfo(HandheldKind kind, const HandheldAppInfo& info) {
    std::string out;
    out.reserve(InfoOf(kind).appInfoBytes);
    PutCategoryTable(out, info.categories);
    PutU16(out, 0);  // reserved
    // Each tail fills the block up to the kind's appInfoBytes: the date book adds 2 bytes to the
    // 278 before it, giving 280.
    switch (kind) {
        case HandheldKind::Memos:
            PutU16(out, 0);
            PutU8(out, info.sortOrder);
            PutU8(out, 0);
            break;
        case HandheldKind::ToDos:
            PutU16(out, info.changedSettings);
            PutU8(out, info.sortOrder);
            PutU8(out, 0);
            break;
        case HandheldKind::DateBook:
            PutU8(out, info.startOfWeek);
            PutU8(out, 0);
            break;
        case HandheldKind::Addresses:
            PutU32(out, info.renamedLabels);
            for (const auto& label : info.labels) PutFixed(out, label, kLabelBytes);
            PutU8(out, info.country);
            PutU8(out, 0);
            PutU8(out, info.sortByCompany ? 1 : 0);
            PutU8(out, 0);
            break;
    }
    return out;
}

HandheldAppInfo DecodeAppInfo(HandheldKind kind, std::string_view block) {
    BigEndianReader in(block);
    // A short block is refused here, before a field is read. Bytes beyond the layout are ignored.
    in.Need(InfoOf(kind).appInfoBytes);
    HandheldAppInfo info;
    info.categories = ReadCategoryTable(in);
    in.Skip(2);
    switch (kind) {
        case HandheldKind::Memos:
            in.Skip(2);
            info.sortOrder = in.U8();
            break;
        case HandheldKind::ToDos:
            info.changedSettings = in.U16();
            info.sortOrder = in.U8();
            break;
        case HandheldKind::DateBook:
            info.startOfWeek = in.U8();
            break;
        case HandheldKind::Addresses:
            // Read as signed and cast back, which keeps the bit pattern of the label flags.
            info.renamedLabels = static_cast<std::uint32_t>(in.I32());
            for (auto& label : info.labels) label = std::string(UpToZero(in.Bytes(kLabelBytes)));
            info.country = in.U8();
            in.Skip(1);
            // Bit 0 alone decides; the other bits of the byte are ignored.
            info.sortByCompany = (in.U8() & 1) != 0;
            break;
    }
    return info;
}

}  // namespace lodestar
