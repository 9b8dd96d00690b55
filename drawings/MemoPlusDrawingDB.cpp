#include "drawings/MemoPlusDrawingDB.h"

#include <algorithm>
#include <optional>

#include "common/ByteReader.h"
#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"

namespace lodestar {

namespace {

constexpr size_t kTypeOffset = 60;
constexpr size_t kCountOffset = 76;
constexpr size_t kTitleField = 16;
constexpr size_t kG010Head = 14;

struct KindName {
    std::string_view typeCreator;
    DrawingKind kind;
    std::string_view name;
};
constexpr KindName kKinds[] = {
    {"G010G201", DrawingKind::G010, "G010"},
    {"G013G201", DrawingKind::G013, "G013"},
    {"G015G201", DrawingKind::G015, "G015"},
    {"G012G201", DrawingKind::G012, "G012"},
};

DrawingKind KindOf(std::string_view data) {
    if (data.size() < kTypeOffset + 8) return DrawingKind::None;
    auto typeCreator = data.substr(kTypeOffset, 8);
    for (const auto& k : kKinds)
        if (k.typeCreator == typeCreator) return k.kind;
    return DrawingKind::None;
}

/// One record as read, before it is kept or dropped.
struct Record {
    std::int32_t recordId = 0;
    std::string_view title;
    std::optional<std::string_view> drawing;  // the 2800 packed bytes
    std::string_view note;
    bool keep = true;
};

/// G010: 14 bytes (aligned once), the zero-terminated title, the drawing when flagged.
Record ReadG010(BigEndianReader& in) {
    Record r;
    size_t start = in.Position();
    auto head = in.Bytes(kG010Head);
    // Some records carry one byte too many in front; their zero byte and flag byte then sit
    // one place later. Looked at once per record.
    auto byte4 = BigEndianReader::Byte(head, 4), byte5 = BigEndianReader::Byte(head, 5);
    if (byte4 != 0 || byte5 > 1) {
        in.Seek(start + 1);
        head = in.Bytes(kG010Head);
    }
    r.recordId = BigEndianReader::I32At(head, 0);
    bool flagged = BigEndianReader::Byte(head, 5) != 0;
    r.title = in.ZeroTerminated();
    if (flagged)
        r.drawing = in.Bytes(Bitmap::kBytes);
    else
        r.keep = false;  // a record without drawing is no attachment
    return r;
}

Record ReadFixedTitle(BigEndianReader& in, DrawingKind kind) {
    Record r;
    bool flagged = kind == DrawingKind::G013;
    if (kind == DrawingKind::G015) flagged = in.U8() == 1;
    r.title = UpToZero(in.Bytes(kTitleField));
    if (flagged)
        r.drawing = in.Bytes(Bitmap::kBytes);
    else if (kind == DrawingKind::G015 || kind == DrawingKind::G012)
        r.note = in.ZeroTerminated();
    return r;
}

}  // namespace

std::string_view DrawingKindName(DrawingKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return {};
}

ListIndexError::ListIndexError(int index)
    : LodestarError("List index out of bounds (" + std::to_string(index) + ")") {}

void TMemoPlusDrawingDB::SetEntryIndex(int index) {
    if (index == entryIndex_) return;
    entryIndex_ = index;
    CopyCurrentDrawing();
}

void TMemoPlusDrawingDB::CopyCurrentDrawing() {
    if (entryIndex_ < 0 || static_cast<size_t>(entryIndex_) >= entries_.size()) return;
    int image = entries_[entryIndex_].image;
    if (image > 0) bitmap_ = images_[image - 1];
}

void TMemoPlusDrawingDB::Clear() {
    entries_.clear();
    images_.clear();
    bitmap_.Clear();
    entryIndex_ = -1;
    kind_ = DrawingKind::None;
    truncated_ = false;
}

void TMemoPlusDrawingDB::LoadFromInputFile() {
    LoadFromBuffer(ReadWholeFile(inputFile_));
}

void TMemoPlusDrawingDB::LoadFromBuffer(std::string_view data) {
    truncated_ = false;
    kind_ = KindOf(data);
    if (kind_ == DrawingKind::None) throw NotMemoPlusFile();

    try {
        BigEndianReader in(data, kCountOffset);
        const unsigned count = in.U16();
        // The record list (8 bytes a record) and two more bytes are skipped: the records are
        // read one after the other, not through the list.
        const size_t first = kCountOffset + 2 + 8 * size_t(count) + 2;
        if (first <= data.size())
            in.Seek(first);
        else if (count > 0)
            throw TruncatedData{};
        // Room for as many drawings and entries as the data can hold, made once: a vector grown
        // step by step would leave the blocks it outgrew behind (megabytes of drawings).
        const size_t room = std::min<size_t>(count, data.size() / Bitmap::kBytes + 1);
        images_.reserve(images_.size() + room);
        entries_.reserve(entries_.size() + count);
        for (unsigned number = 1; number <= count; ++number) {
            Record r = kind_ == DrawingKind::G010 ? ReadG010(in) : ReadFixedTitle(in, kind_);
            if (!r.keep) continue;
            DrawingEntry e;
            e.key = IntToText(number);
            if (r.drawing) {
                images_.push_back(Bitmap::FromPacked(*r.drawing));
                e.image = static_cast<int>(images_.size());
            }
            e.values = {IntToText(r.recordId), std::string(r.title), IntToText(e.image),
                        std::string(r.note)};
            entries_.push_back(std::move(e));
        }
    } catch (const TruncatedData&) {
        truncated_ = true;
    }

    if (entries_.empty()) {
        entryIndex_ = -1;
    } else {
        // Always copy: the index may already be 0 (a fresh database), and the drawing is new.
        entryIndex_ = 0;
        CopyCurrentDrawing();
    }
}

bool TMemoPlusDrawingDB::FindMemo(std::int32_t recordId) {
    const std::string id = IntToText(recordId);
    bool found = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].values[0] == id) {
            SetEntryIndex(static_cast<int>(i));
            found = true;
        }
    }
    return found;
}

const DrawingEntry& TMemoPlusDrawingDB::Current() const {
    if (entryIndex_ < 0 || static_cast<size_t>(entryIndex_) >= entries_.size())
        throw ListIndexError(entryIndex_);
    return entries_[entryIndex_];
}

bool TMemoPlusDrawingDB::HasDrawing() const {
    return Current().image > 0;
}

int TMemoPlusDrawingDB::ImageNumber() const {
    return Current().image - 1;
}

const Bitmap& TMemoPlusDrawingDB::Bitmap() const {
    static const lodestar::Bitmap white;
    return HasDrawing() ? bitmap_ : white;
}

}  // namespace lodestar
