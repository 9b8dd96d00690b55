// The date book reader: fields into values, the repeat-rule field, the indexes, the local-time
// conversion and files that end early.

#include "datafiles/DateBook.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "common/Convert.h"
#include "common/Errors.h"
#include "tests/datafiles/DateBookSupport.h"

namespace lodestar::testing_datebook {
namespace {

using Values = std::vector<std::string>;

// Values are held as text, and a date as the text of its floating-point day number. Building the
// expectation with the same FloatToText allows an exact string comparison.
std::string Stored(DateTime t) {
    return FloatToText(t);
}

// Collects the five repeat-rule values of the record chosen by the last SetEntryIndex, so a caller
// must select a record first. The loop relies on the position constants from kRepeatType to
// kRepeatWeekValue being consecutive.
Values RuleValues(const TPDateBook& book) {
    Values v;
    for (int p = TPDateBook::kRepeatType; p <= TPDateBook::kRepeatWeekValue; ++p)
        v.emplace_back(book.Value(p));
    return v;
}

// The first fourteen fields give one value each and the repeat-rule field gives the last five
// (type, interval, end, day value, week value): 14 + 5 = 19. The named accessors are then checked
// against the same record.
TEST_F(DateBookTest, FifteenFieldsGiveNineteenValues) {
    DateBookEvent e =
        Event(UtcSeconds(2001, 3, 5, 9, 0), UtcSeconds(2001, 3, 5, 10, 30), "Dentist");
    e.id = 7;
    e.position = 3;
    e.matchNumber = 120;
    e.note = "Bring card";
    e.isPrivate = true;
    e.category = 2;
    e.alarm = true;
    e.advance = 15;
    e.repeat = Rule(1, 2, UtcSeconds(2001, 4, 1), 5);
    auto book = Load(DateBookBuilder().Category(1, "Work").Category(2, "Business").Event(e));

    ASSERT_EQ(book.RecordCount(), 1);
    EXPECT_FALSE(book.Truncated());
    // Position 10 is the category's place in the book's list, where "Unfiled" is 0, so Business
    // gives 2. Positions 14 to 18 hold the rule.
    EXPECT_EQ(book.Values(0), (Values{"7", "0", "3", Stored(EncodeDateTime(2001, 3, 5, 9, 0, 0)),
                                      Stored(EncodeDateTime(2001, 3, 5, 10, 30, 0)), "Dentist",
                                      "120", "Bring card", "0", "1", "2", "1", "15", "0", "1", "2",
                                      Stored(EncodeDate(2001, 4, 1)), "5", "0"}));
    // The accessors below read the selected record, whereas Values(0) takes its index directly.
    book.SetEntryIndex(0);
    EXPECT_FALSE(book.IsDeleted());
    EXPECT_TRUE(book.IsPrivate());
    EXPECT_EQ(book.Description(), "Dentist");
    EXPECT_EQ(book.Note(), "Bring card");
    EXPECT_TRUE(book.HasNote());
    EXPECT_EQ(book.StartDateTime(), EncodeDateTime(2001, 3, 5, 9, 0, 0));
    EXPECT_EQ(book.EndDateTime(), EncodeDateTime(2001, 3, 5, 10, 30, 0));
    EXPECT_FALSE(book.IsUntimed());
    EXPECT_TRUE(book.AlarmSet());
    EXPECT_EQ(book.AlarmAdvance(), 15);
    EXPECT_EQ(book.AlarmUnit(), 0);
    EXPECT_TRUE(book.IsRepeating());
    EXPECT_EQ(book.RepeatType(), 1);
    EXPECT_EQ(book.RepeatInterval(), 2);
    EXPECT_EQ(book.RepeatEnd(), EncodeDate(2001, 4, 1));
    EXPECT_EQ(book.RepeatDayValue(), 5);
    EXPECT_EQ(book.RepeatWeekValue(), 0);
    // RepeatingEvents counts records from 1, while StartDayIndex and ExceptionIndex count from 0,
    // so record 0 appears here as 1.
    EXPECT_EQ(book.RepeatingEvents(), std::vector<int>{1});
}

// A record's category value is a position in Categories(), not the index stored in the file. In
// the last case 0x1203 has the low byte 3, which names Home; no entry has index 2, so Home is at
// position 2. An index without an entry falls back to 0, "Unfiled".
TEST_F(DateBookTest, CategoriesKeepFileOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> table;
        int recordCategory;
        Values categories;
        std::string position;
    } cases[] = {
        {"work before business",
         {{1, "Work"}, {2, "Business"}},
         2,
         {"Unfiled", "Work", "Business"},
         "2"},
        {"empty table", {}, 1, {"Unfiled"}, "0"},
        {"index without entry",
         {{1, "Work"}, {2, "Business"}, {3, "Home"}},
         9,
         {"Unfiled", "Work", "Business", "Home"},
         "0"},
        {"low byte of the field",
         {{1, "Work"}, {3, "Home"}},
         0x1203,
         {"Unfiled", "Work", "Home"},
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateBookBuilder b;
        for (const auto& [index, name] : c.table) b.Category(index, name);
        auto e = Event(0, 0);
        e.category = c.recordCategory;
        auto book = Load(b.Event(e));
        EXPECT_EQ(book.Categories(), c.categories);
        ASSERT_EQ(book.RecordCount(), 1);
        EXPECT_EQ(book.Values(0)[TPDateBook::kCategory], c.position);
    }
}

// The 16-bit flag selects how the rule field is read: a high byte of 0x80 means that a rule
// follows at once, 0xFFFF that a class record comes before it, and the other flags tried here mean
// no rule. Without a rule the five values are still written, as zeros, so later positions do not
// move.
TEST_F(DateBookTest, RepeatFlagDecidesWhatFollows) {
    const std::int32_t end = UtcSeconds(2001, 12, 31);
    const std::string endText = Stored(EncodeDate(2001, 12, 31));
    // Takes the rule by value, so setting the flag leaves the caller's rule as it was.
    auto with = [](DateBookRepeat r, std::uint16_t flag) {
        r.flag = flag;
        return r;
    };
    // Exceptions can be stored without a rule. They must still be read past, or the next record
    // would start at the wrong byte.
    DateBookRepeat exceptionsOnly;
    exceptionsOnly.exceptions = {UtcSeconds(2001, 3, 6, 12)};
    struct Case {
        const char* name;
        DateBookRepeat repeat;
        bool repeating;
        Values values;
    } cases[] = {
        {"0x8005: rule without class record",
         with(Rule(2, 1, end, 0x2A), 0x8005),
         true,
         {"2", "1", endText, "42", "0"}},
        {"0x80FF: any low byte",
         with(Rule(4, 3, end, 31), 0x80FF),
         true,
         {"4", "3", endText, "31", "0"}},
        {"0xFFFF: class record first", Rule(3, 1, end, 5, 4), true, {"3", "1", endText, "5", "4"}},
        {"yearly keeps both values", Rule(5, 2, end, 29, 1), true, {"5", "2", endText, "29", "1"}},
        {"daily keeps the low byte",
         Rule(1, 0x0103, end, 0x0207),
         true,
         {"1", "3", endText, "7", "0"}},
        {"unknown type reads nothing more", Rule(9, 1, end), true, {"9", "1", endText, "0", "0"}},
        {"0: no rule", with(Rule(1, 1, end), 0), false, {"0", "0", "0", "0", "0"}},
        {"0x1234: no rule", with(Rule(1, 1, end), 0x1234), false, {"0", "0", "0", "0", "0"}},
        {"0xFF80: no rule", with(Rule(1, 1, end), 0xFF80), false, {"0", "0", "0", "0", "0"}},
        {"exceptions without rule", exceptionsOnly, false, {"0", "0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10));
        e.repeat = c.repeat;
        // The record behind shows that the field took exactly its own bytes.
        auto book = Load(DateBookBuilder().Event(e).Event(Event(0, 0, "After")));
        ASSERT_EQ(book.RecordCount(), 2);
        EXPECT_FALSE(book.Truncated());
        book.SetEntryIndex(0);
        EXPECT_EQ(RuleValues(book), c.values);
        // An unknown type such as 9 still counts as repeating, because its type value is not "0";
        // only its day and week values stay zero.
        EXPECT_EQ(book.IsRepeating(), c.values[0] != "0");
        EXPECT_EQ(book.RepeatingEvents(), c.repeating ? std::vector<int>{1} : std::vector<int>{});
        book.SetEntryIndex(1);
        EXPECT_EQ(book.Description(), "After");
        // A record without a rule has the full nineteen values too, which lets code address values
        // by fixed position.
        EXPECT_EQ(book.Values(1).size(), 19u);
    }
}

// Both numbers take two bytes in the file but count by the low one: 0x0101 means one exception and
// 0x0103 a class name of three letters. Taking all 16 bits would ask for 257 exceptions and run
// past the end of the data.
TEST_F(DateBookTest, CountsAndLengthsUseTheirLowByte) {
    DateBookRepeat r = Rule(1, 1, UtcSeconds(2001, 12, 31));
    r.exceptions = {UtcSeconds(2001, 3, 7)};
    r.exceptionCount = 0x0101;
    r.className = "abc";
    r.classNameLength = 0x0103;
    auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10));
    e.repeat = r;
    auto book = Load(DateBookBuilder().Event(e).Event(Event(0, 0, "After")));
    ASSERT_EQ(book.RecordCount(), 2);
    // Each entry pairs a day number with the zero-based index of the record that holds the
    // exception.
    EXPECT_EQ(book.ExceptionIndex(),
              (std::vector<DayIndexEntry>{{DayNumber(EncodeDate(2001, 3, 7)), 0}}));
    book.SetEntryIndex(1);
    EXPECT_EQ(book.Description(), "After");
}

TEST_F(DateBookTest, WeeklyKeepsOnlyTheMaskByte) {
    DateBookRepeat r = Rule(2, 1, UtcSeconds(2001, 12, 31), 0x0A);
    // Sets every byte of the number to a value unlike the mask, so that if any of it were taken
    // for the mask, 0x0A would not come back.
    r.weeklyLead = 0x7F7F7F7F;
    auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10));
    e.repeat = r;
    auto book = Load(DateBookBuilder().Event(e).Event(Event(0, 0, "After")));
    ASSERT_EQ(book.RecordCount(), 2);
    book.SetEntryIndex(0);
    EXPECT_EQ(book.RepeatDayValue(), 0x0A);
    book.SetEntryIndex(1);
    EXPECT_EQ(book.Description(), "After");
}

