#pragma once
// The memo pad desktop data file: a header and category table in the common layout, then memo
// records in a fixed layout of six fields each.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafiles/RecordFile.h"

namespace lodestar {

class OpenedFile;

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

class TPMemoPad : public RecordFile<TPMemoPad, MemoRecordView> {
  public:
    TPMemoPad() = default;
    TPMemoPad(const TPMemoPad&) = delete;
    TPMemoPad& operator=(const TPMemoPad&) = delete;
    /// A move keeps the memos' views valid: the file images they point into stay where they are.
    TPMemoPad(TPMemoPad&&) noexcept = default;
    TPMemoPad& operator=(TPMemoPad&&) noexcept = default;

    // Categories: position 0 "Unfiled", positions 1 to N sorted.
    /// Every memo of the file in file order, deleted and private ones included.
    const std::vector<MemoPair>& Memos() const { return memos_; }
    size_t Count() const { return memos_.size(); }

    /// The memo pad's name for EntryIndex.
    int MemoIndex() const { return EntryIndex(); }
    void SetMemoIndex(int index) { SetEntryIndex(index); }

    /// Empties both lists and releases the memos and their text.
    void Clear();
    /// Reads `InputFile` (raises FileOpenError) and fills the lists; call Clear first.
    void LoadFromInputFile();
    /// The same on a file already opened (as LoadFromInputFile opens `InputFile`): read as it
    /// is now, whatever it was when opened.
    void LoadFromFile(const OpenedFile& file);
    /// Reads a file image already in memory; the pad keeps its own copy of the bytes.
    void LoadFromBuffer(std::string_view data);
    // Truncated: the load met the end of the data before the last announced memo; the
    // complete memos were kept and the incomplete one dropped.

    // The current memo (at MemoIndex); an index outside the list raises LodestarError.
    // MatchesFindString is the filter rule: FindString, unchanged, inside the upper-cased text
    // up to its first zero byte; a FindString of blanks and control characters only matches
    // nothing.
    std::string_view MemoText() const { return Current().MemoText(); }
    int CategoryPosition() const { return Current().CategoryPosition(); }
    std::int32_t RecordId() const { return Current().RecordId(); }

    /// The title of a memo text: up to the first carriage return when it is among the first 50
    /// characters, else the first 50 characters; the text counts up to its first zero byte.
    static std::string_view MakeTitle(std::string_view text);

  private:
    void Load(std::string image);
    /// Fills the lists from the handheld's memo database (HandheldLoads.cpp).
    void LoadDatabase(std::string_view image);
    /// The same straight from the file, in pieces; false, with nothing changed, when the file
    /// is no memo database or not one that can be read so (it changed while read, or is
    /// refused): the caller reads it whole.
    bool LoadDatabase(const OpenedFile& file);

    std::vector<MemoPair> memos_;
    // The file images the memo texts view; a deque, so a later load never moves them.
    std::deque<std::string> images_;
    // The texts of a database as the desktop keeps them, in blocks that never move either.
    std::deque<std::unique_ptr<char[]>> textBlocks_;
};

}  // namespace lodestar
