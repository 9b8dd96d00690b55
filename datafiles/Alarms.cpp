#include "datafiles/Alarms.h"

#include <cmath>
#include <optional>

#include "common/Clock.h"
#include "common/Convert.h"
#include "datafiles/DateBook.h"

namespace lodestar {

DateTime AlarmUnitLength(int unit) {
    switch (unit) {
        case 0:
            return 1.0 / 1440.0;
        case 1:
            return 1.0 / 24.0;
        case 2:
            return 1.0;
        default:
            return 0.0;
    }
}

namespace {

// The alarm moment of the current record, or nothing when it has none still to come. A value
// that does not convert gives no alarm rather than stopping the load that builds the list.
std::optional<DateTime> NextAlarm(const TPDateBook& book) {
    if (!book.AlarmSet() || book.IsDeleted()) return std::nullopt;
    auto advance = TryStrToInt(book.Value(TPDateBook::kAlarmAdvance));
    auto unit = TryStrToInt(book.Value(TPDateBook::kAlarmUnit));
    auto start = TryStrToFloat(book.Value(TPDateBook::kStart));
    if (!advance || !unit || !start) return std::nullopt;
    DateTime adv = *advance * AlarmUnitLength(*unit);
    DateTime t;
    if (book.IsRepeating()) {
        auto end = TryStrToFloat(book.Value(TPDateBook::kRepeatEnd));
        if (!end || Now() > *end) return std::nullopt;
        DateTime m = Now() + adv;
        if (!book.OccursOn(m)) return std::nullopt;
        t = std::trunc(m) + (*start - std::trunc(*start)) - adv;
    } else {
        if (Now() > *start) return std::nullopt;
        t = *start - adv;
    }
    if (Now() > t) return std::nullopt;
    return t;
}

}  // namespace

DateTime AlarmOccurrenceStart(const EventRecordView& event, DateTime moment) {
    const DateTime advance = event.AlarmAdvance() * AlarmUnitLength(event.AlarmUnit());
    // Half a second against the rounding of the stored moment: a start at midnight would
    // otherwise fall on the day before. Stored times are whole seconds.
    constexpr DateTime kHalfSecond = 0.5 / kSecondsPerDay;
    return event.OccurrenceStart(moment + advance + kHalfSecond);
}

std::vector<PendingAlarm> ComputePendingAlarms(TPDateBook& book) {
    std::vector<PendingAlarm> out;
    for (int i = 0; i < book.RecordCount(); ++i) {
        book.SetEntryIndex(i);
        auto t = NextAlarm(book);
        if (!t) continue;
        PendingAlarm a;
        a.key = FloatToText(*t);
        a.record = i + 1;
        a.moment = StrToFloat(a.key);
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace lodestar
