// Golden tests of `lodestar-dump datebook`: small date book files beside the JSON they must
// print, with the zone of the child process set through TZ.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "builders/DateBookBuilder.h"
#include "tests/dump/DumpSupport.h"

namespace lodestar {
namespace {

namespace fs = std::filesystem;
using fixtures::DateBookBuilder;
using fixtures::DateBookEvent;
using fixtures::Rule;
using fixtures::UtcSeconds;

// Builds small date book files, runs lodestar-dump datebook on them in a child process and checks
// the JSON, the messages and the exit status. Event fills in the start, end and description, with
// times as UTC seconds, and the other fields are set on the result before it goes to the builder.
// Fixture supplies the four events shared by the tests, except the zone test, which builds its
// own. Dump sets the child's zone, which decides the local times and days that come out. Runs
// whose JSON is read pass --now, because the pending alarms depend on the current moment.
DateBookEvent Event(std::int32_t start, std::int32_t end, std::string description) {
    DateBookEvent e;
    e.start = start;
    e.end = end;
    e.description = std::move(description);
    return e;
}

// The order of the events in Fixture is part of what the tests expect. Record numbers follow it,
// and the truncation test relies on Rent being the last event in the file. An event added or moved
// here changes the golden JSON and the numbers in the other tests.
class DumpDateBook : public dumptest::DumpFolderTest {
  protected:
    // Runs lodestar-dump with its zone set through TZ.
    static dumptest::DumpRun Dump(const std::string& tz, const std::vector<std::string>& args) {
        return dumptest::RunDump(args, {.env = {{"TZ", tz}}});
    }

