#include "datafiles/DateBook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "common/Convert.h"
#include "common/FileImage.h"
#include "common/SideBySide.h"
#include "common/Text.h"
#include "common/TimeZone.h"
#include "datafiles/HandheldSource.h"
#include "datafiles/LocalTimeCache.h"
#include "datafiles/PieceLoad.h"

namespace lodestar {

namespace {

// A date-time as the value list keeps it: the text of the number with 15 significant digits
// (FloatToText). The day number is taken from what that text reads back as, so that the indexes
// agree with the accessors (a local midnight computed as 36999.99999999999 is stored as 37000).
int StoredDay(DateTime value) {
    // Date-time numbers of desktop times are positive: the conversion truncates to the day.
    int day = value >= 0 ? static_cast<int>(value) : DayNumber(value);
    // Only a value just below a whole day can read back as the next day.
    if (value - day > 1.0 - 1e-6) day = DayNumber(StrToFloat(FloatToText(value)));
    return day;
}

int LowByte(std::int32_t value) {
    return value & 0xFF;
}

// The date book's work in the record loop: the start and end fields (desktop times) stored as
// local date-time numbers, the start entered into the start-day index, the repeat rule read
// into its five values and its exception dates into the exception index. The record being read
// is the store's next one.
// The numbers of each rule are kept as read, with the text of the record's start, so that the
// rules are made without reading the stored texts back.
template <typename RuleNumbers>
struct DateBookHooks {
    LocalTimeCache& toLocal;
    std::vector<DayIndexEntry>& startDays;
    std::vector<DayIndexEntry>& exceptions;
    std::vector<int>& repeating;
    std::vector<RuleNumbers>& rules;
    // The start text of the record `startRecord` and its place in the record's values.
    int startRecord = -1;
    size_t startPlace = 0;
    char startText[kFloatTextBytes] = {};
    size_t startLength = 0;

    bool Integer(int field, std::int32_t value, RecordStore& store) {
        if (field != 4 && field != 5) return false;
        const DateTime local = toLocal(value);
        char text[kFloatTextBytes];
        const size_t length = FloatToChars(local, text);
        const size_t place = store.PendingValues();
        store.Append(std::string_view(text, length));
        if (field == 4) {
            const int record = static_cast<int>(store.Count());
            startDays.push_back({StoredDay(local), record});
            startRecord = record;
            startPlace = place;
            std::memcpy(startText, text, length);
            startLength = length;
        }
        return true;
    }

    bool Repeat(ByteReader& r, RecordStore& store) {
        const int record = static_cast<int>(store.Count());
        int count = r.U16() & 0xFF;
        for (int k = 0; k < count; ++k) exceptions.push_back({StoredDay(toLocal(r.I32())), record});
        std::uint16_t flag = r.U16();
        bool withClass = flag == 0xFFFF;
        if (!withClass && (flag >> 8) != 0x80) {
            for (int k = 0; k < 5; ++k) store.Append("0");
            return true;
        }
        if (withClass) {
            r.Skip(2);               // a constant
            r.Skip(r.U16() & 0xFF);  // the class name
        }
        repeating.push_back(record + 1);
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
        // Every value is read before the first is stored, so a rule cut by the end of the data
        // stores nothing.
        const DateTime endLocal = toLocal(end);
        char text[kFloatTextBytes];
        const size_t endLength = FloatToChars(endLocal, text);
        RuleNumbers& numbers = rules.emplace_back();
        // The usual places: the start fourth, the rule's five values last.
        numbers.known = startRecord == record && startPlace == TPDateBook::kStart &&
                        store.PendingValues() == TPDateBook::kRepeatType;
        if (numbers.known) {
            numbers.type = type;
            numbers.interval = interval;
            numbers.day = day;
            numbers.week = week;
            numbers.start = TryStrToFloat(std::string_view(startText, startLength));
            numbers.end = TryStrToFloat(std::string_view(text, endLength));
        }
        AppendDecimal(store, type);
        AppendDecimal(store, interval);
        store.Append(std::string_view(text, endLength));
        AppendDecimal(store, day);
        AppendDecimal(store, week);
        return true;
    }

