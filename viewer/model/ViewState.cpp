#include "viewer/model/ViewState.h"

#include "common/CodePage.h"
#include "common/Text.h"

namespace lodestar {

// Find text of blanks alone, such as "  ", trims to empty and so hides nothing even in Filter
// mode.
bool FilterHidesUnmatched(FilterMode filterType, std::string_view findString) {
    return filterType == FilterMode::Filter && !Trim(findString).empty();
}

RecordFilter RecordFilterOf(const ViewState& view) {
    RecordFilter filter;
    filter.showPrivate = view.ShowPrivate;
    filter.showDeleted = view.ShowDeleted;
    filter.filterType = view.FilterType;
    filter.findString = view.FindString;
    return filter;
}

// NoDateThreshold is not read from the settings and keeps its default.
ViewState ViewStateFrom(const Settings& s, const FormatSettings& formats) {
    ViewState v;
    // The filter text is matched against record bytes in the handheld's code page.
    v.FindString = Utf8ToCp1252(s.FindString);
    v.FilterType = FilterModeOfStored(s.FilterType);
    v.ShowPrivate = s.ShowPrivate;
    v.ShowDeleted = s.ShowDeleted;
    v.AlphaMemos = s.AlphaMemos;
    v.SortOrder = s.SortOrder;
    v.StartTime = s.StartTime;
    v.EndTime = s.EndTime;
    v.MilitaryTime = s.MilitaryTime;
    v.WeekStartDay = s.WeekStartDay;
    v.ShowTimed = s.ShowTimed;
    v.ShowUntimed = s.ShowUntimed;
    v.AlarmsEnabled = s.AlarmsEnabled;
    v.ShortDueDateFormat = ShortDueDateFormat(formats.ShortDateFormat, formats.DateSeparator);
    v.Formats = formats;
    v.ToDoOptions = ToDoOptionsOf(s);
    return v;
}

ToDoDisplayOptions ToDoOptionsOf(const Settings& s) {
    // Filled by position: the order must match the struct's fields, as two swapped bools would
    // still compile.
    return {s.ShowCompleted,  s.ShowOnlyDue,    s.ShowDueDates,
            s.ShowPriorities, s.ShowCategories, s.SortBy};
}

// Settings outside these six keep their values.
void StoreToDoOptions(const ToDoDisplayOptions& o, Settings& s) {
    s.ShowCompleted = o.ShowCompleted;
    s.ShowOnlyDue = o.ShowOnlyDue;
    s.ShowDueDates = o.ShowDueDates;
    s.ShowPriorities = o.ShowPriorities;
    s.ShowCategories = o.ShowCategories;
    s.SortBy = o.SortBy;
}

}  // namespace lodestar
