#pragma once
// The date book's repeat rules as values with pure functions: whether a rule occurs on a day.
// A rule is compiled once per load into the numbers its test needs, so that the month view can
// test every repeating event for every day cell without parsing or allocating anything.

#include <cstdint>

#include "common/DateTime.h"

namespace lodestar {

/// Days beyond this distance from 1899-12-30 (past the year 9999) are no day of any rule.
inline constexpr double kMaxRuleDay = 3.0e6;

/// Repeat types of the date book's repeat-rule field.
enum RepeatKind : int {
    kRepeatNone = 0,
    kRepeatDaily = 1,
    kRepeatWeekly = 2,
    kRepeatMonthlyByWeekday = 3,
    kRepeatMonthlyByDate = 4,
    kRepeatYearly = 5,
};

/// A repeat rule as the date book's accessors give it; `start` is the event's start.
struct RepeatRule {
    int type = kRepeatNone;
    int interval = 1;
    DateTime start = 0;
    DateTime end = 0;   // the last day on which the rule may occur (its time of day is ignored)
    int dayValue = 0;   // weekly: the day mask; monthly by weekday: 0 Sunday .. 6 Saturday
    int weekValue = 0;  // monthly by weekday: 0..3 first to fourth, 4 the last
    int weekStart = 0;  // weekly: the first day of a week, 0 Sunday or 1 Monday
};

/// What the occurrence test needs of a rule, worked out once.
struct CompiledRule {
    int type = kRepeatNone;  // any value without a rule never occurs
    int interval = 1;        // never 0: an interval of 0 acts as 1
    int startDay = 0;
    int endDay = 0;
    int dayValue = 0;
    int weekValue = 0;
    int weekStart = 0;   // 0 Sunday, 1 Monday
    int startWeek = 0;   // the day before the first day of the start's week
    int startMonth = 0;  // year * 12 + month of the start
    int startYear = 0;
    int startMonthOfYear = 0;
    int startDayOfMonth = 0;
    bool startsOnLeapDay = false;  // 29 February
};

CompiledRule CompileRule(const RepeatRule& rule);

/// What the rules look at of a day; worked out once when many rules are tested on one day.
struct DayFacts {
    int day = 0;  // the day number
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
    int monthLength = 0;
};
DayFacts FactsOfDay(int day);

/// True when the rule occurs on the day; exceptions are not looked at.
bool RuleOccursOn(const CompiledRule& rule, const DayFacts& day);

/// The same for a day number.
inline bool RuleOccursOn(const CompiledRule& rule, int day) {
    return RuleOccursOn(rule, FactsOfDay(day));
}

/// The same for a rule value and a date-time; only the day of `x` counts.
bool RuleOccursOn(const RepeatRule& rule, DateTime x);

/// The number of days of the month in which `x` falls.
int DaysInMonth(DateTime x);

}  // namespace lodestar
