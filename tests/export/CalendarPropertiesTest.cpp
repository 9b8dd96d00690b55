// What the calendar says of each event and to-do item besides its repeat rule: alarms, class,
// categories, priorities, status, due dates, the UID that stays the same on every export, and
// times with or without the zone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TimeZone.h"
#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "export/ICalendarExport.h"
#include "tests/fixtures/DateBookBuilder.h"
#include "tests/fixtures/ToDoBuilder.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

using fixtures::DateBookEvent;
using fixtures::UtcSeconds;

// The content lines of one component (BEGIN:NAME to END:NAME), the n-th of its kind.
std::vector<std::string> Component(const std::string& ics, const std::string& name, int n) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = ics.find("BEGIN:" + name + "\r\n", at);
        if (at == std::string::npos) return lines;
        if (i < n) ++at;
    }
    size_t end = ics.find("END:" + name + "\r\n", at);
    for (size_t p = at; p < end;) {
        size_t eol = ics.find("\r\n", p);
        lines.push_back(ics.substr(p, eol - p));
        p = eol + 2;
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CalendarProperties : public testing::Test {
  protected:
    void SetUp() override {
        SetTimeZone([] { return fixtures::UsEastern(); });
    }
    void TearDown() override { SetTimeZone(nullptr); }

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
    const std::vector<Alarm> alarms = {{15, 0, "TRIGGER:-PT15M"},
                                       {2, 1, "TRIGGER:-PT2H"},
                                       {1, 2, "TRIGGER:-P1D"},
                                       {0, 0, "TRIGGER:PT0S"},
                                       {5, 9, "TRIGGER:PT0S"}};
    for (size_t i = 0; i < alarms.size(); ++i) {
        DateBookEvent e;
        e.id = 100 + static_cast<int>(i);
        // 14:00 UTC is 09:00 in US Eastern in March 2001.
        e.start = UtcSeconds(2001, 3, 5, 14);
        e.end = UtcSeconds(2001, 3, 5, 15);
        e.description = "Call, then write";
        e.note = "Line one\r\nline two";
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
    deleted.alarm = true;
    b.Event(deleted);
    TPDateBook book;
    book.LoadFromBuffer(b.Build());

    RecordSelection withDeleted;
    withDeleted.includeDeleted = true;
    ExportResult r = ICalendarExport(&book, withDeleted, nullptr, {}, Options(false));
    EXPECT_EQ(r.records, 6);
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
        EXPECT_TRUE(Has(Component(r.text, "VALARM", static_cast<int>(i)), alarms[i].trigger));
        EXPECT_TRUE(Has(event, "ACTION:DISPLAY"));
    }
    // A deleted event, exported on request, gets no alarm: the viewer gives it none.
    auto last = Component(r.text, "VEVENT", 5);
    EXPECT_TRUE(Has(last, "UID:datebook-200@lodestar"));
    EXPECT_FALSE(Has(last, "BEGIN:VALARM"));
    EXPECT_EQ(ICalendarExport(&book, {}, nullptr, {}, Options(false)).records, 5);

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
        std::vector<std::string> present, absent;
    };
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
        t.category = items[i].isPrivate ? 1 : 0;
        t.due =
            items[i].dated ? fixtures::DueSeconds(EncodeDate(2001, 12, 31)) : fixtures::kNoDueDate;
        b.Add(t);
    }
    TPToDoList list;
    list.LoadFromBuffer(b.Build());
    ExportResult r = ICalendarExport(nullptr, {}, &list, {}, Options(false));
    EXPECT_EQ(r.records, static_cast<int>(items.size()));
    EXPECT_EQ(r.text.find("VTIMEZONE"), std::string::npos);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        auto todo = Component(r.text, "VTODO", static_cast<int>(i));
        EXPECT_TRUE(Has(todo, "UID:todo-" + std::to_string(300 + i) + "@lodestar"));
        EXPECT_TRUE(Has(todo, "DTSTAMP:20251026T120000Z"));
        for (const auto& line : items[i].present) EXPECT_TRUE(Has(todo, line)) << line;
        for (const auto& start : items[i].absent)
            for (const auto& line : todo) EXPECT_NE(line.rfind(start, 0), 0u) << line;
    }
}

}  // namespace
}  // namespace lodestar
