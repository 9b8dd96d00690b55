#include "datafiles/Recurrence.h"

namespace lodestar {

namespace {

// 0 = Sunday .. 6 = Saturday for a day number.
inline int WeekdayIndex(int day) {
    return DayOfWeek(day) - 1;
}

// Non-negative remainder test: `difference` is never negative here, since the day tested is
// never before the start.
inline bool EveryNth(long difference, int n) {
    return difference % n == 0;
}

// Days since the first day of the week (0 Sunday or 1 Monday) of a weekday 0..6.
inline int DayInWeek(int weekday, int weekStart) {
    return (weekday - weekStart + 7) % 7;
}

inline bool IsRuleDay(DateTime x) {
    return x > -kMaxRuleDay && x < kMaxRuleDay;
}

}  // namespace

CompiledRule CompileRule(const RepeatRule& rule) {
    CompiledRule c;
    // A start outside the calendar gives a rule that never occurs.
    if (!IsRuleDay(rule.start)) return c;
    c.type = rule.type;
    c.interval = rule.interval > 0 ? rule.interval : 1;
    c.startDay = DayNumber(rule.start);
    const int farthest = static_cast<int>(kMaxRuleDay);
    c.endDay =
        IsRuleDay(rule.end) ? DayNumber(rule.end) : (rule.end > 0 ? farthest : -farthest - 1);
    c.dayValue = rule.dayValue;
    c.weekValue = rule.weekValue;
    // The day and week values come from the file (moved up by an unknown field code they may be
    // any number): a weekday outside Sunday..Saturday or a week outside first..last is no day.
    if (c.type == kRepeatMonthlyByWeekday &&
        (c.dayValue < 0 || c.dayValue > 6 || c.weekValue < 0 || c.weekValue > 4))
        c.type = kRepeatNone;
    c.weekStart = rule.weekStart == 1 ? 1 : 0;
    c.startWeek = c.startDay - (DayInWeek(WeekdayIndex(c.startDay), c.weekStart) + 1);
    DateParts s = DecodeDate(c.startDay);
    c.startYear = s.year;
    c.startMonthOfYear = s.month;
    c.startDayOfMonth = s.day;
    c.startMonth = s.year * 12 + s.month;
    c.startsOnLeapDay = s.month == 2 && s.day == 29;
    return c;
}

DayFacts FactsOfDay(int day) {
    DateParts x = DecodeDate(day);
    return {day, x.year, x.month, x.day, WeekdayIndex(day), DaysInMonth(x.year, x.month)};
}

bool RuleOccursOn(const CompiledRule& c, const DayFacts& x) {
    const int t = x.day;
    if (t < c.startDay || t > c.endDay) return false;
    switch (c.type) {
        case kRepeatDaily:
            return EveryNth(static_cast<long>(t) - c.startDay, c.interval);
        case kRepeatWeekly: {
            // Bit w of the mask: bit 0 Sunday .. bit 6 Saturday.
            if (((c.dayValue >> x.weekday) & 1) == 0) return false;
            long weeks =
                (static_cast<long>(t) - (DayInWeek(x.weekday, c.weekStart) + 1) - c.startWeek) / 7;
            return EveryNth(weeks, c.interval);
        }
        case kRepeatMonthlyByWeekday: {
            if (!EveryNth(static_cast<long>(x.year) * 12 + x.month - c.startMonth, c.interval))
                return false;
            // Week value 4 (n = 5) is the last such weekday of the month.
            return x.day ==
                   DayNumber(NthWeekdayOfMonth(x.year, x.month, c.weekValue + 1, c.dayValue + 1));
        }
        case kRepeatMonthlyByDate:
            if (!EveryNth(static_cast<long>(x.year) * 12 + x.month - c.startMonth, c.interval))
                return false;
            if (x.dayOfMonth == c.startDayOfMonth) return true;
            return x.monthLength < c.startDayOfMonth && x.dayOfMonth == x.monthLength;
        case kRepeatYearly:
            if (!EveryNth(static_cast<long>(x.year) - c.startYear, c.interval)) return false;
            if (x.month == c.startMonthOfYear && x.dayOfMonth == c.startDayOfMonth) return true;
            return c.startsOnLeapDay && x.month == 2 && x.dayOfMonth == 28 && x.monthLength == 28;
        default:
            return false;
    }
}

bool RuleOccursOn(const RepeatRule& rule, DateTime x) {
    return IsRuleDay(x) && RuleOccursOn(CompileRule(rule), DayNumber(x));
}

int DaysInMonth(DateTime x) {
    if (!IsRuleDay(x)) return 0;
    DateParts p = DecodeDate(x);
    return DaysInMonth(p.year, p.month);
}

}  // namespace lodestar
