// What the calendar says of each event and to-do item besides its repeat rule: alarms, class,
// categories, priorities, status, due dates, the UID that stays the same on every export, and
// times with or without the zone.

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "export/ICalendarExport.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

using fixtures::DateBookEvent;
using fixtures::UtcSeconds;

// The content lines of one component (BEGIN:NAME to END:NAME), the n-th of its kind.
std::vector<std::string> Component(const std::string& ics, const std::string& name, int n) {
    // Counting starts at 0. When there are too few components the result is empty, so Has finds
    // nothing in it.
    std::vector<std::string> lines;
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = ics.find("BEGIN:" + name + "\r\n", at);
        if (at == std::string::npos) return lines;
        // Stepping one character past a hit keeps the next search from finding the same BEGIN
        // again. The last hit is left alone, since the lines are cut from there.
        if (i < n) ++at;
    }
    // The lines between include those of nested components, so the lines of a VEVENT also hold its
    // VALARM. The END line itself is left out.
    size_t end = ics.find("END:" + name + "\r\n", at);
    for (size_t p = at; p < end;) {
        // Lines are split at CRLF and not unfolded, so a long property would appear as several
        // entries. The expected lines in these tests are short enough to stay whole.
        size_t eol = ics.find("\r\n", p);
        lines.push_back(ics.substr(p, eol - p));
        p = eol + 2;
    }
    return lines;
}

// Compares whole lines, parameters and value included. Checks for a property with whatever value
// use a prefix search instead.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CalendarProperties : public testing::Test {
  protected:
    // The zone set here reaches beyond the fixture object, so TearDown must take it back before
    // other tests run.
    void SetUp() override {
        SetTimeZone([] { return fixtures::UsEastern(); });
    }
    void TearDown() override { SetTimeZone(nullptr); }

    // Fixed stamps make two exports comparable byte for byte. The events' stamp is a day later
    // than the to-do items' one, so a mix-up of the two would show in DTSTAMP. Both are written as
    // UTC without conversion: 12:00 becomes 120000Z even with the Eastern zone set.
    static CalendarOptions Options(bool floating) {
        CalendarOptions o;
        o.floating = floating;
        o.zone = fixtures::UsEastern();
        o.zoneName = "America/New_York";
        o.eventStamp = EncodeDateTime(2025, 10, 27, 12, 0, 0);
        o.todoStamp = EncodeDateTime(2025, 10, 26, 12, 0, 0);
        return o;
    }
};

