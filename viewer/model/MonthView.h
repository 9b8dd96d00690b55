#pragma once
// The month calendar as pure data: where the days of a month stand in its 7 x 7 grid, the
// header row, the marks of each day (the untimed cross and the morning, midday and afternoon
// bars) with their pixels, the month caption and the stepping between months.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/RecordFilter.h"

namespace lodestar {

class TPDateBook;

/// The day of the shown month in grid cell (column, row) for a week start (0 Sunday, 1 Monday):
/// 0 for the header row and for a cell before the 1st or after the last day.
int CalendarCellDay(int year, int month, int startOfWeek, int column, int row);
/// Where a day of the month stands in the grid.
struct GridCell {
    int column = 0;
    int row = 0;
};
GridCell CalendarCellOf(int year, int month, int startOfWeek, int day);

/// A week start from the settings as a weekday 0 Sunday .. 6 Saturday, whatever its value.
inline int NormalWeekday(int day) {
    return (day % 7 + 7) % 7;
}
/// The weekday (0 Sunday .. 6 Saturday) of header column `column`.
inline int HeaderWeekday(int column, int startOfWeek) {
    return NormalWeekday(column + NormalWeekday(startOfWeek));
}
/// The header row's letters: the first character of each column's short day name.
std::array<std::string, 7> HeaderLetters(int startOfWeek);

/// The settings that decide which events a day cell marks.
struct MonthMarkRules : RecordFilter {
    bool showTimed = true;
    bool showUntimed = true;
};

struct ViewState;
/// The calendar's rules in the view state.
MonthMarkRules MonthMarkRulesOf(const ViewState& view);

/// The colour of one mark; none when nothing is drawn there.
using MarkColour = std::optional<ColourRole>;  // Black, GrayText or Red

/// The marks of one day. Several events fall on the same places; the last drawn colour wins.
struct DayMarks {
    MarkColour cross;
    MarkColour morning;
    MarkColour midday;
    MarkColour afternoon;
    friend bool operator==(const DayMarks&, const DayMarks&) = default;
};

/// The bar thresholds as fractions of a day: 11:30, and a decimal a little after 13:00.
inline constexpr double kMiddayFrom = 11.5 / 24;
inline constexpr double kAfternoonFrom = 0.541667;

/// Adds the mark of the book's current event to `marks`, unless the rules hide it.
void AddEventMark(const TPDateBook& book, const MonthMarkRules& rules, DayMarks& marks);

/// Marks the days of one paint one after another: the events of a day's start-day run (a
/// repeating one among them marks twice), then the repeating events that occur on it. What a
/// mark needs of an event is read from the book at the first day the event is marked on and
/// forgotten with the marker, so every paint asks the book afresh.
class MonthMarker {
  public:
    MonthMarker(const TPDateBook& book, const MonthMarkRules& rules);
    /// Tests every repeating event for all of these days (at most 64) in one go, one event
    /// after another, for the MarksOfDay calls of a paint that follow.
    void Prepare(const std::vector<int>& days);
    DayMarks MarksOfDay(int day);

  private:
    struct EventMark {
        bool read = false;
        bool shown = false;
        bool untimed = false;
        ColourRole colour = ColourRole::Black;
        double start = 0;  // times of day
        double end = 0;
    };
    void Add(int record, DayMarks& marks);

    const TPDateBook& book_;
    MonthMarkRules rules_;
    std::vector<EventMark> events_;      // by record index
    std::vector<int> days_;              // the prepared days
    std::vector<std::uint64_t> occurs_;  // per repeating event: bit k for days_[k]
};

/// The marks of one day (a marker for that day alone).
DayMarks MarksOfDay(const TPDateBook& book, int day, const MonthMarkRules& rules);

/// One filled rectangle of a mark.
struct MarkPixels {
    Rect rect;
    ColourRole colour = ColourRole::Black;
};
/// The pixels of the marks in a cell (L, T, R, B): the cross at the lower left (pen width 1),
/// the bars at x = R - 5 (pen width 2), end points not drawn.
std::vector<MarkPixels> MarkPixelsIn(const DayMarks& marks, const Rect& cell);

/// The locale's long month name, a blank and the year: "March 2001".
std::string MonthCaption(DateTime date);

/// The same day of the previous or next month, or that month's last day when it is shorter.
DateTime StepMonth(DateTime date, int months);

}  // namespace lodestar
