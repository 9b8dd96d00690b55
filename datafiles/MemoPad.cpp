#include "datafiles/MemoPad.h"

#include <algorithm>
#include <cstring>

#include "common/Convert.h"
#include "common/Errors.h"
#include "common/FileImage.h"
#include "common/Text.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/HandheldSource.h"

namespace lodestar {

namespace {
constexpr int kMemoFields = 6;
// Fields 1 to 3, the code and skipped bytes of field 4, and the text's length byte.
constexpr size_t kFixedPart = 33;
// Fields 5 and 6 behind the text.
constexpr size_t kTailPart = 16;
constexpr size_t kTitleLength = 50;

bool IsDeletedLowByte(std::int32_t status) {
    return IsDeletedStatus(static_cast<std::uint8_t>(status & 0xFF));
}
}  // namespace

void TPMemoPad::Clear() {
    categories_.clear();
    memos_.clear();
    memos_.shrink_to_fit();
    images_.clear();
    textBlocks_.clear();
    truncated_ = false;
}

void TPMemoPad::LoadFromInputFile() {
    LoadFromFile(OpenedFile(inputFile_));
}

void TPMemoPad::LoadFromFile(const OpenedFile& file) {
    if (LoadDatabase(file)) return;
    Load(file.ReadWhole());
}

void TPMemoPad::LoadFromBuffer(std::string_view data) {
    // A database's texts are copied out as they are read: no copy of the whole image first.
    if (LooksLikeHandheldDatabase(data)) {
        truncated_ = false;
        LoadDatabase(data);
        return;
    }
    Load(std::string(data));
}

std::string_view TPMemoPad::MakeTitle(std::string_view text) {
    // Only the first 50 characters can make the title: look for the zero and the carriage
    // return there alone.
    std::string_view head = text.substr(0, std::min(text.size(), kTitleLength));
    if (const void* z = std::memchr(head.data(), '\0', head.size()))
        head = head.substr(0, static_cast<size_t>(static_cast<const char*>(z) - head.data()));
    if (const void* cr = std::memchr(head.data(), '\r', head.size()))
        return head.substr(0, static_cast<size_t>(static_cast<const char*>(cr) - head.data()));
    return head;
}

void TPMemoPad::Load(std::string image) {
    truncated_ = false;
    if (LooksLikeHandheldDatabase(image)) {
        LoadDatabase(image);
        return;
    }
    const std::string& data = images_.emplace_back(std::move(image));
    ByteReader in(data);
    bool haveHeader = false;
    try {
        FileHeader header = ReadFileHeader(in, true);
        categories_ = std::move(header.categories);
        haveHeader = true;
        const CategoryPositionTable& positions = header.positions;

        std::int32_t count = ReadEntryCount(in, DesktopKind::MemoPad, inputFile_) / kMemoFields;
        if (count <= 0) return;
        // A count may lie: never reserve more memos than the data can hold.
        size_t most = in.Remaining() / (kFixedPart + kTailPart) + 1;
        memos_.reserve(memos_.size() + std::min(static_cast<size_t>(count), most));

        for (std::int32_t r = 0; r < count; ++r) {
            std::string_view fixed = in.Bytes(kFixedPart);
            size_t length = static_cast<std::uint8_t>(fixed[32]);
            if (length == 255) length = in.U16();
            std::string_view text = in.Bytes(length);
            std::string_view tail = in.Bytes(kTailPart);

            TPMemo memo;
            memo.RecordId = ByteReader::I32At(fixed, 4);
            memo.Status = ByteReader::I32At(fixed, 12);
            memo.IsDeleted = IsDeletedLowByte(memo.Status);
            memo.IsPrivate = (ByteReader::I32At(tail, 4) & 0xFF) == 1;
            memo.Category = CategoryPositionOf(positions, ByteReader::I32At(tail, 12));
            memo.Text = text;
            memos_.emplace_back(MakeTitle(text), memo);
        }
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    } catch (const TruncatedData&) {
        // The incomplete memo was never added; every complete one stays.
        truncated_ = true;
        if (!haveHeader) categories_.assign(1, "Unfiled");
    }
}

const TPMemo& MemoRecordView::Memo() const {
    const auto& memos = pad_->Memos();
    if (index_ < 0 || static_cast<size_t>(index_) >= memos.size())
        throw LodestarError(FormatMessage("List index out of bounds (%s)", IntToText(index_)));
    return memos[static_cast<size_t>(index_)].second;
}

std::string_view MemoRecordView::MemoText() const {
    return UpToZero(Memo().Text);
}

bool MemoRecordView::Matches(std::string_view find) const {
    return MatchesFind(MemoText(), find);
}

}  // namespace lodestar
