/*
 * Builds the rows of one day and measures and draws them. BuildDayView collects and sorts the
 * events, then inserts blank rows at event ends and at uncovered working hours, keeping the key
 * order throughout. A row stores a time and a 1-based record number, with 0 for a blank row; the
 * measuring, glyph, colour and drawing functions read the event again as record - 1, so they need
 * the same book with its records unmoved.
 */
#include "viewer/model/DayView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "common/Convert.h"
#include "common/FormatSettings.h"
#include "common/Text.h"
#include "datafiles/DateBook.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

namespace {

bool KeyLess(const DayRow& a, const DayRow& b) {
    return CompareTextAscii(a.key, b.key) < 0;
}

DayRow MakeRow(double time, int record) {
    return DayRow{time, record, DayRowKey(time, record)};
}

// The time of day in milliseconds, as the time texts round it.
long long Milliseconds(double time) {
    // Rounding absorbs the small error left when the day part is subtracted from a floating-point
    // date, so equal clock times on different days compare equal.
    return std::llround(TimeOfDay(time) * kSecondsPerDay * 1000);
}

// The minute of the day that an "hh:nn" text of the time shows.
int MinuteOfDay(double time) {
    TimeParts t = DecodeTime(TimeOfDay(time));
    return (t.hour * 60 + t.minute) % 1440;
}

// Adds a blank row at its place in key order, unless there is one at that time already.
void InsertBlank(std::vector<DayRow>& rows, double time) {
    DayRow blank = MakeRow(time, 0);
    auto at = std::lower_bound(rows.begin(), rows.end(), blank, KeyLess);
    // A blank's key ends in "QQ0", so only another blank at the same time matches it; an event
    // starting then does not stop the insertion.
    if (at != rows.end() && CompareTextAscii(at->key, blank.key) == 0) return;
    rows.insert(at, std::move(blank));
}

}  // namespace

DayViewRules DayViewRulesOf(const ViewState& view) {
    DayViewRules rules;
    static_cast<RecordFilter&>(rules) = RecordFilterOf(view);
    rules.startTime = view.StartTime;
    rules.endTime = view.EndTime;
    return rules;
}

double TimeOfDay(DateTime value) {
    return value - std::trunc(value);
}

// The zeros make decimals of different lengths compare by value: without them "0.5QQ" would sort
// after "0.54", since "Q" is above the digits. Zero is written "0.0" because a bare "0" followed
// by the padding would sort after "0.375". Record 12 at 9:00 gives "0.375", twenty zeros, then
// "QQ12".
std::string DayRowKey(double time, int record) {
    std::string key = time == 0 ? std::string("0.0") : FloatToText(time);
    key.append(20, '0');
    key += "QQ";
    key += IntToText(record);
    return key;
}

int RecordOfDayRowKey(std::string_view key) {
    size_t q = key.find("QQ");
    if (q == std::string_view::npos) return 0;
    return TryStrToInt(key.substr(q + 2, 5)).value_or(0);
}

