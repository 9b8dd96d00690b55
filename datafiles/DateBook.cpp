#include "datafiles/DateBook.h"

#include <algorithm>
#include <cmath>

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/Text.h"
#include "common/TimeZone.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/LocalTimeCache.h"

namespace lodestar {

namespace {

// A date-time as the value list keeps it: the text of the number with 15 significant digits.
// The day number is taken from what that text reads back as, so that the indexes agree with
// the accessors (a local midnight computed as 36999.99999999999 is stored as 37000).
struct StoredDateTime {
    std::string text;
    int day;
};
StoredDateTime Store(DateTime value) {
    // Date-time numbers of desktop times are positive: the conversion truncates to the day.
    StoredDateTime s{FloatToText(value), value >= 0 ? static_cast<int>(value) : DayNumber(value)};
    // Only a value just below a whole day can read back as the next day.
    if (value - s.day > 1.0 - 1e-6) s.day = DayNumber(StrToFloat(s.text));
    return s;
}

int LowByte(std::int32_t value) {
    return value & 0xFF;
}

// Hands the values on to the record store and keeps the index of the record being read, which
// the field hooks enter into the indexes.
class IndexingSink final : public RecordSink {
  public:
    IndexingSink(RecordStore& store, int& record) : store_(store), record_(record) {}
    void Expect(size_t records, size_t bytes) override { store_.Expect(records, bytes); }
    void BeginRecord() override {
        record_ = static_cast<int>(store_.Count());
        store_.BeginRecord();
    }
    void Append(std::string_view value) override { store_.Append(value); }
    void EndRecord() override { store_.EndRecord(); }
    void DropRecord() override { store_.DropRecord(); }

