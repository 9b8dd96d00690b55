#pragma once
// The drawing database of the drawing memo application: a handheld database file (big-endian)
// whose records hold the drawings, each 160 x 140 pixels at one bit, and the record id of the
// memo a drawing belongs to. Read whole into memory; the file is never written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Errors.h"
#include "drawings/Bitmap.h"

namespace lodestar {

/// The record layout a database's type and creator select.
enum class DrawingKind { None, G010, G013, G015, G012 };

/// "G010", "G013", "G015", "G012", or empty for none.
std::string_view DrawingKindName(DrawingKind kind);

/// A file whose type and creator are not those of a drawing database.
class NotMemoPlusFile : public LodestarError {
  public:
    NotMemoPlusFile() : LodestarError("Not a Memo PLUS File") {}
};

/// An entry asked for while there is no current entry.
class ListIndexError : public LodestarError {
  public:
    explicit ListIndexError(int index);
};

/// One kept record: its number in the file (from 1) as the key, and four texts.
struct DrawingEntry {
    std::string key;
    /// 0 the memo record id (G010, else "0"), 1 the title, 2 the image number in Images()
    /// counting from 1 ("0" without drawing), 3 the note text (G015 and G012 without drawing).
    std::vector<std::string> values;
    /// Value 2 as a number.
    int image = 0;

    const std::string& RecordId() const { return values[0]; }
    const std::string& Title() const { return values[1]; }
    const std::string& Note() const { return values[3]; }
};

class TMemoPlusDrawingDB {
  public:
    TMemoPlusDrawingDB() = default;

    const std::vector<DrawingEntry>& Entries() const { return entries_; }
    const std::vector<lodestar::Bitmap>& Images() const { return images_; }
    DrawingKind Kind() const { return kind_; }
    /// True when the last load met the end of the data inside a record: the records before it
    /// are kept, the incomplete one is dropped.
    bool Truncated() const { return truncated_; }

    const std::string& InputFile() const { return inputFile_; }
    /// Stores the path; does not load.
    void SetInputFile(std::string path) { inputFile_ = std::move(path); }

    int EntryIndex() const { return entryIndex_; }
    /// Makes an entry current and copies its drawing, if it has one, into Bitmap(). Assigning
    /// the current value does nothing.
    void SetEntryIndex(int index);

    /// Empties Entries and Images, whitens Bitmap and leaves no entry current.
    void Clear();

    /// Reads InputFile(). Raises FileOpenError when it cannot be read and NotMemoPlusFile,
    /// before any record is read, when it is no drawing database. The caller clears first.
    void LoadFromInputFile();
    /// The same from a file image in memory.
    void LoadFromBuffer(std::string_view data);

    /// Makes current every entry whose record id is `recordId`, in order, so the last such
    /// entry stays current; returns whether there was one. No match leaves EntryIndex as it is.
    bool FindMemo(std::int32_t recordId);

    /// Whether the current entry has a drawing. Raises ListIndexError without a current entry.
    bool HasDrawing() const;
    /// The index of the current entry's drawing in Images(), -1 without one.
    int ImageNumber() const;
    /// The current entry's drawing; white when it has none. Raises ListIndexError without a
    /// current entry.
    const lodestar::Bitmap& Bitmap() const;

  private:
    const DrawingEntry& Current() const;
    void CopyCurrentDrawing();

    std::vector<DrawingEntry> entries_;
    std::vector<lodestar::Bitmap> images_;
    std::string inputFile_;
    int entryIndex_ = 0;
    lodestar::Bitmap bitmap_;
    DrawingKind kind_ = DrawingKind::None;
    bool truncated_ = false;
};

}  // namespace lodestar