TEST_F(CalendarProperties, EventsCarryAlarmsClassCategoriesAndAStableUid) {
    fixtures::DateBookBuilder b;
    b.Category(1, "Work");
    struct Alarm {
        int advance, unit;
        const char* trigger;
    };
    // Units 0, 1 and 2 are minutes, hours and days. Unit 9 is none of these, so its advance of 5
    // counts for nothing and the trigger equals that of a zero advance, PT0S without a minus sign.
    const std::vector<Alarm> alarms = {{15, 0, "TRIGGER:-PT15M"},
                                       {2, 1, "TRIGGER:-PT2H"},
                                       {1, 2, "TRIGGER:-P1D"},
                                       {0, 0, "TRIGGER:PT0S"},
                                       {5, 9, "TRIGGER:PT0S"}};
    for (size_t i = 0; i < alarms.size(); ++i) {
        DateBookEvent e;
        // The ids 100 to 104 reappear in the UIDs, which ties each exported component to its
        // record.
        e.id = 100 + static_cast<int>(i);
        // 14:00 UTC is 09:00 in US Eastern in March 2001.
        e.start = UtcSeconds(2001, 3, 5, 14);
        e.end = UtcSeconds(2001, 3, 5, 15);
        e.description = "Call, then write";
        e.note = "Line one\r\nline two";
        // Only the first event is private and has a category. The comparisons with i == 0 below
        // thus check that the lines are there for it and absent for the others.
        e.isPrivate = i == 0;
        e.category = i == 0 ? 1 : 0;
        e.alarm = true;
        e.advance = alarms[i].advance;
        e.unit = alarms[i].unit;
        b.Event(e);
    }
    DateBookEvent deleted;
    deleted.id = 200;
    deleted.status = 4;
    deleted.start = deleted.end = UtcSeconds(2001, 3, 6, 14);
    // The alarm is switched on so that the missing VALARM can only come from the deletion.
    deleted.alarm = true;
    b.Event(deleted);
    TPDateBook book;
    book.LoadFromBuffer(b.Build());

    RecordSelection withDeleted;
    withDeleted.includeDeleted = true;
    ExportResult r = ICalendarExport(&book, withDeleted, nullptr, {}, Options(false));
    EXPECT_EQ(r.records, 6);
    // A second export must match the first to the byte, so neither the UIDs nor the stamps may
    // depend on the run.
    EXPECT_EQ(r.text, ICalendarExport(&book, withDeleted, nullptr, {}, Options(false)).text);
    for (size_t i = 0; i < alarms.size(); ++i) {
        auto event = Component(r.text, "VEVENT", static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_TRUE(Has(event, "UID:datebook-" + std::to_string(100 + i) + "@lodestar"));
        EXPECT_TRUE(Has(event, "DTSTAMP:20251027T120000Z"));
        EXPECT_TRUE(Has(event, "DTSTART;TZID=America/New_York:20010305T090000"));
        EXPECT_TRUE(Has(event, "DTEND;TZID=America/New_York:20010305T100000"));
        EXPECT_TRUE(Has(event, "SUMMARY:Call\\, then write"));
        EXPECT_TRUE(Has(event, "DESCRIPTION:Line one\\nline two"));
        EXPECT_EQ(Has(event, "CLASS:PRIVATE"), i == 0);
        EXPECT_EQ(Has(event, "CATEGORIES:Work"), i == 0);
        // Counting alarms over the whole calendar gives the right one only because each of the
        // five events before the deleted one has exactly one alarm.
        EXPECT_TRUE(Has(Component(r.text, "VALARM", static_cast<int>(i)), alarms[i].trigger));
        EXPECT_TRUE(Has(event, "ACTION:DISPLAY"));
    }
    // A deleted event, exported on request, gets no alarm: the viewer gives it none.
    auto last = Component(r.text, "VEVENT", 5);
    // The deleted event was added last and is exported in that order, hence index 5.
    EXPECT_TRUE(Has(last, "UID:datebook-200@lodestar"));
    EXPECT_FALSE(Has(last, "BEGIN:VALARM"));
    // A default selection leaves deleted records out: five of the six remain.
    EXPECT_EQ(ICalendarExport(&book, {}, nullptr, {}, Options(false)).records, 5);

    // Floating times keep the local hour, 09:00, and name no zone, so the calendar needs no
    // VTIMEZONE.
    ExportResult floating = ICalendarExport(&book, {}, nullptr, {}, Options(true));
    EXPECT_EQ(floating.text.find("VTIMEZONE"), std::string::npos);
    EXPECT_TRUE(Has(Component(floating.text, "VEVENT", 0), "DTSTART:20010305T090000"));
}

TEST_F(CalendarProperties, ToDoItemsCarryDuePriorityStatusClassAndCategories) {
    fixtures::ToDoBuilder b;
    b.Category(1, "Home");
    struct Item {
        int priority;
        bool completed, isPrivate, dated;
        // Entries of present are whole lines, while those of absent are only beginnings. "DUE"
        // therefore rules out a due date with or without parameters.
        std::vector<std::string> present, absent;
    };
    // Priorities 1 to 5 spread over the calendar's scale as 1, 3, 5, 7 and 9, which is twice the
    // priority less one. The stored 9 lies outside 1 to 5 and gives no PRIORITY line, although 9
    // would be a valid value in a calendar.
    const std::vector<Item> items = {
        {1, false, false, true, {"PRIORITY:1", "DUE;VALUE=DATE:20011231"}, {"STATUS:COMPLETED"}},
        {2, true, false, true, {"PRIORITY:3", "STATUS:COMPLETED"}, {"CLASS:PRIVATE"}},
        {3, false, true, false, {"PRIORITY:5", "CLASS:PRIVATE", "CATEGORIES:Home"}, {"DUE"}},
        {4, false, false, true, {"PRIORITY:7"}, {}},
        {5, false, false, true, {"PRIORITY:9"}, {}},
        {9, false, false, true, {}, {"PRIORITY"}},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        fixtures::ToDoItem t;
        t.id = 300 + static_cast<int>(i);
        t.description = "Item";
        t.priority = items[i].priority;
        t.completed = items[i].completed;
        t.isPrivate = items[i].isPrivate;
        // Item 2, the private one, is also the only one with a category, so its list of present
        // lines covers both.
        t.category = items[i].isPrivate ? 1 : 0;
        t.due =
            items[i].dated ? fixtures::DueSeconds(EncodeDate(2001, 12, 31)) : fixtures::kNoDueDate;
        b.Add(t);
    }
    TPToDoList list;
    list.LoadFromBuffer(b.Build());
    ExportResult r = ICalendarExport(nullptr, {}, &list, {}, Options(false));
    EXPECT_EQ(r.records, static_cast<int>(items.size()));
    // Due dates are plain dates and the stamps are UTC, so a calendar of to-do items alone refers
    // to no zone.
    EXPECT_EQ(r.text.find("VTIMEZONE"), std::string::npos);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        auto todo = Component(r.text, "VTODO", static_cast<int>(i));
        EXPECT_TRUE(Has(todo, "UID:todo-" + std::to_string(300 + i) + "@lodestar"));
        EXPECT_TRUE(Has(todo, "DTSTAMP:20251026T120000Z"));
        for (const auto& line : items[i].present) EXPECT_TRUE(Has(todo, line)) << line;
        // rfind with position 0 looks only at the start of the line, so a result of 0 means that
        // the line begins with the unwanted text.
        for (const auto& start : items[i].absent)
            for (const auto& line : todo) EXPECT_NE(line.rfind(start, 0), 0u) << line;
    }
}

