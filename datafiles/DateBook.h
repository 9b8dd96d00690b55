#pragma once
// The date book's desktop data file: fifteen fields per event, the repeat-rule field, and the
// indexes the day view, the month view and the alarms work from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "datafiles/Alarms.h"
#include "datafiles/DesktopFile.h"
#include "datafiles/RecordFile.h"
#include "datafiles/RecordStore.h"
#include "datafiles/Recurrence.h"

namespace lodestar {

/// An entry of the start-day or exception index: a day number and a record index (0-based).
struct DayIndexEntry {
    int day = 0;
    int record = 0;
    friend bool operator==(const DayIndexEntry&, const DayIndexEntry&) = default;
};

class TPDateBook;
class OpenedFile;

/// One record of a date book, read without moving the book's EntryIndex: the painting and
/// measuring code reads through it, so drawing a row never changes what a handler sees. Texts
/// are views into the loaded records, valid until the book's next Clear or load.
class EventRecordView {
  public:
    EventRecordView(const TPDateBook& book, int index) : book_(&book), index_(index) {}
    int Index() const { return index_; }

    std::string_view Value(int position) const;
    bool IsDeleted() const;
    bool IsPrivate() const;
    std::string_view Description() const;
    std::string_view Note() const;
    bool HasNote() const;
    DateTime StartDateTime() const;
    DateTime EndDateTime() const;
    bool IsUntimed() const;
    bool AlarmSet() const;
    int AlarmAdvance() const;
    int AlarmUnit() const;
    bool IsRepeating() const;
    int RepeatType() const;
    int RepeatInterval() const;
    DateTime RepeatEnd() const;
    int RepeatDayValue() const;
    int RepeatWeekValue() const;
    /// The first day of a repeat's week: 0 Sunday (every desktop file), 1 Monday (a handheld
    /// database may say so).
    int RepeatWeekStart() const;
    /// The description, the number of field 7 and the note, upper-cased, searched for `find`;
    /// an empty find text matches nothing.
    bool Matches(std::string_view find) const;
    bool OccursOn(DateTime x) const;
    std::uint64_t OccurrenceMask(std::span<const DayFacts> days) const;
    DateTime OccurrenceStart(DateTime x) const;

  private:
    const TPDateBook* book_;
    int index_;
};

class TPDateBook : public RecordFile<TPDateBook, EventRecordView> {
  public:
    /// Positions in a record's value list.
    enum Value : int {
        kRecordId = 0,
        kStatus = 1,
        kPosition = 2,
        kStart = 3,
        kEnd = 4,
        kDescription = 5,
        kMatchNumber = 6,
        kNote = 7,
        kUntimed = 8,
        kPrivate = 9,
        kCategory = 10,
        kAlarmSet = 11,
        kAlarmAdvance = 12,
        kAlarmUnit = 13,
        kRepeatType = 14,
        kRepeatInterval = 15,
        kRepeatEnd = 16,
        kRepeatDayValue = 17,
        kRepeatWeekValue = 18,
        kValueCount = 19,
    };
    static constexpr int kFields = 15;
    static constexpr int kCategoryField = 11;

    /// Empties every list.
    void Clear();
    /// Reads the whole file at InputFile(); raises FileOpenError when it cannot be read.
    void LoadFromInputFile();
    /// Reads a file image. Every load starts from an empty book, so a second load never mixes
    /// its records with the first one's.
    void LoadFromBuffer(std::string_view data);
    // Categories: "Unfiled", then the category names in file order.
    size_t Count() const { return records_.Count(); }
    /// A copy of a record's value list (index 0-based).
    ValueList Values(int index) const { return records_.Values(static_cast<size_t>(index)); }
    const RecordStore& Records() const { return records_; }

    /// One entry per record with a start: (day number of the local start, record index),
    /// sorted by day; the entries of one day stand together in file order.
    const std::vector<DayIndexEntry>& StartDayIndex() const { return startDays_; }
    /// The entries of the start-day index for one day.
    std::span<const DayIndexEntry> StartDayRun(int day) const;
    /// Record numbers (1-based) of the records that carry a repeat rule, in file order.
    const std::vector<int>& RepeatingEvents() const { return repeating_; }
    /// One entry per exception date: (day number, record index), sorted by day, then record.
    const std::vector<DayIndexEntry>& ExceptionIndex() const { return exceptions_; }
    std::span<const DayIndexEntry> ExceptionRun(int day) const;

    /// The alarms still to come, in file order of their records.
    const std::vector<PendingAlarm>& PendingAlarms() const { return alarms_; }
    /// Removes one entry (the alarm timer, once the alarm has been shown).
    void RemovePendingAlarm(size_t position);
    /// Rebuilds the pending-alarm list with "now" from the clock; run at the end of every
    /// load. Moves EntryIndex.
    void BuildPendingAlarms();

