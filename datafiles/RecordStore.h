#pragma once
// The records of a desktop data file kept compactly: every value's bytes in one text, a text
// start per record, the end of each value within its record's text and a first-value index per
// record. A record's values read back as texts (string views into the store) without one
// allocation per value.

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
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
        const size_t first = recordStarts_[record];
        if (index >= recordStarts_[record + 1] - first) return {};
        const size_t v = first + index;
        size_t begin, end;
        if (!wide_) {
            const size_t base = recordTexts_[record];
            begin = base + (index == 0 ? 0 : ends_[v - 1]);
            end = base + ends_[v];
        } else {
            begin = v == 0 ? 0 : wideEnds_[v - 1];
            end = wideEnds_[v];
        }
        return std::string_view(base_ + begin, end - begin);
    }
    /// A copy of a record's value list.
    ValueList Values(size_t record) const;
    /// Values appended since the last complete record: those of the record being read.
    size_t PendingValues() const {
        return (wide_ ? wideEnds_.size() : ends_.size()) - recordStarts_.back();
    }

    void Clear();
    /// Gives back the pages of the text's room past its last value. The room is reserved at the
    /// file's size and its pages no value reaches are never touched, but the last large page a
    /// value reaches is resident whole. Values appended later take pages back as they need them.
    void ReleaseSpareText();
    /// Appends the values' bytes into the `capacity` bytes at `text`, a stretch of a text that
    /// is not the store's (one shared by stores filled side by side), while they fit; past them
    /// the store moves its text into memory of its own. Only on an empty store.
    void AppendInto(char* text, size_t capacity);
    /// The first `counts[k]` records of each of `parts` in turn as one store, as if their values
    /// had been appended to it one after another; the parts are emptied. Each part appended into
    /// its own stretch of `text` (AppendInto), which the store takes with its `capacity`; the
    /// bytes between the parts' stretches are never read. When a part's text outgrew its
    /// stretch, the texts are copied into a text of their own instead. Nothing when a part
    /// keeps 32-bit ends (a record's text past 64 KiB).
    static std::optional<RecordStore> Joined(std::unique_ptr<char[]> text, size_t capacity,
                                             std::vector<RecordStore>& parts,
                                             const std::vector<size_t>& counts);
    /// Bytes held by the store (capacities, not sizes).
    size_t MemoryBytes() const;

    // RecordSink
    void Expect(size_t records, size_t bytes) override;
    void BeginRecord() override {}
    void Append(std::string_view value) override {
        const size_t n = value.size();
        // Offsets are 32-bit: a store never grows past 4 GiB; the rest reads as cut off.
        if (n > std::numeric_limits<std::uint32_t>::max() - textSize_) throw TruncatedData{};
        if (n > textCapacity_ - textSize_) Grow(n);
        CopyShort(base_ + textSize_, value.data(), n);
        textSize_ += n;
        const size_t inRecord = textSize_ - recordTexts_.back();
        if (!wide_ && inRecord <= std::numeric_limits<std::uint16_t>::max()) {
            ends_.push_back(static_cast<std::uint16_t>(inRecord));
        } else {
            AppendWide();
        }
    }
    void EndRecord() override;
    void DropRecord() override;

  private:
    // Most values are a few bytes: fixed-size copies that may overlap spare a library call.
    static void CopyShort(char* to, const char* from, size_t n) {
        if (n >= 8 && n <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0 && n < 4) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        } else if (n > 16) {
            CopyLong(to, from, n);
        }
    }
    static void CopyLong(char* to, const char* from, size_t n);
    void Grow(size_t more);
    // Ends the value just appended in 32-bit offsets from the text's start, after moving every
    // end there: a record's text has outgrown the 16-bit ends.
    void AppendWide();

    std::unique_ptr<char[]> text_;
    // Where the text is: text_, or a stretch of another store's text (AppendInto).
    char* base_ = nullptr;
    size_t textSize_ = 0;
    size_t textCapacity_ = 0;
    // Per record, where its text begins, then where the record being read begins.
    std::vector<std::uint32_t> recordTexts_;
    // End of each value within its record's text, while every record's text fits 16 bits.
    std::vector<std::uint16_t> ends_;
    // Else (wide_) the end of each value in text_, and ends_ is empty.
    std::vector<std::uint32_t> wideEnds_;
    bool wide_ = false;
    std::vector<std::uint32_t> recordStarts_;  // first value of each record, then one past the last
    size_t expected_ = 0;                      // records announced by Expect and not yet sized
};

}  // namespace lodestar
