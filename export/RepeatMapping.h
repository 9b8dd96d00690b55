#pragma once
// The date book's repeat rules as iCalendar recurrence rules that a calendar program expands to
// the same days as the occurrence test: the weekly rule counts weeks from Sunday, the last week
// of the month is -1, and the month-end fall-backs (a start on the 29th, 30th or 31st, and
// 29 February yearly) take the last day of a shorter month through BYSETPOS=-1.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "datafiles/Recurrence.h"

namespace lodestar {

class TPDateBook;
class EventRecordView;

/// An RRULE's parts, written as RFC 5545 text by AppendRecurrenceRule.
struct RecurrenceRule {
    enum class Frequency { kDaily, kWeekly, kMonthly, kYearly };
    /// A BYDAY entry: the weekday (0 Sunday .. 6 Saturday) and its place in the month (1 to 5,
    /// -1 the last; 0 every such weekday).
    struct Day {
        int weekday = 0;
        int position = 0;
    };
    Frequency freq = Frequency::kDaily;
    int interval = 1;
    /// WKST=SU; Monday, iCalendar's own week start, goes unsaid.
    bool weekStartsSunday = false;
    std::array<Day, 7> byDay{};
    int byDayCount = 0;
    std::array<int, 4> byMonthDay{};
    int byMonthDayCount = 0;
    int byMonth = 0;   ///< 0: none
    int bySetPos = 0;  ///< 0: none
};

/// An RRULE's UNTIL: a date, or a date and time of day (in UTC, or floating).
struct RecurrenceEnd {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool isDate = false;
    bool utc = false;
};

/// Appends the rule's value as calendar programs read it, the parts in the usual order
/// ("FREQ=WEEKLY;UNTIL=20291030T235959Z;INTERVAL=2;BYDAY=MO,TH;WKST=SU"); `until` may be null.
void AppendRecurrenceRule(std::string& out, const RecurrenceRule& rule, const RecurrenceEnd* until);

/// Appends the date of `t` as YYYYMMDD and, unless it is a date, "T" and HHMMSS, with "Z" in
/// UTC: the form of DATE and DATE-TIME values.
void AppendRecurrenceTime(std::string& out, const RecurrenceEnd& t);

struct RepeatMapping {
    /// False when the rule gives no day at all (before its end, after its exceptions).
    bool occurs = false;
    /// The first day the rule gives that is no exception: DTSTART goes there, since a reader
    /// of the calendar always counts DTSTART as an occurrence.
    int firstDay = 0;
    /// The last day on which the rule may occur.
    int endDay = 0;
    /// FREQ, INTERVAL, WKST and the BY parts; UNTIL is left for the writer, which knows how
    /// the event's times are written.
    RecurrenceRule rule;
    /// The exception days after the first day on which the rule would occur, ascending.
    std::vector<int> exceptionDays;
};

/// Maps a rule with its exception days (in any order).
RepeatMapping MapRepeat(const RepeatRule& rule, std::span<const int> exceptionDays);

/// The rule of one record of a date book, as its accessors give it.
RepeatRule RecordRule(const EventRecordView& event);
/// The same for a record whose start is known to read as `start`.
RepeatRule RecordRule(const EventRecordView& event, DateTime start);

/// Every record's exception days, by record index, in the order of the book's exception index.
class RecordExceptions {
  public:
    explicit RecordExceptions(const TPDateBook& book);
    /// The days of record `index`; empty for a record without exceptions.
    std::span<const int> operator[](size_t index) const;

  private:
    // Sorted by record, each record's days in index order: a record's days are found by a
    // search, so a book of many records and few exceptions costs no table per record.
    std::vector<int> records_, days_;
};

RecordExceptions ExceptionsByRecord(const TPDateBook& book);

/// The days a weekly or monthly-by-weekday rule names, for a table ("MO WE", "-1FR"); empty for
/// the other rules.
std::string RepeatDaysText(const EventRecordView& event);

}  // namespace lodestar