// Events of one day in March 2001, US Eastern (UTC-5): `localHour` is the stored local time.
DateBookEvent EventAt(int id, double localHour, const std::string& description) {
    // The hour is added as a fraction of a day, so 6.5 means 06:30. The sum is then turned from
    // local time into stored seconds: 9 becomes 14:00 UTC. Start and end are equal, and tests that
    // need a duration move the end afterwards.
    DateBookEvent e;
    e.id = id;
    e.start = e.end =
        fixtures::LocalSeconds(EncodeDate(2001, 3, 5) + localHour / 24.0, fixtures::UsEastern());
    e.description = description;
    return e;
}

// An untimed event's alarm rings at its stored time of day less the advance; the calendar
// counts a trigger from the start of the day, so the trigger is that difference.
TEST_F(CalendarProperties, AnUntimedEventsAlarmFiresAtTheStoredTimeLessTheAdvance) {
    struct Case {
        double hour;
        int advance, unit;
        const char* trigger;
        int seconds;  // the trigger's offset as libical reads it
    };
    // For 9:00 less 15 minutes the alarm rings at 8:45, after the day has begun, so the trigger is
    // positive: PT8H45M. For 6:30 less one day it is 17 hours 30 minutes before the day begins, so
    // it is negative. 90 days less 9 hours leaves 89 days and 15 hours.
    const std::vector<Case> cases = {
        {0, 1, 2, "-P1D", -86400},
        {0, 15, 0, "-PT15M", -900},
        {9, 15, 0, "PT8H45M", 8 * 3600 + 45 * 60},
        {12, 2, 1, "PT10H", 10 * 3600},
        {8, 0, 0, "PT8H", 8 * 3600},
        {6.5, 1, 2, "-PT17H30M", -(17 * 3600 + 30 * 60)},
        {9, 90, 2, "-P89DT15H", -(89 * 86400 + 15 * 3600)},
        {7, 5, 9, "PT7H", 7 * 3600},  // a unit the file does not use: no advance
    };
    fixtures::DateBookBuilder b;
    for (size_t i = 0; i < cases.size(); ++i) {
        DateBookEvent e = EventAt(static_cast<int>(i + 1), cases[i].hour, "Day off");
        e.untimed = true;
        e.alarm = true;
        e.advance = cases[i].advance;
        e.unit = cases[i].unit;
        b.Event(e);
    }
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    ExportResult r = ICalendarExport(&book, {}, nullptr, {}, Options(false));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto event = Component(r.text, "VEVENT", static_cast<int>(i));
        // The start is a date without a time, so the stored hour survives only in the trigger.
        EXPECT_TRUE(Has(event, "DTSTART;VALUE=DATE:20010305"));
        const std::string trigger = std::string("TRIGGER:") + cases[i].trigger;
        EXPECT_TRUE(Has(Component(r.text, "VALARM", static_cast<int>(i)), trigger));
        // This checks the table and not the export: libical must read each expected text as the
        // number of seconds beside it.
        EXPECT_EQ(icaldurationtype_as_int(icaldurationtype_from_string(cases[i].trigger)),
                  cases[i].seconds);
    }
}

