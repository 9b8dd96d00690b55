#include "export/RepeatMapping.h"

#include <algorithm>
#include <limits>

#include "common/Convert.h"
#include "datafiles/DateBook.h"

namespace lodestar {

namespace {

constexpr const char* kDayNames[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The position of the monthly-by-weekday rule's day in iCalendar terms: 1 to 4, -1 the last,
// 5 the fifth (only in months that have one, as the occurrence test does); 0 when the week
// value names no day of any month.
int WeekPosition(int weekValue) {
    if (weekValue >= 0 && weekValue <= 3) return weekValue + 1;
    if (weekValue == 4) return -1;
    if (weekValue == 5) return 5;
    return 0;
}

// A BYDAY entry: the weekday (1 Sunday .. 7 Saturday) with its position in the month, in
// libical's encoding.
short EncodeDay(int weekday, int position) {
    int magnitude = weekday + 8 * (position < 0 ? -position : position);
    return static_cast<short>(position < 0 ? -magnitude : magnitude);
}

void Terminate(short* array, size_t used) {
    array[used] = ICAL_RECURRENCE_ARRAY_MAX;
}

// False for rules that give no day whatever their dates are.
bool CanOccur(const CompiledRule& c) {
    switch (c.type) {
        case kRepeatDaily:
        case kRepeatMonthlyByDate:
        case kRepeatYearly:
            return true;
        case kRepeatWeekly:
            return (c.dayValue & 0x7F) != 0;
        case kRepeatMonthlyByWeekday:
            return WeekPosition(c.weekValue) != 0;
        default:
            return false;
    }
}

// Calls `visit` with the days on which the rule may fall, in increasing order, until it returns
// true: every day of each period the interval selects (a day, a week, a month, the start's
// month of a year), never the periods between. Walking day by day instead costs the whole
// range, which reaches the year 9999, for a rule whose few occurrences are all excepted.
template <typename Visit>
void ForEachCandidateDay(const CompiledRule& c, Visit visit) {
    const long long step = c.interval;
    const long long last = c.endDay;
    if (last < c.startDay) return;
    const DateParts end = DecodeDate(c.endDay);
    const long long lastMonth = end.year * 12LL + end.month;
    auto visitDays = [&](long long from, long long to) {
        for (long long day = std::max<long long>(from, c.startDay); day <= std::min(to, last);
             ++day)
            if (visit(static_cast<int>(day))) return true;
        return false;
    };
    auto firstOfMonth = [](long long monthIndex) {
        // monthIndex is year * 12 + month, month 1..12.
        const long long zeroBased = monthIndex - 1;
        const int year = static_cast<int>(zeroBased >= 0 ? zeroBased / 12 : (zeroBased - 11) / 12);
        const int month = static_cast<int>(zeroBased - year * 12LL) + 1;
        return static_cast<long long>(DayNumber(EncodeDate(year, month, 1)));
    };
    switch (c.type) {
        case kRepeatDaily:
            for (long long day = c.startDay; day <= last; day += step)
                if (visit(static_cast<int>(day))) return;
            return;
        case kRepeatWeekly:
            // Week w holds the seven days after startWeek + 7w, the day before a week starts.
            for (long long dayBefore = c.startWeek; dayBefore + 1 <= last; dayBefore += 7 * step)
                if (visitDays(dayBefore + 1, dayBefore + 7)) return;
            return;
        case kRepeatMonthlyByWeekday:
        case kRepeatMonthlyByDate:
            for (long long month = c.startMonth; month <= lastMonth; month += step)
                if (visitDays(firstOfMonth(month), firstOfMonth(month + 1) - 1)) return;
            return;
        case kRepeatYearly:
            for (long long year = c.startYear; year <= end.year; year += step) {
                const long long month = year * 12 + c.startMonthOfYear;
                if (visitDays(firstOfMonth(month), firstOfMonth(month + 1) - 1)) return;
            }
            return;
        default:
            return;
    }
}

}  // namespace

RepeatMapping MapRepeat(const RepeatRule& rule, std::span<const int> exceptionDays) {
    RepeatMapping m;
    icalrecurrencetype_clear(&m.rule);
    const CompiledRule c = CompileRule(rule);
    m.endDay = c.endDay;
    if (!CanOccur(c)) return m;

    std::vector<int> exceptions(exceptionDays.begin(), exceptionDays.end());
    std::sort(exceptions.begin(), exceptions.end());
    auto excepted = [&](int day) {
        return std::binary_search(exceptions.begin(), exceptions.end(), day);
    };
    ForEachCandidateDay(c, [&](int day) {
        if (!RuleOccursOn(c, day) || excepted(day)) return false;
        m.occurs = true;
        m.firstDay = day;
        return true;
    });
    if (!m.occurs) return m;
    for (int day : exceptions)
        if (day > m.firstDay && day <= c.endDay && RuleOccursOn(c, day) &&
            (m.exceptionDays.empty() || m.exceptionDays.back() != day))
            m.exceptionDays.push_back(day);

    icalrecurrencetype& r = m.rule;
    if (c.interval > std::numeric_limits<short>::max()) {
        // A rule holds at most 32767 as its interval. Dates in the file end in 2038, so from
        // any first day the next one lies past the range of a weekly, monthly or yearly rule
        // and at most once inside it for a daily one; only the first day is kept.
        m.endDay = m.firstDay;
        m.exceptionDays.clear();
        r.interval = 1;
    } else {
        r.interval = static_cast<short>(c.interval);
    }
    switch (c.type) {
        case kRepeatDaily:
            r.freq = ICAL_DAILY_RECURRENCE;
            break;
        case kRepeatWeekly: {
            r.freq = ICAL_WEEKLY_RECURRENCE;
            // Weeks are counted from the rule's week start, which an interval above one needs.
            r.week_start = c.weekStart == 1 ? ICAL_MONDAY_WEEKDAY : ICAL_SUNDAY_WEEKDAY;
            size_t n = 0;
            for (int w = 0; w < 7; ++w)
                if ((c.dayValue >> w) & 1) r.by_day[n++] = EncodeDay(w + 1, 0);
            Terminate(r.by_day, n);
            break;
        }
        case kRepeatMonthlyByWeekday:
            r.freq = ICAL_MONTHLY_RECURRENCE;
            r.by_day[0] = EncodeDay(c.dayValue % 7 + 1, WeekPosition(c.weekValue));
            Terminate(r.by_day, 1);
            break;
        case kRepeatMonthlyByDate: {
            r.freq = ICAL_MONTHLY_RECURRENCE;
            const int d0 = c.startDayOfMonth;
            if (d0 <= 28) {
                r.by_month_day[0] = static_cast<short>(d0);
                Terminate(r.by_month_day, 1);
            } else if (d0 == 31) {
                r.by_month_day[0] = -1;
                Terminate(r.by_month_day, 1);
            } else {
                // The 29th or 30th, or the month's last day when it is shorter.
                size_t n = 0;
                for (int d = 28; d <= d0; ++d) r.by_month_day[n++] = static_cast<short>(d);
                Terminate(r.by_month_day, n);
                r.by_set_pos[0] = -1;
                Terminate(r.by_set_pos, 1);
            }
            break;
        }
        case kRepeatYearly:
            r.freq = ICAL_YEARLY_RECURRENCE;
            r.by_month[0] = static_cast<short>(c.startMonthOfYear);
            Terminate(r.by_month, 1);
            if (c.startsOnLeapDay) {
                // 29 February, or 28 February in the years without one.
                r.by_month_day[0] = 28;
                r.by_month_day[1] = 29;
                Terminate(r.by_month_day, 2);
                r.by_set_pos[0] = -1;
                Terminate(r.by_set_pos, 1);
            } else {
                r.by_month_day[0] = static_cast<short>(c.startDayOfMonth);
                Terminate(r.by_month_day, 1);
            }
            break;
    }
    return m;
}

RepeatRule RecordRule(const EventRecordView& event) {
    RepeatRule r;
    auto number = [&](int position) { return TryStrToInt(event.Value(position)).value_or(0); };
    r.type = number(TPDateBook::kRepeatType);
    r.interval = number(TPDateBook::kRepeatInterval);
    r.start = TryStrToFloat(event.Value(TPDateBook::kStart)).value_or(-kMaxRuleDay);
    r.end = TryStrToFloat(event.Value(TPDateBook::kRepeatEnd)).value_or(-kMaxRuleDay);
    r.dayValue = number(TPDateBook::kRepeatDayValue);
    r.weekValue = number(TPDateBook::kRepeatWeekValue);
    r.weekStart = event.RepeatWeekStart();
    return r;
}

std::vector<std::vector<int>> ExceptionsByRecord(const TPDateBook& book) {
    std::vector<std::vector<int>> out(static_cast<size_t>(book.RecordCount()));
    for (const auto& e : book.ExceptionIndex())
        if (e.record >= 0 && static_cast<size_t>(e.record) < out.size())
            out[static_cast<size_t>(e.record)].push_back(e.day);
    return out;
}

std::string RepeatDaysText(const EventRecordView& event) {
    RepeatRule r = RecordRule(event);
    std::string out;
    if (r.type == kRepeatWeekly) {
        for (int w = 0; w < 7; ++w) {
            if (((r.dayValue >> w) & 1) == 0) continue;
            if (!out.empty()) out += ' ';
            out += kDayNames[w];
        }
    } else if (r.type == kRepeatMonthlyByWeekday) {
        if (int pos = WeekPosition(r.weekValue); pos != 0)
            out = IntToText(pos) + kDayNames[((r.dayValue % 7) + 7) % 7];
    }
    return out;
}

}  // namespace lodestar
