#pragma once
// Which records an export takes: deleted ones only when asked, private ones unless refused,
// one category or all, and optionally only those that match the find text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lodestar {

struct RecordSelection {
    bool includeDeleted = false;
    bool includePrivate = true;
    int category = -1;  ///< a category-list position; -1 takes every category
    /// Only records that match `find` (expected in upper case); the component's own find
    /// text is never read, so an export leaves it as it was.
    bool matchFindString = false;
    std::string find;

    /// True for a record with these facts; `matches` is read only when the find text counts.
    template <typename Matches>
    bool Takes(bool deleted, bool isPrivate, int position, Matches&& matches) const {
        return Refusal(deleted, isPrivate, position, matches) == nullptr;
    }

    /// Why a record with these facts is not taken ("deleted", "private", "in another category",
    /// "not matching the find text"), or null when it is.
    template <typename Matches>
    const char* Refusal(bool deleted, bool isPrivate, int position, Matches&& matches) const {
        if (deleted && !includeDeleted) return "deleted";
        if (isPrivate && !includePrivate) return "private";
        if (category >= 0 && position != category) return "in another category";
        if (matchFindString && !matches()) return "not matching the find text";
        return nullptr;
    }
};

/// The position of the category named `utf8Name` (compared without regard to ASCII case after
/// conversion to the code page), or nothing.
std::optional<int> FindCategoryPosition(const std::vector<std::string>& categories,
                                        std::string_view utf8Name);

class TPMemoPad;
class TPAddressBook;
class TPToDoList;
class TPDateBook;

/// Whether `selection` takes record `index`, read without moving the component's current
/// record. A category value that is not a number takes part only in an export of every
/// category.
bool SelectRecord(const TPMemoPad& pad, size_t index, const RecordSelection& selection);
bool SelectRecord(const TPAddressBook& book, size_t index, const RecordSelection& selection);
bool SelectRecord(const TPToDoList& list, size_t index, const RecordSelection& selection);
bool SelectRecord(const TPDateBook& book, size_t index, const RecordSelection& selection);

/// Why `selection` does not take record `index`; null when it does.
const char* SelectionRefusal(const TPMemoPad& pad, size_t index, const RecordSelection& selection);
const char* SelectionRefusal(const TPAddressBook& book, size_t index,
                             const RecordSelection& selection);
const char* SelectionRefusal(const TPToDoList& list, size_t index,
                             const RecordSelection& selection);
const char* SelectionRefusal(const TPDateBook& book, size_t index,
                             const RecordSelection& selection);

/// Where an export may pass its text on while it makes it, so that the text of a large file is
/// never held whole.
using TextDrain = std::function<void(std::string_view)>;

/// The records of one kind that an export wrote, and those it left out by reason in the order
/// the reasons first came up: the ones the selection refused and the ones it could not write.
struct RecordTally {
    std::string noun;  ///< one record: "event", "to-do", "address"
    int written = 0;
    std::vector<std::pair<std::string, int>> leftOut;

    void LeaveOut(std::string_view reason);
};

/// What an export produced: its text (UTF-8) and the number of records in it.
struct ExportResult {
    std::string text;
    int records = 0;
    /// One per kind of record the export takes, in the order of the text.
    std::vector<RecordTally> tallies;

    /// The tally of one kind, made when missing.
    RecordTally& Tally(std::string_view noun);
    /// Counts a record written in `tally`, and in `records`.
    void Wrote(RecordTally& tally) {
        ++tally.written;
        ++records;
    }
    /// The size of the pieces a drain gets.
    static constexpr size_t kPiece = 1 << 20;

    /// Hands the text made so far to `drain` once it holds kPiece bytes, or whatever it holds
    /// when `last`; without a drain the text stays.
    void PassOn(const TextDrain& drain, bool last = false);
};

/// The tallies in words, one line each: "531 events and 12 to-dos written to DEST", then
/// "3 events left out: no occurrence left after the exceptions" for each reason.
std::vector<std::string> TallyLines(const ExportResult& result, std::string_view destination);

}  // namespace lodestar
