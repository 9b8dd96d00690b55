// The pending-alarm list built at the end of every load, with the clock fixed.

#include "datafiles/Alarms.h"

#include <gtest/gtest.h>

#include "common/Convert.h"
#include "tests/datafiles/DateBookSupport.h"

namespace lodestar::testing_datebook {
namespace {

// Unit codes as the event stores them. Another code, such as the 7 in a case below, gives no
// advance, and the alarm falls on the start of the event.
constexpr int kMinutes = 0, kHours = 1, kDays = 2;

DateBookEvent WithAlarm(DateBookEvent e, int advance, int unit) {
    e.alarm = true;
    e.advance = advance;
    e.unit = unit;
    return e;
}

// A one-hour event in March 2001. The 5th, on which most cases fix the clock, is a Monday, which
// the weekday and first Monday rules depend on.
DateBookEvent At(int day, int hour, int minute = 0) {
    return Event(UtcSeconds(2001, 3, day, hour, minute),
                 UtcSeconds(2001, 3, day, hour + 1, minute));
}

DateBookEvent Repeating(DateBookEvent e, fixtures::DateBookRepeat rule) {
    e.repeat = std::move(rule);
    return e;
}

// An alarm moment is the start of an occurrence less the advance, and it is listed if it is not
// before now: 09:00 less 10 minutes is 08:50, listed at 08:00 but not at 08:55. The equal moment
// stays, one second later it is gone.
TEST_F(DateBookTest, PendingAlarmsWithAFixedClock) {
    // Lies well after the clock times used, so a repeat with this end does not run out; the case
    // about an ended repeat brings its own date.
    const std::int32_t farEnd = UtcSeconds(2001, 12, 31);
    // When today's 08:50 has passed, the occurrence of the next day is not listed in its place.
    auto dailyAt9 = Repeating(At(1, 9), Rule(1, 1, farEnd));
    auto deleted = WithAlarm(At(5, 12), 5, kMinutes);
    // Without this status the event would give 11:55, just as the private one does.
    deleted.status = 128;
    auto privateEvent = WithAlarm(At(5, 12), 5, kMinutes);
    privateEvent.isPrivate = true;
    auto excepted = Repeating(At(1, 9), Rule(1, 1, farEnd));
    // The exception names the occurrence of the 5th. Nothing is expected then, so the search does
    // not move on to the 6th.
    excepted.repeat.exceptions = {UtcSeconds(2001, 3, 5, 9)};
    struct Case {
        const char* name;
        DateTime now;
        DateBookEvent event;
        std::optional<DateTime> alarm;
    } cases[] = {
        {"daily 09:00, 10 minutes, loaded 08:00", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(dailyAt9, 10, kMinutes), EncodeDateTime(2001, 3, 5, 8, 50, 0)},
        {"daily 09:00, 10 minutes, loaded 08:55", EncodeDateTime(2001, 3, 5, 8, 55, 0),
         WithAlarm(dailyAt9, 10, kMinutes), std::nullopt},
        {"one-time tomorrow 09:00, 1 day", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(At(6, 9), 1, kDays), EncodeDateTime(2001, 3, 5, 9, 0, 0)},
        {"one-time, 2 hours", EncodeDateTime(2001, 3, 5, 8, 0, 0), WithAlarm(At(5, 12), 2, kHours),
         EncodeDateTime(2001, 3, 5, 10, 0, 0)},
        {"unknown unit gives no advance", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(At(5, 12), 5, 7), EncodeDateTime(2001, 3, 5, 12, 0, 0)},
        {"one-time already begun", EncodeDateTime(2001, 3, 5, 12, 30, 0),
         WithAlarm(At(5, 12), 0, kMinutes), std::nullopt},
        {"moment equal to now stays", EncodeDateTime(2001, 3, 5, 9, 0, 0),
         WithAlarm(At(6, 9), 1, kDays), EncodeDateTime(2001, 3, 5, 9, 0, 0)},
        {"moment just passed", EncodeDateTime(2001, 3, 5, 9, 0, 1), WithAlarm(At(6, 9), 1, kDays),
         std::nullopt},
        {"deleted gives none", EncodeDateTime(2001, 3, 5, 8, 0, 0), deleted, std::nullopt},
        {"private alarms", EncodeDateTime(2001, 3, 5, 8, 0, 0), privateEvent,
         EncodeDateTime(2001, 3, 5, 11, 55, 0)},
        {"no alarm set", EncodeDateTime(2001, 3, 5, 8, 0, 0), At(5, 12), std::nullopt},
        {"first Monday, 30 minutes", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(Repeating(Event(UtcSeconds(2001, 1, 1, 9), UtcSeconds(2001, 1, 1, 10)),
                             Rule(3, 1, farEnd, 1, 0)),
                   30, kMinutes),
         EncodeDateTime(2001, 3, 5, 8, 30, 0)},
        {"first Monday, 1 day ahead: the day after now counts", EncodeDateTime(2001, 3, 4, 8, 0, 0),
         WithAlarm(Repeating(Event(UtcSeconds(2001, 1, 1, 9), UtcSeconds(2001, 1, 1, 10)),
                             Rule(3, 1, farEnd, 1, 0)),
                   1, kDays),
         EncodeDateTime(2001, 3, 4, 9, 0, 0)},
        {"repeat ended earlier today", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(Repeating(At(1, 9), Rule(1, 1, UtcSeconds(2001, 3, 5))), 10, kMinutes),
         std::nullopt},
        {"today's occurrence is an exception", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(excepted, 10, kMinutes), std::nullopt},
        {"weekly on another weekday", EncodeDateTime(2001, 3, 5, 8, 0, 0),
         WithAlarm(Repeating(At(1, 9), Rule(2, 1, farEnd, 1 << 2)), 10, kMinutes), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is built during the load, so the clock has to be set first.
        SetNow(c.now);
        auto book = Load(DateBookBuilder().Event(c.event));
        const auto& alarms = book.PendingAlarms();
        if (!c.alarm) {
            EXPECT_TRUE(alarms.empty());
            continue;
        }
        ASSERT_EQ(alarms.size(), 1u);
        // Records are numbered from 1 here, while positions in the list count from 0.
        EXPECT_EQ(alarms[0].record, 1);
        // The moment comes out of floating-point arithmetic, so it is compared with a tolerance.
        // The key is compared with the text of the moment itself, since a difference in the last
        // digits could change that text.
        EXPECT_NEAR(alarms[0].moment, *c.alarm, 1e-8);
        EXPECT_EQ(alarms[0].key, FloatToText(alarms[0].moment));
    }
}

// Record 2 has no alarm and the alarm of record 4 passed the day before. Record 5 is due first, at
// 08:55, yet stands last, so callers can't take the front of the list as the next alarm.
TEST_F(DateBookTest, PendingAlarmsStandInFileOrder) {
    SetNow(EncodeDateTime(2001, 3, 5, 8, 0, 0));
    auto book = Load(DateBookBuilder()
                         .Event(WithAlarm(At(5, 15), 5, kMinutes))
                         .Event(At(5, 10))
                         .Event(WithAlarm(At(5, 11), 5, kMinutes))
                         .Event(WithAlarm(At(4, 11), 5, kMinutes))
                         .Event(WithAlarm(At(5, 9), 5, kMinutes)));
    std::vector<int> records;
    for (const auto& a : book.PendingAlarms()) records.push_back(a.record);
    EXPECT_EQ(records, (std::vector<int>{1, 3, 5}));

    // The argument is a position in the list, not a record number: position 1 holds record 3, and
    // records 1 and 5 remain.
    book.RemovePendingAlarm(1);
    book.RemovePendingAlarm(7);  // beyond the end: nothing
    records.clear();
    for (const auto& a : book.PendingAlarms()) records.push_back(a.record);
    EXPECT_EQ(records, (std::vector<int>{1, 5}));
}

TEST_F(DateBookTest, NowIsReadAtEachUse) {
    // A clock that moves on between the tests of one record: the one-time event has not begun
    // when first asked, but its alarm moment has passed when asked again.
    const DateTime start = EncodeDateTime(2001, 3, 5, 9, 0, 0);
    int reads = 0;
    // The first read gives start - 0.0099, before the event begins, and later reads give start +
    // 0.0001, just after it. With an advance of 0 the alarm moment is the start itself, so a clock
    // value kept from the first read would list the alarm.
    SetClock([&reads, start] { return start - (++reads == 1 ? 0.01 : 0.0) + 0.0001; });
    auto book = Load(DateBookBuilder().Event(WithAlarm(At(5, 9), 0, kMinutes)));
    EXPECT_TRUE(book.PendingAlarms().empty());
    EXPECT_EQ(reads, 2);
}

TEST_F(DateBookTest, ALargeBookListsItsAlarmsAsItsPartsDo) {
    // A book large enough to be gone through in blocks side by side, against the same events
    // as books small enough to be gone through one record after another.
    constexpr int kEvents = 40000, kPart = 10000;
    // Depends on the index alone, so the whole book and its parts hold identical events. Starts
    // lie 37 seconds apart and spread over about 17 days; the steps of 3, 7 and 13 mix plain,
    // repeating and deleted events. Where 3 and 7 both divide the index, the five-hour advance
    // replaces the earlier one.
    auto event = [](int i) {
        DateBookEvent e =
            Event(UtcSeconds(2001, 3, 4) + i * 37, UtcSeconds(2001, 3, 4) + i * 37 + 60);
        if (i % 3 == 0) e = WithAlarm(e, i % 11, kMinutes);
        if (i % 7 == 0)
            e = Repeating(WithAlarm(e, 5, kHours), Rule(1, 1, UtcSeconds(2001, 12, 31)));
        if (i % 13 == 0) e.status = 128;
        return e;
    };
    DateBookBuilder whole;
    for (int i = 0; i < kEvents; ++i) whole.Event(event(i));
    auto book = Load(whole);
    std::vector<std::pair<int, std::string>> expected;
    for (int first = 0; first < kEvents; first += kPart) {
        DateBookBuilder part;
        for (int i = first; i < first + kPart; ++i) part.Event(event(i));
        const TPDateBook small = Load(part);
        for (const PendingAlarm& a : small.PendingAlarms())
            expected.emplace_back(a.record + first, a.key);
    }
    std::vector<std::pair<int, std::string>> found;
    for (const PendingAlarm& a : book.PendingAlarms()) found.emplace_back(a.record, a.key);
    // Keeps the comparison from passing on two empty or nearly empty lists.
    EXPECT_GT(expected.size(), 10000u);
    EXPECT_EQ(found, expected);
    // The entry index must end on the last record, 39999, as it would after going through the
    // records one by one, whatever order the blocks finish in.
    EXPECT_EQ(book.EntryIndex(), kEvents - 1);
}

}  // namespace
}  // namespace lodestar::testing_datebook
