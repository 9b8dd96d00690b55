// lodestar-dump view day YYYY-MM-DD [--settings INI] and view month YYYY-MM [--settings INI]
// [--today YYYY-MM-DD]: the rows of the day view and the cells of the month calendar as the
// window builds them from the date book and the settings file.

#include <optional>

#include "common/FormatSettings.h"
#include "common/IsoDate.h"
#include "datafiles/DateBook.h"
#include "tools/Moment.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/DayView.h"
#include "viewer/model/MonthView.h"

namespace lodestar::dump {
namespace {

// The date book of the settings, loaded as the window loads it.
void LoadDateBook(TPDateBook& book, const ViewSettings& v) {
    book.SetInputFile(v.settings.DateBookFile);
    book.LoadFromInputFile();
    if (book.Truncated()) WarnTruncated(v.settings.DateBookFile);
}

// "YYYY-MM-DD", or "YYYY-MM" for a month (its 1st).
std::optional<DateTime> ParseDay(const std::string& text, bool withDay) {
    if (withDay) return tools::ParseMoment(text, false);
    if (text.size() != 7) return {};
    return tools::ParseMoment(text + "-01", false);
}

void Mark(JsonWriter& out, const char* key, const MarkColour& colour) {
    out.Key(key);
    if (colour)
        out.String(ColourName(*colour));
    else
        out.Null();
}

const char* GlyphName(Glyph glyph) {
    switch (glyph) {
        case Glyph::Note:
            return "note";
        case Glyph::Repeat:
            return "repeat";
        case Glyph::Alarm:
            return "alarm";
        case Glyph::Untimed:
            return "untimed";
        case Glyph::ToDoBox:
        case Glyph::ToDoTicked:
        case Glyph::ToDoNote:
            break;  // the to-do list's, never in a day
    }
    return "";
}

int DumpViewDay(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings"});
    if (parsed.positional.size() != 1) throw UsageError{"view day needs exactly one YYYY-MM-DD"};
    std::optional<DateTime> date = ParseDay(parsed.positional[0], true);
    if (!date) throw UsageError{"view day needs a date YYYY-MM-DD, not " + parsed.positional[0]};
    const ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const ViewState& s = v.view;
    TPDateBook book;
    LoadDateBook(book, v);

    JsonWriter out;
    out.BeginArray();
    for (const DayRow& row : BuildDayView(book, *date, DayViewRulesOf(s))) {
        out.BeginObject();
        out.StringMember("t", FormatDateTime("hh:nn:ss", row.time));
        bool untimed = false;
        std::string time = DayTimeText(row.time, s.MilitaryTime);
        if (row.IsEvent()) {
            const EventRecordView event = book.Record(row.record - 1);
            untimed = event.IsUntimed();
            time = untimed ? "" : DayTimeText(TimeOfDay(event.StartDateTime()), s.MilitaryTime);
        }
        out.TextMember("time", time);
        out.Member("record", row.record);
        out.Member("untimed", untimed);
        out.Key("glyphs").BeginArray();
        for (Glyph g : DayRowGlyphs(book, row)) out.String(GlyphName(g));
        out.EndArray();
        out.StringMember("colour", ColourName(DayRowColour(book, row, s.FilterType, s.FindString)));
        out.EndObject();
    }
    out.EndArray();
    out.Finish();
    return 0;
}

int DumpViewMonth(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings", "--today"});
    if (parsed.positional.size() != 1) throw UsageError{"view month needs exactly one YYYY-MM"};
    std::optional<DateTime> first = ParseDay(parsed.positional[0], false);
    if (!first) throw UsageError{"view month needs a month YYYY-MM, not " + parsed.positional[0]};
    const DateParts m = DecodeDate(*first);
    const DateTime today = TodayOption(parsed);
    const ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const ViewState& s = v.view;
    TPDateBook book;
    LoadDateBook(book, v);

    const MonthMarkRules rules = MonthMarkRulesOf(s);
    const int startOfWeek = s.WeekStartDay;
    // One marker for the month, its repeating events tested for all its days at once, as a
    // paint of the calendar does. When a value does not convert there, each day is marked
    // alone as before, so that the cells before the failing one are printed ahead of its error.
    std::optional<MonthMarker> marker(std::in_place, book, rules);
    try {
        std::vector<int> days;
        for (int day = 1; day <= DaysInMonth(m.year, m.month); ++day)
            days.push_back(DayNumber(EncodeDate(m.year, m.month, day)));
        marker->Prepare(days);
    } catch (const std::exception&) {
        marker.reset();
    }
    JsonWriter out;
    out.BeginObject();
    out.TextMember("caption", MonthCaption(EncodeDate(m.year, m.month, 1)));
    out.Key("header").BeginArray();
    for (const std::string& letter : HeaderLetters(startOfWeek)) out.Text(letter);
    out.EndArray();
    out.Key("cells").BeginArray();
    for (int day = 1; day <= DaysInMonth(m.year, m.month); ++day) {
        const DateTime date = EncodeDate(m.year, m.month, day);
        const GridCell at = CalendarCellOf(m.year, m.month, startOfWeek, day);
        const DayMarks marks =
            marker ? marker->MarksOfDay(DayNumber(date)) : MarksOfDay(book, DayNumber(date), rules);
        out.BeginObject();
        out.StringMember("date", IsoDate(DayNumber(date)));
        out.Member("column", at.column);
        out.Member("row", at.row);
        out.Member("bold", date == today);
        Mark(out, "cross", marks.cross);
        Mark(out, "morning", marks.morning);
        Mark(out, "midday", marks.midday);
        Mark(out, "afternoon", marks.afternoon);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    return 0;
}

const ViewForms::Add kDay{ViewForm{"day", "day YYYY-MM-DD [--settings INI]",
                                   "the day view's rows: times, events, glyphs and colours",
                                   DumpViewDay}};
const ViewForms::Add kMonth{ViewForm{"month", "month YYYY-MM [--settings INI] [--today YYYY-MM-DD]",
                                     "the month calendar's cells: places, bold today and the marks",
                                     DumpViewMonth}};

}  // namespace
}  // namespace lodestar::dump