// SUMMARY is the description's first line; the rest of it heads DESCRIPTION, above the note.
TEST_F(CalendarProperties, SummaryIsTheFirstLineAndTheRestHeadsTheDescription) {
    struct Case {
        std::string description, note;
        std::string summary;
        std::optional<std::string> details;
    };
    // With both a rest and a note, a blank line stands between them, which gives the two \n in a
    // row. A rest of blanks only counts as none: without a note there is then no DESCRIPTION line,
    // and with one the note stands alone.
    const std::vector<Case> cases = {
        {"Lunch", "", "SUMMARY:Lunch", std::nullopt},
        {"Lunch", "Corner table", "SUMMARY:Lunch", "DESCRIPTION:Corner table"},
        {"Trip\r\nTrain at 9, platform 2", "", "SUMMARY:Trip",
         "DESCRIPTION:Train at 9\\, platform 2"},
        {"Trip\r\nTrain\r\nHotel", "Bring passport", "SUMMARY:Trip",
         "DESCRIPTION:Train\\nHotel\\n\\nBring passport"},
        {"Trip\r\n \r\n", "", "SUMMARY:Trip", std::nullopt},
        {"Trip\r\n", "Note", "SUMMARY:Trip", "DESCRIPTION:Note"},
    };
    fixtures::DateBookBuilder events;
    fixtures::ToDoBuilder items;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The same text goes into an event and a to-do item, since both kinds must split it the
        // same way.
        DateBookEvent e = EventAt(static_cast<int>(i + 1), 9, cases[i].description);
        e.note = cases[i].note;
        events.Event(e);
        fixtures::ToDoItem t;
        t.id = static_cast<int>(i + 1);
        t.description = cases[i].description;
        t.note = cases[i].note;
        items.Add(t);
    }
    TPDateBook book;
    book.LoadFromBuffer(events.Build());
    TPToDoList list;
    list.LoadFromBuffer(items.Build());
    ExportResult r = ICalendarExport(&book, {}, &list, {}, Options(false));
    for (const char* kind : {"VEVENT", "VTODO"}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(i));
            auto lines = Component(r.text, kind, static_cast<int>(i));
            EXPECT_TRUE(Has(lines, cases[i].summary));
            // Searching for the property name finds a description with whatever text, which the
            // case without details needs. The iterator is dereferenced only in the failure
            // message, when it does point to a line.
            auto description = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
                return l.rfind("DESCRIPTION:", 0) == 0;
            });
            if (cases[i].details)
                EXPECT_TRUE(Has(lines, *cases[i].details));
            else
                EXPECT_EQ(description, lines.end()) << *description;
        }
    }
}

// A timed event that ends at or before its start lasts no time, said with a DTEND equal to
// DTSTART (on the first occurrence of a repeating one).
TEST_F(CalendarProperties, AnEventThatEndsNoLaterThanItStartsEndsAtItsStart) {
    fixtures::DateBookBuilder b;
    DateBookEvent same = EventAt(1, 9, "Same");
    DateBookEvent before = EventAt(2, 9, "Before");
    before.end = before.start - 3600;
    DateBookEvent weekly = EventAt(3, 9, "Weekly");  // a Monday; the rule starts on Wednesday
    // 0x08 is bit 3, Wednesday when Sunday is bit 0. The first occurrence therefore moves from
    // Monday 5 March to Wednesday 7 March, and DTEND has to move with DTSTART.
    weekly.repeat = fixtures::Rule(2, 1, UtcSeconds(2001, 6, 1), 0x08);
    // The counterpart of the others: an end 1800 seconds after the start is kept, as 09:30.
    DateBookEvent longer = EventAt(4, 9, "Longer");
    longer.end = longer.start + 1800;
    for (const auto& e : {same, before, weekly, longer}) b.Event(e);
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    ExportResult r = ICalendarExport(&book, {}, nullptr, {}, Options(false));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"20010305T090000", "20010305T090000"},
        {"20010305T090000", "20010305T090000"},
        {"20010307T090000", "20010307T090000"},
        {"20010305T090000", "20010305T093000"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        auto event = Component(r.text, "VEVENT", static_cast<int>(i));
        EXPECT_TRUE(Has(event, "DTSTART;TZID=America/New_York:" + expected[i].first));
        EXPECT_TRUE(Has(event, "DTEND;TZID=America/New_York:" + expected[i].second));
    }
}