std::vector<DayRow> BuildDayView(const TPDateBook& book, DateTime date, const DayViewRules& rules) {
    std::vector<DayRow> rows;
    const int day = DayNumber(date);
    // One-time events start on the day; repeating ones are tested for it.
    for (const DayIndexEntry& e : book.StartDayRun(day)) {
        // Entries of the day run hold 0-based indexes while RepeatingEvents gives 1-based numbers,
        // hence the + 1 here and the - 1 in the next loop.
        const EventRecordView event = book.Record(e.record);
        // Repeating events are left to the second loop; taking them here as well would list one
        // twice on its first day.
        if (event.RepeatType() != 0) continue;
        if (!rules.Lists(event)) continue;
        rows.push_back(MakeRow(TimeOfDay(event.StartDateTime()), e.record + 1));
    }
    for (int number : book.RepeatingEvents()) {
        const EventRecordView event = book.Record(number - 1);
        if (!event.OccursOn(date)) continue;
        if (!rules.Lists(event)) continue;
        rows.push_back(MakeRow(TimeOfDay(event.StartDateTime()), number));
    }
    // InsertBlank searches by bisection, so the rows must be sorted before the first blank goes
    // in.
    std::stable_sort(rows.begin(), rows.end(), KeyLess);

    // A blank row at an event's end, unless the event that follows it in the file starts
    // before that end. Only the first 21 positions are looked at.
    for (size_t i = 0; i < rows.size() && i <= 20; ++i) {
        // Blank rows inserted by earlier passes are met here too: they are skipped but use up
        // positions.
        if (!rows[i].IsEvent()) continue;
        const int record = rows[i].record;
        const EventRecordView event = book.Record(record - 1);
        if (event.IsUntimed()) continue;
        DateTime start = event.StartDateTime(), end = event.EndDateTime();
        // An end before the start's time of day lies on a later day: no row for it today.
        if (Milliseconds(end) <= Milliseconds(start)) continue;
        double e = TimeOfDay(end);
        double next = 0;
        if (record < book.RecordCount()) next = TimeOfDay(book.Record(record).StartDateTime());
        // A next start equal to the end adds no row either. The event that is last in the list at
        // this moment gets its end row whatever the next record holds; when the file has no next
        // record, `next` stays 0 and only that case applies.
        if (next > e || i + 1 == rows.size()) InsertBlank(rows, e);
    }

    // The hours of the working day that no row covers get a blank row; the "hh:nn" texts of
    // the times compare as their minutes of the day.
    std::vector<std::pair<int, int>> spans;
    std::set<int> blanks;
    for (const DayRow& row : rows) {
        if (!row.IsEvent()) {
            blanks.insert(MinuteOfDay(row.time));
            continue;
        }
        const EventRecordView event = book.Record(row.record - 1);
        // An event from 22:00 to 01:00 gives the span 1320 to 60, which contains no minute and so
        // covers no hour.
        spans.emplace_back(MinuteOfDay(event.StartDateTime()), MinuteOfDay(event.EndDateTime()));
    }
    // A day has the hours 0 to 23; a stored hour beyond them adds no row (and a range of
    // billions of hours from a hand-edited settings file no endless build).
    for (int h = std::max(rules.startTime, 0); h <= std::min(rules.endTime, 23); ++h) {
        double s = TimeOfDay(h / 24.0);
        int minute = MinuteOfDay(s);
        bool covered = blanks.count(minute) != 0 ||
                       std::any_of(spans.begin(), spans.end(), [minute](const auto& span) {
                           // Both ends count as covered: an event from 9:00 to 10:00 suppresses
                           // the hour rows for 9 and 10.
                           return minute >= span.first && minute <= span.second;
                       });
        if (covered) continue;
        InsertBlank(rows, s);
        blanks.insert(minute);
    }
    return rows;
}

std::string DayTimeText(double time, bool militaryTime) {
    if (militaryTime) return FormatDateTime("hh:nn", time);
    std::string text = FormatDateTime("h:nnAM/PM", time);
    // npos is the largest size_t, so min picks whichever marker was found; with neither, the text
    // stays whole.
    size_t cut = std::min(text.find("AM"), text.find("PM"));
    if (cut != std::string::npos) text.resize(cut);
    return text;
}

// With 6-pixel characters the widest time takes 30 pixels and the column stays at 31; with 7-pixel
// ones it becomes 36.
int DayTimeColumn(const TextWidthFunction& width) {
    char widest = '0';
    for (char d = '1'; d <= '9'; ++d)
        if (width(std::string(1, d)) > width(std::string(1, widest))) widest = d;
    const std::string time = std::string(2, widest) + ":" + std::string(2, widest);
    return std::max(kDayTimeColumn, width(time) + 1);
}

// The deductions must follow the way DrawDayRow narrows the description. A time column of 36 and
// two glyphs give w = 40 + 5 + 16 = 61, a width of 142.
DayRowMeasure MeasureDayRow(const TPDateBook& book, const DayRow& row, int timeColumn) {
    if (!row.IsEvent()) return {"22:59", 163};
    const EventRecordView event = book.Record(row.record - 1);
    int w = 40 + timeColumn - kDayTimeColumn;
    if (event.IsRepeating()) w += 8;
    if (event.AlarmSet()) w += 8;
    if (event.HasNote()) w += 8;
    return {std::string(event.Description()), 203 - w};
}

