// lodestar-dump datebook FILE [--from DAY] [--to DAY] [--now MOMENT]: the events of a date book
// file with its indexes, the events of each day asked for and the pending alarms.

#include <cstdio>
#include <optional>

#include "common/Clock.h"
#include "common/Convert.h"
#include "common/IsoDate.h"
#include "datafiles/DateBook.h"
#include "tools/Moment.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// A date-time number as a local ISO text; null outside the years 1 to 9999.
void IsoDateTime(JsonWriter& out, std::optional<DateTime> value) {
    char text[32];
    const size_t n = value ? IsoDateTimeChars(*value, text) : 0;
    if (n == 0)
        out.Null();
    else
        out.String(std::string_view(text, n));
}

void Number(JsonWriter& out, std::optional<int> value) {
    if (value)
        out.Int(*value);
    else
        out.Null();
}

DateTime DayOption(const ParsedArgs& parsed, const char* name, const std::string* fallback) {
    const std::string* text = parsed.Option(name);
    if (!text) text = fallback;
    auto day = tools::ParseMoment(*text, false);
    if (!day) throw UsageError{std::string(name) + " needs a date YYYY-MM-DD, not " + *text};
    return *day;
}

void Record(JsonWriter& out, TPDateBook& book, int i) {
    book.SetEntryIndex(i);
    auto number = [&](const char* key, int position) {
        Number(out.Key(key), TryStrToInt(book.Value(position)));
    };
    auto moment = [&](const char* key, int position) {
        IsoDateTime(out.Key(key), TryStrToFloat(book.Value(position)));
    };
    out.BeginObject();
    out.Member("index", i);
    out.Key("values").BeginArray();
    const RecordStore& store = book.Records();
    const auto r = static_cast<size_t>(i);
    for (size_t v = 0; v < store.ValueCount(r); ++v) out.Text(store.Value(r, v));
    out.EndArray();
    out.Member("deleted", book.IsDeleted());
    out.Member("private", book.IsPrivate());
    out.TextMember("description", book.Description());
    out.TextMember("note", book.Note());
    out.Member("hasNote", book.HasNote());
    moment("start", TPDateBook::kStart);
    moment("end", TPDateBook::kEnd);
    out.Member("untimed", book.IsUntimed());
    out.Member("alarmSet", book.AlarmSet());
    number("alarmAdvance", TPDateBook::kAlarmAdvance);
    number("alarmUnit", TPDateBook::kAlarmUnit);
    number("repeatType", TPDateBook::kRepeatType);
    number("repeatInterval", TPDateBook::kRepeatInterval);
    moment("repeatEnd", TPDateBook::kRepeatEnd);
    number("repeatDayValue", TPDateBook::kRepeatDayValue);
    number("repeatWeekValue", TPDateBook::kRepeatWeekValue);
    out.EndObject();
}

void IndexPairs(JsonWriter& out, const std::vector<DayIndexEntry>& index) {
    out.BeginArray();
    for (const auto& e : index) {
        out.BeginArray();
        out.Int(e.day);
        out.Int(e.record);
        out.EndArray();
    }
    out.EndArray();
}

// What the day and month views find for one day: the one-time events of the day's start-day
// run and the repeating events that occur on it, no filter applied.
void Day(JsonWriter& out, TPDateBook& book, int day) {
    out.BeginObject();
    out.Key("oneTime").BeginArray();
    for (const auto& e : book.StartDayRun(day)) {
        book.SetEntryIndex(e.record);
        if (TryStrToInt(book.Value(TPDateBook::kRepeatType)) == 0) out.Int(e.record + 1);
    }
    out.EndArray();
    out.Key("repeating").BeginArray();
    for (int n : book.RepeatingEvents()) {
        book.SetEntryIndex(n - 1);
        if (book.OccursOn(day)) out.Int(n);
    }
    out.EndArray();
    out.EndObject();
}

int DumpDateBook(const std::vector<std::string>& args) {
    ParsedArgs parsed = ParseArgs(args, {"--from", "--to", "--now"});
    if (parsed.positional.size() != 1) throw UsageError{"datebook needs exactly one FILE"};
    const std::string& file = parsed.positional[0];

    std::optional<DateTime> from, to;
    if (parsed.Option("--from") || parsed.Option("--to")) {
        // One end alone asks for that one day.
        const std::string* other =
            parsed.Option("--from") ? parsed.Option("--from") : parsed.Option("--to");
        from = DayOption(parsed, "--from", other);
        to = DayOption(parsed, "--to", other);
        if (*to - *from > 100000) throw UsageError{"--from to --to spans more than 100000 days"};
    }
    if (const std::string* now = parsed.Option("--now")) {
        auto moment = tools::ParseMoment(*now, true);
        if (!moment) throw UsageError{"--now needs YYYY-MM-DDTHH:MM:SS, not " + *now};
        SetClock([m = *moment] { return m; });
    }

    TPDateBook book;
    book.SetInputFile(file);
    book.LoadFromInputFile();

    JsonWriter out;
    out.BeginObject();
    out.StringMember("file", file);
    out.Member("truncated", book.Truncated());
    out.Key("categories");
    TextList(out, book.Categories());
    out.Key("records").BeginArray();
    for (int i = 0; i < book.RecordCount(); ++i) Record(out, book, i);
    out.EndArray();
    out.Key("startDayIndex");
    IndexPairs(out, book.StartDayIndex());
    out.Key("repeating").BeginArray();
    for (int n : book.RepeatingEvents()) out.Int(n);
    out.EndArray();
    out.Key("exceptions");
    IndexPairs(out, book.ExceptionIndex());
    out.Key("days").BeginObject();
    if (from)
        for (int d = DayNumber(*from); d <= DayNumber(*to); ++d) {
            out.Key(IsoDate(d));
            Day(out, book, d);
        }
    out.EndObject();
    out.Key("pendingAlarms").BeginArray();
    for (const auto& a : book.PendingAlarms()) {
        out.BeginObject();
        IsoDateTime(out.Key("moment"), a.moment);
        out.Member("record", a.record);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    out.Finish();
    if (book.Truncated()) WarnTruncated(file);
    return 0;
}

const Commands::Add kDateBook{Command{
    "datebook", "datebook FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--now YYYY-MM-DDTHH:MM:SS]",
    "the events of a date book file (datebook.dat), its indexes, days and pending alarms",
    DumpDateBook}};

}  // namespace
}  // namespace lodestar::dump
