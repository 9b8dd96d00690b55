#include "datafiles/RecordStore.h"

#include <algorithm>
#include <limits>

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
    text_ = std::string();
    valueEnds_ = {};
    recordStarts_ = {0};
}

size_t RecordStore::MemoryBytes() const {
    return sizeof(*this) + text_.capacity() + valueEnds_.capacity() * sizeof(std::uint32_t) +
           recordStarts_.capacity() * sizeof(std::uint32_t);
}

void RecordStore::Expect(size_t records, size_t bytes) {
    // A value's text is rarely longer than its field in the file (8 bytes of code and value,
    // or the counted string behind them), so the file's size is a good first capacity.
    text_.reserve(text_.size() + bytes);
    recordStarts_.reserve(recordStarts_.size() + records);
    expected_ = records;
}

void RecordStore::EndRecord() {
    if (expected_) {
        // The first record tells how many values a record holds: size the offsets for all.
        size_t values = valueEnds_.size() - recordStarts_.back();
        valueEnds_.reserve(valueEnds_.size() + (expected_ - 1) * values);
        expected_ = 0;
    }
    recordStarts_.push_back(static_cast<std::uint32_t>(valueEnds_.size()));
}

void RecordStore::Append(std::string_view value) {
    // Offsets are 32-bit: a store never grows past 4 GiB; the rest reads as cut off.
    if (value.size() > std::numeric_limits<std::uint32_t>::max() - text_.size())
        throw TruncatedData{};
    text_.append(value);
    valueEnds_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void RecordStore::DropRecord() {
    size_t first = recordStarts_.back();
    valueEnds_.resize(first);
    text_.resize(first == 0 ? 0 : valueEnds_[first - 1]);
}

}  // namespace lodestar
