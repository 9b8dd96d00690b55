/*
 * Computes the month page without drawing it: which day stands in which cell, which marks a day
 * carries, and where those marks lie in pixels. Events pass through the rules once to get a
 * visibility and a colour, then set a cross or up to three time-of-day bars in a DayMarks, which
 * MarkPixelsIn turns into rectangles. For many days, one MonthMarker should be kept and Prepare
 * called first, since it caches each event's result and tests repeating events against all
 * prepared days together. The calendar functions share one offset, so cell to day and day to cell
 * stay inverse.
 */
#include "viewer/model/MonthView.h"

#include <algorithm>
#include <cstddef>

#include "common/FormatSettings.h"
#include "common/Text.h"
#include "datafiles/DateBook.h"
#include "datafiles/Recurrence.h"
#include "viewer/model/DayView.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

namespace {
// The day number in the top left day cell, less one: the 1st stands in row 1 under its
// weekday, and a month whose 1st falls on the week's first day starts in column 0.
int FirstCellOffset(int year, int month, int startOfWeek) {
    // Adding 7 before the remainder keeps it from going negative. The result is the number that
    // falls in column 0 of row 1, at most 1: with a = 3 it is -1, so the 1st is in column 2; with
    // a = 0 it is -5, so the 1st is in column 6.
    int a = (DayOfWeek(EncodeDate(year, month, 1)) - NormalWeekday(startOfWeek) + 7) % 7;
    return a == 0 ? -5 : 2 - a;
}
}  // namespace

int CalendarCellDay(int year, int month, int startOfWeek, int column, int row) {
    // Day rows count from 1. Six are enough: even at an offset of -5, the 31st still falls in row
    // 6. 0 means that the cell has no day.
    if (row < 1 || row > 6 || column < 0 || column > 6) return 0;
    int k = FirstCellOffset(year, month, startOfWeek) + column + (row - 1) * 7;
    return k < 1 || k > DaysInMonth(year, month) ? 0 : k;
}

GridCell CalendarCellOf(int year, int month, int startOfWeek, int day) {
    // The inverse of CalendarCellDay. For a day of the month k is never negative, as the offset is
    // at most 1. At an offset of -5, day 31 gives k = 36: column 1, row 6.
    int k = day - FirstCellOffset(year, month, startOfWeek);
    return {k % 7, k / 7 + 1};
}

std::array<std::string, 7> HeaderLetters(int startOfWeek) {
    const FormatSettings& fs = CurrentFormatSettings();
    std::array<std::string, 7> letters;
    for (int c = 0; c < 7; ++c) {
        const std::string& name =
            fs.ShortDayNames[static_cast<size_t>(HeaderWeekday(c, startOfWeek))];
        letters[static_cast<size_t>(c)] = name.substr(0, name.empty() ? 0 : 1);
    }
    return letters;
}

MonthMarkRules MonthMarkRulesOf(const ViewState& view) {
    MonthMarkRules rules;
    static_cast<RecordFilter&>(rules) = RecordFilterOf(view);
    rules.showTimed = view.ShowTimed;
    rules.showUntimed = view.ShowUntimed;
    return rules;
}

namespace {
// Whether the rules show the current event, and its colour: grey when deleted, else red for a
// match in highlight mode, else black.
bool Shown(const EventRecordView& event, const MonthMarkRules& rules, bool untimed,
           ColourRole* colour) {
    // `colour` is written only when the event is shown, so callers must check the result before
    // using it.
    if (!rules.Lists(event)) return false;
    if (untimed && !rules.showUntimed) return false;
    if (!untimed && !rules.showTimed) return false;
    *colour = ColourRole::Black;
    // Deletion wins over a match: a deleted event that matches the find text is still grey.
    if (event.IsDeleted())
        *colour = ColourRole::GrayText;
    else if (rules.Highlights() && event.Matches(rules.findString))
        *colour = ColourRole::Red;
    return true;
}

// An event sets every bar its time reaches, so a long one may set all three. Ends are compared
// strictly: a morning event ending exactly at 0.5 sets no midday bar. A later event overwrites the
// colour of a mark already set, so the order in which events are added decides the colour.
void Mark(bool untimed, double s, double e, ColourRole colour, DayMarks& marks) {
    if (untimed) {
        marks.cross = colour;
        return;
    }
    if (s < kMiddayFrom) marks.morning = colour;
    if ((s >= kMiddayFrom && s < kAfternoonFrom) || (s < kMiddayFrom && e > 0.5))
        marks.midday = colour;
    if (s >= kAfternoonFrom || e > kAfternoonFrom) marks.afternoon = colour;
}
}  // namespace

// Works on the record the book currently stands at, so the caller has to position the book first.
// Marks add up over calls with the same `marks`.
void AddEventMark(const TPDateBook& book, const MonthMarkRules& rules, DayMarks& marks) {
    const bool untimed = book.IsUntimed();
    ColourRole colour = ColourRole::Black;
    if (!Shown(book.Current(), rules, untimed, &colour)) return;
    if (untimed) {
        Mark(true, 0, 0, colour, marks);
        return;
    }
    Mark(false, TimeOfDay(book.StartDateTime()), TimeOfDay(book.EndDateTime()), colour, marks);
}

