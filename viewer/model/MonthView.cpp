#include "viewer/model/MonthView.h"

#include <algorithm>

#include "common/FormatSettings.h"
#include "common/Text.h"
#include "datafiles/DateBook.h"
#include "viewer/model/DayView.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

namespace {
// The day number in the top left day cell, less one: the 1st stands in row 1 under its
// weekday, and a month whose 1st falls on the week's first day starts in column 0.
int FirstCellOffset(int year, int month, int startOfWeek) {
    int a = (DayOfWeek(EncodeDate(year, month, 1)) - NormalWeekday(startOfWeek) + 7) % 7;
    return a == 0 ? -5 : 2 - a;
}
}  // namespace

int CalendarCellDay(int year, int month, int startOfWeek, int column, int row) {
    if (row < 1 || row > 6 || column < 0 || column > 6) return 0;
    int k = FirstCellOffset(year, month, startOfWeek) + column + (row - 1) * 7;
    return k < 1 || k > DaysInMonth(year, month) ? 0 : k;
}

GridCell CalendarCellOf(int year, int month, int startOfWeek, int day) {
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
    rules.showDeleted = view.ShowDeleted;
    rules.showPrivate = view.ShowPrivate;
    rules.filterType = view.FilterType;
    rules.findString = view.FindString;
    rules.showTimed = view.ShowTimed;
    rules.showUntimed = view.ShowUntimed;
    return rules;
}

void AddEventMark(const TPDateBook& book, const MonthMarkRules& rules, DayMarks& marks) {
    const bool untimed = book.IsUntimed();
    if (book.IsDeleted() && !rules.showDeleted) return;
    if (book.IsPrivate() && !rules.showPrivate) return;
    if (rules.filterType == 2 && !book.MatchesFindString() && !Trim(rules.findString).empty())
        return;
    if (untimed && !rules.showUntimed) return;
    if (!untimed && !rules.showTimed) return;

    ColourRole colour = ColourRole::Black;
    if (book.IsDeleted())
        colour = ColourRole::GrayText;
    else if (book.MatchesFindString() && rules.filterType == 1)
        colour = ColourRole::Red;

    if (untimed) {
        marks.cross = colour;
        return;
    }
    double s = TimeOfDay(book.StartDateTime());
    double e = TimeOfDay(book.EndDateTime());
    if (s < kMiddayFrom) marks.morning = colour;
    if ((s >= kMiddayFrom && s < kAfternoonFrom) || (s < kMiddayFrom && e > 0.5))
        marks.midday = colour;
    if (s >= kAfternoonFrom || e > kAfternoonFrom) marks.afternoon = colour;
}

DayMarks MarksOfDay(TPDateBook& book, int day, const MonthMarkRules& rules) {
    DayMarks marks;
    for (const DayIndexEntry& e : book.StartDayRun(day)) {
        book.SetEntryIndex(e.record);
        AddEventMark(book, rules, marks);
    }
    for (int number : book.RepeatingEvents()) {
        book.SetEntryIndex(number - 1);
        if (book.OccursOn(day)) AddEventMark(book, rules, marks);
    }
    return marks;
}

std::vector<MarkPixels> MarkPixelsIn(const DayMarks& marks, const Rect& cell) {
    std::vector<MarkPixels> pixels;
    const int l = cell.left, t = cell.top, b = cell.bottom;
    if (marks.cross) {
        pixels.push_back({{l + 3, b - 6, l + 6, b - 5}, *marks.cross});
        pixels.push_back({{l + 4, b - 7, l + 5, b - 4}, *marks.cross});
    }
    // A pen two pixels wide on x covers x - 1 and x.
    const int x = cell.right - 5;
    auto bar = [&](const MarkColour& colour, int from, int to) {
        if (colour) pixels.push_back({{x - 1, t + from, x + 1, t + to}, *colour});
    };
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
    int index = d.year * 12 + (d.month - 1) + months;
    int year = index / 12, month = index % 12 + 1;
    int day = std::min(d.day, DaysInMonth(year, month));
    return EncodeDate(year, month, day) + TimeOfDay(date);
}

}  // namespace lodestar