// The day indexes are ordered by day and, within a day, by place in the file. Deleted records are
// listed as well, so whoever walks an index must check the status itself.
TEST_F(DateBookTest, IndexesHoldEveryRecordSortedByDay) {
    auto day = [](int d) { return DayNumber(EncodeDate(2001, 3, d)); };
    auto a = Event(UtcSeconds(2001, 3, 6, 9), UtcSeconds(2001, 3, 6, 10), "A");
    auto deleted = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "Deleted");
    deleted.status = 4;
    auto repeating = Event(UtcSeconds(2001, 3, 6, 14), UtcSeconds(2001, 3, 6, 15), "Repeating");
    repeating.repeat = Rule(1, 1, UtcSeconds(2001, 4, 1));
    // Written with the later day first, so the exception index has to be sorted by day and cannot
    // simply follow the file.
    repeating.repeat.exceptions = {UtcSeconds(2001, 3, 9, 14), UtcSeconds(2001, 3, 7, 14)};
    auto d = Event(UtcSeconds(2001, 3, 4, 9), UtcSeconds(2001, 3, 4, 10), "D");
    // An exception on an event without a rule is indexed all the same. One second before midnight
    // must still count as the 7th.
    d.repeat.exceptions = {UtcSeconds(2001, 3, 7, 23, 59, 59)};
    auto book = Load(DateBookBuilder().Event(a).Event(deleted).Event(repeating).Event(d));

    EXPECT_EQ(book.StartDayIndex(),
              (std::vector<DayIndexEntry>{{day(4), 3}, {day(5), 1}, {day(6), 0}, {day(6), 2}}));
    // StartDayRun gives the stretch of the index that belongs to one day; it is copied into a
    // vector for the comparison.
    auto run = book.StartDayRun(day(6));
    EXPECT_EQ(std::vector<DayIndexEntry>(run.begin(), run.end()),
              (std::vector<DayIndexEntry>{{day(6), 0}, {day(6), 2}}));
    // A day on which nothing starts gives an empty run, not an error.
    EXPECT_TRUE(book.StartDayRun(day(8)).empty());
    EXPECT_EQ(book.RepeatingEvents(), std::vector<int>{3});
    EXPECT_EQ(book.ExceptionIndex(),
              (std::vector<DayIndexEntry>{{day(7), 2}, {day(7), 3}, {day(9), 2}}));
}