    static void AppendDecimal(RecordStore& store, int value) {
        char text[16];
        auto r = std::to_chars(text, text + sizeof text, value);
        store.Append(std::string_view(text, static_cast<size_t>(r.ptr - text)));
    }
};

// Sorts an index by day, keeping the entries of one day in their order. The days of desktop
// times span a few ten thousand numbers at most, so a counting sort by day does it in two
// passes; a wider span (not met in practice) takes the general stable sort.
void SortByDay(std::vector<DayIndexEntry>& index) {
    auto byDay = [](const DayIndexEntry& a, const DayIndexEntry& b) { return a.day < b.day; };
    if (std::is_sorted(index.begin(), index.end(), byDay)) return;
    auto [low, high] = std::minmax_element(index.begin(), index.end(), byDay);
    const std::int64_t first = low->day;
    const auto span = static_cast<size_t>(static_cast<std::int64_t>(high->day) - first + 1);
    if (span > 4 * index.size() + 65536) {
        std::stable_sort(index.begin(), index.end(), byDay);
        return;
    }
    std::vector<std::uint32_t> starts(span + 1, 0);
    for (const DayIndexEntry& e : index) ++starts[static_cast<size_t>(e.day - first) + 1];
    for (size_t d = 1; d <= span; ++d) starts[d] += starts[d - 1];
    std::vector<DayIndexEntry> sorted(index.size());
    for (const DayIndexEntry& e : index) sorted[starts[static_cast<size_t>(e.day - first)]++] = e;
    index.swap(sorted);
}

bool ByDay(const DayIndexEntry& a, const DayIndexEntry& b) {
    return a.day < b.day;
}

std::span<const DayIndexEntry> RunOf(const std::vector<DayIndexEntry>& index, int day) {
    auto [first, last] = std::equal_range(index.begin(), index.end(), DayIndexEntry{day, 0}, ByDay);
    return {first, last};
}

// A file of at least this many bytes a piece is read in pieces side by side, one per processor
// and at most eight: a piece is a few milliseconds of parsing, far more than a thread's start.
constexpr size_t kPieceBytes = size_t{1} << 20;
constexpr size_t kMostPieces = 8;
// A piece is read a stretch at a time into a buffer that stays in the processor's cache.
constexpr size_t kWindowBytes = size_t{64} << 10;

// A stretch of a file in a buffer of its own, moved on as the reader gets to its end.
class FileWindow {
  public:
    explicit FileWindow(const OpenedFile& file) : file_(file) {}
    // The `bytes` bytes from `at` on, fewer at the file's end; false when the file ended early
    // or could not be read.
    bool Fill(size_t at, size_t bytes) {
        const size_t n = std::min(bytes, file_.Size() - std::min(at, file_.Size()));
        if (n > room_) {
            buffer_.reset(new char[n]);
            room_ = n;
        }
        begin_ = at;
        length_ = n;
        return file_.ReadAt(at, buffer_.get(), n);
    }
    size_t Begin() const { return begin_; }
    size_t Length() const { return length_; }
    bool AtFileEnd() const { return begin_ + length_ == file_.Size(); }
    std::string_view Bytes() const { return {buffer_.get(), length_}; }

  private:
    const OpenedFile& file_;
    std::unique_ptr<char[]> buffer_;
    size_t room_ = 0;
    size_t begin_ = 0;
    size_t length_ = 0;
};

// The code words of the fields a record of the file begins with that take 8 bytes each (codes
// and numbers): a piece's first record is looked for by them, as its first record begins.
struct RecordPrefix {
    std::array<std::uint32_t, TPDateBook::kFields> codes{};
    size_t fields = 0;

