// Date book files converted to the handheld's date book database and read back, in a zone with
// daylight time, so that every time is the local time the viewer shows.

#include <gtest/gtest.h>

#include "builders/DateBookBuilder.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "handheld/HandheldRecords.h"
#include "tests/fixtures/Zones.h"
#include "tests/handheld/ConversionSupport.h"

namespace lodestar {
namespace {

using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::Rule;
using handheldtest::Convert;
using namespace std::string_literals;

// Builds date book images in memory, converts them with the zone set to US Eastern, and checks the
// decoded records, their order and the notes on what had to change. The helpers turn local dates
// into the file's seconds and into the handheld's packed days, so one calendar date can state both
// input and expectation. A test fills events, adds them to a builder, passes the built image to
// Convert and decodes the records it returns. The zone has to be in place before Convert runs,
// because the file stores moments while the handheld stores wall-clock times.
class ConvertDateBook : public testing::Test {
  protected:
    // The same zone that At encodes with must be the one the converter decodes with; otherwise
    // 09:30 in a test would come back hours away.
    void SetUp() override {
        SetTimeZone([] { return fixtures::UsEastern(); });
    }
    // Takes the lambda out again, so the zone does not stay set for whatever runs later in the
    // same process.
    void TearDown() override { SetTimeZone(nullptr); }