TEST_F(DateBookTest, IndexesKeepFileOrderOfManyRecordsOnOneDay) {
    // More records on one day than a sort handles by insertion (16): only a stable sort keeps
    // each day's run in file order. Two days interleave, so the sort has work to do.
    const int day5 = DayNumber(EncodeDate(2001, 3, 5)), day6 = day5 + 1;
    DateBookBuilder b;
    std::vector<DayIndexEntry> starts5, starts6, exceptions7;
    for (int i = 0; i < 40; ++i) {
        int d = i % 2 == 0 ? 6 : 5;
        // The hours fall as i rises (23 for i = 0, 4 for i = 19), so ordering by full start time
        // would turn the file order round. Only the day may take part in the comparison.
        auto e = Event(UtcSeconds(2001, 3, d, 23 - i % 20), UtcSeconds(2001, 3, d, 23));
        // All forty exceptions fall on the 7th, which makes the whole exception index a single run
        // in file order.
        e.repeat.exceptions = {UtcSeconds(2001, 3, 7, i % 24)};
        b.Event(e);
        (d == 5 ? starts5 : starts6).push_back({d == 5 ? day5 : day6, i});
        exceptions7.push_back({day5 + 2, i});
    }
    // The expected index is the whole run of the 5th followed by the whole run of the 6th,
    // although the file alternates between them.
    auto book = Load(b);
    auto all = starts5;
    all.insert(all.end(), starts6.begin(), starts6.end());
    EXPECT_EQ(book.StartDayIndex(), all);
    EXPECT_EQ(book.ExceptionIndex(), exceptions7);
}

