// Sample date book: events placed around the day the sample is made, so the calendar, the day
// view and the alarm box show something on a first run. Today has timed, untimed, private and
// deleted events; two alarms fall due a few minutes after the sample is made; every repeat type
// is there, with the last-Friday and 31st-of-the-month rules, exceptions and notes.

#include <cmath>
#include <filesystem>

#include "builders/DateBookBuilder.h"
#include "common/Clock.h"
#include "common/TimeZone.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

using fixtures::DateBookEvent;
using fixtures::Rule;

constexpr int kWork = 1, kPersonal = 2, kBusiness = 3;
constexpr int kMinutes = 0, kDays = 2;

class Events {
  public:
    explicit Events(fixtures::DateBookBuilder& b) : b_(b), zone_(CurrentTimeZone()) {}

    std::int32_t Seconds(DateTime local) const { return fixtures::LocalSeconds(local, zone_); }

    /// A timed event from `start` (local) lasting `minutes`.
    DateBookEvent& Timed(DateTime start, int minutes, std::string description, int category = 0) {
        DateBookEvent e;
        e.id = 5000 + static_cast<int>(events_.size());
        e.start = Seconds(start);
        e.end = Seconds(start + minutes / 1440.0);
        e.description = std::move(description);
        e.category = category;
        events_.push_back(std::move(e));
        return events_.back();
    }
    /// An event without a time on a day.
    DateBookEvent& Untimed(DateTime day, std::string description, int category = 0) {
        DateBookEvent& e = Timed(std::trunc(day), 0, std::move(description), category);
        e.untimed = true;
        return e;
    }
    void Write() {
        for (const auto& e : events_) b_.Event(e);
    }

  private:
    fixtures::DateBookBuilder& b_;
    TimeZoneInfo zone_;
    std::vector<DateBookEvent> events_;
};

DateBookEvent& Alarm(DateBookEvent& e, int advance, int unit) {
    e.alarm = true;
    e.advance = advance;
    e.unit = unit;
    return e;
}

