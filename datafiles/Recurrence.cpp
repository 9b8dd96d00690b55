#include "datafiles/Recurrence.h"

namespace lodestar {

namespace {

// 0 = Sunday .. 6 = Saturday for a day number; day 0 (1899-12-30) is a Saturday.
inline int WeekdayIndex(int day) {
    return ((day % 7) + 13) % 7;
}

inline bool LeapYear(int y) {
    return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0);
}

inline int MonthLength(int y, int m) {
    static constexpr std::int8_t kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && LeapYear(y)) ? 29 : kDays[m];
}

// Year, month and day of a day number, without going through a floating-point value.
struct Ymd {
    int y, m, d;
};
inline Ymd CivilFromDay(int day) {
    // Days since 0000-03-01 of the proleptic Gregorian calendar; 1899-12-30 is 693899.
    long z = static_cast<long>(day) + 693899;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
    return {y, m, d};
}

// Non-negative remainder test: `difference` is never negative here, since the day tested is
// never before the start.
inline bool EveryNth(long difference, int n) {
    return difference % n == 0;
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
    c.startWeek = c.startDay - (WeekdayIndex(c.startDay) + 1);
    Ymd s = CivilFromDay(c.startDay);
    c.startYear = s.y;
    c.startMonthOfYear = s.m;
    c.startDayOfMonth = s.d;
    c.startMonth = s.y * 12 + s.m;
    c.startsOnLeapDay = s.m == 2 && s.d == 29;
    return c;
}

DayFacts FactsOfDay(int day) {
    Ymd x = CivilFromDay(day);
    return {day, x.y, x.m, x.d, WeekdayIndex(day), MonthLength(x.y, x.m)};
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
            long weeks = (static_cast<long>(t) - (x.weekday + 1) - c.startWeek) / 7;
            return EveryNth(weeks, c.interval);
        }
        case kRepeatMonthlyByWeekday: {
            if (!EveryNth(static_cast<long>(x.year) * 12 + x.month - c.startMonth, c.interval))
                return false;
            // The n-th weekday of the month, one week earlier when it does not exist (n = 5 is
            // the last); a day that still does not exist in the month never matches.
            int g = (x.weekday - (x.dayOfMonth - 1) % 7 + 7) % 7 + 1;  // the 1st, 1 = Sunday
            int w = c.dayValue + 1;
            long d = ((w - g + 7) % 7) + 1 + static_cast<long>(c.weekValue) * 7;
            if (d > x.monthLength) d -= 7;
            return d == x.dayOfMonth;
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
    Ymd p = CivilFromDay(DayNumber(x));
    return MonthLength(p.y, p.m);
}

}  // namespace lodestar