    // Categories in file order; a one-time event with an alarm and a note in the code page; a
    // private weekly lunch with an exception and an alarm; a deleted untimed event with an
    // alarm; rent on the 31st with a short flag.
    static DateBookBuilder Fixture() {
        DateBookBuilder b;
        b.Category(1, "Work").Category(2, "Business");
        auto dentist = Event(UtcSeconds(2001, 3, 5, 9), UtcSeconds(2001, 3, 5, 10), "Dentist");
        dentist.id = 11;
        // The space after the escape is needed: a hex escape takes in every hex digit that
        // follows, so an f directly after E9 would become part of it.
        dentist.note = "Caf\xE9 first";
        dentist.category = 2;
        dentist.alarm = true;
        // Fifteen minutes before the start at 09:00 gives the pending alarm at 08:45.
        dentist.advance = 15;
        b.Event(dentist);
        auto lunch = Event(UtcSeconds(2001, 3, 5, 12), UtcSeconds(2001, 3, 5, 12, 30), "Lunch");
        lunch.id = 12;
        lunch.isPrivate = true;
        lunch.category = 1;
        lunch.alarm = true;
        lunch.advance = 30;
        // Bits 1 and 3 make the day value 2 + 8 = 10, Monday and Wednesday with Sunday as bit 0.
        // The first lunch, 5 March 2001, is a Monday.
        lunch.repeat = Rule(2, 1, UtcSeconds(2001, 3, 31), (1 << 1) | (1 << 3));
        // Takes out Wednesday 7 March, so that day has no repeating event in the golden JSON
        // although the rule covers it. The exception carries the lunch's start time, while the
        // printed index holds only its day, 36957.
        lunch.repeat.exceptions = {UtcSeconds(2001, 3, 7, 12)};
        b.Event(lunch);
        auto old = Event(UtcSeconds(2001, 3, 6), UtcSeconds(2001, 3, 6), "Old");
        old.id = 13;
        // This status makes the record print as deleted. It still appears among the records and
        // under its day, 6 March, but its alarm is not in the pending list.
        old.status = 4;
        old.untimed = true;
        old.alarm = true;
        // The file defines no category 9, and the golden JSON shows 0, Unfiled, in its place.
        old.category = 9;
        b.Event(old);
        auto rent = Event(UtcSeconds(2001, 1, 31), UtcSeconds(2001, 1, 31), "Rent");
        rent.id = 14;
        rent.untimed = true;
        // The rule repeats monthly on day 31, so shorter months need a substitute day;
        // DaysCoverFromToInclusive checks February.
        rent.repeat = Rule(4, 1, UtcSeconds(2001, 12, 31), 31);
        // With this flag the event must still print as a plain rule of type 4 without exceptions.
        rent.repeat.flag = 0x8004;
        b.Event(rent);
        return b;
    }
};

TEST_F(DumpDateBook, PrintsTheGoldenJson) {
    auto path = (dir_ / "datebook.dat").string();
    Fixture().WriteTo(path);
    // At 08:00 both alarms of the day are still ahead, 08:45 for Dentist and 11:30 for Lunch. A
    // later --now could drop one of them from the expected list.
    auto r = Dump("UTC0", {"datebook", path, "--from", "2001-03-05", "--to", "2001-03-07", "--now",
                           "2001-03-05T08:00:00"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Days are counted from 1899-12-30 with the time as a fraction, so 09:00 on 5 March 2001 is
    // 36955 + 9/24 = 36955.375, and an event without a rule prints day 0 as its repeat end. Two
    // ways of numbering records meet here: "index", startDayIndex and exceptions count from 0,
    // while repeating, days and pendingAlarms count from 1. Lunch is thus 1 in the first group and
    // 2 in the second.
    const std::string expected = R"({
  "file": ")" + path + R"(",
  "truncated": false,
  "categories": [
    "Unfiled",
    "Work",
    "Business"
  ],
  "records": [
    {
      "index": 0,
      "values": [
        "11",
        "0",
        "0",
        "36955.375",
        "36955.4166666667",
        "Dentist",
        "0",
        "Café first",
        "0",
        "0",
        "2",
        "1",
        "15",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0"
      ],
      "deleted": false,
      "private": false,
      "description": "Dentist",
      "note": "Café first",
      "hasNote": true,
      "start": "2001-03-05T09:00:00",
      "end": "2001-03-05T10:00:00",
      "untimed": false,
      "alarmSet": true,
      "alarmAdvance": 15,
      "alarmUnit": 0,
      "repeatType": 0,
      "repeatInterval": 0,
      "repeatEnd": "1899-12-30T00:00:00",
      "repeatDayValue": 0,
      "repeatWeekValue": 0
    },
    {
      "index": 1,
      "values": [
        "12",
        "0",
        "0",
        "36955.5",
        "36955.5208333333",
        "Lunch",
        "0",
        "",
        "0",
        "1",
        "1",
        "1",
        "30",
        "0",
        "2",
        "1",
        "36981",
        "10",
        "0"
      ],
      "deleted": false,
      "private": true,
      "description": "Lunch",
      "note": "",
      "hasNote": false,
      "start": "2001-03-05T12:00:00",
      "end": "2001-03-05T12:30:00",
      "untimed": false,
      "alarmSet": true,
      "alarmAdvance": 30,
      "alarmUnit": 0,
      "repeatType": 2,
      "repeatInterval": 1,
      "repeatEnd": "2001-03-31T00:00:00",
      "repeatDayValue": 10,
      "repeatWeekValue": 0
    },
    {
      "index": 2,
      "values": [
        "13",
        "4",
        "0",
        "36956",
        "36956",
        "Old",
        "0",
        "",
        "1",
        "0",
        "0",
        "1",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0",
        "0"
      ],
      "deleted": true,
      "private": false,
      "description": "Old",
      "note": "",
      "hasNote": false,
      "start": "2001-03-06T00:00:00",
      "end": "2001-03-06T00:00:00",
      "untimed": true,
      "alarmSet": true,
      "alarmAdvance": 0,
      "alarmUnit": 0,
      "repeatType": 0,
      "repeatInterval": 0,
      "repeatEnd": "1899-12-30T00:00:00",
      "repeatDayValue": 0,
      "repeatWeekValue": 0
    },
    {
      "index": 3,
      "values": [
        "14",
        "0",
        "0",
        "36922",
        "36922",
        "Rent",
        "0",
        "",
        "1",
        "0",
        "0",
        "0",
        "0",
        "0",
        "4",
        "1",
        "37256",
        "31",
        "0"
      ],
      "deleted": false,
      "private": false,
      "description": "Rent",
      "note": "",
      "hasNote": false,
      "start": "2001-01-31T00:00:00",
      "end": "2001-01-31T00:00:00",
      "untimed": true,
      "alarmSet": false,
      "alarmAdvance": 0,
      "alarmUnit": 0,
      "repeatType": 4,
      "repeatInterval": 1,
      "repeatEnd": "2001-12-31T00:00:00",
      "repeatDayValue": 31,
      "repeatWeekValue": 0
    }
  ],
  "startDayIndex": [
    [
      36922,
      3
    ],
    [
      36955,
      0
    ],
    [
      36955,
      1
    ],
    [
      36956,
      2
    ]
  ],
  "repeating": [
    2,
    4
  ],
  "exceptions": [
    [
      36957,
      1
    ]
  ],
  "days": {
    "2001-03-05": {
      "oneTime": [
        1
      ],
      "repeating": [
        2
      ]
    },
    "2001-03-06": {
      "oneTime": [
        3
      ],
      "repeating": []
    },
    "2001-03-07": {
      "oneTime": [],
      "repeating": []
    }
  },
  "pendingAlarms": [
    {
      "moment": "2001-03-05T08:45:00",
      "record": 1
    },
    {
      "moment": "2001-03-05T11:30:00",
      "record": 2
    }
  ]
}
)";
    // A comparison of text, not of parsed JSON, so the order of keys, the indentation and the form
    // of the numbers are fixed too.
    EXPECT_EQ(r.out, expected);
}

TEST_F(DumpDateBook, LocalTimesFollowTheZoneInTz) {
    // Daylight time from the second Sunday of March to the first Sunday of November.
    auto path = (dir_ / "eastern.dat").string();
    DateBookBuilder b;
    b.Event(Event(UtcSeconds(2001, 7, 1, 12), UtcSeconds(2001, 7, 1, 13), "Summer"));
    // 05:00 UTC is midnight in standard time, five hours behind. Using the summer offset for this
    // date would give 01:00 and the untimed event would no longer start at midnight.
    auto winter = Event(UtcSeconds(2001, 1, 15, 5), UtcSeconds(2001, 1, 15, 5), "Winter midnight");
    winter.untimed = true;
    b.Event(winter);
    // 03:30 UTC on 1 July is 23:30 on 30 June in daylight time, so every day of this event differs
    // between UTC and local time.
    auto late = Event(UtcSeconds(2001, 7, 1, 3, 30), UtcSeconds(2001, 7, 1, 4), "Late call");
    late.alarm = true;
    late.advance = 10;
    // The daily rule ends at 03:30 UTC on 5 July, which is 23:30 on 4 July, so 4 July is the last
    // local day.
    late.repeat = Rule(1, 1, UtcSeconds(2001, 7, 5, 3, 30));
    // By the same shift this exception of 3 July in UTC removes 2 July, day 37074.
    late.repeat.exceptions = {UtcSeconds(2001, 7, 3, 3, 30)};
    b.Event(late);
    b.WriteTo(path);
    // --now is local time as well: at 23:00 on 1 July the alarm of that evening is still to come.
    auto r = Dump("EST5EDT,M3.2.0,M11.1.0", {"datebook", path, "--from", "2001-06-30", "--to",
                                             "2001-07-04", "--now", "2001-07-01T23:00:00"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The fields the zone decides: the local times, the indexes by local day, the days and the
    // alarm moment.
    auto doc = nlohmann::json::parse(r.out);
    using nlohmann::json;
    const auto& records = doc["records"];
    // The lines below index up to records[2], and reading past the end of a const JSON array is
    // undefined, so a wrong count must end the test.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["start"], "2001-07-01T08:00:00");  // daylight time, UTC-4
    EXPECT_EQ(records[0]["end"], "2001-07-01T09:00:00");
    EXPECT_EQ(records[1]["start"], "2001-01-15T00:00:00");  // standard time, UTC-5
    EXPECT_EQ(records[2]["start"], "2001-06-30T23:30:00");  // the day before in local time
    EXPECT_EQ(records[2]["end"], "2001-07-01T00:00:00");
    EXPECT_EQ(records[2]["repeatEnd"], "2001-07-04T23:30:00");
    // Ordered by local day and not by place in the file: Winter midnight, index 1, comes first
    // with 15 January.
    EXPECT_EQ(doc["startDayIndex"], json::parse("[[36906, 1], [37072, 2], [37073, 0]]"));
    EXPECT_EQ(doc["exceptions"], json::parse("[[37074, 2]]"));
    // Late call is number 3 here, counted from 1. It is there from 30 June to 4 July except on 2
    // July, the exception.
    EXPECT_EQ(doc["days"], json::parse(R"({
      "2001-06-30": {"oneTime": [], "repeating": [3]},
      "2001-07-01": {"oneTime": [1], "repeating": [3]},
      "2001-07-02": {"oneTime": [], "repeating": []},
      "2001-07-03": {"oneTime": [], "repeating": [3]},
      "2001-07-04": {"oneTime": [], "repeating": [3]}
    })"));
    // Ten minutes before 23:30. The alarm of 30 June has passed by --now and is not listed.
    EXPECT_EQ(doc["pendingAlarms"],
              json::parse(R"([{"moment": "2001-07-01T23:20:00", "record": 3}])"));
}

TEST_F(DumpDateBook, DaysCoverFromToInclusive) {
    auto path = (dir_ / "datebook.dat").string();
    Fixture().WriteTo(path);
    using List = std::vector<std::string>;
    // The options are added to the same command line each time, and days lists the keys expected
    // under "days", in order.
    struct Case {
        const char* name;
        List options;
        List days;
    } cases[] = {
        {"no range: no days", {}, {}},
        {"--from alone: that day", {"--from", "2001-02-28"}, {"2001-02-28"}},
        {"--to alone: that day", {"--to", "2001-03-01"}, {"2001-03-01"}},
        {"from after to: none", {"--from", "2001-03-02", "--to", "2001-03-01"}, {}},
        {"from ten days after to: none", {"--from", "2001-03-11", "--to", "2001-03-01"}, {}},
        {"across a month end",
         {"--from", "2001-02-27", "--to", "2001-03-01"},
         {"2001-02-27", "2001-02-28", "2001-03-01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List args = {"datebook", path, "--now", "2001-03-05T08:00:00"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto r = Dump("UTC0", args);
        // Ends the whole test and not just this case, since the output of a failed run may not
        // parse.
        ASSERT_EQ(r.status, 0) << r.err;
        // ordered_json keeps the keys as printed. The plain json type sorts them, which would hide
        // days printed in the wrong order.
        auto days = nlohmann::ordered_json::parse(r.out)["days"];
        List keys;
        for (const auto& [key, value] : days.items()) keys.push_back(key);
        EXPECT_EQ(keys, c.days);
        // Rent on the 31st falls on the last day of February.
        if (days.contains("2001-02-28")) {
            // Lunch only starts on 5 March, so Rent, the fourth record, is the only repeating
            // event on this day.
            EXPECT_EQ(days["2001-02-28"]["repeating"], nlohmann::json::array({4}));
        }
    }
}

TEST_F(DumpDateBook, TruncatedFileKeepsTheCompleteRecords) {
    auto path = (dir_ / "cut.dat").string();
    std::string bytes = Fixture().Build();
    // Three bytes less leaves the last event, Rent, incomplete, while the three before it stay
    // whole.
    fixtures::WriteFile(path, bytes.substr(0, bytes.size() - 3));
    auto r = Dump("UTC0", {"datebook", path, "--now", "2001-03-05T08:00:00"});
    // A truncated file is a warning and not a failure: the status stays 0, the JSON is printed
    // with "truncated" set, and the message goes to the error stream.
    EXPECT_EQ(r.status, 0);
    auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["truncated"], true);
    EXPECT_EQ(doc["records"].size(), 3u);
    // Only Lunch is left, since the other repeating event was the one cut.
    EXPECT_EQ(doc["repeating"], nlohmann::json::array({2}));
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
}

TEST_F(DumpDateBook, FailuresAndExitStatus) {
    auto path = (dir_ / "datebook.dat").string();
    Fixture().WriteTo(path);
    auto missing = (dir_ / "missing.dat").string();
    // As with the converter, status 1 is for a file that cannot be read and 2 for a wrong command
    // line. The bad values each break one thing: a day that February lacks, month and day without
    // leading zeros, a space where the T belongs, and hour 24. The option cases name a readable
    // file, so the option is the only cause of failure, and the message must name it.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string inErr;
    } cases[] = {
        {"missing file", {"datebook", missing}, 1, "No such file or directory"},
        {"no file", {"datebook"}, 2, "usage"},
        {"bad --from", {"datebook", path, "--from", "2001-02-30"}, 2, "--from"},
        {"--to without its day", {"datebook", path, "--to", "2001-3-1"}, 2, "--to"},
        {"bad --now", {"datebook", path, "--now", "2001-03-05 08:00:00"}, 2, "--now"},
        {"--now out of range", {"datebook", path, "--now", "2001-03-05T24:00:00"}, 2, "--now"},
        {"unknown option", {"datebook", path, "--zone", "UTC"}, 2, "--zone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Dump("UTC0", c.args);
        EXPECT_EQ(r.status, c.status);
        // A run that fails may not print part of the JSON first.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lodestar