std::vector<Glyph> DayRowGlyphs(const TPDateBook& book, const DayRow& row) {
    std::vector<Glyph> glyphs;
    if (!row.IsEvent()) return glyphs;
    const EventRecordView event = book.Record(row.record - 1);
    if (event.HasNote()) glyphs.push_back(Glyph::Note);
    if (event.IsRepeating()) glyphs.push_back(Glyph::Repeat);
    if (event.AlarmSet()) glyphs.push_back(Glyph::Alarm);
    return glyphs;
}

ColourRole DayRowColour(const TPDateBook& book, const DayRow& row, FilterMode filterType,
                        std::string_view findString, RowState state) {
    if (!row.IsEvent()) return ListTextColour(false, false, filterType, state);
    const EventRecordView event = book.Record(row.record - 1);
    return ListTextColour(event.IsDeleted(), event.Matches(findString), filterType, state);
}

DrawOps DrawDayRow(const TPDateBook& book, const DayRow& row, const Rect& rect, RowState state,
                   bool militaryTime, FilterMode filterType, const std::string& findString,
                   const TextWidthFunction& width, int timeColumn) {
    DrawOps ops;
    ops.push_back(RowBackground(rect, state));
    // The time keeps the ordinary row colour even for deleted or matching events; only the
    // description shows those states.
    const ColourRole rowText = ListTextColour(false, false, FilterMode::None, state);
    // q is the distance from the right edge to the next glyph and finally to the description's
    // end. With rect.right = 200 and all three glyphs, they start at 192, 179 and 171, and the
    // description ends at 163.
    int q = 13;

    if (!row.IsEvent()) {
        DrawOp time;
        time.kind = DrawOp::WrappedText;
        time.text = DayTimeText(row.time, militaryTime);
        time.rect = {rect.left + timeColumn - width(time.text), rect.top, rect.right - q,
                     rect.bottom};
        time.colour = rowText;
        ops.push_back(std::move(time));
        return ops;
    }

    const EventRecordView event = book.Record(row.record - 1);
    auto image = [&](Glyph glyph, int x, int y) { ops.push_back(GlyphAt(glyph, x, y)); };
    if (event.IsUntimed()) {
        image(Glyph::Untimed, rect.left + 8, rect.top + 1);
    } else {
        DrawOp time;
        time.kind = DrawOp::Text;
        time.text = DayTimeText(TimeOfDay(event.StartDateTime()), militaryTime);
        time.x = rect.left + timeColumn - width(time.text);
        time.y = rect.top;
        time.colour = rowText;
        ops.push_back(std::move(time));
    }
    if (event.HasNote()) {
        image(Glyph::Note, rect.right - q + 5, rect.top + 3);
        q += 8;
    }
    if (event.IsRepeating()) {
        image(Glyph::Repeat, rect.right - q, rect.top + 1);
        q += 8;
    }
    if (event.AlarmSet()) {
        image(Glyph::Alarm, rect.right - q, rect.top + 1);
        q += 8;
    }
    DrawOp description;
    description.kind = DrawOp::WrappedText;
    description.text = std::string(event.Description());
    description.rect = {rect.left + timeColumn + 4, rect.top, rect.right - q, rect.bottom};
    description.colour =
        ListTextColour(event.IsDeleted(), event.Matches(findString), filterType, state);
    ops.push_back(std::move(description));
    return ops;
}

std::string DayViewCaption(DateTime date) {
    return FormatDateTime("mmm d, yy", date);
}

// Moves by whole days, so a time of day is kept: from a Wednesday (4), k = 1 goes back 3 days to
// Sunday.
DateTime WeekdayOfWeek(DateTime date, int k) {
    return date + k - DayOfWeek(date);
}

}  // namespace lodestar
