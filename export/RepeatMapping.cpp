#include "export/RepeatMapping.h"

#include <algorithm>
#include <limits>
#include <string>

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

    RecurrenceRule& r = m.rule;
    using Frequency = RecurrenceRule::Frequency;
    if (c.interval > std::numeric_limits<short>::max()) {
        // A rule holds at most 32767 as its interval. Dates in the file end in 2038, so from
        // any first day the next one lies past the range of a weekly, monthly or yearly rule
        // and at most once inside it for a daily one; only the first day is kept.
        m.endDay = m.firstDay;
        m.exceptionDays.clear();
        r.interval = 1;
    } else {
        r.interval = c.interval;
    }
    switch (c.type) {
        case kRepeatDaily:
            r.freq = Frequency::kDaily;
            break;
        case kRepeatWeekly:
            r.freq = Frequency::kWeekly;
            // Weeks are counted from the rule's week start, which an interval above one needs.
            r.weekStartsSunday = c.weekStart != 1;
            for (int w = 0; w < 7; ++w)
                if ((c.dayValue >> w) & 1) r.byDay[static_cast<size_t>(r.byDayCount++)] = {w, 0};
            break;
        case kRepeatMonthlyByWeekday:
            r.freq = Frequency::kMonthly;
            r.byDay[0] = {c.dayValue % 7, WeekPosition(c.weekValue)};
            r.byDayCount = 1;
            break;
        case kRepeatMonthlyByDate: {
            r.freq = Frequency::kMonthly;
            const int d0 = c.startDayOfMonth;
            if (d0 <= 28) {
                r.byMonthDay[0] = d0;
                r.byMonthDayCount = 1;
            } else if (d0 == 31) {
                r.byMonthDay[0] = -1;
                r.byMonthDayCount = 1;
            } else {
                // The 29th or 30th, or the month's last day when it is shorter.
                for (int d = 28; d <= d0; ++d)
                    r.byMonthDay[static_cast<size_t>(r.byMonthDayCount++)] = d;
                r.bySetPos = -1;
            }
            break;
        }
        case kRepeatYearly:
            r.freq = Frequency::kYearly;
            r.byMonth = c.startMonthOfYear;
            if (c.startsOnLeapDay) {
                // 29 February, or 28 February in the years without one.
                r.byMonthDay[0] = 28;
                r.byMonthDay[1] = 29;
                r.byMonthDayCount = 2;
                r.bySetPos = -1;
            } else {
                r.byMonthDay[0] = c.startDayOfMonth;
                r.byMonthDayCount = 1;
            }
            break;
    }
    return m;
}

namespace {

// A number as printf's "%0*d" writes it: at least `width` characters, zeros after the sign.
void AppendPadded(std::string& out, long long value, int width) {
    char digits[24];
    int n = 0;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        out += '-';
        --width;
    }
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

}  // namespace

void AppendRecurrenceTime(std::string& out, const RecurrenceEnd& t) {
    // The date takes eight characters at most: a five-digit year loses the day's last digit,
    // as the calendar library that first wrote these rules cut it.
    const size_t at = out.size();
    AppendPadded(out, t.year, 4);
    AppendPadded(out, t.month, 2);
    AppendPadded(out, t.day, 2);
    if (out.size() - at > 8) out.resize(at + 8);
    if (t.isDate) return;
    out += 'T';
    AppendPadded(out, t.hour, 2);
    AppendPadded(out, t.minute, 2);
    AppendPadded(out, t.second, 2);
    if (t.utc) out += 'Z';
}

void AppendRecurrenceRule(std::string& out, const RecurrenceRule& rule,
                          const RecurrenceEnd* until) {
    static constexpr const char* kFrequencies[] = {"FREQ=DAILY", "FREQ=WEEKLY", "FREQ=MONTHLY",
                                                   "FREQ=YEARLY"};
    out += kFrequencies[static_cast<int>(rule.freq)];
    if (until && until->year != 0) {  // libical wrote no UNTIL in the year 0
        out += ";UNTIL=";
        AppendRecurrenceTime(out, *until);
    }
    if (rule.interval != 1) {
        out += ";INTERVAL=";
        AppendPadded(out, rule.interval, 0);
    }
    for (int k = 0; k < rule.byDayCount; ++k) {
        out += k == 0 ? ";BYDAY=" : ",";
        const RecurrenceRule::Day& d = rule.byDay[static_cast<size_t>(k)];
        if (d.position != 0) AppendPadded(out, d.position, 0);
        out += kDayNames[d.weekday];
    }
    for (int k = 0; k < rule.byMonthDayCount; ++k) {
        out += k == 0 ? ";BYMONTHDAY=" : ",";
        AppendPadded(out, rule.byMonthDay[static_cast<size_t>(k)], 0);
    }
    if (rule.byMonth != 0) {
        out += ";BYMONTH=";
        AppendPadded(out, rule.byMonth, 0);
    }
    if (rule.bySetPos != 0) {
        out += ";BYSETPOS=";
        AppendPadded(out, rule.bySetPos, 0);
    }
    if (rule.weekStartsSunday) out += ";WKST=SU";
}

RepeatRule RecordRule(const EventRecordView& event) {
    return RecordRule(event, TryStrToFloat(event.Value(TPDateBook::kStart)).value_or(-kMaxRuleDay));
}

RepeatRule RecordRule(const EventRecordView& event, DateTime start) {
    RepeatRule r;
    auto number = [&](int position) { return TryStrToInt(event.Value(position)).value_or(0); };
    r.type = number(TPDateBook::kRepeatType);
    r.interval = number(TPDateBook::kRepeatInterval);
    r.start = start;
    r.end = TryStrToFloat(event.Value(TPDateBook::kRepeatEnd)).value_or(-kMaxRuleDay);
    r.dayValue = number(TPDateBook::kRepeatDayValue);
    r.weekValue = number(TPDateBook::kRepeatWeekValue);
    r.weekStart = event.RepeatWeekStart();
    return r;
}

RecordExceptions::RecordExceptions(const TPDateBook& book) {
    const size_t count = static_cast<size_t>(book.RecordCount());
    std::vector<DayIndexEntry> entries;
    for (const auto& e : book.ExceptionIndex())
        if (e.record >= 0 && static_cast<size_t>(e.record) < count) entries.push_back(e);
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const DayIndexEntry& a, const DayIndexEntry& b) { return a.record < b.record; });
    records_.reserve(entries.size());
    days_.reserve(entries.size());
    for (const auto& e : entries) {
        records_.push_back(e.record);
        days_.push_back(e.day);
    }
}

std::span<const int> RecordExceptions::operator[](size_t index) const {
    if (records_.empty() || index > static_cast<size_t>(std::numeric_limits<int>::max())) return {};
    const int record = static_cast<int>(index);
    const auto first = std::lower_bound(records_.begin(), records_.end(), record);
    const auto last = std::upper_bound(first, records_.end(), record);
    return std::span<const int>(days_).subspan(static_cast<size_t>(first - records_.begin()),
                                               static_cast<size_t>(last - first));
}

RecordExceptions ExceptionsByRecord(const TPDateBook& book) {
    return RecordExceptions(book);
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
