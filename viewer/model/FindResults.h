#pragma once
// One search over the memos, addresses, to-dos and events: which records hold every word of a
// find text in a field their page shows, in the order the find page lists them, and what each
// result's row says. The texts are folded once into an index, so a keystroke only scans.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "viewer/model/RecordFilter.h"

namespace lodestar {

class TPMemoPad;
class TPAddressBook;
class TPToDoList;
class TPDateBook;
struct ViewState;

/// The kinds of record, in the order the results list them.
enum class FindKind { Memo, Address, ToDo, Event };

/// A kind's name as the tools print it: "memo", "address", "todo", "event".
const char* FindKindName(FindKind kind);

/// The words of a find text (code page bytes): split at blanks and control characters, folded
/// as the address list compares (case and accents ignored). Empty: the text finds nothing.
std::vector<std::string> FindWords(std::string_view text);

/// The occurrence of an event a result shows: the next one from `today` on, or, for an event
/// with none still to come, its last one.
struct EventDay {
    DateTime day = 0;
    bool upcoming = false;
};
EventDay EventDayOf(const TPDateBook& book, int record, DateTime today);

struct FindResult {
    FindKind kind = FindKind::Memo;
    int record = 0;         ///< the record's index in its component
    DateTime day = 0;       ///< events: the occurrence the result opens
    bool upcoming = false;  ///< events: `day` is today or later
    bool operator==(const FindResult&) const = default;
};

/// What a result's row shows.
struct FindRowText {
    std::string title;  ///< memo title, display name, to-do description, event description
    std::string date;   ///< events: the occurrence's date in the short date format
    std::string where;  ///< where a word not in the title was found ("note", "phone", ...)
};

class FindIndex {
    struct Entry {
        FindResult result;
        unsigned begin = 0;  // the folded fields in the part's text
        unsigned end = 0;
        bool deleted = false;
        bool isPrivate = false;
    };
    class PartMaker;

  public:
    /// The folded records of one kind, in its page's order: made from that kind's component
    /// alone, so that each can be made on the thread that read its file.
    class Part {
      public:
        size_t Size() const { return entries_.size(); }
        /// The bytes it holds.
        size_t Bytes() const {
            return text_.capacity() + entries_.capacity() * sizeof(Entry) +
                   ends_.capacity() * sizeof(unsigned);
        }

      private:
        friend class FindIndex;
        friend class PartMaker;
        std::string text_;  // every record's fields folded, each field ended by a line feed
        std::vector<Entry> entries_;
        std::vector<unsigned> ends_;  // each entry's end, packed for the walk from a hit
    };
    static Part MemoPart(const TPMemoPad& memos, const ViewState& view);
    static Part AddressPart(const TPAddressBook& addresses, const ViewState& view);
    static Part ToDoPart(const TPToDoList& toDos, const ViewState& view, DateTime today);
    static Part EventPart(const TPDateBook& events, DateTime today);

    /// Folds every record of the four components, each kind in its page's order under `view`
    /// (memo order, address sort order, to-do sort order) and the events from `today`. The
    /// components must outlive the index and stay loaded as they are.
    FindIndex(const TPMemoPad& memos, const TPAddressBook& addresses, const TPToDoList& toDos,
              const TPDateBook& events, const ViewState& view, DateTime today);
    /// The same index from parts made apart (MemoPart...) from components loaded as these are
    /// now, under `view` and `today`.
    FindIndex(const TPMemoPad& memos, const TPAddressBook& addresses, const TPToDoList& toDos,
              const TPDateBook& events, const ViewState& view, DateTime today,
              std::vector<Part> parts);

    DateTime BuiltFor() const { return today_; }
    size_t Size() const;

    /// The records that hold every word of `text` (in any field, in any order), without the
    /// private and deleted records `flags` leave out: memos, addresses, to-dos, then events,
    /// each in its page's order (events: the coming ones soonest first, then the past ones
    /// latest first).
    std::vector<FindResult> Find(std::string_view text, const RecordFilter& flags) const;

    /// The row of a result found for `text`.
    FindRowText RowText(const FindResult& result, std::string_view text) const;

  private:
    const TPMemoPad& memos_;
    const TPAddressBook& addresses_;
    const TPToDoList& toDos_;
    const TPDateBook& events_;
    int sortOrder_ = 0;
    FormatSettings formats_;
    DateTime today_ = 0;
    std::vector<Part> parts_;  // memos, addresses, to-dos, events
};

}  // namespace lodestar
