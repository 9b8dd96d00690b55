#pragma once
// The date book's repeat rules as iCalendar recurrence rules that a calendar program expands to
// the same days as the occurrence test: the weekly rule counts weeks from Sunday, the last week
// of the month is -1, and the month-end fall-backs (a start on the 29th, 30th or 31st, and
// 29 February yearly) take the last day of a shorter month through BYSETPOS=-1.

#include <libical/ical.h>

#include <span>
#include <string>
#include <vector>

#include "datafiles/Recurrence.h"

namespace lodestar {

class TPDateBook;
class EventRecordView;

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
    icalrecurrencetype rule;
    /// The exception days after the first day on which the rule would occur, ascending.
    std::vector<int> exceptionDays;
};

/// Maps a rule with its exception days (in any order).
RepeatMapping MapRepeat(const RepeatRule& rule, std::span<const int> exceptionDays);

/// The rule of one record of a date book, as its accessors give it.
RepeatRule RecordRule(const EventRecordView& event);

/// Every record's exception days, by record index.
std::vector<std::vector<int>> ExceptionsByRecord(const TPDateBook& book);

/// The days a weekly or monthly-by-weekday rule names, for a table ("MO WE", "-1FR"); empty for
/// the other rules.
std::string RepeatDaysText(const EventRecordView& event);

}  // namespace lodestar
