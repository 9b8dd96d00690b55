#include "export/ICalendarExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <libical/ical.h>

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

std::string DateText(int day) {
    DateParts d = DecodeDate(day);
    std::string text;
    Digits(text, d.year, 4);
    Digits(text, d.month, 2);
    Digits(text, d.day, 2);
    return text;
}

std::string DateTimeText(DateTime value, bool utc = false) {
    LocalParts p = Split(value);
    std::string text;
    text.reserve(16);
    Digits(text, p.year, 4);
    Digits(text, p.month, 2);
    Digits(text, p.day, 2);
    text += 'T';
    Digits(text, p.hour, 2);
    Digits(text, p.minute, 2);
    Digits(text, p.second, 2);
    if (utc) text += 'Z';
    return text;
}

icaltimetype IcalTime(DateTime value, bool isDate, bool utc) {
    icaltimetype t = icaltime_null_time();
    LocalParts p = Split(value);
    t.year = p.year;
    t.month = p.month;
    t.day = p.day;
    if (isDate) {
        t.is_date = 1;
    } else {
        t.hour = p.hour;
        t.minute = p.minute;
        t.second = p.second;
    }
    // Asked once: the events are written on several threads, and libical sets its zones up on
    // the first call.
    static icaltimezone* const kUtc = icaltimezone_get_utc_timezone();
    if (utc) t.zone = kUtc;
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

// The first line of a description is the calendar's summary; the rest, unless it is only
// blanks and line breaks, goes to the top of the description text, above the note.
struct SplitText {
    std::string summary, details;
};

SplitText Split(const std::string& description, const std::string& note) {
    SplitText t;
    const size_t eol = description.find('\n');
    t.summary = description.substr(0, eol);
    if (eol != std::string::npos) {
        std::string_view rest = std::string_view(description).substr(eol + 1);
        if (std::any_of(rest.begin(), rest.end(),
                        [](char c) { return static_cast<unsigned char>(c) > ' '; }))
            t.details = rest;
    }
    if (!note.empty()) t.details += t.details.empty() ? note : "\n\n" + note;
    return t;
}

void AppendSummary(std::string& out, const std::string& description, const std::string& note) {
    SplitText t = Split(description, note);
    if (!Blank(t.summary)) AppendTextLine(out, "SUMMARY", t.summary);
    if (!Blank(t.details)) AppendTextLine(out, "DESCRIPTION", t.details);
}

class EventWriter {
  public:
    /// What every event shares: the TZID parameter (";TZID=" and the zone's name, empty for
    /// floating times) and the DTSTAMP line.
    struct Shared {
        std::string tzParam, stamp;
    };
    EventWriter(std::string& out, const CalendarOptions& options, const Shared& shared)
        : out_(out), options_(options), tzParam_(shared.tzParam), stamp_(shared.stamp) {}

    // Record `index` of the book; why it is left out, or null when it is written.
    const char* Write(const TPDateBook& book, int index, std::span<const int> exceptions);

  private:
    void Time(const char* name, DateTime value, bool untimed) {
        if (untimed) {
            AppendContentLine(out_, std::string_view(Named(name, ";VALUE=DATE")),
                              DateText(DayNumber(value)));
        } else {
            AppendContentLine(out_, std::string_view(Named(name, tzParam_)), DateTimeText(value));
        }
    }
    // A property's name with its parameters, in a scratch text of its thread's own.
    static const std::string& Named(std::string_view name, std::string_view parameters) {
        thread_local std::string text;
        text.assign(name).append(parameters);
        return text;
    }

    std::string& out_;
    const CalendarOptions& options_;
    const std::string& tzParam_;
    const std::string& stamp_;
};

const char* EventWriter::Write(const TPDateBook& book, int index, std::span<const int> exceptions) {
    const EventRecordView event = book.Record(index);
    auto start = TryStrToFloat(event.Value(TPDateBook::kStart));
    if (!start || !IsCalendarDay(*start)) return "no start date";
    const bool untimed = event.IsUntimed();
    const int startDay = DayNumber(*start);
    DateTime end = TryStrToFloat(event.Value(TPDateBook::kEnd)).value_or(*start);

    RepeatMapping repeat;
    DateTime shift = 0;  // days DTSTART moves to reach the rule's first day
    if (event.IsRepeating()) {
        repeat = MapRepeat(RecordRule(event), exceptions);
        if (!repeat.occurs)
            return MapRepeat(RecordRule(event), {}).occurs
                       ? "no occurrence left after the exceptions"
                       : "its repeat rule gives no day";
        shift = repeat.firstDay - startDay;
    }
    const DateTime first = *start + shift;

    out_ += "BEGIN:VEVENT\r\n";
    // The record id as the file holds it, which a shifted record makes a text in the code page.
    AppendTextLine(out_, "UID",
                   "datebook-" + ExportText(event.Value(TPDateBook::kRecordId)) + "@lodestar");
    out_ += stamp_;
    if (untimed) {
        Time("DTSTART", first, true);
        Time("DTEND", first + 1, true);
    } else {
        Time("DTSTART", first, false);
        // An end that is not after the start has no place in a calendar: the event then lasts
        // no time, said outright, since a reader without DTEND may take an hour.
        Time("DTEND", IsCalendarDay(end) && end > *start ? end + shift : first, false);
    }
    AppendSummary(out_, ExportText(event.Description()), ExportText(event.Note()));
    if (event.IsPrivate()) out_ += "CLASS:PRIVATE\r\n";
    if (event.IsDeleted()) out_ += "X-LODESTAR-DELETED:TRUE\r\n";
    if (auto category = TryStrToInt(event.Value(TPDateBook::kCategory)); category && *category > 0)
        if (auto name = ExportCategoryName(book.Categories(), *category); !Blank(name))
            AppendTextLine(out_, "CATEGORIES", name);

    if (event.IsRepeating()) {
        icalrecurrencetype rule = repeat.rule;
        if (IsCalendarDay(repeat.endDay)) {
            // The end of the repeat end's day, so that the day's own occurrence stays.
            if (untimed)
                rule.until = IcalTime(repeat.endDay, true, false);
            else if (options_.floating)
                rule.until = IcalTime(repeat.endDay + EncodeTime(23, 59, 59), false, false);
            else
                rule.until = IcalTime(
                    LocalToUtc(repeat.endDay + EncodeTime(23, 59, 59), options_.zone), false, true);
        }
        char* text = icalrecurrencetype_as_string_r(&rule);
        if (text) {
            AppendContentLine(out_, "RRULE", text);
            std::free(text);
        }
        if (!repeat.exceptionDays.empty()) {
            std::string days;
            const DateTime timeOfDay = *start - startDay;
            for (int day : repeat.exceptionDays) {
                if (!days.empty()) days += ',';
                days += untimed ? DateText(day) : DateTimeText(day + timeOfDay);
            }
            AppendContentLine(out_, untimed ? "EXDATE;VALUE=DATE" : "EXDATE" + tzParam_, days);
        }
    }
    // The viewer gives deleted events no alarm; neither does the calendar.
    if (event.AlarmSet() && !event.IsDeleted()) {
        int advance = TryStrToInt(event.Value(TPDateBook::kAlarmAdvance)).value_or(0);
        int unit = TryStrToInt(event.Value(TPDateBook::kAlarmUnit)).value_or(-1);
        out_ += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
        // A display alarm must say something: the alarm box's own caption when the event
        // has no text.
        const std::string text = ExportText(event.Description());
        AppendTextLine(out_, "DESCRIPTION", Blank(text) ? "Lodestar Alarm" : text);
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

void WriteToDo(std::string& out, const TPToDoList& list, size_t index,
               const CalendarOptions& options) {
    const ToDoRecordView item = list.Record(static_cast<int>(index));
    out += "BEGIN:VTODO\r\n";
    AppendTextLine(
        out, "UID",
        "todo-" + ExportText(list.Records().Value(index, TPToDoList::kRecordId)) + "@lodestar");
    AppendContentLine(out, "DTSTAMP", DateTimeText(options.todoStamp, true));
    AppendSummary(out, ExportText(item.Description()), ExportText(item.Note()));
    try {
        DateTime due = item.DueDate();
        if (TPToDoList::IsDueDate(due) && IsCalendarDay(due))
            AppendContentLine(out, "DUE;VALUE=DATE", DateText(DayNumber(due)));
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

icalcomponent* Observance(icalcomponent_kind kind, const SystemTime& onset, int fromMinutes,
                          int toMinutes) {
    icalcomponent* c = icalcomponent_new(kind);
    DateTime first;
    if (onset.wYear != 0) {
        first = EncodeDate(onset.wYear, onset.wMonth, std::max<int>(onset.wDay, 1));
    } else {
        first = NthWeekdayOfMonth(1970, onset.wMonth, onset.wDay, onset.wDayOfWeek + 1);
    }
    first += EncodeTime(onset.wHour % 24, onset.wMinute % 60, 0);
    icalcomponent_add_property(c, icalproperty_new_dtstart(IcalTime(first, false, false)));
    icalcomponent_add_property(c, icalproperty_new_tzoffsetfrom(-fromMinutes * 60));
    icalcomponent_add_property(c, icalproperty_new_tzoffsetto(-toMinutes * 60));
    if (onset.wYear == 0) {
        icalrecurrencetype r;
        icalrecurrencetype_clear(&r);
        r.freq = ICAL_YEARLY_RECURRENCE;
        r.by_month[0] = static_cast<short>(onset.wMonth);
        r.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        int position = onset.wDay >= 5 ? -1 : std::max<int>(onset.wDay, 1);
        int weekday = onset.wDayOfWeek % 7 + 1;
        int magnitude = weekday + 8 * (position < 0 ? 1 : position);
        r.by_day[0] = static_cast<short>(position < 0 ? -magnitude : magnitude);
        r.by_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        icalcomponent_add_property(c, icalproperty_new_rrule(r));
    }
    return c;
}

}  // namespace

std::string VTimeZoneText(const TimeZoneInfo& zone, const std::string& name) {
    icalcomponent* tz = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(tz, icalproperty_new_tzid(name.c_str()));
    const int standard = zone.Bias + zone.StandardBias, daylight = zone.Bias + zone.DaylightBias;
    if (zone.StandardDate.wMonth == 0 || zone.DaylightDate.wMonth == 0) {
        // No daylight time: the reader then applies the bias alone.
        SystemTime always;
        always.wYear = 1970;
        always.wMonth = 1;
        always.wDay = 1;
        icalcomponent_add_component(
            tz, Observance(ICAL_XSTANDARD_COMPONENT, always, zone.Bias, zone.Bias));
    } else {
        icalcomponent_add_component(
            tz, Observance(ICAL_XSTANDARD_COMPONENT, zone.StandardDate, daylight, standard));
        icalcomponent_add_component(
            tz, Observance(ICAL_XDAYLIGHT_COMPONENT, zone.DaylightDate, standard, daylight));
    }
    char* text = icalcomponent_as_ical_string_r(tz);
    std::string out = text ? text : "";
    std::free(text);
    icalcomponent_free(tz);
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
        const auto exceptions = ExceptionsByRecord(*book);
        EventWriter::Shared shared;
        shared.tzParam = options.floating ? std::string() : ";TZID=" + options.zoneName;
        AppendContentLine(shared.stamp, "DTSTAMP", DateTimeText(options.eventStamp, true));
        RecordTally& tally = result.Tally("event");
        WriteRecordsInOrder(book->Count(), result, tally, drain,
                            [&](std::string& text, size_t i) -> const char* {
                                if (const char* why = SelectionRefusal(*book, i, events))
                                    return why;
                                return EventWriter(text, options, shared)
                                    .Write(*book, static_cast<int>(i), exceptions[i]);
                            });
    }
    if (list) {
        RecordTally& tally = result.Tally("to-do");
        WriteRecordsInOrder(list->Count(), result, tally, drain,
                            [&](std::string& text, size_t i) -> const char* {
                                if (const char* why = SelectionRefusal(*list, i, items)) return why;
                                WriteToDo(text, *list, i, options);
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
