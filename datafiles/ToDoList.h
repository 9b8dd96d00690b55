#pragma once
// The to-do list's desktop data file: ten fields per record, the due date kept as the stored
// seconds count and turned into a date-time number only when asked, without zone correction.

#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "datafiles/RecordFile.h"
#include "datafiles/RecordStore.h"

namespace lodestar {

class TPToDoList;

/// One to-do item, read without moving the list's EntryIndex. Texts are views into the loaded
/// records, valid until the list's next Clear or load.
class ToDoRecordView {
  public:
    ToDoRecordView(const TPToDoList& list, int index) : list_(&list), index_(index) {}
    int Index() const { return index_; }

    std::string_view Description() const;
    /// The due date-time number; raises ConvertError when value 4 is not a number.
    DateTime DueDate() const;
    bool IsCompleted() const;
    /// Raises ConvertError when value 6 is not an integer; callers use the low 8 bits.
    int Priority() const;
    bool IsPrivate() const;
    /// Raises ConvertError when value 8 is not an integer.
    int CategoryPosition() const;
    bool HasNote() const;
    std::string_view Note() const;
    bool IsDeleted() const;
    /// True when `find` occurs in the upper-cased text of values 3 to 9.
    bool Matches(std::string_view find) const;

  private:
    std::string_view Field(int index) const;

    const TPToDoList* list_;
    int index_;
};

class TPToDoList : public RecordFile<TPToDoList, ToDoRecordView> {
  public:
    static constexpr int kFields = 10;
    static constexpr int kCategoryField = 9;
    /// A due date at or after 2031-01-01 00:00 means the item has none.
    static constexpr DateTime kNoDateThreshold = 47849.0;

    /// Value indexes of the fields (field number - 1).
    enum Value : int {
        kRecordId = 0,
        kStatus = 1,
        kDescription = 3,
        kDueDate = 4,
        kCompleted = 5,
        kPriority = 6,
        kPrivate = 7,
        kCategory = 8,
        kNote = 9,
    };

    size_t Count() const { return records_.Count(); }
    const RecordStore& Records() const { return records_; }
    /// A copy of a record's value list.
    ValueList Values(size_t index) const { return records_.Values(index); }

    /// Empties the category and record lists.
    void Clear();
    /// Reads the file named by InputFile and appends its categories and records; a second
    /// load without Clear appends a second "Unfiled" and a second set of records.
    void LoadFromInputFile();
    void LoadFromBuffer(std::string_view data);

    // The record at EntryIndex. Texts are views into the loaded records, valid until the next
    // Clear or load; a value past the end of a shortened list reads as empty text.
    std::string_view Description() const { return Current().Description(); }
    /// The due date-time number; raises ConvertError when value 4 is not a number.
    DateTime DueDate() const { return Current().DueDate(); }
    bool IsCompleted() const { return Current().IsCompleted(); }
    /// Raises ConvertError when value 6 is not an integer; callers use the low 8 bits.
    int Priority() const { return Current().Priority(); }
    /// Raises ConvertError when value 8 is not an integer.
    int CategoryPosition() const { return Current().CategoryPosition(); }
    bool HasNote() const { return Current().HasNote(); }
    std::string_view Note() const { return Current().Note(); }
    // MatchesFindString: FindString occurs in the upper-cased text of values 3 to 9.

    /// True when a due date-time number is a date (below the no-date threshold).
    static bool IsDueDate(DateTime due) { return due < kNoDateThreshold; }

  private:
    /// Fills the lists from the handheld's to-do database (HandheldLoads.cpp).
    void LoadDatabase(std::string_view image);
    /// Fills the lists from a desktop file read from its start.
    void LoadDesktop(ByteReader& in);

    RecordStore records_;
};

}  // namespace lodestar