  private:
    RecordStore& store_;
    int& record_;
};

bool ByDay(const DayIndexEntry& a, const DayIndexEntry& b) {
    return a.day < b.day;
}

std::span<const DayIndexEntry> RunOf(const std::vector<DayIndexEntry>& index, int day) {
    auto [first, last] = std::equal_range(index.begin(), index.end(), DayIndexEntry{day, 0}, ByDay);
    return {first, last};
}

}  // namespace

void TPDateBook::Clear() {
    truncated_ = false;
    categories_.clear();
    records_.Clear();
    startDays_.clear();
    repeating_.clear();
    exceptions_.clear();
    alarms_.clear();
    rules_.clear();
    ruleOf_.clear();
    weekStarts_.clear();
}

void TPDateBook::LoadFromInputFile() {
    std::string image = ReadWholeFile(inputFile_);
    LoadFromBuffer(image);
}

void TPDateBook::LoadFromBuffer(std::string_view data) {
    Clear();
    if (LooksLikeHandheldDatabase(data)) {
        LoadDatabase(data);
        return;
    }
    // One answer of the zone for the whole load: every conversion below uses it.
    LocalTimeCache toLocal(CurrentTimeZone());
    ByteReader in(data);
    FileHeader header;
    try {
        header = ReadFileHeader(in, /*sort=*/false);
    } catch (const TruncatedData&) {
        truncated_ = true;
        categories_ = {"Unfiled"};
        return;
    }
    categories_ = std::move(header.categories);

    int record = 0;  // index of the record being read
    RecordLayout layout;
    layout.fields = kFields;
    layout.kind = DesktopKind::DateBook;
    layout.file = inputFile_;
    layout.categoryField = kCategoryField;
    layout.integerTextFields = (1u << 4) | (1u << 5);  // start and end: desktop times
    layout.integerText = [&](int field, std::int32_t value) -> std::string {
        DateTime local = toLocal(value);
        if (field == 5) return FloatToText(local);
        StoredDateTime start = Store(local);
        startDays_.push_back({start.day, record});
        return std::move(start.text);
    };
    layout.readRepeatRule = [&](ByteReader& r, ValueList& values) {
        int exceptions = r.U16() & 0xFF;
        for (int k = 0; k < exceptions; ++k)
            exceptions_.push_back({Store(toLocal(r.I32())).day, record});
        std::uint16_t flag = r.U16();
        bool withClass = flag == 0xFFFF;
        if (!withClass && (flag >> 8) != 0x80) {
            values.insert(values.end(), 5, "0");
            return;
        }
        if (withClass) {
            r.Skip(2);               // a constant
            r.Skip(r.U16() & 0xFF);  // the class name
        }
        repeating_.push_back(record + 1);
        int type = LowByte(r.I32());
        int interval = LowByte(r.I32());
        std::int32_t end = r.I32();
        r.Skip(4);
        int day = 0, week = 0;
        switch (type) {
            case kRepeatDaily:
            case kRepeatMonthlyByDate:
                day = LowByte(r.I32());
                break;
            case kRepeatWeekly:
                r.Skip(4);
                day = r.U8();
                break;
            case kRepeatMonthlyByWeekday:
            case kRepeatYearly:
                day = LowByte(r.I32());
                week = LowByte(r.I32());
                break;
            default:
                break;
        }
        values.push_back(IntToText(type));
        values.push_back(IntToText(interval));
        values.push_back(FloatToText(toLocal(end)));
        values.push_back(IntToText(day));
        values.push_back(IntToText(week));
    };

    IndexingSink sink(records_, record);
    try {
        truncated_ = ReadRecords(in, layout, header.positions, sink);
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
    FinishLoad();
}

void TPDateBook::FinishLoad() {
    // Entries made while reading a record that the data ended inside belong to no record.
    const int count = RecordCount();
    auto dropped = [count](const DayIndexEntry& e) { return e.record >= count; };
    std::erase_if(startDays_, dropped);
    std::erase_if(exceptions_, dropped);
    std::erase_if(repeating_, [count](int n) { return n > count; });

    // Entries were made in file order, so a stable sort keeps each day's run in file order.
    std::stable_sort(startDays_.begin(), startDays_.end(), ByDay);
    std::stable_sort(exceptions_.begin(), exceptions_.end(), ByDay);

    CompileRules();
    BuildPendingAlarms();
}

void TPDateBook::CompileRules() {
    ruleOf_.assign(records_.Count(), -1);
    rules_.clear();
    rules_.reserve(repeating_.size());
    const int saved = entryIndex_;
    // Only records with a rule can occur; any other record keeps "no rule" (-1).
    for (int n : repeating_) {
        entryIndex_ = n - 1;
        auto type = TryStrToInt(Value(kRepeatType));
        auto interval = TryStrToInt(Value(kRepeatInterval));
        auto start = TryStrToFloat(Value(kStart));
        auto end = TryStrToFloat(Value(kRepeatEnd));
        auto day = TryStrToInt(Value(kRepeatDayValue));
        auto week = TryStrToInt(Value(kRepeatWeekValue));
        // A record whose values are not those of a rule (fields with unknown codes move the
        // later values up) never occurs, instead of failing at every day the views test.
        if (!type || !interval || !start || !end || !day || !week) continue;
        ruleOf_[static_cast<size_t>(entryIndex_)] = static_cast<int>(rules_.size());
        const int weekStart = WeekStartOf(entryIndex_);
        rules_.push_back(
            {CompileRule({*type, *interval, *start, *end, *day, *week, weekStart}), false});
    }
    for (const auto& e : exceptions_) {
        int slot = ruleOf_[static_cast<size_t>(e.record)];
        if (slot >= 0) rules_[static_cast<size_t>(slot)].hasExceptions = true;
    }
    entryIndex_ = saved;
}

std::span<const DayIndexEntry> TPDateBook::StartDayRun(int day) const {
    return RunOf(startDays_, day);
}

std::span<const DayIndexEntry> TPDateBook::ExceptionRun(int day) const {
    return RunOf(exceptions_, day);
}

void TPDateBook::RemovePendingAlarm(size_t position) {
    if (position < alarms_.size()) alarms_.erase(alarms_.begin() + static_cast<long>(position));
}

void TPDateBook::BuildPendingAlarms() {
    alarms_ = ComputePendingAlarms(*this);
}

std::string_view EventRecordView::Value(int position) const {
    if (index_ < 0 || position < 0) return {};
    return book_->records_.Value(static_cast<size_t>(index_), static_cast<size_t>(position));
}

bool EventRecordView::IsDeleted() const {
    return IsDeletedStatus(Value(TPDateBook::kStatus));
}

bool EventRecordView::IsPrivate() const {
    return Value(TPDateBook::kPrivate) != "0";
}

std::string_view EventRecordView::Description() const {
    return Value(TPDateBook::kDescription);
}

std::string_view EventRecordView::Note() const {
    return Value(TPDateBook::kNote);
}

bool EventRecordView::HasNote() const {
    return !Trim(Note()).empty();
}

bool EventRecordView::IsUntimed() const {
    return Value(TPDateBook::kUntimed) == "1";
}
bool EventRecordView::AlarmSet() const {
    return Value(TPDateBook::kAlarmSet) == "1";
}
bool EventRecordView::IsRepeating() const {
    return Value(TPDateBook::kRepeatType) != "0";
}
DateTime EventRecordView::StartDateTime() const {
    return StrToFloat(Value(TPDateBook::kStart));
}
DateTime EventRecordView::EndDateTime() const {
    return StrToFloat(Value(TPDateBook::kEnd));
}
int EventRecordView::AlarmAdvance() const {
    return StrToInt(Value(TPDateBook::kAlarmAdvance));
}
int EventRecordView::AlarmUnit() const {
    return StrToInt(Value(TPDateBook::kAlarmUnit));
}
int EventRecordView::RepeatType() const {
    return StrToInt(Value(TPDateBook::kRepeatType));
}
int EventRecordView::RepeatInterval() const {
    return StrToInt(Value(TPDateBook::kRepeatInterval));
}
DateTime EventRecordView::RepeatEnd() const {
    return StrToFloat(Value(TPDateBook::kRepeatEnd));
}
int EventRecordView::RepeatDayValue() const {
    return StrToInt(Value(TPDateBook::kRepeatDayValue));
}
int EventRecordView::RepeatWeekValue() const {
    return StrToInt(Value(TPDateBook::kRepeatWeekValue));
}

int EventRecordView::RepeatWeekStart() const {
    return book_->WeekStartOf(index_);
}

bool EventRecordView::Matches(std::string_view find) const {
    if (Trim(find).empty()) return false;
    return MatchesFind(Value(TPDateBook::kDescription), find) ||
           MatchesFind(Value(TPDateBook::kMatchNumber), find) ||
           MatchesFind(Value(TPDateBook::kNote), find);
}

std::uint64_t EventRecordView::OccurrenceMask(std::span<const DayFacts> days) const {
    if (index_ < 0 || index_ >= book_->RecordCount()) return 0;
    const int slot = book_->ruleOf_[static_cast<size_t>(index_)];
    if (slot < 0) return 0;
    const TPDateBook::RecordRule& r = book_->rules_[static_cast<size_t>(slot)];
    std::uint64_t mask = 0;
    const size_t n = std::min<size_t>(days.size(), 64);
    for (size_t k = 0; k < n; ++k) {
        const DayFacts& day = days[k];
        if (!RuleOccursOn(r.rule, day)) continue;
        if (r.hasExceptions) {
            auto run = book_->ExceptionRun(day.day);
            if (std::any_of(run.begin(), run.end(),
                            [this](const DayIndexEntry& e) { return e.record == index_; }))
                continue;
        }
        mask |= std::uint64_t{1} << k;
    }
    return mask;
}

DateTime EventRecordView::OccurrenceStart(DateTime x) const {
    const DateTime start = StartDateTime();
    if (!IsRepeating()) return start;
    return std::trunc(x) + (start - std::trunc(start));
}

bool EventRecordView::OccursOn(DateTime x) const {
    if (index_ < 0 || index_ >= book_->RecordCount()) return false;
    if (!(x > -kMaxRuleDay && x < kMaxRuleDay)) return false;  // no such day
    const int slot = book_->ruleOf_[static_cast<size_t>(index_)];
    if (slot < 0) return false;
    const TPDateBook::RecordRule& r = book_->rules_[static_cast<size_t>(slot)];
    const int t = static_cast<int>(x);  // toward zero, as DayNumber, without a library call
    if (book_->lastDay_.day != t) book_->lastDay_ = FactsOfDay(t);
    if (!RuleOccursOn(r.rule, book_->lastDay_)) return false;
    if (!r.hasExceptions) return true;
    // The record's own exception dates only; other records' exceptions that day do not count.
    auto run = book_->ExceptionRun(t);
    return std::none_of(run.begin(), run.end(),
                        [this](const DayIndexEntry& e) { return e.record == index_; });
}

}  // namespace lodestar
