// The alarm timer's tick over a real date book's pending-alarm list, with the clock fixed and
// the box played by a function that records what it was shown and may run a nested tick.

#include "viewer/model/AlarmTick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "common/Clock.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"

namespace lodestar {
namespace {

using fixtures::DateBookEvent;
using fixtures::UtcSeconds;

// An event on 5 March 2001 from `hour` to an hour later with an alarm `minutes` ahead.
DateBookEvent Alarmed(std::string description, int hour, int minute, int minutes) {
    DateBookEvent e;
    e.start = UtcSeconds(2001, 3, 5, hour, minute);
    e.end = UtcSeconds(2001, 3, 5, hour + 1, minute);
    e.description = std::move(description);
    e.alarm = true;
    e.advance = minutes;
    return e;
}

class AlarmTickTest : public testing::Test {
  protected:
    void SetUp() override {
        SetTimeZone([] { return TimeZoneInfo{}; });
        At(8, 0);
    }
    void TearDown() override {
        SetTimeZone(nullptr);
        SetClock(nullptr);
    }
    static void At(int hour, int minute) {
        const DateTime now = EncodeDateTime(2001, 3, 5, hour, minute, 0);
        SetClock([now] { return now; });
    }
    // Loaded at 08:00, so every alarm of the day is still to come.
    void Load(const std::vector<DateBookEvent>& events) {
        fixtures::DateBookBuilder b;
        for (const auto& e : events) b.Event(e);
        book_.LoadFromBuffer(b.Build());
    }
    // One tick; each box records the description it shows, then runs `inBox` (a nested tick).
    void Tick(const std::function<void(int box)>& inBox = {}) {
        RunAlarmTick(book_, [&](int record, DateTime) {
            shown_.emplace_back(book_.Record(record).Description());
            if (inBox) inBox(static_cast<int>(shown_.size()));
        });
    }

