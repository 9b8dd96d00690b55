#pragma once
// The memo pad desktop data file: a header and category table in the common layout, then memo
// records in a fixed layout of six fields each.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lodestar {

/// One memo. `Text` views the exact stored bytes of the memo's text (zero bytes included)
/// inside the memo pad that loaded it; it stays valid until that pad's `Clear` or destruction.
struct TPMemo {
    int Category = 0;  ///< position in the category list, 0 = "Unfiled"
    bool IsPrivate = false;
    bool IsDeleted = false;
    std::int32_t RecordId = 0;  ///< links the memo to its drawing
    std::int32_t Status = 0;    ///< the status value as stored (field 2)
    std::string_view Text;
};

/// A memo's title and the memo. The title is a prefix of the memo's text, so it views the
/// same bytes instead of holding a copy.
using MemoPair = std::pair<std::string_view, TPMemo>;

class TPMemoPad;

/// One memo of a pad, read without moving the pad's MemoIndex; an index outside the list
/// raises LodestarError on the first read, as the current-memo accessors do.
class MemoRecordView {
  public:
    MemoRecordView(const TPMemoPad& pad, int index) : pad_(&pad), index_(index) {}
    int Index() const { return index_; }

    std::string_view MemoText() const;
    int CategoryPosition() const { return Memo().Category; }
    bool IsDeleted() const { return Memo().IsDeleted; }
    bool IsPrivate() const { return Memo().IsPrivate; }
    std::int32_t RecordId() const { return Memo().RecordId; }
    /// `find`, unchanged, inside the upper-cased text up to its first zero byte; a find text
    /// of blanks and control characters only matches nothing.
    bool Matches(std::string_view find) const;

  private:
    const TPMemo& Memo() const;

    const TPMemoPad* pad_;
    int index_;
};

class TPMemoPad {
  public:
    TPMemoPad() = default;
    TPMemoPad(const TPMemoPad&) = delete;
    TPMemoPad& operator=(const TPMemoPad&) = delete;
    /// A move keeps the memos' views valid: the file images they point into stay where they are.
    TPMemoPad(TPMemoPad&&) noexcept = default;
    TPMemoPad& operator=(TPMemoPad&&) noexcept = default;

    /// The category list: position 0 "Unfiled", positions 1 to N sorted.
    const std::vector<std::string>& Categories() const { return categories_; }
    /// Every memo of the file in file order, deleted and private ones included.
    const std::vector<MemoPair>& Memos() const { return memos_; }

    const std::string& InputFile() const { return inputFile_; }
    void SetInputFile(const std::string& path) {
        if (path != inputFile_) inputFile_ = path;
    }
    int MemoIndex() const { return memoIndex_; }
    void SetMemoIndex(int index) { memoIndex_ = index; }
    const std::string& FindString() const { return findString_; }
    void SetFindString(std::string_view find) {
        if (find != findString_) findString_ = std::string(find);
    }

    /// Empties both lists and releases the memos and their text.
    void Clear();
    /// Reads `InputFile` whole (raises FileOpenError) and fills the lists; call Clear first.
    void LoadFromInputFile();
    /// Reads a file image already in memory; the pad keeps its own copy of the bytes.
    void LoadFromBuffer(std::string_view data);
    /// True when the last load met the end of the data before the last announced memo: the
    /// complete memos were kept and the incomplete one dropped.
    bool Truncated() const { return truncated_; }

    /// The memo at `index` (0-based), read without moving MemoIndex.
    MemoRecordView Record(int index) const { return MemoRecordView(*this, index); }
    MemoRecordView Current() const { return Record(memoIndex_); }

    // The current memo (at MemoIndex); an index outside the list raises LodestarError.
    std::string_view MemoText() const { return Current().MemoText(); }
    int CategoryPosition() const { return Current().CategoryPosition(); }
    bool IsDeleted() const { return Current().IsDeleted(); }
    bool IsPrivate() const { return Current().IsPrivate(); }
    std::int32_t RecordId() const { return Current().RecordId(); }
    /// The filter rule: FindString, unchanged, inside the upper-cased text up to its first
    /// zero byte; a FindString of blanks and control characters only matches nothing.
    bool MatchesFindString() const { return Current().Matches(findString_); }

    /// The title of a memo text: up to the first carriage return when it is among the first 50
    /// characters, else the first 50 characters; the text counts up to its first zero byte.
    static std::string_view MakeTitle(std::string_view text);

  private:
    void Load(std::string image);

    std::vector<std::string> categories_;
    std::vector<MemoPair> memos_;
    // The file images the memo texts view; a deque, so a later load never moves them.
    std::deque<std::string> images_;
    std::string inputFile_;
    std::string findString_;
    int memoIndex_ = 0;
    bool truncated_ = false;
};

}  // namespace lodestar
