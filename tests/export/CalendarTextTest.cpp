// The repeat rules and the VTIMEZONE are written without a calendar library, in the bytes libical
// prints for the same values (the form the calendars have always had): each case here is
// printed both ways and compared.

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/TimeZone.h"
#include "export/ICalendarExport.h"
#include "export/RepeatMapping.h"
#include "tests/fixtures/Zones.h"

namespace lodestar {
namespace {

using Frequency = RecurrenceRule::Frequency;

// Takes over a string that libical allocated, copies it and frees it. Use it only for the
// functions ending in _r, whose result belongs to the caller. Null becomes an empty string.
std::string Owned(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

// libical packs a weekday and its position into one number: Sunday is 1, and each position adds 8.
// The last Saturday, {6, -1}, is 7 + 8 = 15 with the sign put on the whole, so -15. Position 0
// leaves the bare weekday.
short LibicalDay(const RecurrenceRule::Day& d) {
    const int magnitude = d.weekday + 1 + 8 * std::abs(d.position);
    return static_cast<short>(d.position < 0 ? -magnitude : magnitude);
}

icaltimetype LibicalTime(const RecurrenceEnd& t) {
    icaltimetype x = icaltime_null_time();
    x.year = t.year;
    x.month = t.month;
    x.day = t.day;
    x.is_date = t.isDate ? 1 : 0;
    // For a date the time fields are left at zero, and is_date makes libical print the day alone.
    if (!t.isDate) {
        x.hour = t.hour;
        x.minute = t.minute;
        x.second = t.second;
    }
    // The UTC zone is what makes libical add the Z.
    if (t.utc) x.zone = icaltimezone_get_utc_timezone();
    return x;
}

// A null until gives a rule without an end.
icalrecurrencetype LibicalRecurrence(const RecurrenceRule& r, const RecurrenceEnd* until) {
    icalrecurrencetype x;
    icalrecurrencetype_clear(&x);
    // The value of the Frequency is the index here, so this order has to follow the enum.
    const icalrecurrencetype_frequency kinds[] = {ICAL_DAILY_RECURRENCE, ICAL_WEEKLY_RECURRENCE,
                                                  ICAL_MONTHLY_RECURRENCE, ICAL_YEARLY_RECURRENCE};
    x.freq = kinds[static_cast<int>(r.freq)];
    x.interval = static_cast<short>(r.interval);
    // Otherwise the week start stays at Monday, as the clear left it, and libical then prints no
    // WKST.
    if (r.weekStartsSunday) x.week_start = ICAL_SUNDAY_WEEKDAY;
    for (int k = 0; k < r.byDayCount; ++k)
        x.by_day[k] = LibicalDay(r.byDay[static_cast<size_t>(k)]);
    // libical reads each list up to this end mark. With a count of 0 the mark comes first and the
    // list is empty.
    x.by_day[r.byDayCount] = ICAL_RECURRENCE_ARRAY_MAX;
    for (int k = 0; k < r.byMonthDayCount; ++k)
        x.by_month_day[k] = static_cast<short>(r.byMonthDay[static_cast<size_t>(k)]);
    x.by_month_day[r.byMonthDayCount] = ICAL_RECURRENCE_ARRAY_MAX;
    if (r.byMonth != 0) {
        x.by_month[0] = static_cast<short>(r.byMonth);
        x.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (r.bySetPos != 0) {
        x.by_set_pos[0] = static_cast<short>(r.bySetPos);
        x.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (until) x.until = LibicalTime(*until);
    return x;
}

std::string LibicalRule(const RecurrenceRule& r, const RecurrenceEnd* until) {
    icalrecurrencetype x = LibicalRecurrence(r, until);
    return Owned(icalrecurrencetype_as_string_r(&x));
}

// A month or set position of 0 means that the rule has none. The lists are copied without a length
// check, so they must fit the arrays of RecurrenceRule.
RecurrenceRule Rule(Frequency f, int interval, std::vector<RecurrenceRule::Day> days,
                    std::vector<int> monthDays = {}, int month = 0, int setPos = 0,
                    bool sunday = false) {
    RecurrenceRule r;
    r.freq = f;
    r.interval = interval;
    r.weekStartsSunday = sunday;
    for (const auto& d : days) r.byDay[static_cast<size_t>(r.byDayCount++)] = d;
    for (int d : monthDays) r.byMonthDay[static_cast<size_t>(r.byMonthDayCount++)] = d;
    r.byMonth = month;
    r.bySetPos = setPos;
    return r;
}

TEST(CalendarText, RepeatRulesAreTheTextLibicalPrints) {
    // Every shape MapRepeat makes, and the VTIMEZONE's yearly rule.
    const std::vector<RecurrenceRule> rules = {
        Rule(Frequency::kDaily, 1, {}),
        Rule(Frequency::kDaily, 32767, {}),
        Rule(Frequency::kWeekly, 1, {{0, 0}}, {}, 0, 0, true),
        Rule(Frequency::kWeekly, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, 0,
             0, true),
        Rule(Frequency::kWeekly, 3, {{1, 0}, {5, 0}}),
        Rule(Frequency::kMonthly, 1, {{0, 1}}),
        Rule(Frequency::kMonthly, 4, {{6, -1}}),
        Rule(Frequency::kMonthly, 12, {{3, 5}}),
        Rule(Frequency::kMonthly, 1, {}, {1}),
        Rule(Frequency::kMonthly, 2, {}, {-1}),
        Rule(Frequency::kMonthly, 1, {}, {28, 29, 30}, 0, -1),
        Rule(Frequency::kYearly, 1, {}, {17}, 6),
        Rule(Frequency::kYearly, 4, {}, {28, 29}, 2, -1),
        Rule(Frequency::kYearly, 1, {{0, 2}}, {}, 3),
        Rule(Frequency::kYearly, 1, {{0, -1}}, {}, 10),
    };
    // Pointers are kept so that the first entry can be null and each rule is also printed without
    // an end.
    std::vector<std::unique_ptr<RecurrenceEnd>> ends;
    ends.push_back(nullptr);
    auto end = [&](int y, int mo, int d, int h, int mi, int s, bool isDate, bool utc) {
        ends.push_back(
            std::make_unique<RecurrenceEnd>(RecurrenceEnd{y, mo, d, h, mi, s, isDate, utc}));
    };
    end(2031, 12, 31, 0, 0, 0, true, false);
    end(2029, 10, 30, 23, 59, 59, false, false);
    end(2029, 10, 31, 4, 59, 59, false, true);
    // Years 5 and 0 test how short years are padded, and the year 10000 below needs a fifth digit.
    end(5, 1, 1, 0, 0, 0, true, false);
    end(0, 12, 31, 23, 59, 59, false, true);
    // A repeat end on the calendar's last day, moved to UTC, falls in the year 10000.
    end(10000, 1, 1, 4, 59, 59, false, true);
    end(10000, 1, 1, 0, 0, 0, true, false);
    for (const auto& r : rules)
        for (const auto& u : ends) {
            std::string mine;
            // The function appends to its argument, so each comparison starts with a new string.
            AppendRecurrenceRule(mine, r, u.get());
            EXPECT_EQ(mine, LibicalRule(r, u.get()));
        }
}

// The VTIMEZONE as it was made with libical's component tree.
std::string LibicalTimeZone(const TimeZoneInfo& zone, const std::string& name) {
    // from and to are biases in minutes, to be added to local time to get UTC. libical wants
    // seconds east of UTC, hence the minus sign and the 60: a bias of 300 becomes -18000, printed
    // as -0500.
    auto observance = [](icalcomponent_kind kind, const SystemTime& onset, int from, int to) {
        icalcomponent* c = icalcomponent_new(kind);
        // A year other than 0 means one fixed date. With year 0 wDay is the week of the month, and
        // the start is that weekday in 1970. The weekday counts from 0 in the zone data and from 1
        // in NthWeekdayOfMonth.
        DateTime first =
            onset.wYear != 0
                ? EncodeDate(onset.wYear, onset.wMonth, std::max<int>(onset.wDay, 1))
                : NthWeekdayOfMonth(1970, onset.wMonth, onset.wDay, onset.wDayOfWeek + 1);
        // The remainders bring odd times into range. Hour 30 and minute 78, which the test below
        // reaches, become 06:18.
        first += EncodeTime(onset.wHour % 24, onset.wMinute % 60, 0);
        const DateParts d = DecodeDate(first);
        const TimeParts t = DecodeTime(first);
        icaltimetype start = icaltime_null_time();
        start.year = d.year;
        start.month = d.month;
        start.day = d.day;
        start.hour = t.hour;
        start.minute = t.minute;
        icalcomponent_add_property(c, icalproperty_new_dtstart(start));
        icalcomponent_add_property(c, icalproperty_new_tzoffsetfrom(-from * 60));
        icalcomponent_add_property(c, icalproperty_new_tzoffsetto(-to * 60));
        if (onset.wYear == 0) {
            RecurrenceRule r;
            r.freq = Frequency::kYearly;
            r.byMonth = onset.wMonth;
            // Week 5 and above means the last such weekday, written as -1, and week 0 is taken as
            // the first.
            r.byDay[0] = {onset.wDayOfWeek % 7,
                          onset.wDay >= 5 ? -1 : std::max<int>(onset.wDay, 1)};
            r.byDayCount = 1;
            icalcomponent_add_property(c, icalproperty_new_rrule(LibicalRecurrence(r, nullptr)));
        }
        return c;
    };
    // Whatever is added to this component belongs to it, so the one free at the end releases the
    // whole tree.
    icalcomponent* tz = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(tz, icalproperty_new_tzid(name.c_str()));
    // Without daylight time one STANDARD part from 1970-01-01 keeps the bias.
    const SystemTime always{1970, 1, 0, 1};
    // Both months must be set. Month 0 in either means that the clock does not change.
    const bool daylightTime = zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0;
    // Without daylight time both offsets are the plain Bias and StandardBias is left out, so the
    // single part changes from an offset to the same one.
    const int standard = daylightTime ? zone.Bias + zone.StandardBias : zone.Bias;
    const int daylight = daylightTime ? zone.Bias + zone.DaylightBias : zone.Bias;
    icalcomponent_add_component(
        tz, observance(ICAL_XSTANDARD_COMPONENT, daylightTime ? zone.StandardDate : always,
                       daylight, standard));
    if (daylightTime)
        icalcomponent_add_component(
            tz, observance(ICAL_XDAYLIGHT_COMPONENT, zone.DaylightDate, standard, daylight));
    std::string text = Owned(icalcomponent_as_ical_string_r(tz));
    icalcomponent_free(tz);
    return text;
}

TEST(CalendarText, TheTimeZoneIsTheTextLibicalPrints) {
    // The first zone is also used for the names further down, so it has to stay in front. The
    // empty one has bias 0 and no daylight time.
    std::vector<TimeZoneInfo> zones = {fixtures::UsEastern(), TimeZoneInfo{}};
    // Every offset to a day and more either way (the offsets are written to 23:59 at most),
    // with and without daylight time.
    for (int bias = -26 * 60; bias <= 26 * 60; bias += 7) {
        TimeZoneInfo plain;
        plain.Bias = bias;
        zones.push_back(plain);
        TimeZoneInfo z = fixtures::UsEastern();
        z.Bias = bias;
        // Biases divisible by 3 get half an hour of daylight time, the others a full hour.
        z.DaylightBias = bias % 3 == 0 ? -30 : -60;
        zones.push_back(z);
    }
    // Onsets in every week of the month (5 the last), on every weekday, at odd times.
    for (int week = 0; week <= 6; ++week)
        for (int weekday = 0; weekday <= 6; ++weekday) {
            TimeZoneInfo z = fixtures::UsEastern();
            // Weeks 0 and 6 lie outside the usual 1 to 5 and test both limits.
            z.StandardDate.wDay = static_cast<std::uint16_t>(week);
            z.StandardDate.wDayOfWeek = static_cast<std::uint16_t>(weekday);
            z.StandardDate.wHour = static_cast<std::uint16_t>(weekday * 5);
            z.StandardDate.wMinute = static_cast<std::uint16_t>(week * 13);
            // The sum runs from 0 to 12, so each month from January to December occurs, and 12
            // wraps round to January.
            z.DaylightDate.wMonth = static_cast<std::uint16_t>(1 + (week + weekday) % 12);
            zones.push_back(z);
        }
    // The names test escaping and the folding of lines at 75 octets. With "TZID:" in front, 68, 69
    // and 70 letters make lines of 73, 74 and 75 octets, and 150 letters need more than one fold.
    // The name with \x7f is written as two literals because the b would otherwise belong to the
    // hex escape.
    const std::vector<std::string> names = {
        "America/New_York",
        "UTC",
        "EST5EDT",
        "A\\B\"C",
        "a\x7f"
        "b",
        "Zone With Spaces And Many More Words To Pass The Seventy Five Octets Of A Line",
        "Zone/WithoutAnyBlankAtAllThatRunsPastTheSeventyFiveOctetsOfOneLineOfText/\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
        std::string(68, 'x'),
        std::string(69, 'x'),
        std::string(70, 'x'),
        std::string(150, 'y')};
    // The names are tried with one zone and the zones with one short name, so a mismatch points to
    // one or the other.
    for (const std::string& name : names)
        EXPECT_EQ(VTimeZoneText(zones[0], name), LibicalTimeZone(zones[0], name)) << name;
    for (const TimeZoneInfo& z : zones)
        EXPECT_EQ(VTimeZoneText(z, "Test/Zone"), LibicalTimeZone(z, "Test/Zone"))
            << z.Bias << ' ' << z.StandardDate.wDay << ' ' << z.StandardDate.wDayOfWeek;
}

}  // namespace
}  // namespace lodestar
