#pragma once
// The records of a desktop data file kept compactly: every value's bytes in one text, an end
// offset per value and a first-value index per record. A record's values read back as texts
// (string views into the store) without one allocation per value.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DesktopFile.h"

namespace lodestar {

class RecordStore final : public RecordSink {
  public:
    RecordStore() { Clear(); }

    /// Number of complete records.
    size_t Count() const { return recordStarts_.size() - 1; }
    /// Number of values in a record; 0 for an index outside the store.
    size_t ValueCount(size_t record) const {
        return record < Count() ? recordStarts_[record + 1] - recordStarts_[record] : 0;
    }
    /// The text of one value; empty for a record or value index outside the store.
    std::string_view Value(size_t record, size_t index) const {
        if (record >= Count()) return {};
        size_t v = recordStarts_[record] + index;
        if (index >= recordStarts_[record + 1] - recordStarts_[record]) return {};
        size_t begin = v == 0 ? 0 : valueEnds_[v - 1];
        return std::string_view(text_.data() + begin, valueEnds_[v] - begin);
    }
    /// A copy of a record's value list.
    ValueList Values(size_t record) const;

    void Clear();
    /// Bytes held by the store (capacities, not sizes).
    size_t MemoryBytes() const;

    // RecordSink
    void Expect(size_t records, size_t bytes) override;
    void BeginRecord() override {}
    void Append(std::string_view value) override;
    void EndRecord() override;
    void DropRecord() override;

  private:
    std::string text_;
    std::vector<std::uint32_t> valueEnds_;     // end of each value in text_
    std::vector<std::uint32_t> recordStarts_;  // first value of each record, then one past the last
    size_t expected_ = 0;                      // records announced by Expect and not yet sized
};

}  // namespace lodestar
