#pragma once
// What the four desktop data files share: the file they read, the current record, the find
// text, the category list and whether the last load was cut short, and the reads of the
// current record that every kind of record answers.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lodestar {

/// `Derived` has `size_t Count() const`; `View` is its record view, made from the file and an
/// index, with IsDeleted, IsPrivate and Matches(find).
template <typename Derived, typename View>
class RecordFile {
  public:
    const std::string& InputFile() const { return inputFile_; }
    void SetInputFile(std::string path) { inputFile_ = std::move(path); }

    /// The current record: the one the handlers that open a record chose. Painting, measuring
    /// and the lists read through Record(index) and never move it.
    int EntryIndex() const { return entryIndex_; }
    void SetEntryIndex(int index) { entryIndex_ = index; }
    /// The find text the current-record match looks for; expected in upper case.
    const std::string& FindString() const { return findString_; }
    void SetFindString(std::string_view find) {
        if (find != findString_) findString_ = std::string(find);
    }

    /// Position 0 is "Unfiled".
    const std::vector<std::string>& Categories() const { return categories_; }
    /// True when the last load met the end of the data inside a record or the header: the
    /// complete records before it are kept.
    bool Truncated() const { return truncated_; }
    int RecordCount() const { return static_cast<int>(Self().Count()); }

    /// The record at `index` (0-based), read without moving EntryIndex.
    View Record(int index) const { return View(Self(), index); }
    View Current() const { return Record(entryIndex_); }
    bool IsDeleted() const { return Current().IsDeleted(); }
    bool IsPrivate() const { return Current().IsPrivate(); }
    /// Whether the current record matches FindString.
    bool MatchesFindString() const { return Current().Matches(findString_); }

  protected:
    RecordFile() = default;

    std::string inputFile_;
    std::string findString_;
    std::vector<std::string> categories_;
    int entryIndex_ = 0;
    bool truncated_ = false;

  private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace lodestar
