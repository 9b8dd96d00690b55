// The to-do and date book dumps write their records as they go; what they print must stay the
// document that was built as a tree before: the same members in the same order, "error" where
// the first value that does not convert stands, null for what has no date or number. Random
// files (random texts and bytes, moved values, rules, exceptions and alarms) are read here into
// that tree and compared with what lodestar-dump prints for them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/Clock.h"
#include "common/CodePage.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "common/IsoDate.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "tests/dump/DumpSupport.h"
#include "tests/fixtures/ScopedEnv.h"

namespace lodestar {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Checks the streamed dumps against a second way of producing the same document. For a row of
// seeds a test builds a random data file, runs lodestar-dump on it, loads the same file in this
// process and assembles a JSON tree from the reader's getters. Printed turns that tree into text,
// which must equal the program's output byte for byte, so the order in which members are inserted
// matters as much as their values. The date book test also has to give both sides the same time
// zone and the same current moment.
constexpr const char* kZone = "EST5EDT,M3.2.0,M11.1.0";
// The moment the child gets through --now. The date book test sets the clock of this process to
// the same date and time with EncodeDate and EncodeTime, so the two must change together.
constexpr const char* kNow = "2026-03-14T10:20:30";

// The files hold code page 1252 bytes while JSON strings are UTF-8, so texts are converted before
// they enter the tree.
Json Text(std::string_view bytes) {
    return Cp1252ToUtf8(bytes);
}

Json TextList(const ValueList& values) {
    Json out = Json::array();
    for (size_t v = 0; v < values.size(); ++v) out.push_back(Text(values[v]));
    return out;
}

Json Categories(const std::vector<std::string>& names) {
    Json out = Json::array();
    for (const auto& n : names) out.push_back(Text(n));
    return out;
}

// Two spaces of indent and a final line break are part of the compared text. With the replace
// handler, invalid UTF-8 becomes a replacement character instead of an exception out of dump.
std::string Printed(const Json& doc) {
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Bytes of every kind: plain words, line breaks, quotes, control bytes and the upper half.
std::string RandomText(std::mt19937& rng) {
    static const char* const kPieces[] = {"milk",    " ",          "\r\n", "\"",   "\\",
                                          "caf\xE9", "\x01",       "\t",   "\x7F", "\x80\x9F\xFF",
                                          "12",      "Garden plan"};
    std::string text;
    // Zero pieces is a valid draw, so empty texts occur too.
    const int pieces = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[std::uniform_int_distribution<size_t>(0, std::size(kPieces) - 1)(rng)];
    return text;
}

// Both ends are included: Between(rng, 0, 3) == 0 holds for one draw in four on average. A call
// advances the generator, so adding or moving one changes the data drawn after it for the same
// seed.
int Between(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

Json ToDoTree(const std::string& file) {
    TPToDoList list;
    list.SetInputFile(file);
    list.LoadFromInputFile();
    Json records = Json::array();
    for (size_t r = 0; r < list.Count(); ++r) {
        // Selects the record that the getters without an index read from here on.
        list.SetEntryIndex(static_cast<int>(r));
        Json rec;
        rec["index"] = r;
        rec["values"] = TextList(list.Values(r));
        rec["deleted"] = list.IsDeleted();
        rec["private"] = list.IsPrivate();
        rec["completed"] = list.IsCompleted();
        // Stores one converted value and tells whether that worked. The right side of the
        // assignment runs first, so when `get` throws, no member is left under `key`.
        auto converted = [&](const char* key, auto get) {
            try {
                rec[key] = get();
                return true;
            } catch (const ConvertError& e) {
                // The first failure alone is kept, at the point reached in the member order. If
                // priority and category both fail, "error" stands where "priority" would have been
                // and carries the message for the priority.
                if (!rec.contains("error")) rec["error"] = e.what();
                return false;
            }
        };
        converted("priority", [&] { return list.Priority(); });
        converted("category", [&] { return list.CategoryPosition(); });
        rec["description"] = Text(list.Description());
        rec["note"] = Text(list.Note());
        rec["hasNote"] = list.HasNote();
        // hasDueDate is derived from the stored dueDate, so both are absent when the date does not
        // convert.
        if (converted("dueDate", [&] { return list.DueDate(); }))
            rec["hasDueDate"] = TPToDoList::IsDueDate(rec["dueDate"].get<double>());
        records.push_back(std::move(rec));
    }
    return Json{{"file", file},
                {"truncated", list.Truncated()},
                {"categories", Categories(list.Categories())},
                {"records", std::move(records)}};
}

// Null has two sources: a field that held no number, and a number for which IsoDateTime gives no
// text, as can happen with the extreme start values drawn below.
Json IsoOrNull(std::optional<DateTime> value) {
    if (!value) return nullptr;
    auto text = IsoDateTime(*value);
    if (!text) return nullptr;
    return *text;
}

Json NumberOrNull(std::optional<int> value) {
    if (!value) return nullptr;
    return *value;
}

// An entry becomes a two-element array, day first and record second.
Json Pairs(const std::vector<DayIndexEntry>& index) {
    Json out = Json::array();
    for (const auto& e : index) out.push_back(Json::array({e.day, e.record}));
    return out;
}

Json DateBookTree(const std::string& file, int fromDay, int toDay) {
    TPDateBook book;
    book.SetInputFile(file);
    book.LoadFromInputFile();
    Json records = Json::array();
    for (int i = 0; i < book.RecordCount(); ++i) {
        book.SetEntryIndex(i);
        // Unlike the to-do getters, these lookups do not throw: a field that does not convert
        // becomes null, and the record gets no "error" member.
        auto number = [&](int position) { return NumberOrNull(TryStrToInt(book.Value(position))); };
        auto moment = [&](int position) { return IsoOrNull(TryStrToFloat(book.Value(position))); };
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
        records.push_back(std::move(r));
    }
    Json days = Json::object();
    // Both ends belong to the range, and a day without events still gets its member with two empty
    // arrays.
    for (int d = fromDay; d <= toDay; ++d) {
        Json oneTime = Json::array(), repeating = Json::array();
        // StartDayRun gives record indexes from 0, but the document numbers events from 1, hence
        // the + 1. A repeat type that is not a number compares unequal to 0, so such a record is
        // left out of oneTime.
        for (const auto& e : book.StartDayRun(d)) {
            book.SetEntryIndex(e.record);
            if (TryStrToInt(book.Value(TPDateBook::kRepeatType)) == 0)
                oneTime.push_back(e.record + 1);
        }
        // These numbers already count from 1: event 5 is selected as index 4 for OccursOn and
        // printed as 5.
        for (int n : book.RepeatingEvents()) {
            book.SetEntryIndex(n - 1);
            if (book.OccursOn(d)) repeating.push_back(n);
        }
        days[IsoDate(d)] =
            Json{{"oneTime", std::move(oneTime)}, {"repeating", std::move(repeating)}};
    }
    Json alarms = Json::array();
    for (const auto& a : book.PendingAlarms())
        alarms.push_back(Json{{"moment", IsoOrNull(a.moment)}, {"record", a.record}});
    // Members print in the order written here. `days` and `alarms` are complete by now, and their
    // loops moved the selected entry, so what follows reads whole lists and not the current
    // record.
    return Json{{"file", file},
                {"truncated", book.Truncated()},
                {"categories", Categories(book.Categories())},
                {"records", std::move(records)},
                {"startDayIndex", Pairs(book.StartDayIndex())},
                {"repeating", Json(book.RepeatingEvents())},
                {"exceptions", Pairs(book.ExceptionIndex())},
                {"days", std::move(days)},
                {"pendingAlarms", std::move(alarms)}};
}

class StreamedDump : public dumptest::DumpFolderTest {
  protected:
    // Handed to the child alone; it does not change the zone of this process.
    const dumptest::DumpOptions zone_{.env = {{"TZ", kZone}}};
};

TEST_F(StreamedDump, ToDoListPrintsTheTreeItStandsFor) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded per round, so a failing seed named in the trace can be run again with the same
        // data under the same standard library.
        std::mt19937 rng(seed);
        fixtures::ToDoBuilder b;
        b.Category(1, RandomText(rng)).Category(3, "Errands");
        for (int i = 0; i < 40; ++i) {
            fixtures::ToDoItem t;
            t.id = i;
            t.status = Between(rng, 0, 5) == 0 ? 128 : 0;
            t.description = RandomText(rng);
            t.note = Between(rng, 0, 2) == 0 ? RandomText(rng) : "";
            // A quarter of the items have no due date, a quarter get one from a range of about 63
            // years either side of 1970, and the other half fall within 400 days of one fixed
            // moment.
            const int due = Between(rng, 0, 3);
            t.due = due == 0   ? fixtures::kNoDueDate
                    : due == 1 ? Between(rng, -2000000000, 2000000000)
                               : 1700000000 + 86400 * Between(rng, -400, 400);
            t.completed = Between(rng, 0, 1);
            // Drawn from a range wider than one to five, so unusual numbers pass through both
            // sides as well.
            t.priority = Between(rng, -1, 6);
            t.isPrivate = Between(rng, 0, 3) == 0;
            t.category = Between(rng, 0, 20);
            // A field under another code moves the values after it, so some do not convert.
            if (Between(rng, 0, 3) == 0) t.codes[Between(rng, 1, 10)] = Between(rng, 0, 7);
            b.Add(t);
        }
        const std::string file = (dir_ / ("todo" + std::to_string(seed) + ".dat")).string();
        b.WriteTo(file);
        auto r = dumptest::RunDump({"todo", file}, zone_);
        ASSERT_EQ(r.status, 0) << r.err;
        // The tree is read from the file the child was given, and its path is part of the
        // document, so both sides must use the same spelling.
        EXPECT_EQ(r.out, Printed(ToDoTree(file)));
    }
}

TEST_F(StreamedDump, DateBookPrintsTheTreeItStandsFor) {
    // The tree is built in this process, so it needs the zone that the child receives through
    // zone_; ScopedEnv limits the change to this test.
    fixtures::ScopedEnv tz("TZ", kZone);
    const DateTime now = EncodeDate(2026, 3, 14) + EncodeTime(10, 20, 30);
    // Set before the first tree is built, so that pendingAlarms on this side is worked out for the
    // moment the child is told.
    SetClock([now] { return now; });
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        fixtures::DateBookBuilder b;
        b.Category(1, RandomText(rng)).Category(2, "Personal");
        for (int i = 0; i < 40; ++i) {
            fixtures::DateBookEvent e;
            e.id = i;
            e.status = Between(rng, 0, 6) == 0 ? 128 : 0;
            // Around the day of the run, and now and then far outside any year a text can show.
            e.start = Between(rng, 0, 9) == 0
                          ? Between(rng, -2000000000, 2000000000)
                          : fixtures::UtcSeconds(2026, 3, Between(rng, 1, 28), Between(rng, 0, 23));
            // Zero to eight quarters of an hour, so an event may end at the moment it starts and
            // lasts two hours at most.
            e.end = e.start + 900 * Between(rng, 0, 8);
            e.description = RandomText(rng);
            e.note = Between(rng, 0, 2) == 0 ? RandomText(rng) : "";
            e.untimed = Between(rng, 0, 4) == 0;
            e.isPrivate = Between(rng, 0, 4) == 0;
            e.category = Between(rng, 0, 3);
            e.alarm = Between(rng, 0, 2) == 0;
            e.advance = Between(rng, 0, 90);
            e.unit = Between(rng, 0, 2);
            // About half of the events repeat. Their end is either 0 or 200 days after the start;
            // even the latest start gives 2000000000 + 17280000 = 2017280000, which still fits a
            // signed 32-bit number.
            if (Between(rng, 0, 1) == 0) {
                const int type = Between(rng, 1, 5);
                e.repeat = fixtures::Rule(type, Between(rng, 1, 3),
                                          Between(rng, 0, 1) ? 0 : e.start + 86400 * 200,
                                          Between(rng, 0, 127), Between(rng, 0, 11));
                // Seven days after the start, which is an occurrence for some rules and not for
                // others; both kinds must be listed alike.
                if (Between(rng, 0, 2) == 0) e.repeat.exceptions = {e.start + 86400 * 7};
            }
            b.Event(e);
        }
        const std::string file = (dir_ / ("datebook" + std::to_string(seed) + ".dat")).string();
        b.WriteTo(file);
        auto r = dumptest::RunDump(
            {"datebook", file, "--from", "2026-03-10", "--to", "2026-03-20", "--now", kNow}, zone_);
        ASSERT_EQ(r.status, 0) << r.err;
        // 10 March plus 10 is 20 March, the same eleven days the child is asked for with --from
        // and --to.
        const int from = DayNumber(EncodeDate(2026, 3, 10));
        EXPECT_EQ(r.out, Printed(DateBookTree(file, from, from + 10)));
    }
}

}  // namespace
}  // namespace lodestar