    // Accessors of the record at EntryIndex. Texts are views into the loaded records, valid
    // until the next Clear or load. Numbers convert from the value list on every call and raise
    // ConvertError for a value that is not a number; a missing value (an index outside the
    // records, or a record whose fields carried fewer values) reads as "".
    std::string_view Value(int position) const { return Current().Value(position); }
    std::string_view Description() const { return Value(kDescription); }
    std::string_view Note() const { return Value(kNote); }
    bool HasNote() const { return Current().HasNote(); }
    DateTime StartDateTime() const { return Current().StartDateTime(); }
    DateTime EndDateTime() const { return Current().EndDateTime(); }
    bool IsUntimed() const { return Value(kUntimed) == "1"; }
    bool AlarmSet() const { return Value(kAlarmSet) == "1"; }
    int AlarmAdvance() const { return Current().AlarmAdvance(); }
    int AlarmUnit() const { return Current().AlarmUnit(); }
    bool IsRepeating() const { return Value(kRepeatType) != "0"; }
    int RepeatType() const { return Current().RepeatType(); }
    int RepeatInterval() const { return Current().RepeatInterval(); }
    DateTime RepeatEnd() const { return Current().RepeatEnd(); }
    int RepeatDayValue() const { return Current().RepeatDayValue(); }
    int RepeatWeekValue() const { return Current().RepeatWeekValue(); }
    // MatchesFindString: the description, the number of field 7 and the note, upper-cased,
    // searched for FindString; an empty find text matches nothing.

    /// True when the record at EntryIndex occurs on the day of `x`: its repeat rule matches and
    /// the day is not one of its own exception dates. A record without a rule never occurs.
    bool OccursOn(DateTime x) const { return Current().OccursOn(x); }
    /// The same for many days at once: bit k is set when the record at EntryIndex occurs on
    /// days[k] (at most 64 days). The month view tests every repeating event for every day it
    /// shows, one event after another.
    std::uint64_t OccurrenceMask(std::span<const DayFacts> days) const {
        return Current().OccurrenceMask(days);
    }
    /// The start of the record's occurrence on the day of `x`: a repeating event's start time
    /// of day on that day, a one-time event's own start. Raises ConvertError as StartDateTime.
    DateTime OccurrenceStart(DateTime x) const { return Current().OccurrenceStart(x); }

  private:
    friend class EventRecordView;
    struct RecordRule {
        CompiledRule rule;
        bool hasExceptions = false;
    };

    /// Fills the lists and indexes from the handheld's date book database (HandheldLoads.cpp).
    void LoadDatabase(std::string_view image);
    /// Fills the book from a desktop file read from its start.
    void LoadDesktop(ByteReader& in);
    /// Loads a large desktop file in pieces read and parsed side by side, without an image of
    /// the whole file; false (the book left empty) when the pieces cannot be shown to be what
    /// one read from the start gives, so that the file is to be read whole.
    bool LoadSideBySide(const OpenedFile& file);
    /// What every load ends with: the indexes sorted, the rules compiled, the alarms built.
    void FinishLoad();
    void CompileRules();

    /// The numbers of one repeat rule as the record loop read them, the texts' values; `known`
    /// is false when the record's values are not in their usual places, so that the rule is
    /// read from its values instead.
    struct RuleNumbers {
        bool known = false;
        int type = 0, interval = 0, day = 0, week = 0;
        std::optional<double> start, end;
    };

    RecordStore records_;
    // One per entry of repeating_ while a desktop file loads; emptied when the rules are made.
    std::vector<RuleNumbers> ruleNumbers_;
    std::vector<DayIndexEntry> startDays_;
    std::vector<int> repeating_;
    std::vector<DayIndexEntry> exceptions_;
    std::vector<PendingAlarm> alarms_;
    std::vector<RecordRule> rules_;  // the rules of the repeating events, made at load
    std::vector<int> ruleOf_;        // per record: its position in rules_, or -1
    // Per record, the day weekly repeats count their weeks from (0 Sunday, 1 Monday); empty
    // when every week starts on Sunday, as in a desktop file.
    std::vector<std::uint8_t> weekStarts_;
    /// A record's repeat week start: 1 Monday, 0 Sunday (every record of a desktop file).
    int WeekStartOf(int index) const {
        return static_cast<size_t>(index) < weekStarts_.size() &&
                       weekStarts_[static_cast<size_t>(index)] == 1
                   ? 1
                   : 0;
    }
    // The day last tested: the views test every repeating event on one day in turn.
    mutable DayFacts lastDay_ = FactsOfDay(0);
};

}  // namespace lodestar
