#pragma once
// The one record filter every list, the calendar and the export of a page share: whether
// private and deleted records are listed, the filter mode and its find text.

#include <string>
#include <string_view>

namespace lodestar {

/// The filter modes, by the values the settings file stores under "FilterType".
enum class FilterMode : int { None = 0, Highlight = 1, Filter = 2 };

/// The mode of a stored "FilterType" value. A value outside 0..2 is kept as it is: it is none
/// of the modes, so it neither highlights nor filters, and it goes back to the file unchanged.
constexpr FilterMode FilterModeOfStored(int stored) {
    return static_cast<FilterMode>(stored);
}
/// The value the settings file stores for a mode.
constexpr int StoredFilterType(FilterMode mode) {
    return static_cast<int>(mode);
}

/// Whether the shared filter leaves out the records that do not match: filter mode 2 with a
/// find text that is not empty after trimming. An empty find text filters nothing, on every
/// page and in the export of a page.
bool FilterHidesUnmatched(FilterMode filterType, std::string_view findString);

struct RecordFilter {
    bool showPrivate = true;
    bool showDeleted = false;
    FilterMode filterType = FilterMode::None;
    std::string findString;  ///< the window's find text (record bytes in the handheld's code page)

    FilterMode Mode() const { return filterType; }
    bool Highlights() const { return Mode() == FilterMode::Highlight; }
    bool HidesUnmatched() const { return FilterHidesUnmatched(filterType, findString); }
    /// The private and deleted rules for a record with these flags.
    bool ShowsFlags(bool deleted, bool isPrivate) const {
        return (!deleted || showDeleted) && (!isPrivate || showPrivate);
    }
    /// The find-text rule: a record that does not match is left out only in filter mode.
    template <typename Record>
    bool PassesFind(const Record& record) const {
        return !HidesUnmatched() || record.Matches(findString);
    }
    /// Both rules for a record view (IsDeleted, IsPrivate, Matches).
    template <typename Record>
    bool Lists(const Record& record) const {
        return ShowsFlags(record.IsDeleted(), record.IsPrivate()) && PassesFind(record);
    }
};

}  // namespace lodestar