void WriteDateBook(const SampleContext& ctx) {
    fixtures::DateBookBuilder b;
    // File order, not alphabetical: the date book keeps its categories as they stand.
    b.Category(kWork, "Work").Category(kPersonal, "Personal").Category(kBusiness, "Business");
    Events ev(b);

    const DateTime today = ctx.today;
    const DateParts d = DecodeDate(today);
    auto at = [](DateTime day, int hour, int minute = 0) {
        return day + EncodeTime(hour, minute, 0);
    };
    // Whole minutes from now, so that alarms fall due a few minutes after the data is made.
    const DateTime soon = std::ceil(Now() * 1440.0) / 1440.0;
    const std::int32_t noEnd = ev.Seconds(EncodeDate(2037, 12, 31));

    // Today.
    Alarm(ev.Timed(at(today, 9), 60, "Team meeting", kWork), 15, kMinutes);
    ev.Timed(at(today, 12, 30), 60, "Lunch with Sam", kPersonal).note =
        "Corner bistro on Main Street.\r\nSam pays this time.";
    ev.Untimed(today, "Pay the electricity bill", kPersonal);
    auto& dentist = ev.Timed(at(today, 15), 90, "Dentist", kPersonal);
    dentist.isPrivate = true;
    dentist.note = "Bring the insurance card.";
    ev.Timed(at(today, 17), 60, "Squash with Chris (cancelled)", kPersonal).status = 128;

    // Alarms a few minutes from now: a one-time call and a daily reminder.
    Alarm(ev.Timed(soon + 20 / 1440.0, 30, "Call the office about the quarterly figures", kWork),
          15, kMinutes);
    auto& water = ev.Timed(soon + 25 / 1440.0 - 14, 5, "Drink a glass of water", kPersonal);
    water.repeat = Rule(1, 1, noEnd);
    Alarm(water, 15, kMinutes);

    // Tomorrow, with an alarm a day ahead, and next week with a note.
    Alarm(ev.Timed(at(today + 1, 10), 180, "Flight to the trade fair", kBusiness), 1, kDays).note =
        "Terminal 2, gate closes 30 minutes before departure.";
    ev.Timed(at(today + 6, 14), 120, "Budget review", kWork).note =
        "Agenda:\r\n\t1. Last quarter\r\n\t2. Travel costs\r\n\t3. Next year";

    // Every repeat type.
    auto& standup = ev.Timed(at(today - 21, 8, 45), 15, "Stand-up", kWork);
    standup.repeat = Rule(1, 1, ev.Seconds(today + 60));
    standup.repeat.exceptions = {ev.Seconds(at(today - 1, 8, 45)),
                                 ev.Seconds(at(today + 2, 8, 45))};
    auto& gym = ev.Timed(at(today - 30, 18), 60, "Gym", kPersonal);
    gym.repeat =
        Rule(2, 1, ev.Seconds(today + 180), (1 << 1) | (1 << 3) | (1 << 5));  // Mon Wed Fri
    auto& payroll = ev.Timed(at(today - 7, 11), 30, "Payroll run", kBusiness);
    payroll.repeat = Rule(2, 2, noEnd, 1 << (DayOfWeek(today - 7) - 1));
    const DateParts earlier = DecodeDate(today - 62);
    auto& report = ev.Timed(at(NthWeekdayOfMonth(earlier.year, earlier.month, 5, 6), 16), 60,
                            "Month-end report", kWork);
    report.repeat = Rule(3, 1, noEnd, 5, 4);  // the last Friday
    auto& committee = ev.Timed(at(NthWeekdayOfMonth(earlier.year, earlier.month, 2, 3), 19), 90,
                               "Residents' committee", kPersonal);
    committee.repeat = Rule(3, 1, noEnd, 2, 1);  // the second Tuesday
    committee.repeat.exceptions = {
        ev.Seconds(at(NthWeekdayOfMonth(d.year, d.month, 2, 3), 19))};  // not this month
    // The 31st: January of this year, or December of last year early in January.
    DateTime thirtyFirst =
        (d.month == 1 && d.day < 31) ? EncodeDate(d.year - 1, 12, 31) : EncodeDate(d.year, 1, 31);
    auto& rent = ev.Untimed(thirtyFirst, "Rent due", kPersonal);
    rent.repeat = Rule(4, 1, noEnd, 31);
    rent.note = "On the 31st, or the month's last day.";
    auto& backup = ev.Timed(at(today - 40, 20), 30, "Back up the laptop", kWork);
    backup.repeat = Rule(4, 2, noEnd, DecodeDate(today - 40).day);
    const DateParts birthday = DecodeDate(today + 3);
    int birthdayDay = (birthday.month == 2 && birthday.day == 29) ? 28 : birthday.day;
    auto& alex = ev.Untimed(EncodeDate(birthday.year - 30, birthday.month, birthdayDay),
                            "Alex's birthday", kPersonal);
    alex.repeat = Rule(5, 1, noEnd, birthdayDay, birthday.month - 1);
    Alarm(alex, 2, kDays);
    auto& leap = ev.Untimed(EncodeDate(2000, 2, 29), "Leap-day anniversary", kPersonal);
    leap.repeat = Rule(5, 1, noEnd, 29, 1);
    auto& olympics = ev.Untimed(EncodeDate(2000, 9, 15), "Every fourth year", 0);
    olympics.repeat = Rule(5, 4, noEnd, 15, 8);

    // A private repeating event and a week-long untimed one.
    auto& therapy = ev.Timed(at(today - 14, 17, 30), 50, "Physiotherapy", kPersonal);
    therapy.isPrivate = true;
    therapy.repeat = Rule(2, 1, ev.Seconds(today + 28), 1 << (DayOfWeek(today) - 1));
    auto& fair = ev.Untimed(today + 20, "Trade fair", kBusiness);
    fair.repeat = Rule(1, 1, ev.Seconds(today + 24));

    ev.Write();
    auto dir = std::filesystem::path(ctx.root) / "datebook";
    MakeDirs(dir.string());
    b.WriteTo((dir / "datebook.dat").string());
}

Writers::Add addDateBook{{"datebook", WriteDateBook}};

}  // namespace
}  // namespace lodestar::sample
