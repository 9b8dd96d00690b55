#include "datafiles/Alarms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <thread>

#include "common/Clock.h"
#include "common/Convert.h"
#include "common/SideBySide.h"
#include "datafiles/DateBook.h"
#include "datafiles/Recurrence.h"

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

// Whether the event occurs on the day of `x`, as the book's OccursOn tells, without the book's
// memory of the day last tested, so that several threads may ask at once.
bool OccursOnDay(const EventRecordView& event, DateTime x) {
    if (!(x > -kMaxRuleDay && x < kMaxRuleDay)) return false;  // no such day
    const DayFacts day = FactsOfDay(static_cast<int>(x));
    return event.OccurrenceMask(std::span<const DayFacts>(&day, 1)) != 0;
}

// The alarm moment of a record, or nothing when it has none still to come. A value that does
// not convert gives no alarm rather than stopping the load that builds the list.
std::optional<DateTime> NextAlarm(const EventRecordView& event) {
    if (!event.AlarmSet() || event.IsDeleted()) return std::nullopt;
    auto advance = TryStrToInt(event.Value(TPDateBook::kAlarmAdvance));
    auto unit = TryStrToInt(event.Value(TPDateBook::kAlarmUnit));
    auto start = TryStrToFloat(event.Value(TPDateBook::kStart));
    if (!advance || !unit || !start) return std::nullopt;
    DateTime adv = *advance * AlarmUnitLength(*unit);
    DateTime t;
    if (event.IsRepeating()) {
        auto end = TryStrToFloat(event.Value(TPDateBook::kRepeatEnd));
        if (!end || Now() > *end) return std::nullopt;
        DateTime m = Now() + adv;
        if (!OccursOnDay(event, m)) return std::nullopt;
        t = std::trunc(m) + (*start - std::trunc(*start)) - adv;
    } else {
        if (Now() > *start) return std::nullopt;
        t = *start - adv;
    }
    if (Now() > t) return std::nullopt;
    return t;
}

void AddPendingAlarms(const TPDateBook& book, int from, int to, std::vector<PendingAlarm>& out) {
    for (int i = from; i < to; ++i) {
        auto t = NextAlarm(book.Record(i));
        if (!t) continue;
        PendingAlarm a;
        a.key = FloatToText(*t);
        a.record = i + 1;
        a.moment = StrToFloat(a.key);
        out.push_back(std::move(a));
    }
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
    const int count = book.RecordCount();
    std::vector<PendingAlarm> out;
    // A large book goes in blocks side by side (on up to eight threads), in file order.
    constexpr int kBlock = 16384;
    const size_t blocks = static_cast<size_t>((count + kBlock - 1) / kBlock);
    if (blocks < 2) {
        AddPendingAlarms(book, 0, count, out);
    } else {
        std::vector<std::vector<PendingAlarm>> found(blocks);
        std::atomic<size_t> next{0};
        const size_t threads = std::min<size_t>(
            {blocks, std::max(1u, std::thread::hardware_concurrency()), size_t{8}});
        RunSideBySide(threads, [&](size_t) {
            for (size_t b; (b = next.fetch_add(1)) < blocks;) {
                const int from = static_cast<int>(b) * kBlock;
                AddPendingAlarms(book, from, std::min(count, from + kBlock), found[b]);
            }
        });
        for (auto& part : found)
            out.insert(out.end(), std::make_move_iterator(part.begin()),
                       std::make_move_iterator(part.end()));
    }
    // Where a walk through the records one by one leaves the current record.
    if (count > 0) book.SetEntryIndex(count - 1);
    return out;
}

}  // namespace lodestar
