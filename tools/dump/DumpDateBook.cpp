// lodestar-dump datebook FILE [--from DAY] [--to DAY] [--now MOMENT]: the events of a date book
// file with its indexes, the events of each day asked for and the pending alarms.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/Clock.h"
#include "common/Convert.h"
#include "common/IsoDate.h"
#include "datafiles/DateBook.h"
#include "datafiles/Recurrence.h"
#include "tools/Moment.h"
#include "tools/dump/Dump.h"

namespace lodestar::dump {
namespace {

// A date-time number as a local ISO text; null outside the years 1 to 9999.
void IsoDateTime(JsonWriter& out, std::optional<DateTime> value) {
    char text[32];
    // A length of 0 stands both for a missing value and for one that has no ISO text, so both
    // become null.
    const size_t n = value ? IsoDateTimeChars(*value, text) : 0;
    if (n == 0)
        out.Null();
    else
        out.String(std::string_view(text, n));
}

// Null keeps a value that could not be read as a number apart from a real 0.
void Number(JsonWriter& out, std::optional<int> value) {
    if (value)
        out.Int(*value);
    else
        out.Null();
}

// The fallback is used only when the option is absent, and must not be null then. With --from
// 2024-03-01 alone, --to falls back to the same text and both ends are that day.
DateTime DayOption(const ParsedArgs& parsed, const char* name, const std::string* fallback) {
    const std::string* text = parsed.Option(name);
    if (!text) text = fallback;
    auto day = tools::ParseMoment(*text, false);
    if (!day) throw UsageError{std::string(name) + " needs a date YYYY-MM-DD, not " + *text};
    return *day;
}

// Records written a block at a time on the writer's threads.
constexpr size_t kRecordsPerBlock = 256;

// The event's values are fetched by position and converted by the two lambdas, so one that does
// not convert becomes null and the rest of the record is still written. Key goes out before the
// value, as the writer expects, because it is called to supply the argument.
void Record(JsonWriter& out, const RecordStore& store, const EventRecordView& event) {
    auto number = [&](const char* key, int position) {
        Number(out.Key(key), TryStrToInt(event.Value(position)));
    };
    auto moment = [&](const char* key, int position) {
        IsoDateTime(out.Key(key), TryStrToFloat(event.Value(position)));
    };
    BeginRecord(out, store, static_cast<size_t>(event.Index()), event.IsDeleted(),
                event.IsPrivate());
    out.TextMember("description", event.Description());
    out.TextMember("note", event.Note());
    out.Member("hasNote", event.HasNote());
    moment("start", TPDateBook::kStart);
    moment("end", TPDateBook::kEnd);
    out.Member("untimed", event.IsUntimed());
    out.Member("alarmSet", event.AlarmSet());
    number("alarmAdvance", TPDateBook::kAlarmAdvance);
    number("alarmUnit", TPDateBook::kAlarmUnit);
    number("repeatType", TPDateBook::kRepeatType);
    number("repeatInterval", TPDateBook::kRepeatInterval);
    moment("repeatEnd", TPDateBook::kRepeatEnd);
    number("repeatDayValue", TPDateBook::kRepeatDayValue);
    number("repeatWeekValue", TPDateBook::kRepeatWeekValue);
    out.EndObject();
}

// Writes each entry as a pair, [day, record], in the order of the index. The record number goes
// out as the index holds it, without the 1 that Days adds for its one-time events.
void IndexPairs(JsonWriter& out, const std::vector<DayIndexEntry>& index) {
    out.BeginArray();
    out.Values(index.size(), 4096, [&index](JsonWriter& w, size_t i) {
        w.BeginArray();
        w.Int(index[i].day);
        w.Int(index[i].record);
        w.EndArray();
    });
    out.EndArray();
}

// What the day and month views find for each day from `first` to `last`: the one-time events of
// the day's start-day run and the repeating events that occur on it, no filter applied. The
// repeating events are tested 64 days at a time, each event's rule looked up once a block; the
// blocks are made on the writer's threads.
void Days(JsonWriter& out, const TPDateBook& book, int first, int last) {
    // An end before the start is no error: "days" is then an empty object.
    if (last < first) return;
    // Rounds up to whole blocks: a difference of 63 is 64 days and one block, a difference of 64
    // is 65 days and two.
    const auto blocks = static_cast<size_t>((last - first) / 64 + 1);
    out.Values(blocks, 1, [&book, first, last](JsonWriter& w, size_t b) {
        const int block = first + static_cast<int>(b) * 64;
        // The last block may be short. For 100 days, block 1 starts at first + 64 and has 36 days
        // left.
        const int days = std::min(64, last - block + 1);
        std::vector<DayFacts> facts;
        // Element k describes day block + k, and bit k of an event's mask stands for the same day,
        // so this order must be kept. A block cannot exceed 64 days, the width of the mask.
        for (int k = 0; k < days; ++k) facts.push_back(FactsOfDay(block + k));
        std::vector<std::vector<int>> occurring(static_cast<size_t>(days));
        for (int n : book.RepeatingEvents()) {
            // Visits only the set bits, since mask & (mask - 1) clears the lowest one: binary
            // 10010 gives day 1, then 10000 gives day 4. Repeating events are numbered from 1 and
            // Record counts from 0, hence n - 1.
            for (std::uint64_t mask = book.Record(n - 1).OccurrenceMask(facts); mask != 0;
                 mask &= mask - 1)
                occurring[static_cast<size_t>(std::countr_zero(mask))].push_back(n);
        }
        for (int k = 0; k < days; ++k) {
            const int day = block + k;
            w.Key(IsoDate(day));
            w.BeginObject();
            w.Key("oneTime").BeginArray();
            // The run also holds repeating events that start on this day, which belong in the
            // other list, so only repeat type 0 is kept. A type that is not a number is an empty
            // optional, which is not equal to 0. The 1 added makes these numbers count like those
            // of the repeating events.
            for (const auto& e : book.StartDayRun(day))
                if (TryStrToInt(book.Record(e.record).Value(TPDateBook::kRepeatType)) == 0)
                    w.Int(e.record + 1);
            w.EndArray();
            w.Key("repeating").BeginArray();
            for (int n : occurring[static_cast<size_t>(k)]) w.Int(n);
            w.EndArray();
            w.EndObject();
        }
    });
}

// The options are checked before the file is loaded, so a usage error prints no JSON. After that
// the order of the calls is the order of the members in the document.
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
        // Bounds the work and output of Days. A difference of exactly 100000 is allowed, and a
        // negative one passes too and ends as an empty "days".
        if (*to - *from > 100000) throw UsageError{"--from to --to spans more than 100000 days"};
    }
    if (const std::string* now = parsed.Option("--now")) {
        auto moment = tools::ParseMoment(*now, true);
        if (!moment) throw UsageError{"--now needs YYYY-MM-DDTHH:MM:SS, not " + *now};
        // Set before the book is loaded and asked for its pending alarms, so that a reading of the
        // clock in either gives this moment.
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
    // Runs on the writer's threads, so it only reads the book and writes to its own w.
    out.Values(book.Count(), kRecordsPerBlock, [&book](JsonWriter& w, size_t i) {
        Record(w, book.Records(), book.Record(static_cast<int>(i)));
    });
    out.EndArray();
    out.Key("startDayIndex");
    IndexPairs(out, book.StartDayIndex());
    out.Key("repeating").BeginArray();
    for (int n : book.RepeatingEvents()) out.Int(n);
    out.EndArray();
    out.Key("exceptions");
    IndexPairs(out, book.ExceptionIndex());
    out.Key("days").BeginObject();
    // Both ends are set together above, so testing one is enough; without either option "days"
    // stays empty.
    if (from) Days(out, book, DayNumber(*from), DayNumber(*to));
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
    // Comes after Finish, so the document is complete before the warning is printed; the exit
    // status stays 0 for a file cut short.
    if (book.Truncated()) WarnTruncated(file);
    return 0;
}

const Commands::Add kDateBook{Command{
    "datebook", "datebook FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--now YYYY-MM-DDTHH:MM:SS]",
    "the events of a date book file (datebook.dat), its indexes, days and pending alarms",
    DumpDateBook}};

}  // namespace
}  // namespace lodestar::dump
