#include "export/ICalendarExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "common/Convert.h"
#include "common/Errors.h"
#include "datafiles/Alarms.h"
#include "datafiles/DateBook.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/ToDoList.h"
#include "export/CsvExport.h"
#include "export/ExportText.h"
#include "export/RecordPieces.h"
#include "export/RepeatMapping.h"

namespace lodestar {

namespace {

// Whether a text holds nothing but blanks: a calendar reader takes such a value for none and
// drops the property with a complaint, so it is better left out.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

struct LocalParts {
    int year, month, day, hour, minute, second;
};

// A date-time number split at the nearest second.
LocalParts Split(DateTime value) {
    long long seconds = std::llround(value * kSecondsPerDay);
    long long day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long rest = seconds - day * 86400;
    DateParts d = DecodeDate(static_cast<double>(day));
    return {d.year,
            d.month,
            d.day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

// Fixed-width decimal digits, without the cost of a formatted print per value.
void Digits(std::string& out, int value, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, static_cast<size_t>(width));
}

// The eight digits of a day's date, YYYYMMDD. An event's start and end mostly fall on one
// day, so each thread keeps the last day it wrote.
const char* DateDigits(long long day) {
    struct Last {
        long long day = LLONG_MIN;
        char text[8];
    };
    thread_local Last last;
    if (last.day != day) {
        DateParts d = DecodeDate(static_cast<double>(day));
        std::string digits;
        Digits(digits, d.year, 4);
        Digits(digits, d.month, 2);
        Digits(digits, d.day, 2);
        std::memcpy(last.text, digits.data(), sizeof last.text);
        last.day = day;
    }
    return last.text;
}

void AppendDate(std::string& out, int day) {
    out.append(DateDigits(day), 8);
}

void AppendDateTime(std::string& out, DateTime value, bool utc = false) {
    // Split at the nearest second, as Split does.
    const long long seconds = std::llround(value * kSecondsPerDay);
    const long long day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int rest = static_cast<int>(seconds - day * 86400);
    char text[16];
    std::memcpy(text, DateDigits(day), 8);
    auto put = [&](int at, int v) {
        text[at] = static_cast<char>('0' + v / 10);
        text[at + 1] = static_cast<char>('0' + v % 10);
    };
    text[8] = 'T';
    put(9, rest / 3600);
    put(11, rest / 60 % 60);
    put(13, rest % 60);
    text[15] = 'Z';
    out.append(text, utc ? 16 : 15);
}

std::string DateTimeText(DateTime value, bool utc = false) {
    std::string text;
    AppendDateTime(text, value, utc);
    return text;
}

// An RRULE's UNTIL or a VTIMEZONE's onset at the nearest second.
RecurrenceEnd RuleTime(DateTime value, bool isDate, bool utc) {
    LocalParts p = Split(value);
    RecurrenceEnd t;
    t.year = p.year;
    t.month = p.month;
    t.day = p.day;
    t.isDate = isDate;
    if (!isDate) {
        t.hour = p.hour;
        t.minute = p.minute;
        t.second = p.second;
    }
    t.utc = utc;
    return t;
}

// The UTC moment of a local time in the zone, by the same rule that made the local times.
DateTime LocalToUtc(DateTime local, const TimeZoneInfo& zone) {
    auto back = [&](int biasMinutes) {
        DateTime u = local + biasMinutes / 1440.0;
        double s = std::round((u - kUnixEpochDay) * kSecondsPerDay);
        s = std::clamp(s, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        DateTime again = DesktopTimeToLocal(static_cast<std::int32_t>(s), zone);
        return std::pair{u, std::fabs(again - local) * kSecondsPerDay < 1.0};
    };
    if (zone.StandardDate.wMonth == 0) return local + zone.Bias / 1440.0;
    auto standard = back(zone.Bias + zone.StandardBias);
    if (standard.second) return standard.first;
    auto daylight = back(zone.Bias + zone.DaylightBias);
    return daylight.second ? daylight.first : standard.first;
}

bool IsCalendarDay(double day) {
    return day > -693593.0 && day < 2958465.0;
}

std::string Trigger(int advance, int unit) {
    const char* designator = unit == 0 ? "M" : unit == 1 ? "H" : unit == 2 ? "D" : nullptr;
    if (!designator || advance == 0) return "PT0S";
    std::string out = advance > 0 ? "-P" : "P";
    if (unit != 2) out += 'T';
    out += IntToText(std::llabs(static_cast<long long>(advance)));
    out += designator;
    return out;
}

// A duration of whole seconds as RFC 5545 writes it: "-P1DT2H30M", "PT0S".
std::string DurationText(long long seconds) {
    if (seconds == 0) return "PT0S";
    std::string out = seconds < 0 ? "-P" : "P";
    unsigned long long rest = static_cast<unsigned long long>(seconds < 0 ? -seconds : seconds);
    const unsigned long long days = rest / 86400, hours = rest / 3600 % 24,
                             minutes = rest / 60 % 60, secs = rest % 60;
    rest %= 86400;
    if (days) out += IntToText(static_cast<long long>(days)) + "D";
    if (rest == 0) return out;
    out += 'T';
    // An hour is followed by its minutes whenever seconds come after them.
    if (hours) out += IntToText(static_cast<long long>(hours)) + "H";
    if (minutes || (hours && secs)) out += IntToText(static_cast<long long>(minutes)) + "M";
    if (secs) out += IntToText(static_cast<long long>(secs)) + "S";
    return out;
}

// The texts an event's lines are made from, kept by each thread from record to record so
// that writing one allocates nothing.
struct Scratch {
    std::string description, note, details, value;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// The first line of a description is the calendar's summary; the rest, unless it is only
// blanks and line breaks, goes to the top of the description text, above the note. Both
// texts are in UTF-8 already.
void AppendSummary(std::string& out, std::string_view description, std::string_view note,
                   std::string& details) {
    const size_t eol = description.find('\n');
    const std::string_view summary = description.substr(0, eol);
    details.clear();
    if (eol != std::string_view::npos) {
        std::string_view rest = description.substr(eol + 1);
        if (std::any_of(rest.begin(), rest.end(),
                        [](char c) { return static_cast<unsigned char>(c) > ' '; }))
            details = rest;
    }
    if (!note.empty()) {
        if (!details.empty()) details += "\n\n";
        details += note;
    }
    if (!Blank(summary)) AppendTextLine(out, "SUMMARY", summary);
    if (!Blank(details)) AppendTextLine(out, "DESCRIPTION", details);
}

// The UID line of a record: its kind, its record id as the file holds it and "@lodestar". An id
// of digits alone (every record the desktop software writes) needs no conversion, escape or
// fold, and goes straight in.
void AppendUid(std::string& out, std::string_view kind, std::string_view id, std::string& scratch) {
    constexpr size_t kPlainLength = 75 - (sizeof "UID:" - 1) - (sizeof "@lodestar" - 1);
    if (!id.empty() && kind.size() + id.size() <= kPlainLength &&
        std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        out.append("UID:").append(kind).append(id).append("@lodestar\r\n");
        return;
    }
    scratch.assign(kind);
    AppendExportText(scratch, id);
    scratch += "@lodestar";
    AppendTextLine(out, "UID", scratch);
}

class EventWriter {
  public:
    /// What every event shares: the names of the time properties with their TZID parameter
    /// (none for floating times), the DTSTAMP line and each category's CATEGORIES line (empty
    /// for a category whose name is blank).
    struct Shared {
        std::string start, end, exdate, stamp;
        std::vector<std::string> categoryLines;
    };
    EventWriter(std::string& out, const CalendarOptions& options, const Shared& shared)
        : out_(out), options_(options), shared_(shared) {}

    // Record `index` of the book; why it is left out, or null when it is written.
    const char* Write(const TPDateBook& book, int index, const RecordExceptions& exceptions);

  private:
    void Time(std::string_view zonedName, std::string_view dateName, DateTime value, bool untimed) {
        std::string& text = ThreadScratch().value;
        text.clear();
        if (untimed) {
            AppendDate(text, DayNumber(value));
            AppendContentLine(out_, dateName, text);
        } else {
            AppendDateTime(text, value);
            AppendContentLine(out_, zonedName, text);
        }
    }

    std::string& out_;
    const CalendarOptions& options_;
    const Shared& shared_;
};

const char* EventWriter::Write(const TPDateBook& book, int index,
                               const RecordExceptions& exceptions) {
    const EventRecordView event = book.Record(index);
    auto start = TryStrToFloat(event.Value(TPDateBook::kStart));
    if (!start || !IsCalendarDay(*start)) return "no start date";
    const bool untimed = event.IsUntimed();
    const bool repeating = event.IsRepeating();
    const int startDay = DayNumber(*start);
    DateTime end = TryStrToFloat(event.Value(TPDateBook::kEnd)).value_or(*start);

    RepeatMapping repeat;
    DateTime shift = 0;  // days DTSTART moves to reach the rule's first day
    if (repeating) {
        const RepeatRule rule = RecordRule(event, *start);
        repeat = MapRepeat(rule, exceptions[static_cast<size_t>(index)]);
        if (!repeat.occurs)
            return MapRepeat(rule, {}).occurs ? "no occurrence left after the exceptions"
                                              : "its repeat rule gives no day";
        shift = repeat.firstDay - startDay;
    }
    const DateTime first = *start + shift;
    Scratch& scratch = ThreadScratch();

    out_ += "BEGIN:VEVENT\r\n";
    // The record id as the file holds it, which a shifted record makes a text in the code page.
    AppendUid(out_, "datebook-", event.Value(TPDateBook::kRecordId), scratch.value);
    out_ += shared_.stamp;
    if (untimed) {
        Time(shared_.start, "DTSTART;VALUE=DATE", first, true);
        Time(shared_.end, "DTEND;VALUE=DATE", first + 1, true);
    } else {
        Time(shared_.start, "DTSTART;VALUE=DATE", first, false);
        // An end that is not after the start has no place in a calendar: the event then lasts
        // no time, said outright, since a reader without DTEND may take an hour.
        Time(shared_.end, "DTEND;VALUE=DATE",
             IsCalendarDay(end) && end > *start ? end + shift : first, false);
    }
    scratch.description.clear();
    AppendExportText(scratch.description, event.Description());
    scratch.note.clear();
    AppendExportText(scratch.note, event.Note());
    AppendSummary(out_, scratch.description, scratch.note, scratch.details);
    if (event.IsPrivate()) out_ += "CLASS:PRIVATE\r\n";
    const bool deleted = event.IsDeleted();
    if (deleted) out_ += "X-LODESTAR-DELETED:TRUE\r\n";
    if (auto category = TryStrToInt(event.Value(TPDateBook::kCategory)); category && *category > 0)
        if (static_cast<size_t>(*category) < shared_.categoryLines.size())
            out_ += shared_.categoryLines[static_cast<size_t>(*category)];

    if (repeating) {
        RecurrenceEnd until;
        const bool ends = IsCalendarDay(repeat.endDay);
        if (ends) {
            // The end of the repeat end's day, so that the day's own occurrence stays.
            if (untimed)
                until = RuleTime(repeat.endDay, true, false);
            else if (options_.floating)
                until = RuleTime(repeat.endDay + EncodeTime(23, 59, 59), false, false);
            else
                until = RuleTime(LocalToUtc(repeat.endDay + EncodeTime(23, 59, 59), options_.zone),
                                 false, true);
        }
        scratch.value.clear();
        AppendRecurrenceRule(scratch.value, repeat.rule, ends ? &until : nullptr);
        AppendContentLine(out_, "RRULE", scratch.value);
        if (!repeat.exceptionDays.empty()) {
            std::string& days = scratch.value;
            days.clear();
            const DateTime timeOfDay = *start - startDay;
            for (int day : repeat.exceptionDays) {
                if (!days.empty()) days += ',';
                if (untimed)
                    AppendDate(days, day);
                else
                    AppendDateTime(days, day + timeOfDay);
            }
            AppendContentLine(
                out_, untimed ? std::string_view("EXDATE;VALUE=DATE") : shared_.exdate, days);
        }
    }
    // The viewer gives deleted events no alarm; neither does the calendar.
    if (event.AlarmSet() && !deleted) {
        int advance = TryStrToInt(event.Value(TPDateBook::kAlarmAdvance)).value_or(0);
        int unit = TryStrToInt(event.Value(TPDateBook::kAlarmUnit)).value_or(-1);
        out_ += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
        // A display alarm must say something: the alarm box's own caption when the event
        // has no text.
        const std::string& text = scratch.description;
        AppendTextLine(out_, "DESCRIPTION",
                       Blank(text) ? std::string_view("Lodestar Alarm") : std::string_view(text));
        if (untimed) {
            // The alarm rings at the stored time of day less the advance, while the calendar
            // counts from the start of the day: the trigger says the difference.
            const long long timeOfDay = std::llround((*start - startDay) * kSecondsPerDay);
            const long long before = std::llround(advance * AlarmUnitLength(unit) * kSecondsPerDay);
            AppendContentLine(out_, "TRIGGER", DurationText(timeOfDay - before));
        } else {
            AppendContentLine(out_, "TRIGGER", Trigger(advance, unit));
        }
        out_ += "END:VALARM\r\n";
    }
    out_ += "END:VEVENT\r\n";
    return nullptr;
}

void WriteToDo(std::string& out, const TPToDoList& list, size_t index, const std::string& stamp) {
    const ToDoRecordView item = list.Record(static_cast<int>(index));
    Scratch& scratch = ThreadScratch();
    out += "BEGIN:VTODO\r\n";
    AppendUid(out, "todo-", list.Records().Value(index, TPToDoList::kRecordId), scratch.value);
    out += stamp;
    scratch.description.clear();
    AppendExportText(scratch.description, item.Description());
    scratch.note.clear();
    AppendExportText(scratch.note, item.Note());
    AppendSummary(out, scratch.description, scratch.note, scratch.details);
    try {
        DateTime due = item.DueDate();
        if (TPToDoList::IsDueDate(due) && IsCalendarDay(due)) {
            scratch.value.clear();
            AppendDate(scratch.value, DayNumber(due));
            AppendContentLine(out, "DUE;VALUE=DATE", scratch.value);
        }
    } catch (const ConvertError&) {
    }
    try {
        int priority = item.Priority() & 0xFF;
        if (priority >= 1 && priority <= 5)
            AppendContentLine(out, "PRIORITY", IntToText(2 * priority - 1));
    } catch (const ConvertError&) {
    }
    if (item.IsCompleted()) out += "STATUS:COMPLETED\r\n";
    if (item.IsPrivate()) out += "CLASS:PRIVATE\r\n";
    if (item.IsDeleted()) out += "X-LODESTAR-DELETED:TRUE\r\n";
    try {
        if (int category = item.CategoryPosition(); category > 0)
            if (auto name = ExportCategoryName(list.Categories(), category); !Blank(name))
                AppendTextLine(out, "CATEGORIES", name);
    } catch (const ConvertError&) {
    }
    out += "END:VTODO\r\n";
}

std::string Sanitized(std::string name) {
    for (char& c : name)
        if (c == ';' || c == ':' || c == ',' || c == '"' || static_cast<unsigned char>(c) < 32)
            c = '-';
    return name.empty() ? "UTC" : name;
}

// A content line as the calendar library that first wrote the VTIMEZONE printed it, so that
// the component keeps its bytes: the whole line with its CRLF cut where a piece would pass
// 74 octets, after the last ';', ':' or blank in reach, else before a character's first byte,
// each further piece after a CRLF and a blank.
void AppendLibraryLine(std::string& out, std::string_view line) {
    constexpr size_t kLength = 75;
    auto nextStart = [](std::string_view rest) -> size_t {
        if (rest.size() < kLength) return rest.size();
        for (size_t at = kLength - 2; at > 0; --at)
            if (rest[at] == ';' || rest[at] == ':' || rest[at] == ' ') return at + 1;
        for (size_t at = kLength - 1; at > 0; --at) {
            const auto b = static_cast<unsigned char>(rest[at]);
            if ((b & 0x80) == 0 || (b & 0xC0) == 0xC0) return at;
        }
        return kLength - 1;
    };
    bool firstPiece = true;
    while (!line.empty()) {
        const size_t cut = nextStart(line);
        if (!firstPiece) out += "\r\n ";
        firstPiece = false;
        out.append(line.substr(0, cut));
        line.remove_prefix(cut);
    }
}

// A TEXT value as that library escaped it: a line feed as "\n", a backslash, semicolon or
// comma after a backslash, a backspace, form feed or carriage return left out.
void AppendLibraryText(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\b':
            case '\f':
            case '\r':
                break;
            case '\\':
            case ';':
            case ',':
                out += '\\';
                out += c;
                break;
            default:
                out += c;
        }
    }
}

// A UTC offset of whole seconds, "+HHMM" or "+HHMMSS", each part at most its clock's largest.
void AppendUtcOffset(std::string& out, int seconds) {
    const int h = seconds / 3600, m = (seconds - h * 3600) / 60, s = seconds - h * 3600 - m * 60;
    char text[16];
    const char sign = std::abs(seconds) == seconds ? '+' : '-';
    const int hours = std::min(std::abs(h), 23), minutes = std::min(std::abs(m), 59),
              secs = std::min(std::abs(s), 59);
    const int n =
        secs != 0 ? std::snprintf(text, sizeof text, "%c%02d%02d%02d", sign, hours, minutes, secs)
                  : std::snprintf(text, sizeof text, "%c%02d%02d", sign, hours, minutes);
    out.append(text, static_cast<size_t>(std::clamp(n, 0, 8)));
}

void AppendObservance(std::string& out, const char* kind, const SystemTime& onset, int fromMinutes,
                      int toMinutes) {
    DateTime first;
    if (onset.wYear != 0) {
        first = EncodeDate(onset.wYear, onset.wMonth, std::max<int>(onset.wDay, 1));
    } else {
        first = NthWeekdayOfMonth(1970, onset.wMonth, onset.wDay, onset.wDayOfWeek + 1);
    }
    first += EncodeTime(onset.wHour % 24, onset.wMinute % 60, 0);
    out.append("BEGIN:").append(kind).append("\r\n");
    std::string line = "DTSTART:";
    AppendRecurrenceTime(line, RuleTime(first, false, false));
    line += "\r\n";
    AppendLibraryLine(out, line);
    line = "TZOFFSETFROM:";
    AppendUtcOffset(line, -fromMinutes * 60);
    line += "\r\n";
    AppendLibraryLine(out, line);
    line = "TZOFFSETTO:";
    AppendUtcOffset(line, -toMinutes * 60);
    line += "\r\n";
    AppendLibraryLine(out, line);
    if (onset.wYear == 0) {
        RecurrenceRule r;
        r.freq = RecurrenceRule::Frequency::kYearly;
        r.byMonth = static_cast<short>(onset.wMonth);
        const int position = onset.wDay >= 5 ? -1 : std::max<int>(onset.wDay, 1);
        r.byDay[0] = {onset.wDayOfWeek % 7, position};
        r.byDayCount = 1;
        line = "RRULE:";
        AppendRecurrenceRule(line, r, nullptr);
        line += "\r\n";
        AppendLibraryLine(out, line);
    }
    out.append("END:").append(kind).append("\r\n");
}

}  // namespace

std::string VTimeZoneText(const TimeZoneInfo& zone, const std::string& name) {
    std::string out = "BEGIN:VTIMEZONE\r\n";
    std::string line = "TZID:";
    AppendLibraryText(line, std::string_view(name.c_str()));
    line += "\r\n";
    AppendLibraryLine(out, line);
    const int standard = zone.Bias + zone.StandardBias, daylight = zone.Bias + zone.DaylightBias;
    if (zone.StandardDate.wMonth == 0 || zone.DaylightDate.wMonth == 0) {
        // No daylight time: the reader then applies the bias alone.
        SystemTime always;
        always.wYear = 1970;
        always.wMonth = 1;
        always.wDay = 1;
        AppendObservance(out, "STANDARD", always, zone.Bias, zone.Bias);
    } else {
        AppendObservance(out, "STANDARD", zone.StandardDate, daylight, standard);
        AppendObservance(out, "DAYLIGHT", zone.DaylightDate, standard, daylight);
    }
    out += "END:VTIMEZONE\r\n";
    return out;
}

ExportResult ICalendarExport(const TPDateBook* book, const RecordSelection& events,
                             const TPToDoList* list, const RecordSelection& items,
                             const CalendarOptions& options, const TextDrain& drain) {
    ExportResult result;
    std::string& out = result.text;
    // About 250 bytes of calendar per record: one allocation instead of a run of copies, or
    // room for one piece when the text is passed on as it grows.
    const size_t records =
        (book ? static_cast<size_t>(book->RecordCount()) : 0) + (list ? list->Count() : 0);
    out.reserve(drain ? (1 << 20) + 65536 : records * 256 + 4096);
    out +=
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lodestar//lodestar-export//EN\r\n"
        "CALSCALE:GREGORIAN\r\n";
    if (book && !options.floating) out += VTimeZoneText(options.zone, options.zoneName);
    if (book) {
        const RecordExceptions exceptions(*book);
        EventWriter::Shared shared;
        const std::string tzParam = options.floating ? std::string() : ";TZID=" + options.zoneName;
        shared.start = "DTSTART" + tzParam;
        shared.end = "DTEND" + tzParam;
        shared.exdate = "EXDATE" + tzParam;
        AppendContentLine(shared.stamp, "DTSTAMP", DateTimeText(options.eventStamp, true));
        for (size_t p = 0; p < book->Categories().size(); ++p) {
            std::string& line = shared.categoryLines.emplace_back();
            if (auto name = ExportCategoryName(book->Categories(), static_cast<int>(p));
                !Blank(name))
                AppendTextLine(line, "CATEGORIES", name);
        }
        RecordTally& tally = result.Tally("event");
        WriteRecordsInOrder(book->Count(), result, tally, drain,
                            [&](std::string& text, size_t i) -> const char* {
                                if (const char* why = SelectionRefusal(*book, i, events))
                                    return why;
                                return EventWriter(text, options, shared)
                                    .Write(*book, static_cast<int>(i), exceptions);
                            });
    }
    if (list) {
        std::string stamp;
        AppendContentLine(stamp, "DTSTAMP", DateTimeText(options.todoStamp, true));
        RecordTally& tally = result.Tally("to-do");
        WriteRecordsInOrder(list->Count(), result, tally, drain,
                            [&](std::string& text, size_t i) -> const char* {
                                if (const char* why = SelectionRefusal(*list, i, items)) return why;
                                WriteToDo(text, *list, i, stamp);
                                return nullptr;
                            });
    }
    out += "END:VCALENDAR\r\n";
    result.PassOn(drain, true);
    return result;
}

std::string CurrentZoneName() {
    namespace fs = std::filesystem;
    auto fromPath = [](const std::string& path) -> std::string {
        auto at = path.find("zoneinfo/");
        return at == std::string::npos ? std::string() : path.substr(at + 9);
    };
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string value = tz[0] == ':' ? tz + 1 : tz;
        std::error_code ec;
        if (!value.empty() && value[0] == '/') {
            if (auto name = fromPath(value); !name.empty()) return Sanitized(name);
        } else if (fs::is_regular_file(fs::path("/usr/share/zoneinfo") / value, ec)) {
            return Sanitized(value);
        }
        // A POSIX rule: its standard part.
        return Sanitized(value.substr(0, value.find(',')));
    }
    std::error_code ec;
    if (auto target = fs::read_symlink("/etc/localtime", ec); !ec)
        if (auto name = fromPath(target.string()); !name.empty()) return Sanitized(name);
    std::ifstream timezone("/etc/timezone");
    std::string line;
    if (std::getline(timezone, line) && !line.empty()) return Sanitized(line);
    return "UTC";
}

std::optional<DateTime> FileChangeTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<double>(st.st_mtime) / kSecondsPerDay + kUnixEpochDay;
}

}  // namespace lodestar
