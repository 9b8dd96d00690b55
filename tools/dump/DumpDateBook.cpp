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
Json IsoDateTime(std::optional<DateTime> value) {
    if (!value) return nullptr;
    auto text = lodestar::IsoDateTime(*value);
    if (!text) return nullptr;
    return *text;
}

Json Number(std::optional<int> value) {
    if (!value) return nullptr;
    return *value;
}

DateTime DayOption(const ParsedArgs& parsed, const char* name, const std::string* fallback) {
    const std::string* text = parsed.Option(name);
    if (!text) text = fallback;
    auto day = tools::ParseMoment(*text, false);
    if (!day) throw UsageError{std::string(name) + " needs a date YYYY-MM-DD, not " + *text};
    return *day;
}

Json Record(TPDateBook& book, int i) {
    book.SetEntryIndex(i);
    auto number = [&](int position) { return Number(TryStrToInt(book.Value(position))); };
    auto moment = [&](int position) { return IsoDateTime(TryStrToFloat(book.Value(position))); };
    Json r;
    r["index"] = i;
    r["values"] = TextList(book.Values(i));
    r["deleted"] = book.IsDeleted();
    r["private"] = book.IsPrivate();
    r["description"] = Text(book.Description());
    r["note"] = Text(book.Note());
    r["hasNote"] = book.HasNote();
    r["start"] = moment(TPDateBook::kStart);
    r["end"] = moment(TPDateBook::kEnd);
    r["untimed"] = book.IsUntimed();
    r["alarmSet"] = book.AlarmSet();
    r["alarmAdvance"] = number(TPDateBook::kAlarmAdvance);
    r["alarmUnit"] = number(TPDateBook::kAlarmUnit);
    r["repeatType"] = number(TPDateBook::kRepeatType);
    r["repeatInterval"] = number(TPDateBook::kRepeatInterval);
    r["repeatEnd"] = moment(TPDateBook::kRepeatEnd);
    r["repeatDayValue"] = number(TPDateBook::kRepeatDayValue);
    r["repeatWeekValue"] = number(TPDateBook::kRepeatWeekValue);
    return r;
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
Json Day(TPDateBook& book, int day) {
    Json oneTime = Json::array(), repeating = Json::array();
    for (const auto& e : book.StartDayRun(day)) {
        book.SetEntryIndex(e.record);
        if (TryStrToInt(book.Value(TPDateBook::kRepeatType)) == 0) oneTime.push_back(e.record + 1);
    }
    for (int n : book.RepeatingEvents()) {
        book.SetEntryIndex(n - 1);
        if (book.OccursOn(day)) repeating.push_back(n);
    }
    Json out;
    out["oneTime"] = std::move(oneTime);
    out["repeating"] = std::move(repeating);
    return out;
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
    for (int i = 0; i < book.RecordCount(); ++i) out.Value(Record(book, i));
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
            out.Value(Day(book, d));
        }
    out.EndObject();
    out.Key("pendingAlarms").BeginArray();
    for (const auto& a : book.PendingAlarms()) {
        Json alarm;
        alarm["moment"] = IsoDateTime(a.moment);
        alarm["record"] = a.record;
        out.Value(alarm);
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
