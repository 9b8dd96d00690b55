#pragma once
// Which records an export takes: deleted ones only when asked, private ones unless refused,
// one category or all, and optionally only those that match the find text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

struct RecordSelection {
    bool includeDeleted = false;
    bool includePrivate = true;
    int category = -1;  ///< a category-list position; -1 takes every category
    /// Only records whose MatchesFindString is true (the component's FindString set first).
    bool matchFindString = false;

    /// True for a record with these facts; `matches` is read only when the find text counts.
    template <typename Matches>
    bool Takes(bool deleted, bool isPrivate, int position, Matches&& matches) const {
        if (deleted && !includeDeleted) return false;
        if (isPrivate && !includePrivate) return false;
        if (category >= 0 && position != category) return false;
        return !matchFindString || matches();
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

/// Makes record `index` the component's current record and tells whether `selection` takes
/// it. A category value that is not a number takes part only in an export of every category.
bool SelectRecord(TPMemoPad& pad, size_t index, const RecordSelection& selection);
bool SelectRecord(TPAddressBook& book, size_t index, const RecordSelection& selection);
bool SelectRecord(TPToDoList& list, size_t index, const RecordSelection& selection);
bool SelectRecord(TPDateBook& book, size_t index, const RecordSelection& selection);

/// What an export produced: its text (UTF-8) and the number of records in it.
struct ExportResult {
    std::string text;
    int records = 0;
};

}  // namespace lodestar
