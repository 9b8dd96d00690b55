#include "viewer/model/AlarmTick.h"

#include <algorithm>

#include "common/Clock.h"
#include "common/CodePage.h"
#include "datafiles/Alarms.h"
#include "datafiles/DateBook.h"

namespace lodestar {

std::string AlarmText(const EventRecordView& event, const FormatSettings& formats,
                      DateTime moment) {
    const std::string& longDate = formats.LongDateFormat.empty()
                                      ? std::string(kFallbackLongDateFormat)
                                      : formats.LongDateFormat;
    // The occurrence the alarm is for, as long as the record's own start and end are apart.
    const DateTime start = AlarmOccurrenceStart(event, moment);
    const DateTime end = start + (event.EndDateTime() - event.StartDateTime());
    // The date book joins the time line and the description with a lone carriage return; the
    // message box here breaks lines only at a line feed, so the line feed stands in for it.
    return FormatDateTime(longDate, start, formats) + "  " +
           FormatDateTime(formats.ShortTimeFormat, start, formats) + " - " +
           FormatDateTime(formats.ShortTimeFormat, end, formats) + "\n" +
           Cp1252ToUtf8(event.Description());
}

void RunAlarmTick(TPDateBook& book, const std::function<void(int record, DateTime moment)>& show) {
    if (book.PendingAlarms().empty()) return;
    long p = static_cast<long>(book.PendingAlarms().size()) - 1;
    while (p >= 0) {
        const PendingAlarm& entry = book.PendingAlarms()[static_cast<size_t>(p)];
        if (entry.moment > Now()) {
            --p;
            continue;
        }
        const DateTime moment = entry.moment;
        const int record = entry.record - 1;
        book.RemovePendingAlarm(static_cast<size_t>(p));
        show(record, moment);
        p = std::min(p - 1, static_cast<long>(book.PendingAlarms().size()) - 1);
    }
}

}  // namespace lodestar