    TPDateBook book_;
    std::vector<std::string> shown_;
};

TEST_F(AlarmTickTest, AnEmptyListShowsNothing) {
    Load({});
    Tick();
    EXPECT_TRUE(shown_.empty());
}

TEST_F(AlarmTickTest, DueAtOrBeforeNowIsShownOnceAndRemoved) {
    Load({Alarmed("Dentist", 9, 0, 15), Alarmed("Lunch", 12, 0, 15)});
    At(8, 44);
    Tick();
    EXPECT_TRUE(shown_.empty());
    At(8, 45);  // the moment equal to now
    Tick();
    EXPECT_EQ(shown_, std::vector<std::string>{"Dentist"});
    EXPECT_EQ(book_.PendingAlarms().size(), 1u);
    At(11, 50);
    Tick();
    Tick();
    EXPECT_EQ(shown_, (std::vector<std::string>{"Dentist", "Lunch"}));
    EXPECT_TRUE(book_.PendingAlarms().empty());
}

TEST_F(AlarmTickTest, TwoDueAtOneTickComeLastEntryFirstOneAfterTheOther) {
    Load({Alarmed("First", 9, 0, 15), Alarmed("Second", 9, 0, 15)});
    At(9, 0);
    std::vector<size_t> pendingWhileOpen;
    Tick([&](int) { pendingWhileOpen.push_back(book_.PendingAlarms().size()); });
    EXPECT_EQ(shown_, (std::vector<std::string>{"Second", "First"}));
    // Each entry is gone before its box opens.
    EXPECT_EQ(pendingWhileOpen, (std::vector<size_t>{1, 0}));
}

TEST_F(AlarmTickTest, ANestedTickShowsWhatFellDueWhileABoxIsOpen) {
    Load({Alarmed("Later", 10, 0, 15), Alarmed("Now", 9, 0, 15)});
    At(8, 45);
    Tick([&](int box) {
        if (box != 1) return;
        At(9, 45);  // the first box is still open at the next tick
        Tick();
    });
    EXPECT_EQ(shown_, (std::vector<std::string>{"Now", "Later"}));
    EXPECT_TRUE(book_.PendingAlarms().empty());
}

TEST_F(AlarmTickTest, AResumedTickNeverReadsPastWhatANestedTickLeft) {
    // Four entries due: the outer tick shows the last; inside its box a nested tick shows the
    // other three. The outer tick then resumes at the list's end, which is empty.
    Load({Alarmed("A", 9, 0, 15), Alarmed("B", 9, 0, 15), Alarmed("C", 9, 0, 15),
          Alarmed("D", 9, 0, 15)});
    At(9, 0);
    Tick([&](int box) {
        if (box == 1) Tick();
    });
    EXPECT_EQ(shown_, (std::vector<std::string>{"D", "C", "B", "A"}));
}

TEST_F(AlarmTickTest, ANotYetDueEntryStaysWhileEarlierOnesAreShown) {
    Load({Alarmed("Early", 9, 0, 15), Alarmed("Late", 15, 0, 15), Alarmed("Mid", 9, 30, 15)});
    At(9, 20);
    Tick();
    EXPECT_EQ(shown_, (std::vector<std::string>{"Mid", "Early"}));
    ASSERT_EQ(book_.PendingAlarms().size(), 1u);
    EXPECT_EQ(book_.PendingAlarms()[0].record, 2);
}

TEST(AlarmText, DateTimesAndDescriptionInTheRegionalFormats) {
    SetTimeZone([] { return TimeZoneInfo{}; });
    SetClock([] { return EncodeDateTime(2001, 3, 5, 8, 0, 0); });
    fixtures::DateBookBuilder b;
    b.Event(Alarmed("Dentist", 9, 0, 15));
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    ASSERT_EQ(book.PendingAlarms().size(), 1u);
    const DateTime moment = book.PendingAlarms()[0].moment;
    book.SetEntryIndex(0);
    FormatSettings formats;  // the English defaults
    EXPECT_EQ(AlarmText(book.Current(), formats, moment),
              "Monday, March 5, 2001  9:00 AM - 10:00 AM\nDentist");
    formats.LongDateFormat = "";  // none given by the system
    formats.ShortTimeFormat = "hh:nn";
    EXPECT_EQ(AlarmText(book.Current(), formats, moment), "March 5, 2001  09:00 - 10:00\nDentist");
    SetTimeZone(nullptr);
    SetClock(nullptr);
}

// A repeating event alarms for one of its occurrences: the box names that occurrence's date,
// not the first of the series.
struct OccurrenceCase {
    const char* name;
    DateBookEvent event;
    DateTime loaded;  // the load builds the pending alarm; its tick comes at the moment
    const char* text;
};

DateBookEvent Repeating(std::int32_t start, std::int32_t end, fixtures::DateBookRepeat rule,
                        int advance, int unit) {
    DateBookEvent e;
    e.start = start;
    e.end = end;
    e.description = "Series";
    e.alarm = true;
    e.advance = advance;
    e.unit = unit;
    e.repeat = rule;
    return e;
}

class AlarmTextOccurrence : public testing::TestWithParam<OccurrenceCase> {};

TEST_P(AlarmTextOccurrence, NamesTheDateAlarmedFor) {
    const OccurrenceCase& c = GetParam();
    SetTimeZone([] { return TimeZoneInfo{}; });
    SetClock([&] { return c.loaded; });
    fixtures::DateBookBuilder b;
    b.Event(c.event);
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    std::vector<std::string> texts;
    SetClock([] { return EncodeDateTime(2031, 1, 1, 0, 0, 0); });  // every alarm is due
    RunAlarmTick(book, [&](int record, DateTime moment) {
        texts.push_back(AlarmText(book.Record(record), FormatSettings{}, moment));
    });
    EXPECT_EQ(texts, std::vector<std::string>{c.text});
    SetTimeZone(nullptr);
    SetClock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmTextOccurrence,
    testing::Values(
        OccurrenceCase{"DailyFromTwoWeeksBefore",
                       Repeating(UtcSeconds(2026, 12, 11, 9, 0), UtcSeconds(2026, 12, 11, 10, 0),
                                 fixtures::Rule(1, 1, UtcSeconds(2027, 12, 31)), 15, 0),
                       EncodeDateTime(2026, 12, 25, 8, 0, 0),
                       "Friday, December 25, 2026  9:00 AM - 10:00 AM\nSeries"},
        OccurrenceCase{"WeeklyOnMondays",
                       Repeating(UtcSeconds(2026, 12, 7, 14, 0), UtcSeconds(2026, 12, 7, 15, 30),
                                 fixtures::Rule(2, 1, UtcSeconds(2027, 12, 31), 1 << 1), 1, 1),
                       EncodeDateTime(2026, 12, 28, 12, 30, 0),
                       "Monday, December 28, 2026  2:00 PM - 3:30 PM\nSeries"},
        OccurrenceCase{"YearlyAlarmedTheDayBefore",
                       Repeating(UtcSeconds(2000, 1, 3, 10, 0), UtcSeconds(2000, 1, 3, 11, 0),
                                 fixtures::Rule(5, 1, UtcSeconds(2030, 12, 31)), 1, 2),
                       EncodeDateTime(2027, 1, 2, 8, 0, 0),
                       "Sunday, January 3, 2027  10:00 AM - 11:00 AM\nSeries"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lodestar