// Deleted means exactly 4, 128 or 129. The status is neither a set of bits, since 132 = 128 + 4 is
// not deleted, nor cut to its low byte, since 260 = 256 + 4 is not deleted either.
TEST_F(DateBookTest, StatusDecidesDeleted) {
    struct Case {
        std::int32_t status;
        bool deleted;
    } cases[] = {{0, false},  {1, false},   {4, true},    {8, false},    {128, true},
                 {129, true}, {130, false}, {260, false}, {-128, false}, {132, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10));
        e.status = c.status;
        auto book = Load(DateBookBuilder().Event(e));
        book.SetEntryIndex(0);
        EXPECT_EQ(book.IsDeleted(), c.deleted);
    }
}

// The search runs over upper-cased record text but takes the find text as it is, so a caller must
// pass it in upper case. A find text that is empty or blank matches nothing.
TEST_F(DateBookTest, MatchesFindString) {
    struct Case {
        const char* find;
        bool matches;
    } cases[] = {
        {"12", true},     // the integer of field 7, 120, as text
        {"DENT", true},   // description, upper-cased
        {"CARD", true},   // note
        {"dent", false},  // the find text itself is not upper-cased
        {"", false},     {" \t", false}, {"XYZ", false},
    };
    auto e = Event(0, 0, "Dentist");
    e.matchNumber = 120;
    e.note = "bring card";
    auto book = Load(DateBookBuilder().Event(e));
    book.SetEntryIndex(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        // The record stays selected while the find text changes, so each case searches the same
        // values.
        book.SetFindString(c.find);
        EXPECT_EQ(book.MatchesFindString(), c.matches);
    }
}