    // Hour and minute default to 0, so a call with only a date means local midnight of that day,
    // which is how the untimed events and most repeat ends below are written.
    static std::int32_t At(int y, int mo, int d, int h = 0, int mi = 0) {
        return fixtures::LocalSeconds(EncodeDateTime(y, mo, d, h, mi, 0), fixtures::UsEastern());
    }
    // PackDay gives an optional that is dereferenced unchecked, so the date must lie within 1904
    // to 2031. The packed form is (year - 1904) << 9 | month << 5 | day: 2004-03-15 gives 0xC800 |
    // 0x60 | 0x0F = 0xC86F.
    static std::uint16_t Packed(int y, int m, int d) {
        return *PackDay(static_cast<int>(EncodeDate(y, m, d)));
    }
    // Fills only what an event needs and leaves the rest at the builder's defaults; tests then set
    // alarm, repeat, note or status on the result. Start and end are not compared here, so an
    // event may end before it starts.
    static DateBookEvent Event(std::int32_t id, std::int32_t start, std::int32_t end,
                               std::string description) {
        DateBookEvent e;
        e.id = id;
        e.start = start;
        e.end = end;
        e.description = std::move(description);
        return e;
    }
};

// The worked example: a weekly meeting on Monday and Wednesday with an alarm and one exception.
TEST_F(ConvertDateBook, TheWeeklyMeetingGivesTheHandheldsBytes) {
    // Compares the record byte for byte, where the other tests go through DecodeEvent, so an error
    // made alike in encoding and decoding would still show here.
    DateBookBuilder file;
    DateBookEvent team = Event(1, At(2004, 3, 15, 9, 30), At(2004, 3, 15, 10, 15), "Team");
    team.alarm = true;
    team.advance = 10;
    // The day mask counts from Sunday as bit 0: 0x0A is 1 << 1 | 1 << 3, Monday and Wednesday. An
    // end in 2036 is beyond what a packed date can hold and so means a repeat without end, the FF
    // FF in the bytes below.
    team.repeat = Rule(2, 1, At(2036, 1, 1), 0x0A);
    // Two moments on one day: the handheld stores exceptions as days, so both collapse into a
    // single entry.
    team.repeat.exceptions = {At(2004, 3, 22, 9, 30), At(2004, 3, 22, 23, 59)};
    file.Event(team);
    auto r = Convert(HandheldKind::DateBook, file.Build());
    ASSERT_EQ(r.Records().size(), 1u);
    // In order: start 9:30 and end 10:15, day 0xC86F, a flag byte 0x6C with four bits set for the
    // four parts that follow, and padding; alarm 10 in minutes; the repeat; an exception count of
    // 1 with 2004-03-22 as 0xC876; the description with its zero byte. The s suffix is needed
    // because a plain C string would end at the first zero inside.
    EXPECT_EQ(r.Records()[0].data,
              "\x09\x1E\x0A\x0F\xC8\x6F\x6C\x00"
              "\x0A\x00"
              "\x02\x00\xFF\xFF\x01\x0A\x00\x00"
              "\x00\x01\xC8\x76"
              "Team\0"s);
    EXPECT_EQ(r.back.name, "DatebookDB");
    EXPECT_EQ(r.back.creator, "date");
    EXPECT_EQ(r.back.appInfo.size(), 280u);
    EXPECT_EQ(r.appInfo.startOfWeek, 0);
    EXPECT_TRUE(r.conversion.notes.empty());
}

TEST_F(ConvertDateBook, EveryRepeatTypeAndTheHandheldsOrder) {
    DateBookBuilder file;
    file.Category(1, "Work").Category(2, "Home");
    std::vector<DateBookEvent> events;
    // 1: a one-time summer event (daylight time), private, with a note.
    auto lunch = Event(1, At(2004, 7, 1, 12), At(2004, 7, 1, 13, 30), "Lunch");
    lunch.isPrivate = true;
    lunch.category = 2;
    // The CR LF pair must come out as a single LF, while the byte 0xE9 passes through unchanged.
    lunch.note = "Caf\xE9\r\ncorner";
    events.push_back(lunch);
    // 2: daily every second day until 2004-04-01, with exceptions out of order.
    auto walk = Event(2, At(2004, 3, 1, 7), At(2004, 3, 1, 7, 45), "Walk");
    walk.repeat = Rule(1, 2, At(2004, 4, 1, 7));
    // The handheld's list is expected in ascending order, so the 5th must come out before the 9th.
    walk.repeat.exceptions = {At(2004, 3, 9, 7), At(2004, 3, 5, 7)};
    walk.category = 1;
    events.push_back(walk);
    // 3: an untimed one-time event on the lunch's day; its exception has no effect.
    auto holiday = Event(3, At(2004, 7, 1), At(2004, 7, 1), "Holiday");
    holiday.untimed = true;
    holiday.repeat.exceptions = {At(2004, 7, 1)};
    events.push_back(holiday);
    // 4: monthly on the last Friday; 5: monthly on the 15th; 6: yearly, with alarms in days.
    auto review = Event(4, At(2004, 1, 30, 16), At(2004, 1, 30, 17), "Review");
    // Day 5 in week 4, both counted from 0 with week 4 standing for the last one, becomes the
    // single value 4 * 7 + 5 = 33 in the record.
    review.repeat = Rule(3, 1, At(2004, 12, 31), 5, 4);
    events.push_back(review);
    auto rent = Event(5, At(2004, 1, 15, 9), At(2004, 1, 15, 9), "Rent");
    // The day of the month is not carried into repeatOn, which stays 0; the record's own date, the
    // 15th, already holds it. The yearly rule below works the same way.
    rent.repeat = Rule(4, 1, At(2036, 1, 1), 15);
    events.push_back(rent);
    auto birthday = Event(6, At(2004, 5, 2), At(2004, 5, 2), "Birthday");
    birthday.untimed = true;
    birthday.alarm = true;
    birthday.advance = 1;
    birthday.unit = 2;
    birthday.repeat = Rule(5, 1, At(2036, 1, 1), 2, 5);
    events.push_back(birthday);
    // 7: a timed event before the untimed one of the same day in file order.
    auto early = Event(7, At(2004, 7, 1, 8), At(2004, 7, 1, 9), "Early");
    events.push_back(early);
    // 8: a deleted event, left out.
    auto gone = Event(8, At(2004, 2, 1, 8), At(2004, 2, 1, 9), "Gone");
    gone.status = 4;
    events.push_back(gone);
    for (const auto& e : events) file.Event(e);

    auto r = Convert(HandheldKind::DateBook, file.Build());
    std::vector<std::uint32_t> order;
    for (const auto& rec : r.Records()) order.push_back(rec.uniqueId);
    // Repeating events come first, in file order although their dates are not ascending. The
    // one-time events follow by day and time: all three fall on 2004-07-01, the untimed one leads,
    // then 08:00, then 12:00.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 4, 5, 6, 3, 7, 1}));
    // Looks records up by id because the order differs from the file's. An id that is not there
    // gives index 0, so the order check above is what establishes that each id is present. The
    // cast keeps both return types equal, as the lambda's deduced type requires.
    auto at = [&](std::uint32_t id) {
        for (size_t i = 0; i < r.Records().size(); ++i)
            if (r.Records()[i].uniqueId == id) return i;
        return size_t(0);
    };

    HandheldEvent l = DecodeEvent(r.Records()[at(1)].data);
    EXPECT_EQ(l.date, Packed(2004, 7, 1));
    EXPECT_EQ(std::vector<int>({l.startHour, l.startMinute, l.endHour, l.endMinute}),
              std::vector<int>({12, 0, 13, 30}));
    EXPECT_EQ(l.note, "Caf\xE9\ncorner");
    EXPECT_EQ(l.description, "Lunch");
    // These members are optionals, so the test is whether each part is present in the record, not
    // what it holds.
    EXPECT_FALSE(l.alarm || l.repeat || l.exceptions);
    EXPECT_NE(r.Records()[at(1)].attributes & kRecordSecret, 0);
    EXPECT_EQ(r.CategoryOf(at(1)), "Home");

    HandheldEvent w = DecodeEvent(r.Records()[at(2)].data);
    ASSERT_TRUE(w.repeat);
    EXPECT_EQ(w.repeat->type, 1);
    EXPECT_EQ(w.repeat->frequency, 2);
    EXPECT_EQ(w.repeat->end, Packed(2004, 4, 1));
    EXPECT_EQ(w.repeat->repeatOn, 0);
    EXPECT_EQ(w.exceptions, (std::vector<std::uint16_t>{Packed(2004, 3, 5), Packed(2004, 3, 9)}));
    EXPECT_EQ(r.CategoryOf(at(2)), "Work");

    HandheldEvent h = DecodeEvent(r.Records()[at(3)].data);
    EXPECT_TRUE(h.Untimed());
    // Four 0xFF bytes in place of the start and end times are what marks an event as untimed.
    EXPECT_EQ(r.Records()[at(3)].data.substr(0, 4), "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(h.date, Packed(2004, 7, 1));
    EXPECT_FALSE(h.repeat || h.exceptions || h.note);

    HandheldEvent v = DecodeEvent(r.Records()[at(4)].data);
    EXPECT_EQ(v.repeat->type, 3);
    EXPECT_EQ(v.repeat->repeatOn, 33);  // last Friday
    EXPECT_EQ(v.repeat->end, Packed(2004, 12, 31));
    HandheldEvent m = DecodeEvent(r.Records()[at(5)].data);
    EXPECT_EQ(m.repeat->type, 4);
    EXPECT_EQ(m.repeat->repeatOn, 0);
    EXPECT_EQ(m.repeat->end, kNoPackedDate);
    HandheldEvent y = DecodeEvent(r.Records()[at(6)].data);
    EXPECT_EQ(y.repeat->type, 5);
    EXPECT_EQ(y.repeat->repeatOn, 0);
    EXPECT_EQ(y.repeat->weekStart, 0);
    ASSERT_TRUE(y.alarm);
    EXPECT_EQ(y.alarm->advance, 1);
    EXPECT_EQ(y.alarm->unit, 2);
    // Leaving out the deleted event, the exception of an event that does not repeat and an end in
    // 2036 loses nothing the viewer would show, so none of them is noted.
    EXPECT_TRUE(r.conversion.notes.empty());

    // Read back by the viewer's reader, every record still occurs where the source did.
    TPDateBook source;
    source.LoadFromBuffer(file.Build());
    for (size_t i = 0; i < r.Records().size(); ++i) {
        const auto& rec = r.Records()[i];
        // The ids were given out as 1, 2, 3 and so on in file order, so id - 1 is the entry's
        // index in the source, whatever place the record took in the database.
        source.SetEntryIndex(static_cast<int>(rec.uniqueId) - 1);
        HandheldEvent e = DecodeEvent(rec.data);
        // The source value carries a time of day as well; DayNumber reduces it to the day, the
        // only thing the packed date can be compared with.
        EXPECT_EQ(UnpackDay(e.date), DayNumber(source.StartDateTime())) << rec.uniqueId;
        EXPECT_EQ(e.Untimed(), source.IsUntimed());
        EXPECT_EQ(e.alarm.has_value(), source.AlarmSet());
        EXPECT_EQ(e.repeat.has_value(), source.IsRepeating());
    }
}

TEST_F(ConvertDateBook, ChangesAndLosses) {
    DateBookBuilder file;
    // A handheld event has one date for both times, so an end on the next day cannot be stored and
    // is moved back to 23:59.
    auto late = Event(1, At(2004, 3, 1, 22), At(2004, 3, 2, 1), "Past midnight");
    late.alarm = true;
    // An advance holds at most 99 of its unit. A larger one moves to the next unit only if it
    // divides evenly; 150 minutes is two and a half hours, so it stays in minutes and is cut to
    // 99.
    late.advance = 150;  // minutes: not whole hours
    file.Event(late);
    auto back = Event(2, At(2004, 3, 1, 10), At(2004, 3, 1, 9), "Ends before it starts");
    back.alarm = true;
    // 3000 hours do divide evenly, into 125 days, but that is still over 99; the result is 99
    // days, with the unit changed as well.
    back.advance = 3000;  // hours: 125 days
    back.unit = 1;
    file.Event(back);
    auto week = Event(3, At(2004, 3, 3, 10), At(2004, 3, 3, 11), "No day");  // a Wednesday
    // Three faults in one rule: interval 0, an end before the event's own date, and an empty day
    // mask. Each is repaired and noted on its own, and the event is kept.
    week.repeat = Rule(2, 0, At(2004, 2, 1), 0);
    week.repeat.exceptions = {At(2032, 1, 7, 10)};
    week.alarm = true;
    // 2880 / 60 = 48 fits as hours and rings at the same moment, so the unit changes without a
    // note.
    week.advance = 2880;  // minutes: 48 hours, no change
    file.Event(week);
    auto never = Event(4, At(2004, 3, 5, 10), At(2004, 3, 5, 11), "Week five");
    // Week 4 already means the last one, so week 5 matches no day in any month. The whole event is
    // left out, not just its rule.
    never.repeat = Rule(3, 1, At(2005, 1, 1), 5, 5);
    file.Event(never);
    file.Event(Event(5, At(1903, 12, 31, 12), At(1903, 12, 31, 13), "Too early"));
    file.Event(Event(6, At(2032, 1, 1, 12), At(2032, 1, 1, 13), "Too late"));
    // Start and end are equal here, which is allowed and draws no note; only an end before the
    // start does. The text lengths, 256 and 4097, are each one byte over the limit.
    auto odd = Event(7, At(2004, 3, 6, 10), At(2004, 3, 6, 10), std::string(256, 'd'));
    odd.alarm = true;
    odd.advance = -5;
    odd.unit = 7;
    odd.note = std::string(4097, 'n');
    odd.repeat = Rule(1, 150, At(2004, 3, 1));
    file.Event(odd);

    auto r = Convert(HandheldKind::DateBook, file.Build());
    // Notes are looked up by the source's record id, so an event left out of the database can
    // still be asked about. The prefix tells a value that was altered from content that is gone.
    EXPECT_EQ(r.NotesOf(1), (std::vector<std::string>{
                                "changed: end on a later day, written as 23:59",
                                "changed: alarm 150 minutes before written as 99 minutes"}));
    EXPECT_EQ(r.NotesOf(2),
              (std::vector<std::string>{"changed: end before the start, written as the start time",
                                        "changed: alarm 3000 hours before written as 99 days"}));
    EXPECT_EQ(r.NotesOf(3),
              (std::vector<std::string>{
                  "changed: repeat interval 0 written as 1",
                  "changed: repeat end 2004-02-01 before the event's date, written as that date",
                  "changed: weekly repeat on no day, written as on the event's weekday",
                  "lost: exception on 2032-01-07 left out: outside 1904 to 2031"}));
    EXPECT_EQ(r.NotesOf(4),
              std::vector<std::string>{
                  "lost: left out: its monthly repeat on weekday 5 of week 5 never occurs"});
    EXPECT_EQ(r.NotesOf(5), std::vector<std::string>{
                                "lost: left out: its date 1903-12-31 is outside 1904 to 2031"});
    EXPECT_EQ(r.NotesOf(6), std::vector<std::string>{
                                "lost: left out: its date 2032-01-01 is outside 1904 to 2031"});
    EXPECT_EQ(
        r.NotesOf(7),
        (std::vector<std::string>{
            "changed: alarm unit 7 taken as minutes", "changed: alarm advance -5 written as 0",
            "changed: repeat interval 150 written as 99",
            "changed: repeat end 2004-03-01 before the event's date, written as that date",
            "lost: description longer than 255 bytes, cut",
            "lost: note longer than 4096 bytes, cut"}));
    ASSERT_EQ(r.Records().size(), 4u);  // repeating first: 3 and 7, then 2 (10:00) and 1 (22:00)
    HandheldEvent w = DecodeEvent(r.Records()[0].data);
    // The mask was empty, so it is filled from the event's own date, a Wednesday: bit 3.
    EXPECT_EQ(w.repeat->repeatOn, 1 << 3);
    EXPECT_EQ(w.repeat->frequency, 1);
    EXPECT_EQ(w.repeat->end, Packed(2004, 3, 3));
    // Once its only exception is dropped, the record has no exception list at all, rather than an
    // empty one.
    EXPECT_EQ(w.exceptions, std::nullopt);
    EXPECT_EQ(w.alarm->advance, 48);
    EXPECT_EQ(w.alarm->unit, 1);
    HandheldEvent o = DecodeEvent(r.Records()[1].data);
    EXPECT_EQ(o.alarm->advance, 0);
    EXPECT_EQ(o.alarm->unit, 0);
    EXPECT_EQ(o.repeat->frequency, 99);
    EXPECT_EQ(o.description->size(), 255u);
    EXPECT_EQ(o.note->size(), 4096u);
    HandheldEvent l = DecodeEvent(r.Records()[3].data);
    EXPECT_EQ(std::vector<int>({l.startHour, l.startMinute, l.endHour, l.endMinute}),
              std::vector<int>({22, 0, 23, 59}));
    EXPECT_EQ(l.alarm->advance, 99);
    HandheldEvent b = DecodeEvent(r.Records()[2].data);
    EXPECT_EQ(std::vector<int>({b.startHour, b.startMinute, b.endHour, b.endMinute}),
              std::vector<int>({10, 0, 10, 0}));
    EXPECT_EQ(b.alarm->unit, 2);
    // The events that were left out and the cut texts are losses; changes alone are not what this
    // flag is about.
    EXPECT_TRUE(r.conversion.Lossy());
}

// Every repeat end up to the last day the handheld can date is kept as that day, the desktop's
// usual far end (2032-01-01 00:00 UTC, still 2031-12-31 west of Greenwich) included; a later
// one means no end. None of them is a change or a loss, so --strict converts them.
TEST_F(ConvertDateBook, RepeatEndsUpToTheLastPackableDayAreKept) {
    struct Case {
        const char* what;
        std::int32_t end;
        std::uint16_t packed;
    };
    const std::vector<Case> cases = {
        {"mid 2031", At(2031, 6, 30), Packed(2031, 6, 30)},
        {"first day of 2031", At(2031, 1, 1, 9), Packed(2031, 1, 1)},
        {"last minute of 2031", At(2031, 12, 31, 23, 59), Packed(2031, 12, 31)},
        {"far end in UTC", fixtures::UtcSeconds(2032, 1, 1), Packed(2031, 12, 31)},
        {"first day of 2032", At(2032, 1, 1), kNoPackedDate},
        {"2036", At(2036, 1, 1), kNoPackedDate},
    };
    DateBookBuilder file;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto weekly = Event(static_cast<std::int32_t>(i + 1), At(2004, 3, 15, 9),
                            At(2004, 3, 15, 10), cases[i].what);
        // 0x02 is Monday and the start, 2004-03-15, is a Monday, so the repeat end is the only
        // part of the rule under test.
        weekly.repeat = Rule(2, 1, cases[i].end, 0x02);
        file.Event(weekly);
    }
    auto r = Convert(HandheldKind::DateBook, file.Build());
    ASSERT_EQ(r.Records().size(), cases.size());
    for (const auto& rec : r.Records()) {
        // Ids were assigned as index + 1, so the case is found without relying on the order of the
        // records.
        const Case& c = cases[rec.uniqueId - 1];
        EXPECT_EQ(DecodeEvent(rec.data).repeat->end, c.packed) << c.what;
    }
    EXPECT_TRUE(r.conversion.notes.empty());
    EXPECT_FALSE(r.conversion.Lossy());
}

}  // namespace
}  // namespace lodestar
