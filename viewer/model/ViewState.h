#pragma once
// What the views read of the main window: the shared filter, the record rules, the memo and
// address orders, the day view's hours and time form, the calendar's week, the alarms, the
// to-do values set at start, the regional formats and the to-do display options. The window
// owns the one instance, makes it from its settings value and hands it to the pages and the
// preferences bridge read-only.

#include <string>
#include <string_view>

#include "common/FormatSettings.h"
#include "datafiles/ToDoList.h"
#include "settings/Settings.h"
#include "viewer/model/RecordFilter.h"

namespace lodestar {

/// The to-do display options (the to-do list's "Show..." page).
struct ToDoDisplayOptions {
    bool ShowCompleted = false;
    bool ShowOnlyDue = false;
    bool ShowDueDates = false;
    bool ShowPriorities = false;
    bool ShowCategories = false;
    int SortBy = 0;  ///< 0 priority, due date; 1 due date, priority; 2, 3 category first
    bool operator==(const ToDoDisplayOptions&) const = default;
};

struct ViewState {
    std::string FindString;  ///< shared filter text, record bytes in the handheld's code page
    FilterMode FilterType = FilterMode::None;
    bool ShowPrivate = true;
    bool ShowDeleted = false;
    bool AlphaMemos = false;
    int SortOrder = 0;  ///< 0 "Last Name, First Name", 1 "Company, Last Name"
    int StartTime = 9;  ///< first and last hour of the day view
    int EndTime = 17;
    bool MilitaryTime = false;  ///< 24-hour times
    int WeekStartDay = 0;       ///< 0 Sunday, 1 Monday
    bool ShowTimed = true;
    bool ShowUntimed = true;
    bool AlarmsEnabled = true;
    double NoDateThreshold = TPToDoList::kNoDateThreshold;
    std::string ShortDueDateFormat;  ///< month and day, in the order of the short date format
    FormatSettings Formats;          ///< the regional formats, fixed at start
    ToDoDisplayOptions ToDoOptions;
    bool operator==(const ViewState&) const = default;
};

/// The record filter of the view state.
RecordFilter RecordFilterOf(const ViewState& view);

/// The display options a settings value holds, and the same written into one.
ToDoDisplayOptions ToDoOptionsOf(const Settings& settings);
void StoreToDoOptions(const ToDoDisplayOptions& options, Settings& settings);

/// The view state of a settings value as the start-up read takes it (the find text turned
/// into the code page its records are matched in), with the regional formats given.
ViewState ViewStateFrom(const Settings& settings, const FormatSettings& formats);

}  // namespace lodestar
