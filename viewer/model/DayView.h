#pragma once
// The day view as pure data: which rows a day gets (its events, the rows at their ends and the
// hours of the working day), their sort keys, their measuring and their drawing, and the week
// stepping of its buttons.

#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/RecordFilter.h"

namespace lodestar {

class TPDateBook;

/// The settings that decide which events a day view lists.
struct DayViewRules : RecordFilter {
    int startTime = 9;  // first and last hour of the blank hour rows
    int endTime = 17;
};

struct ViewState;
/// The day view's rules in the view state.
DayViewRules DayViewRulesOf(const ViewState& view);

/// One row: a time of day and a record number (record index + 1), 0 for a blank row.
struct DayRow {
    double time = 0;
    int record = 0;
    std::string key;  // the list's sort key
    bool IsEvent() const { return record >= 1; }
};

/// The sort key of a row: the decimal text of the time ("0.0" for 0), twenty "0", "QQ" and the
/// record number. Keys compare as text without regard to case, so at one time blank rows come
/// first and events follow the text order of their numbers (12 before 3).
std::string DayRowKey(double time, int record);
/// The record number of a key, from at most five characters after "QQ"; 0 when there is none.
int RecordOfDayRowKey(std::string_view key);

/// The time of day of a date-time number, as a fraction of a day.
double TimeOfDay(DateTime value);

/// The rows of day `date`, in key order. Events that end on a later day than they start (end
/// time of day before the start's) get no end row, and a blank row is never added twice at one
/// time.
std::vector<DayRow> BuildDayView(const TPDateBook& book, DateTime date, const DayViewRules& rules);

/// A time of day as the time column draws it: "hh:nn" with 24-hour times, else the 12-hour
/// hour and minutes without AM or PM ("1:30", midnight "12:00").
std::string DayTimeText(double time, bool militaryTime);

/// The time column's right edge in a font without room to spare: the times right-aligned on it,
/// the descriptions 4 pixels after it.
constexpr int kDayTimeColumn = 31;
/// The time column's right edge in the list's font: kDayTimeColumn, or one pixel more than the
/// widest time ("hh:nn" of the widest digit) where that is wider, so that no digit falls off
/// the row's left edge.
int DayTimeColumn(const TextWidthFunction& width);

/// What measuring a row lays out with word wrapping: a text in a box of a width.
struct DayRowMeasure {
    std::string text;
    int width = 0;
};
/// Blank rows measure "22:59" in 163 pixels; events their description in 203 less 40 and 8
/// per glyph, and less what the time column is wider than kDayTimeColumn.
DayRowMeasure MeasureDayRow(const TPDateBook& book, const DayRow& row,
                            int timeColumn = kDayTimeColumn);

/// The glyphs of an event row, in drawing order (note, repeat, alarm).
std::vector<Glyph> DayRowGlyphs(const TPDateBook& book, const DayRow& row);

/// The description colour of a row in an unselected list (grey, red or window text); blank rows
/// have the window-text colour; an event is a match when `findString` matches it.
ColourRole DayRowColour(const TPDateBook& book, const DayRow& row, FilterMode filterType,
                        std::string_view findString, RowState state = {});

/// The operations that paint one row; an event is a match when `findString` matches it.
DrawOps DrawDayRow(const TPDateBook& book, const DayRow& row, const Rect& rect, RowState state,
                   bool militaryTime, FilterMode filterType, const std::string& findString,
                   const TextWidthFunction& width, int timeColumn = kDayTimeColumn);

/// True when a release at x over the list (client width `clientWidth`) falls in the note strip.
inline bool InNoteStrip(int x, int clientWidth) {
    return clientWidth - 9 < x && x < clientWidth;
}

/// "mmm d, yy": the caption of the day view's title button.
std::string DayViewCaption(DateTime date);
/// The day of the week buttons: button k (1 Sunday .. 7 Saturday) of the date's week.
DateTime WeekdayOfWeek(DateTime date, int k);

}  // namespace lodestar
