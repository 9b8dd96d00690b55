#include "datafiles/RecordStore.h"

#include "common/FileImage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace lodestar {

ValueList RecordStore::Values(size_t record) const {
    ValueList out;
    size_t n = ValueCount(record);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.emplace_back(Value(record, i));
    return out;
}

void RecordStore::Clear() {
    expected_ = 0;
    text_.reset();
    base_ = nullptr;
    textSize_ = 0;
    textCapacity_ = 0;
    // Fresh vectors: assigning a braced list would keep the old capacity.
    recordTexts_ = std::vector<std::uint32_t>(1, 0);
    ends_ = std::vector<std::uint16_t>();
    wideEnds_ = std::vector<std::uint32_t>();
    wide_ = false;
    recordStarts_ = std::vector<std::uint32_t>(1, 0);
}

void RecordStore::AppendInto(char* text, size_t capacity) {
    text_.reset();
    base_ = text;
    textCapacity_ = capacity;
}

std::optional<RecordStore> RecordStore::Joined(std::unique_ptr<char[]> text, size_t capacity,
                                               std::vector<RecordStore>& parts,
                                               const std::vector<size_t>& counts) {
    size_t values = 0, records = 0, bytes = 0;
    bool inPlace = true;  // every part's text still in its stretch of `text`
    for (size_t k = 0; k < parts.size(); ++k) {
        const RecordStore& part = parts[k];
        if (part.wide_ || counts[k] > part.Count()) return std::nullopt;
        if (part.text_ || part.base_ < text.get() || part.base_ > text.get() + capacity)
            inPlace = false;
        values += part.recordStarts_[counts[k]];
        records += counts[k];
        bytes += part.recordTexts_[counts[k]];
    }
    RecordStore joined;
    if (inPlace) {
        joined.text_ = std::move(text);
        joined.textCapacity_ = capacity;
    } else {
        // A part outgrew its stretch: the texts are copied one after another instead.
        text.reset();
        joined.text_.reset(new char[bytes]);
        AdviseLargePages(joined.text_.get(), bytes);
        joined.textCapacity_ = bytes;
    }
    joined.base_ = joined.text_.get();
    if (joined.textCapacity_ > std::numeric_limits<std::uint32_t>::max() ||
        values > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    // Ends of 2 MiB or more are reserved at 4 MiB at least, so that they are asked for in
    // large pages: a fault per 2 MiB instead of one per 4 KiB, which is most of their copy.
    constexpr size_t kLargeEnds = (size_t{2} << 20) / sizeof(std::uint16_t);
    joined.ends_.reserve(values >= kLargeEnds ? std::max(values, 2 * kLargeEnds) : values);
    AdviseLargePages(joined.ends_.data(), joined.ends_.capacity() * sizeof(std::uint16_t));
    joined.recordTexts_.reserve(records + 1);
    joined.recordStarts_.reserve(records + 1);
    for (size_t k = 0; k < parts.size(); ++k) {
        RecordStore& part = parts[k];
        const size_t n = counts[k];
        if (!inPlace && part.recordTexts_[n] > 0)
            std::memcpy(joined.base_ + joined.textSize_, part.base_, part.recordTexts_[n]);
        const auto textBase = static_cast<std::uint32_t>(
            inPlace ? static_cast<size_t>(part.base_ - joined.base_) : joined.textSize_);
        const auto valueBase = joined.recordStarts_.back();
        joined.ends_.insert(joined.ends_.end(), part.ends_.begin(),
                            part.ends_.begin() + part.recordStarts_[n]);
        // Each record's text start and first value, past those of the parts before.
        joined.recordTexts_.back() = textBase;
        for (size_t r = 1; r <= n; ++r) {
            joined.recordTexts_.push_back(textBase + part.recordTexts_[r]);
            joined.recordStarts_.push_back(valueBase + part.recordStarts_[r]);
        }
        joined.textSize_ = joined.recordTexts_.back();
        part.Clear();
    }
    return joined;
}

size_t RecordStore::MemoryBytes() const {
    return sizeof(*this) + textCapacity_ + recordTexts_.capacity() * sizeof(std::uint32_t) +
           ends_.capacity() * sizeof(std::uint16_t) + wideEnds_.capacity() * sizeof(std::uint32_t) +
           recordStarts_.capacity() * sizeof(std::uint32_t);
}

void RecordStore::ReleaseSpareText() {
    constexpr std::uintptr_t kPage = 4096;
    const auto begin =
        (reinterpret_cast<std::uintptr_t>(text_.get()) + textSize_ + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(text_.get()) + textCapacity_) & ~(kPage - 1);
    // The room's bytes past the text are never read before they are written.
    if (text_ && end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void RecordStore::CopyLong(char* to, const char* from, size_t n) {
    std::memcpy(to, from, n);
}

void RecordStore::Grow(size_t more) {
    const size_t capacity = std::max(textSize_ + more, textCapacity_ + textCapacity_ / 2 + 64);
    std::unique_ptr<char[]> grown(new char[capacity]);
    AdviseLargePages(grown.get(), capacity);
    if (textSize_) std::memcpy(grown.get(), base_, textSize_);
    text_ = std::move(grown);
    base_ = text_.get();
    textCapacity_ = capacity;
}

void RecordStore::Expect(size_t records, size_t bytes) {
    // A value's text is rarely longer than its field in the file (8 bytes of code and value,
    // or the counted string behind them), so the file's size is a good first capacity. Pages of
    // it that no value reaches are never touched.
    if (textCapacity_ - textSize_ < bytes) Grow(bytes);
    recordStarts_.reserve(recordStarts_.size() + records);
    recordTexts_.reserve(recordTexts_.size() + records);
    expected_ = records;
}

void RecordStore::EndRecord() {
    const size_t values = wide_ ? wideEnds_.size() : ends_.size();
    if (expected_) {
        // The first record tells how many values a record holds: size the offsets for all.
        const size_t per = values - recordStarts_.back();
        if (!wide_) {
            ends_.reserve(ends_.size() + (expected_ - 1) * per);
            AdviseLargePages(ends_.data(), ends_.capacity() * sizeof(std::uint16_t));
        } else {
            wideEnds_.reserve(wideEnds_.size() + (expected_ - 1) * per);
            AdviseLargePages(wideEnds_.data(), wideEnds_.capacity() * sizeof(std::uint32_t));
        }
        expected_ = 0;
    }
    recordStarts_.push_back(static_cast<std::uint32_t>(values));
    recordTexts_.push_back(static_cast<std::uint32_t>(textSize_));
}

void RecordStore::AppendWide() {
    if (!wide_) {
        wideEnds_.reserve(std::max(ends_.capacity(), ends_.size() + 1));
        size_t record = 0;
        for (size_t v = 0; v < ends_.size(); ++v) {
            while (record + 1 < recordStarts_.size() && recordStarts_[record + 1] <= v) ++record;
            wideEnds_.push_back(recordTexts_[record] + ends_[v]);
        }
        ends_ = std::vector<std::uint16_t>();
        wide_ = true;
    }
    wideEnds_.push_back(static_cast<std::uint32_t>(textSize_));
}

void RecordStore::DropRecord() {
    const size_t first = recordStarts_.back();
    if (!wide_) {
        ends_.resize(first);
    } else {
        wideEnds_.resize(first);
    }
    textSize_ = recordTexts_.back();
}

}  // namespace lodestar
