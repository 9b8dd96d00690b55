// lodestar-dump view day YYYY-MM-DD [--settings INI] and view month YYYY-MM [--settings INI]
// [--today YYYY-MM-DD]: the rows of the day view and the cells of the month calendar as the
// window builds them from the date book and the settings file.

#include <cstdio>
#include <optional>

#include "common/Clock.h"
#include "common/FormatSettings.h"
#include "datafiles/DateBook.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpView.h"
#include "viewer/model/DayView.h"
#include "viewer/model/MonthView.h"

namespace lodestar::dump {
namespace {

// The date book of the settings, loaded as the window loads it, with the find text.
void LoadDateBook(TPDateBook& book, const ViewSettings& v) {
    book.SetInputFile(v.settings.DateBookFile);
    book.LoadFromInputFile();
    book.SetFindString(v.view.FindString);
    if (book.Truncated()) WarnTruncated(v.settings.DateBookFile);
}

std::optional<DateParts> ParseDate(const std::string& text, bool withDay) {
    DateParts d{0, 0, 1};
    int used = 0;
    int fields = withDay
                     ? std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &used)
                     : std::sscanf(text.c_str(), "%4d-%2d%n", &d.year, &d.month, &used);
    if (fields != (withDay ? 3 : 2) || static_cast<size_t>(used) != text.size()) return {};
    if (text.size() != (withDay ? 10u : 7u) || !IsValidDate(d.year, d.month, d.day)) return {};
    return d;
}

std::string IsoDate(DateTime day) {
    DateParts d = DecodeDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

const char* ColourName(ColourRole role) {
    switch (role) {
        case ColourRole::GrayText:
            return "grey";
        case ColourRole::Red:
            return "red";
        case ColourRole::Black:
            return "black";
        default:
            return "text";
    }
}

Json Mark(const MarkColour& colour) {
    if (!colour) return nullptr;
    return ColourName(*colour);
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
    std::optional<DateParts> d = ParseDate(parsed.positional[0], true);
    if (!d) throw UsageError{"view day needs a date YYYY-MM-DD, not " + parsed.positional[0]};
    const ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const ViewState& s = v.view;
    TPDateBook book;
    LoadDateBook(book, v);

    Json rows = Json::array();
    for (const DayRow& row :
         BuildDayView(book, EncodeDate(d->year, d->month, d->day), DayViewRulesOf(s))) {
        Json r;
        r["t"] = FormatDateTime("hh:nn:ss", row.time);
        bool untimed = false;
        std::string time = DayTimeText(row.time, s.MilitaryTime);
        if (row.IsEvent()) {
            book.SetEntryIndex(row.record - 1);
            untimed = book.IsUntimed();
            time = untimed ? "" : DayTimeText(TimeOfDay(book.StartDateTime()), s.MilitaryTime);
        }
        r["time"] = Text(time);
        r["record"] = row.record;
        r["untimed"] = untimed;
        Json glyphs = Json::array();
        for (Glyph g : DayRowGlyphs(book, row)) glyphs.push_back(GlyphName(g));
        r["glyphs"] = std::move(glyphs);
        r["colour"] = ColourName(DayRowColour(book, row, s.FilterType));
        rows.push_back(std::move(r));
    }
    Print(rows);
    return 0;
}

int DumpViewMonth(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--settings", "--today"});
    if (parsed.positional.size() != 1) throw UsageError{"view month needs exactly one YYYY-MM"};
    std::optional<DateParts> m = ParseDate(parsed.positional[0], false);
    if (!m) throw UsageError{"view month needs a month YYYY-MM, not " + parsed.positional[0]};
    DateTime today = Today();
    if (const std::string* t = parsed.Option("--today")) {
        std::optional<DateParts> d = ParseDate(*t, true);
        if (!d) throw UsageError{"--today needs a date YYYY-MM-DD, not " + *t};
        today = EncodeDate(d->year, d->month, d->day);
    }
    const ViewSettings v = ReadViewSettings(parsed.Option("--settings"));
    const ViewState& s = v.view;
    TPDateBook book;
    LoadDateBook(book, v);

    const MonthMarkRules rules = MonthMarkRulesOf(s);
    const int startOfWeek = s.WeekStartDay;
    Json doc;
    doc["caption"] = Text(MonthCaption(EncodeDate(m->year, m->month, 1)));
    Json header = Json::array();
    for (const std::string& letter : HeaderLetters(startOfWeek)) header.push_back(Text(letter));
    doc["header"] = std::move(header);
    Json cells = Json::array();
    for (int day = 1; day <= DaysInMonth(m->year, m->month); ++day) {
        const DateTime date = EncodeDate(m->year, m->month, day);
        const GridCell at = CalendarCellOf(m->year, m->month, startOfWeek, day);
        const DayMarks marks = MarksOfDay(book, DayNumber(date), rules);
        Json c;
        c["date"] = IsoDate(date);
        c["column"] = at.column;
        c["row"] = at.row;
        c["bold"] = date == today;
        c["cross"] = Mark(marks.cross);
        c["morning"] = Mark(marks.morning);
        c["midday"] = Mark(marks.midday);
        c["afternoon"] = Mark(marks.afternoon);
        cells.push_back(std::move(c));
    }
    doc["cells"] = std::move(cells);
    Print(doc);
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