    static RecordPrefix Of(std::string_view bytes, size_t at) {
        RecordPrefix prefix;
        for (int f = 1; f <= TPDateBook::kFields && at + 8 <= bytes.size(); ++f, at += 8) {
            const std::uint32_t word = ByteReader::U32At(bytes, at);
            const std::uint8_t code = word & 0xFF;
            if (f != TPDateBook::kCategoryField && code != kCodeInteger && code != kCodeDate &&
                code != kCodeBoolean)
                break;
            prefix.codes[prefix.fields++] = word;
        }
        return prefix;
    }
    bool At(std::string_view bytes, size_t at) const {
        if (at > bytes.size() || bytes.size() - at < 8 * fields) return false;
        for (size_t k = 0; k < fields; ++k)
            if (ByteReader::U32At(bytes, at + 8 * k) != codes[k]) return false;
        return true;
    }
};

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
    ruleNumbers_.clear();
}

void TPDateBook::LoadFromInputFile() {
    // An empty book reads a large file in pieces parsed side by side; else, or when the
    // pieces cannot be shown to be what one read gives, it reads its file in pieces in turn:
    // the records are copied out as they are read, so no image of the whole file is held. (A
    // book with records keeps them when the file cannot be read, so it reads the file whole
    // before it clears them.)
    const bool empty = RecordCount() == 0 && categories_.empty() && !truncated_;
    if (empty) {
        const OpenedFile file(inputFile_);
        if (LoadSideBySide(file)) return;
    }
    LoadFile(
        inputFile_, empty, [this](ByteReader& in) { LoadDesktop(in); }, [this] { Clear(); },
        [this](const std::string& image) { LoadFromBuffer(image); });
}

bool TPDateBook::LoadSideBySide(const OpenedFile& file) {
    Clear();
    const size_t size = file.Size();
    const size_t pieces = std::min<size_t>(
        {size / kPieceBytes, std::max(1u, std::thread::hardware_concurrency()), kMostPieces});
    if (pieces < 2) return false;
    FileWindow front(file);
    if (!front.Fill(0, kWindowBytes)) return false;
    if (LooksLikeHandheldDatabase(front.Bytes())) return false;

    RecordLayout layout;
    layout.fields = kFields;
    layout.kind = DesktopKind::DateBook;
    layout.file = inputFile_;
    layout.categoryField = kCategoryField;
    ByteReader in(front.Bytes());
    FileHeader header;
    size_t count = 0;
    try {
        header = ReadFileHeader(in, /*sort=*/false);
        const std::int32_t entries = ReadEntryCount(in, DesktopKind::DateBook, inputFile_);
        count = entries > 0 ? static_cast<size_t>(entries / kFields) : 0;
    } catch (const TruncatedData&) {
        return false;  // a header past the first stretch, or a file cut short in it
    } catch (const WrongFileKind&) {
        return false;  // refused by the read of the whole file
    }
    const size_t first = in.Position();
    const RecordPrefix prefix = RecordPrefix::Of(front.Bytes(), first);
    if (count == 0 || prefix.fields < 3) return false;

    // Each piece begins at the first record found from its share of the file on and ends at
    // the first record that begins past the next one's share; the pieces are kept only when
    // each ends exactly where the next was found to begin, so that they hold the records read
    // one after another from the first gives (and nothing when a record is found where none
    // begins, or the file changes meanwhile).
    struct Piece {
        RecordStore store;
        std::vector<DayIndexEntry> startDays, exceptions;
        std::vector<int> repeating;
        std::vector<RuleNumbers> rules;
        size_t begin = 0, end = 0;
        bool read = false;
    };
    std::vector<Piece> parts(pieces);
    std::vector<size_t> shares(pieces + 1);
    for (size_t k = 0; k < pieces; ++k) shares[k] = first + (size - first) / pieces * k;
    shares[pieces] = size;
    const TimeZoneInfo zone = CurrentTimeZone();

    // Reads records from `at` on while they begin before `bound`; false when the file ended
    // early or changed.
    auto readPiece = [&](Piece& part, FileWindow& window, size_t at, size_t bound,
                         LocalTimeCache& toLocal) {
        DateBookHooks<RuleNumbers> hooks{toLocal, part.startDays, part.exceptions, part.repeating,
                                         part.rules};
        // Each field takes at least 8 bytes: never expect more than the share can hold.
        const size_t most = (bound > at ? bound - at : 0) / (8 * kFields) + 1;
        part.store.Expect(std::min(count, most), 0);
        part.startDays.reserve(std::min(count, most));
        ByteReader r(window.Bytes(), at - window.Begin());
        while (at < bound && part.store.Count() < count) {
            const size_t days = part.startDays.size(), exceptions = part.exceptions.size(),
                         repeating = part.repeating.size(), rules = part.rules.size();
            try {
                ReadRecordFields(r, layout, header.positions, part.store, hooks);
                part.store.EndRecord();
                at = window.Begin() + r.Position();
            } catch (const TruncatedData&) {
                part.store.DropRecord();
                part.startDays.resize(days);
                part.exceptions.resize(exceptions);
                part.repeating.resize(repeating);
                part.rules.resize(rules);
                if (window.AtFileEnd()) break;  // the data ends inside this record
                // The record goes on past the stretch: read again from its start, a longer
                // stretch when it did not fit in a whole one.
                const size_t bytes = at == window.Begin() ? 2 * window.Length() : kWindowBytes;
                if (!window.Fill(at, bytes)) return false;
                r = ByteReader(window.Bytes());
            }
        }
        part.end = at;
        return true;
    };
    // The first place in the window where three records in a row begin as the file's first does.
    auto findRecord = [&](const FileWindow& window, LocalTimeCache& toLocal) -> size_t {
        const std::string_view bytes = window.Bytes();
        Piece scratch;
        DateBookHooks<RuleNumbers> hooks{toLocal, scratch.startDays, scratch.exceptions,
                                         scratch.repeating, scratch.rules};
        auto recordEnd = [&](size_t at) -> size_t {
            ByteReader r(bytes, at);
            try {
                ReadRecordFields(r, layout, header.positions, scratch.store, hooks);
            } catch (const TruncatedData&) {
                scratch.store.DropRecord();
                return std::string_view::npos;
            }
            scratch.store.EndRecord();
            return r.Position();
        };
        for (size_t at = 0; at + 8 * prefix.fields <= bytes.size(); ++at) {
            if (!prefix.At(bytes, at)) continue;
            size_t next = at;
            int records = 0;
            while (records < 2 && (next = recordEnd(next)) != std::string_view::npos &&
                   prefix.At(bytes, next))
                ++records;
            if (records == 2) return window.Begin() + at;
        }
        return std::string_view::npos;
    };
    // The pieces' texts go into one text, each into a stretch of it a little longer than what
    // the first records' texts against their bytes in the file foretell for its share. A piece
    // whose text outgrows its stretch moves it into memory of its own, and the texts are then
    // copied together. The stretches' ends that no text reaches are never touched.
    size_t sampleBytes = 0, sampleText = 0;
    {
        Piece sample;
        LocalTimeCache toLocal(zone);
        DateBookHooks<RuleNumbers> hooks{toLocal, sample.startDays, sample.exceptions,
                                         sample.repeating, sample.rules};
        ByteReader r(front.Bytes(), first);
        try {
            for (int k = 0; k < 512 && !r.AtEnd(); ++k) {
                ReadRecordFields(r, layout, header.positions, sample.store, hooks);
                sample.store.EndRecord();
                sampleBytes = r.Position() - first;
            }
        } catch (const TruncatedData&) {
        }
        for (size_t k = 0; k < sample.store.Count(); ++k)
            for (size_t v = 0; v < sample.store.ValueCount(k); ++v)
                sampleText += sample.store.Value(k, v).size();
    }
    std::vector<size_t> stretches(pieces + 1, 0);
    for (size_t k = 0; k < pieces; ++k) {
        const size_t share = shares[k + 1] - shares[k];
        const size_t foretold =
            sampleBytes == 0
                ? share
                : static_cast<size_t>(static_cast<double>(share) * static_cast<double>(sampleText) /
                                      static_cast<double>(sampleBytes) * 1.25);
        stretches[k + 1] = stretches[k] + foretold + (size_t{64} << 10);
    }
    const size_t capacity = stretches[pieces];
    std::unique_ptr<char[]> text(new char[capacity]);
    AdviseLargePages(text.get(), capacity);
    for (size_t k = 0; k < pieces; ++k)
        parts[k].store.AppendInto(text.get() + stretches[k], stretches[k + 1] - stretches[k]);
    RunSideBySide(pieces, [&](size_t k) {
        Piece& part = parts[k];
        FileWindow window(file);
        LocalTimeCache toLocal(zone);
        if (!window.Fill(k == 0 ? first : shares[k], kWindowBytes)) return;
        part.begin = k == 0 ? first : findRecord(window, toLocal);
        if (part.begin == std::string_view::npos) return;
        part.read = readPiece(part, window, part.begin, shares[k + 1], toLocal);
    });

    // The pieces in turn, up to the entry count's records.
    std::vector<size_t> taken(pieces, 0);
    size_t total = 0, used = 0;
    for (size_t k = 0; k < pieces && total < count; ++k) {
        if (!parts[k].read) return false;
        taken[k] = std::min(parts[k].store.Count(), count - total);
        total += taken[k];
        used = k + 1;
        if (total < count && k + 1 < pieces && parts[k].end != parts[k + 1].begin) return false;
    }
    if (!file.Unchanged()) return false;
    std::vector<RecordStore> stores;
    for (size_t k = 0; k < used; ++k) stores.push_back(std::move(parts[k].store));
    taken.resize(used);
    // The store is joined while the indexes are put together and sorted: they share nothing.
    std::optional<RecordStore> joined;
    std::vector<int> bases(used + 1, 0);
    for (size_t k = 0; k < used; ++k) bases[k + 1] = bases[k] + static_cast<int>(taken[k]);
    auto gather = [&](std::vector<DayIndexEntry>& index, auto of) {
        size_t entries = 0;
        for (size_t k = 0; k < used; ++k) entries += (parts[k].*of).size();
        index.reserve(entries);
        for (size_t k = 0; k < used; ++k)
            for (const DayIndexEntry& e : parts[k].*of)
                if (e.record < static_cast<int>(taken[k]))
                    index.push_back({e.day, e.record + bases[k]});
        SortByDay(index);
    };
    RunSideBySide(3, [&](size_t job) {
        if (job == 0) {
            joined = RecordStore::Joined(std::move(text), capacity, stores, taken);
        } else if (job == 1) {
            gather(startDays_, &Piece::startDays);
        } else {
            gather(exceptions_, &Piece::exceptions);
            for (size_t k = 0; k < used; ++k) {
                const Piece& part = parts[k];
                for (size_t j = 0;
                     j < part.repeating.size() && part.repeating[j] <= static_cast<int>(taken[k]);
                     ++j) {
                    repeating_.push_back(part.repeating[j] + bases[k]);
                    ruleNumbers_.push_back(part.rules[j]);
                }
            }
        }
    });
    if (!joined) {
        Clear();
        return false;
    }
    records_ = std::move(*joined);
    records_.ReleaseSpareText();
    categories_ = std::move(header.categories);
    truncated_ = total < count;
    FinishLoad();
    return true;
}

void TPDateBook::LoadFromBuffer(std::string_view data) {
    Clear();
    if (LooksLikeHandheldDatabase(data)) {
        LoadDatabase(data);
        return;
    }
    ByteReader in(data);
    LoadDesktop(in);
}

void TPDateBook::LoadDesktop(ByteReader& in) {
    const size_t size = in.Remaining();
    // One answer of the zone for the whole load: every conversion below uses it.
    LocalTimeCache toLocal(CurrentTimeZone());
    FileHeader header;
    try {
        header = ReadFileHeader(in, /*sort=*/false);
    } catch (const TruncatedData&) {
        truncated_ = true;
        categories_ = {"Unfiled"};
        return;
    }
    categories_ = std::move(header.categories);

    RecordLayout layout;
    layout.fields = kFields;
    layout.kind = DesktopKind::DateBook;
    layout.file = inputFile_;
    layout.categoryField = kCategoryField;
    DateBookHooks<RuleNumbers> hooks{toLocal, startDays_, exceptions_, repeating_, ruleNumbers_};
    try {
        // Each record has one start at most: the entry count bounds the index.
        startDays_.reserve(std::min<size_t>(size / (8 * kFields), 1u << 24));
        truncated_ = ReadRecordsWith(in, layout, header.positions, records_, hooks);
    } catch (const WrongFileKind&) {
        Clear();  // a file of another kind leaves nothing behind
        throw;
    }
    records_.ReleaseSpareText();
    FinishLoad();
}

void TPDateBook::FinishLoad() {
    // Entries made while reading a record that the data ended inside belong to no record.
    const int count = RecordCount();
    auto dropped = [count](const DayIndexEntry& e) { return e.record >= count; };
    std::erase_if(startDays_, dropped);
    std::erase_if(exceptions_, dropped);
    std::erase_if(repeating_, [count](int n) { return n > count; });
    // The rule numbers stand beside the entries, so the same ones at the end went.
    if (ruleNumbers_.size() > repeating_.size()) ruleNumbers_.resize(repeating_.size());

    // Entries were made in file order, so a stable sort keeps each day's run in file order.
    SortByDay(startDays_);
    SortByDay(exceptions_);

    CompileRules();
    BuildPendingAlarms();
}

void TPDateBook::CompileRules() {
    ruleOf_.assign(records_.Count(), -1);
    rules_.clear();
    rules_.reserve(repeating_.size());
    const int saved = entryIndex_;
    // Only records with a rule can occur; any other record keeps "no rule" (-1).
    // The numbers the record loop kept are those the values read back as.
    const bool kept = ruleNumbers_.size() == repeating_.size();
    for (size_t k = 0; k < repeating_.size(); ++k) {
        entryIndex_ = repeating_[k] - 1;
        std::optional<int> type, interval, day, week;
        std::optional<double> start, end;
        if (kept && ruleNumbers_[k].known) {
            const RuleNumbers& r = ruleNumbers_[k];
            type = r.type;
            interval = r.interval;
            day = r.day;
            week = r.week;
            start = r.start;
            end = r.end;
        } else {
            type = TryStrToInt(Value(kRepeatType));
            interval = TryStrToInt(Value(kRepeatInterval));
            start = TryStrToFloat(Value(kStart));
            end = TryStrToFloat(Value(kRepeatEnd));
            day = TryStrToInt(Value(kRepeatDayValue));
            week = TryStrToInt(Value(kRepeatWeekValue));
        }
        // A record whose values are not those of a rule (fields with unknown codes move the
        // later values up) never occurs, instead of failing at every day the views test.
        if (!type || !interval || !start || !end || !day || !week) continue;
        ruleOf_[static_cast<size_t>(entryIndex_)] = static_cast<int>(rules_.size());
        const int weekStart = WeekStartOf(entryIndex_);
        rules_.push_back(
            {CompileRule({*type, *interval, *start, *end, *day, *week, weekStart}), false});
    }
    ruleNumbers_ = std::vector<RuleNumbers>();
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
