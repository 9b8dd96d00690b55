#pragma once
// The pending-alarm list of the date book: the alarm moments still to come, worked out at the
// end of every load and used up by the alarm timer.

#include <string>
#include <vector>

#include "common/DateTime.h"

namespace lodestar {

class TPDateBook;
class EventRecordView;

/// One alarm still to come: its moment as the decimal text of its date-time number (15
/// significant digits) and the record number (record index + 1) of its event.
struct PendingAlarm {
    std::string key;
    int record = 0;
    DateTime moment = 0;  // `key` read back as a number
};

/// The alarm unit as a fraction of a day: minutes, hours, days; any other unit gives no advance.
DateTime AlarmUnitLength(int unit);

/// The start of the occurrence that a record of a date book alarms for at `moment`: the
/// occurrence on the day the alarm's advance after the moment falls on (a one-time event's own
/// start). Raises ConvertError for values that do not convert.
DateTime AlarmOccurrenceStart(const EventRecordView& event, DateTime moment);

/// The pending alarms of the loaded records in file order, with "now" read from the clock at
/// each use (from several threads at once for a large book). Leaves the book's EntryIndex at
/// its last record.
std::vector<PendingAlarm> ComputePendingAlarms(TPDateBook& book);

}  // namespace lodestar