MonthMarker::MonthMarker(const TPDateBook& book, const MonthMarkRules& rules)
    : book_(book), rules_(rules), events_(static_cast<size_t>(book.RecordCount())) {}

void MonthMarker::Add(int record, DayMarks& marks) {
    EventMark& e = events_[static_cast<size_t>(record)];
    // The verdict, colour and times are worked out on first use and kept, so an event that recurs
    // on many days is read once. Changes to the event afterwards are not picked up by this marker.
    if (!e.read) {
        e.read = true;
        const EventRecordView event = book_.Record(record);
        e.untimed = event.IsUntimed();
        e.shown = Shown(event, rules_, e.untimed, &e.colour);
        if (e.shown && !e.untimed) {
            e.start = TimeOfDay(event.StartDateTime());
            e.end = TimeOfDay(event.EndDateTime());
        }
    }
    if (e.shown) Mark(e.untimed, e.start, e.end, e.colour, marks);
}

void MonthMarker::Prepare(const std::vector<int>& days) {
    // Each prepared day takes one bit of a 64-bit mask, hence the limit. Days past the 64th are
    // still answered, by the slower test in MarksOfDay.
    days_.assign(days.begin(),
                 days.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(days.size(), 64)));
    std::vector<DayFacts> facts;
    facts.reserve(days_.size());
    for (int d : days_) facts.push_back(FactsOfDay(d));
    occurs_.clear();
    occurs_.reserve(book_.RepeatingEvents().size());
    for (int number : book_.RepeatingEvents()) {
        // Repeating events are listed by record number from 1, while Record takes an index from 0.
        // The masks are stored in list order, which MarksOfDay relies on.
        occurs_.push_back(book_.Record(number - 1).OccurrenceMask(facts));
    }
}

DayMarks MonthMarker::MarksOfDay(int day) {
    DayMarks marks;
    // The range test protects `events_`, whose size was fixed at construction.
    for (const DayIndexEntry& e : book_.StartDayRun(day))
        if (e.record >= 0 && e.record < static_cast<int>(events_.size())) Add(e.record, marks);
    const std::vector<int>& repeating = book_.RepeatingEvents();
    auto prepared = std::find(days_.begin(), days_.end(), day);
    // Without Prepare `days_` is empty and the search fails, so the slow path below answers. The
    // size comparison keeps the loop from reading past the masks if the list has changed length.
    if (prepared != days_.end() && occurs_.size() == repeating.size()) {
        // The bit is the day's position in `days_`: the fourth prepared day tests the value 8. The
        // 1 has to be 64 bits wide, as the shift can reach 63.
        const std::uint64_t bit = std::uint64_t{1} << (prepared - days_.begin());
        for (size_t i = 0; i < repeating.size(); ++i)
            if (occurs_[i] & bit) Add(repeating[i] - 1, marks);
        return marks;
    }
    for (int number : repeating) {
        if (book_.Record(number - 1).OccursOn(day)) Add(number - 1, marks);
    }
    return marks;
}

DayMarks MarksOfDay(const TPDateBook& book, int day, const MonthMarkRules& rules) {
    // The marker lives for this one call, so nothing is cached between days.
    return MonthMarker(book, rules).MarksOfDay(day);
}

std::vector<MarkPixels> MarkPixelsIn(const DayMarks& marks, const Rect& cell) {
    std::vector<MarkPixels> pixels;
    const int l = cell.left, t = cell.top, b = cell.bottom;
    if (marks.cross) {
        // Right and bottom edges are exclusive: a strip three pixels wide and one three pixels
        // high cross at (l + 4, b - 6).
        pixels.push_back({{l + 3, b - 6, l + 6, b - 5}, *marks.cross});
        pixels.push_back({{l + 4, b - 7, l + 5, b - 4}, *marks.cross});
    }
    // A pen two pixels wide on x covers x - 1 and x.
    const int x = cell.right - 5;
    auto bar = [&](const MarkColour& colour, int from, int to) {
        if (colour) pixels.push_back({{x - 1, t + from, x + 1, t + to}, *colour});
    };
    // The bars are 5, 3 and 5 pixels high with two free rows between neighbours, so they stay
    // distinct when all are set.
    bar(marks.morning, 3, 8);
    bar(marks.midday, 10, 13);
    bar(marks.afternoon, 15, 20);
    return pixels;
}

std::string MonthCaption(DateTime date) {
    DateParts d = DecodeDate(date);
    return CurrentFormatSettings().LongMonthNames[static_cast<size_t>(d.month - 1)] + " " +
           std::to_string(d.year);
}

DateTime StepMonth(DateTime date, int months) {
    DateParts d = DecodeDate(date);
    // Counting months from year 0 lets a step cross years in either direction: January 2024 less
    // one is 24287, which divides into 2023 and month 12.
    int index = d.year * 12 + (d.month - 1) + months;
    int year = index / 12, month = index % 12 + 1;
    // 31 March 2023 stepped back one month becomes 28 February. The lost days do not return:
    // stepping forward again gives 28 March.
    int day = std::min(d.day, DaysInMonth(year, month));
    return EncodeDate(year, month, day) + TimeOfDay(date);
}

}  // namespace lodestar