// A note counts as blank when it holds nothing but spaces and control characters, NUL included.
// The NUL case passes an explicit length of 2, because a plain literal would end at the first
// character.
TEST_F(DateBookTest, HasNoteIgnoresBlankNotes) {
    struct Case {
        std::string note;
        bool hasNote;
    } cases[] = {
        {"", false}, {" \r\n\t ", false}, {std::string("\0\x1F", 2), false}, {" x ", true}};
    for (const auto& c : cases) {
        auto e = Event(0, 0);
        e.note = c.note;
        auto book = Load(DateBookBuilder().Event(e));
        book.SetEntryIndex(0);
        EXPECT_EQ(book.HasNote(), c.hasNote) << '"' << c.note << '"';
    }
}

// Times are converted while loading, so the zone must be set before Load. The last case shows why
// the index needs local time: 03:00 UTC on 2 July is 23:00 on 1 July, and the event is listed a
// day earlier.
TEST_F(DateBookTest, LocalTimeFollowsTheZoneWithDaylightTime) {
    UseZone(UsEastern());
    struct Case {
        const char* name;
        std::int32_t start;
        DateTime local;
    } cases[] = {
        {"summer: four hours", UtcSeconds(2001, 7, 1, 12), EncodeDateTime(2001, 7, 1, 8, 0, 0)},
        {"winter: five hours", UtcSeconds(2001, 1, 15, 12), EncodeDateTime(2001, 1, 15, 7, 0, 0)},
        {"local midnight stays on its day", UtcSeconds(2001, 1, 15, 5), EncodeDate(2001, 1, 15)},
        {"evening before in UTC terms", UtcSeconds(2001, 7, 2, 3),
         EncodeDateTime(2001, 7, 1, 23, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Event(c.start, c.start);
        // Start, rule end and exception all get the same moment, so one expected local time checks
        // all three conversions.
        e.repeat = Rule(1, 1, c.start);
        e.repeat.exceptions = {c.start};
        auto book = Load(DateBookBuilder().Event(e));
        book.SetEntryIndex(0);
        EXPECT_NEAR(book.StartDateTime(), c.local, 1e-9);
        EXPECT_NEAR(book.RepeatEnd(), c.local, 1e-9);
        // A converted midnight may land a hair below the whole number. Adding 1e-9 day, under a
        // tenth of a millisecond, keeps the expected day from slipping back by one.
        int day = DayNumber(c.local + 1e-9);
        EXPECT_EQ(book.StartDayIndex(), (std::vector<DayIndexEntry>{{day, 0}}));
        EXPECT_EQ(book.ExceptionIndex(), (std::vector<DayIndexEntry>{{day, 0}}));
    }
}

// Each record needs five conversions (start, end, rule end and two exceptions), fifteen in all,
// yet the zone is fetched a single time and used for the whole load.
TEST_F(DateBookTest, AsksForTheZoneOncePerLoad) {
    int asked = 0;
    // Replaces the UTC zone from SetUp. It refers to the local counter, so it must not be called
    // once the test body has ended; TearDown unsets it.
    SetTimeZone([&asked] {
        ++asked;
        return UsEastern();
    });
    auto e = Event(UtcSeconds(2001, 7, 1, 12), UtcSeconds(2001, 7, 1, 13));
    e.repeat = Rule(1, 1, UtcSeconds(2001, 8, 1));
    e.repeat.exceptions = {UtcSeconds(2001, 7, 3), UtcSeconds(2001, 7, 4)};
    auto book = Load(DateBookBuilder().Event(e).Event(e).Event(e));
    EXPECT_EQ(book.RecordCount(), 3);
    EXPECT_EQ(asked, 1);
}

// A record that the data cuts short is dropped whole, never kept with part of its values. The load
// itself does not throw: it reports the loss through Truncated() and keeps the records before it.
TEST_F(DateBookTest, EndsEarlyKeepingCompleteRecords) {
    auto first = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "First");
    auto second = Event(UtcSeconds(2001, 3, 6, 9), UtcSeconds(2001, 3, 6, 10), "Second");
    second.repeat = Rule(2, 1, UtcSeconds(2001, 12, 31), 0x7F);
    second.repeat.exceptions = {UtcSeconds(2001, 3, 13), UtcSeconds(2001, 3, 20)};
    DateBookBuilder b;
    b.Category(1, "Work").Event(first).Event(second);
    const std::string full = b.Build();
    // Rebuilds the last field of the second event, a four-byte type code of 8 and the rule bytes.
    // As this field ends the file, its length measured back from the end gives the place where it
    // starts.
    const std::string repeatField = fixtures::Le32(8) + fixtures::RepeatRuleBytes(second.repeat);
    const size_t secondRuleStart = full.size() - repeatField.size();

    struct Case {
        const char* name;
        std::string data;
        int records;
        bool truncated;
    } cases[] = {
        {"whole file", full, 2, false},
        {"cut inside the last mask byte", full.substr(0, full.size() - 1), 1, true},
        {"cut inside the exceptions", full.substr(0, secondRuleStart + 8), 1, true},
        {"cut right after the type code", full.substr(0, secondRuleStart + 4), 1, true},
        {"cut in the category table", full.substr(0, 30), 0, true},
        {"empty file", "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPDateBook book;
        book.LoadFromBuffer(c.data);
        EXPECT_EQ(book.RecordCount(), c.records);
        EXPECT_EQ(book.Truncated(), c.truncated);
        // Even an empty file leaves "Unfiled" in the list, so position 0 can be looked up after
        // any of these loads.
        EXPECT_FALSE(book.Categories().empty());
        EXPECT_EQ(book.StartDayIndex().size(), static_cast<size_t>(c.records));
        // Only the second event has a rule and exceptions, so dropping it must leave no trace in
        // either list, even when some of its exceptions were already read.
        if (c.records < 2) {
            EXPECT_TRUE(book.RepeatingEvents().empty());
            EXPECT_TRUE(book.ExceptionIndex().empty());
        }
    }
}

// The count is in fields, fifteen to a record, and the remainder is ignored: 29 / 15 gives one
// record. A count that is too small or negative is obeyed without being reported as truncated,
// while 45 promises a third record and is.
TEST_F(DateBookTest, EntryCountDecidesTheRecords) {
    struct Case {
        std::int32_t entries;
        int records;
        bool truncated;
    } cases[] = {{30, 2, false}, {29, 1, false}, {14, 0, false}, {45, 2, true}, {-15, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        DateBookBuilder b;
        // Overrides the count of 30 that two events would otherwise give; the record bytes
        // themselves stay the same.
        b.Event(Event(0, 0)).Event(Event(0, 0)).File().EntryCount(c.entries);
        auto book = Load(b);
        EXPECT_EQ(book.RecordCount(), c.records);
        EXPECT_EQ(book.Truncated(), c.truncated);
    }
}

TEST_F(DateBookTest, UnknownCodeAddsNoValue) {
    DateBookBuilder b;
    auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "Shifted");
    e.repeat = Rule(1, 1, UtcSeconds(2001, 4, 1));
    // Field 1 with code 2 carries no value: everything after it moves up one place.
    b.File().Int(1, 2).Int(0).Int(0).Date(e.start).Date(e.end).Text(e.description).Int(0);
    b.File().Text("").Bool(false).Bool(false).Int(0).Bool(false).Int(0).Int(0);
    // Raw bytes do not count as a field, so CountField adds the fifteenth. Without it the count
    // would stay at 14 and no record would be read.
    b.File().Raw(fixtures::Le32(8) + fixtures::RepeatRuleBytes(e.repeat)).CountField();
    auto book = Load(b);
    ASSERT_EQ(book.RecordCount(), 1);
    EXPECT_EQ(book.Values(0).size(), 18u);
    book.SetEntryIndex(0);
    // With one value fewer, the position of the start holds the end time, 10:00.
    EXPECT_EQ(book.Value(TPDateBook::kStart), Stored(EncodeDateTime(2001, 3, 5, 10, 0, 0)));
    // Position 18 no longer exists. Asking for its text gives an empty string, while the numeric
    // accessor throws because that text is no number.
    EXPECT_EQ(book.Value(TPDateBook::kRepeatWeekValue), "");
    EXPECT_THROW(book.RepeatWeekValue(), ConvertError);
    // Its values are no rule's: it is listed as repeating but never occurs.
    EXPECT_EQ(book.RepeatingEvents(), std::vector<int>{1});
    EXPECT_FALSE(book.OccursOn(EncodeDate(2001, 3, 6)));
}

TEST_F(DateBookTest, LoadsFromPathAndStartsEmptyEachTime) {
    auto e = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "From disk");
    e.repeat = Rule(1, 1, UtcSeconds(2001, 4, 1));
    e.repeat.exceptions = {UtcSeconds(2001, 3, 7)};
    DateBookBuilder b;
    b.Category(1, "Work").Event(e);
    // The process id in the name keeps test runs side by side from sharing a file.
    auto dir = std::filesystem::temp_directory_path() /
               ("lodestar-datebook-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "datebook.dat").string();
    b.WriteTo(path);

    TPDateBook book;
    book.SetInputFile(path);
    book.LoadFromInputFile();
    // If anything were left over from the first load, the counts and indexes compared below would
    // come out doubled.
    book.LoadFromInputFile();  // a second load replaces the first
    TPDateBook fromBuffer = Load(b);
    EXPECT_EQ(book.RecordCount(), 1);
    EXPECT_EQ(book.Values(0), fromBuffer.Values(0));
    EXPECT_EQ(book.Categories(), fromBuffer.Categories());
    EXPECT_EQ(book.StartDayIndex(), fromBuffer.StartDayIndex());
    EXPECT_EQ(book.ExceptionIndex(), fromBuffer.ExceptionIndex());
    EXPECT_EQ(book.RepeatingEvents(), fromBuffer.RepeatingEvents());

    // Clear also empties the category list, unlike a load, which always puts "Unfiled" there.
    book.Clear();
    EXPECT_EQ(book.RecordCount(), 0);
    EXPECT_TRUE(book.Categories().empty());
    EXPECT_TRUE(book.StartDayIndex().empty());

    book.SetInputFile((dir / "missing.dat").string());
    EXPECT_THROW(book.LoadFromInputFile(), FileOpenError);
    std::filesystem::remove_all(dir);
}

// The one record has index 0, so -1, 1 and 1000 all lie outside. Selecting them is allowed: texts
// read as empty and flags as false.
TEST_F(DateBookTest, AccessorsOutsideTheRecordsReadNothing) {
    auto book = Load(DateBookBuilder().Event(Event(0, 0, "Only")));
    for (int index : {-1, 1, 1000}) {
        book.SetEntryIndex(index);
        EXPECT_EQ(book.Description(), "");
        EXPECT_FALSE(book.IsDeleted());
        // This is the day of the record that does exist, so falling back to record 0 would be
        // noticed here.
        EXPECT_FALSE(book.OccursOn(EncodeDate(1970, 1, 1)));
        // A date has no neutral value to return, so the empty text fails to convert and the caller
        // gets an exception.
        EXPECT_THROW(book.StartDateTime(), ConvertError);
    }
}

}  // namespace
}  // namespace lodestar::testing_datebook