// Records exported with the deleted ones carry a mark that a later import can read; control
// bytes never reach the text, so libical reads the calendar without an error.
TEST_F(CalendarProperties, DeletedRecordsAreMarkedAndControlBytesNeverGoRaw) {
    fixtures::DateBookBuilder events;
    // The hex escapes end where a character that is no hex digit follows, here a blank, a bracket
    // or the closing quote. A letter from a to f right after one would become part of the escape.
    DateBookEvent live = EventAt(1, 9, "Bell\x07 rings\x18");
    live.note = "tab\there\x1b[0m\x7f";
    DateBookEvent gone = EventAt(2, 10, "Gone");
    // Status 128 marks this event as deleted, and status 4 does the same for the to-do item below.
    gone.status = 128;
    events.Event(live).Event(gone);
    fixtures::ToDoBuilder items;
    fixtures::ToDoItem open;
    open.description = "Pay\x01";
    fixtures::ToDoItem done = open;
    done.id = 2;
    done.status = 4;
    items.Add(open).Add(done);
    TPDateBook book;
    book.LoadFromBuffer(events.Build());
    TPToDoList list;
    list.LoadFromBuffer(items.Build());
    RecordSelection withDeleted;
    withDeleted.includeDeleted = true;
    ExportResult r = ICalendarExport(&book, withDeleted, &list, withDeleted, Options(false));
    EXPECT_FALSE(Has(Component(r.text, "VEVENT", 0), "X-LODESTAR-DELETED:TRUE"));
    EXPECT_TRUE(Has(Component(r.text, "VEVENT", 1), "X-LODESTAR-DELETED:TRUE"));
    EXPECT_FALSE(Has(Component(r.text, "VTODO", 0), "X-LODESTAR-DELETED:TRUE"));
    EXPECT_TRUE(Has(Component(r.text, "VTODO", 1), "X-LODESTAR-DELETED:TRUE"));

    // U+FFFD in UTF-8 takes the place of control bytes such as 07, 1B, 7F and 01. Byte 18 becomes
    // an ellipsis instead, and a tab stays as it is.
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_TRUE(Has(Component(r.text, "VEVENT", 0), "SUMMARY:Bell" + fffd + " rings\xE2\x80\xA6"));
    EXPECT_TRUE(Has(Component(r.text, "VEVENT", 0), "DESCRIPTION:tab\there" + fffd + "[0m" + fffd));
    EXPECT_TRUE(Has(Component(r.text, "VTODO", 0), "SUMMARY:Pay" + fffd));
    // The parser hands over a tree that the caller must free. It records lines it cannot read as
    // errors inside the tree, so a result that is not null proves little until the errors are
    // counted.
    icalcomponent* calendar = icalparser_parse_string(r.text.c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    icalcomponent_free(calendar);
}

// With a drain the text arrives in pieces of about a MiB that make up the text made whole.
TEST_F(CalendarProperties, ADrainGetsTheSameTextInPieces) {
    fixtures::DateBookBuilder b;
    // The notes alone make 12000 * 100 = 1200000 bytes, more than a MiB, so the text cannot fit
    // into one piece of that size.
    for (int i = 0; i < 12000; ++i) {
        DateBookEvent e = EventAt(i + 1, 9, "Event number " + std::to_string(i));
        e.note = std::string(100, 'n');
        b.Event(e);
    }
    TPDateBook book;
    book.LoadFromBuffer(b.Build());
    ExportResult whole = ICalendarExport(&book, {}, nullptr, {}, Options(false));
    std::vector<size_t> pieces;
    std::string joined;
    ExportResult drained =
        ICalendarExport(&book, {}, nullptr, {}, Options(false), [&](std::string_view piece) {
            // A string_view does not own its characters, so the piece is copied into joined during
            // the call.
            pieces.push_back(piece.size());
            joined.append(piece);
        });
    EXPECT_EQ(joined, whole.text);
    // With a drain the result carries only the count, and its text stays empty.
    EXPECT_EQ(drained.text, "");
    EXPECT_EQ(drained.records, whole.records);
    ASSERT_GE(pieces.size(), 2u);
    // A piece may run past kPiece, but by no more than 4096 bytes.
    for (size_t size : pieces) EXPECT_LE(size, ExportResult::kPiece + 4096);
}

}  // namespace
}  // namespace lodestar
