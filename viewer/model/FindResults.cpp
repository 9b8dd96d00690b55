#include "viewer/model/FindResults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/Convert.h"
#include "common/FormatSettings.h"
#include "common/Text.h"
#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "viewer/model/AddressList.h"
#include "viewer/model/ListCollation.h"
#include "viewer/model/MemoList.h"
#include "viewer/model/ToDoRows.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

namespace {

// How far an occurrence is looked for on either side of today: ten years of days covers every
// rule's period, however its exceptions fall.
constexpr int kOccurrenceSpan = 3660;

bool IsBreak(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Where `word` first occurs in `folded` from `from` on; npos when it does not. Sixteen places
// are tried at once by the word's first and last letters, and only where both stand is the
// rest compared: a search for its first letter alone would stop at every common letter.
size_t FindWord(std::string_view folded, std::string_view word, size_t from = 0) {
    const size_t n = folded.size();
    const size_t m = word.size();
    if (m == 0 || from > n || n - from < m) return std::string_view::npos;
    const char* p = folded.data();
    const char* w = word.data();
    size_t i = from;
#ifdef __SSE2__
    if (m >= 2) {
        const __m128i first = _mm_set1_epi8(w[0]);
        const __m128i last = _mm_set1_epi8(w[m - 1]);
        for (; i + m - 1 + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            for (; mask != 0; mask &= mask - 1) {
                const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                if (std::memcmp(p + at + 1, w + 1, m - 2) == 0) return at;
            }
        }
    }
#endif
    // One letter: the library's search for a byte.
    if (m == 1) {
        const void* at = std::memchr(p + i, w[0], n - i);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - p) : std::string_view::npos;
    }
    for (; i + m <= n; ++i)
        if (p[i] == w[0] && std::memcmp(p + i, w, m) == 0) return i;
    return std::string_view::npos;
}

bool HasWord(std::string_view folded, std::string_view word) {
    return FindWord(folded, word) != std::string_view::npos;
}

// A title on one line: the list's cleaning, then any lone line break a blank too.
std::string OneLine(std::string_view text) {
    std::string line = CleanTitle(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string Folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendFolded(text, out);
    return out;
}

}  // namespace

const char* FindKindName(FindKind kind) {
    switch (kind) {
        case FindKind::Memo:
            return "memo";
        case FindKind::Address:
            return "address";
        case FindKind::ToDo:
            return "todo";
        case FindKind::Event:
            return "event";
    }
    return "";
}

std::vector<std::string> FindWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBreak(text[i])) ++i;
        size_t j = i;
        while (j < text.size() && !IsBreak(text[j])) ++j;
        if (j > i) {
            std::string word = Folded(text.substr(i, j - i));
            // A word already asked for adds nothing.
            if (std::find(words.begin(), words.end(), word) == words.end())
                words.push_back(std::move(word));
        }
        i = j;
    }
    return words;
}

EventDay EventDayOf(const TPDateBook& book, int record, DateTime today) {
    const EventRecordView event = book.Record(record);
    // Values that do not convert make no occurrence worth naming, not a failed search.
    const std::optional<double> stored = TryStrToFloat(event.Value(TPDateBook::kStart));
    const std::optional<double> storedEnd = TryStrToFloat(event.Value(TPDateBook::kRepeatEnd));
    if (!stored) return {0, false};
    const DateTime start = std::trunc(*stored);
    if (!event.IsRepeating() || !storedEnd) return {start, start >= today};
    // The rule's own test, exceptions included, day by day: forward from today (or the first
    // day of the series) up to its last day, else back from the day before today.
    const DateTime end = std::trunc(*storedEnd);
    const DateTime first = std::max(today, start);
    for (DateTime day = first; day <= end && day < first + kOccurrenceSpan; ++day)
        if (event.OccursOn(day)) return {day, true};
    const DateTime last = std::min(today - 1, end);
    for (DateTime day = last; day >= start && day > last - kOccurrenceSpan; --day)
        if (event.OccursOn(day)) return {day, false};
    // A rule that never occurs near today: its first day stands for it.
    return {start, start >= today};
}

namespace {

// The components a record's fields are read from; a part has only its own kind's.
struct Sources {
    const TPMemoPad* memos = nullptr;
    const TPAddressBook* addresses = nullptr;
    const TPToDoList* toDos = nullptr;
    const TPDateBook* events = nullptr;
    int sortOrder = 0;
};

struct Field {
    const char* label;
    std::string_view text;
};

// The fields of a record as its page shows them, the title first.
std::vector<Field> FieldsOf(const Sources& from, const FindResult& result, std::string& title) {
    std::vector<Field> fields;
    switch (result.kind) {
        case FindKind::Memo: {
            const std::string_view text = UpToZero(from.memos->Record(result.record).MemoText());
            title = OneLine(TPMemoPad::MakeTitle(text));
            fields.push_back({"text", text});
            break;
        }
        case FindKind::Address: {
            const AddressRecordView a = from.addresses->Record(result.record);
            title = OneLine(AddressRowText(a, from.sortOrder));
            fields = {{"name", a.LastName()},
                      {"name", a.FirstName()},
                      {"title", a.Title()},
                      {"company", a.Company()}};
            for (int k = 1; k <= 5; ++k) fields.push_back({"phone", a.Phone(k)});
            for (std::string_view part : {a.Address(), a.City(), a.State(), a.Zip(), a.Country()})
                fields.push_back({"address", part});
            for (int k = 1; k <= 4; ++k) {
                const std::string& label = from.addresses->CustomLabel(k);
                fields.push_back({label.empty() ? "custom field" : label.c_str(), a.Custom(k)});
            }
            fields.push_back({"note", a.Note()});
            break;
        }
        case FindKind::ToDo: {
            const ToDoRecordView item = from.toDos->Record(result.record);
            title = OneLine(item.Description());
            fields = {{"note", item.Note()}};
            break;
        }
        case FindKind::Event: {
            const EventRecordView event = from.events->Record(result.record);
            title = OneLine(event.Description());
            fields = {{"note", event.Note()}};
            break;
        }
    }
    return fields;
}

// Each page's own list of every record (no category, filter, private or deleted rule: those
// are the search's), so the results come out in its order without a sort.
ViewState EveryRecord(const ViewState& view) {
    ViewState all = view;
    all.FilterType = FilterMode::None;
    all.ShowPrivate = true;
    all.ShowDeleted = true;
    return all;
}

}  // namespace

// Folds a record's title line as the row shows it, then every field: a text typed from the
// row is found even where it spans two fields ("Smith, John").
class FindIndex::PartMaker {
  public:
    PartMaker(Part& part, const Sources& from) : part_(part), from_(from) {}
    void Add(const FindResult& result, bool deleted, bool isPrivate) {
        std::string& text = part_.text_;
        Entry entry{result, static_cast<unsigned>(text.size()), 0, deleted, isPrivate};
        std::string title;
        const std::vector<Field> fields = FieldsOf(from_, result, title);
        AppendFolded(title, text);
        text.push_back('\n');
        for (const Field& f : fields) {
            AppendFolded(f.text, text);
            text.push_back('\n');
        }
        entry.end = static_cast<unsigned>(text.size());
        part_.entries_.push_back(entry);
        part_.ends_.push_back(entry.end);
    }

  private:
    Part& part_;
    const Sources& from_;
};

FindIndex::Part FindIndex::MemoPart(const TPMemoPad& memos, const ViewState& view) {
    Part part;
    Sources from;
    from.memos = &memos;
    PartMaker maker(part, from);
    for (const MemoRow& row : MemoListRows(memos, 0, 0, EveryRecord(view))) {
        const MemoRecordView memo = memos.Record(row.index);
        maker.Add({FindKind::Memo, row.index}, memo.IsDeleted(), memo.IsPrivate());
    }
    return part;
}

FindIndex::Part FindIndex::AddressPart(const TPAddressBook& addresses, const ViewState& view) {
    Part part;
    Sources from;
    from.addresses = &addresses;
    from.sortOrder = view.SortOrder;
    PartMaker maker(part, from);
    AddressListRules addressRules;
    static_cast<RecordFilter&>(addressRules) = RecordFilterOf(EveryRecord(view));
    addressRules.sortOrder = view.SortOrder;
    for (const AddressRow& row : BuildAddressRows(addresses, addressRules)) {
        const AddressRecordView address = addresses.Record(row.index);
        maker.Add({FindKind::Address, row.index}, address.IsDeleted(), address.IsPrivate());
    }
    return part;
}

FindIndex::Part FindIndex::ToDoPart(const TPToDoList& toDos, const ViewState& view,
                                    DateTime today) {
    Part part;
    Sources from;
    from.toDos = &toDos;
    PartMaker maker(part, from);
    ToDoListRules toDoRules = ToDoRulesFrom(EveryRecord(view), view.ToDoOptions, 0, 0, today);
    toDoRules.showCompleted = true;
    toDoRules.showOnlyDue = false;
    for (const ToDoRow& row : BuildToDoRows(toDos, toDoRules)) {
        const ToDoRecordView item = toDos.Record(row.index);
        maker.Add({FindKind::ToDo, row.index}, item.IsDeleted(), item.IsPrivate());
    }
    return part;
}

FindIndex::Part FindIndex::EventPart(const TPDateBook& events, DateTime today) {
    Part part;
    Sources from;
    from.events = &events;
    PartMaker maker(part, from);
    // Events: the coming occurrences soonest first, at their times of day; then the past
    // ones, the latest first.
    struct Dated {
        FindResult result;
        DateTime at;
    };
    std::vector<Dated> dated;
    dated.reserve(static_cast<size_t>(events.RecordCount()));
    for (int i = 0; i < events.RecordCount(); ++i) {
        const EventDay day = EventDayOf(events, i, today);
        const DateTime start =
            TryStrToFloat(events.Record(i).Value(TPDateBook::kStart)).value_or(0);
        dated.push_back(
            {{FindKind::Event, i, day.day, day.upcoming}, day.day + (start - std::trunc(start))});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        if (a.result.upcoming != b.result.upcoming) return a.result.upcoming;
        return a.result.upcoming ? a.at < b.at : a.at > b.at;
    });
    for (const Dated& d : dated) {
        const EventRecordView event = events.Record(d.result.record);
        maker.Add(d.result, event.IsDeleted(), event.IsPrivate());
    }
    return part;
}

FindIndex::FindIndex(const TPMemoPad& memos, const TPAddressBook& addresses,
                     const TPToDoList& toDos, const TPDateBook& events, const ViewState& view,
                     DateTime today)
    : FindIndex(memos, addresses, toDos, events, view, today,
                {MemoPart(memos, view), AddressPart(addresses, view), ToDoPart(toDos, view, today),
                 EventPart(events, today)}) {}

FindIndex::FindIndex(const TPMemoPad& memos, const TPAddressBook& addresses,
                     const TPToDoList& toDos, const TPDateBook& events, const ViewState& view,
                     DateTime today, std::vector<Part> parts)
    : memos_(memos),
      addresses_(addresses),
      toDos_(toDos),
      events_(events),
      sortOrder_(view.SortOrder),
      formats_(view.Formats),
      today_(today),
      parts_(std::move(parts)) {}

size_t FindIndex::Size() const {
    size_t size = 0;
    for (const Part& p : parts_) size += p.Size();
    return size;
}

std::vector<FindResult> FindIndex::Find(std::string_view text, const RecordFilter& flags) const {
    std::vector<FindResult> results;
    std::vector<std::string> words = FindWords(text);
    if (words.empty()) return results;
    // The longest word is looked for through the whole index at once, which finds the few
    // records that can match without a call per record; the others only in those records.
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return a.size() > b.size();
    });
    const std::string_view first = words.front();
    for (const Part& part : parts_) {
        const std::string_view all(part.text_);
        size_t e = 0;
        size_t from = 0;
        while (e < part.entries_.size()) {
            const size_t hit = FindWord(all, first, from);
            if (hit == std::string_view::npos) break;
            // The record the hit falls in (entries stand in the index in their order).
            while (part.ends_[e] <= hit) ++e;
            const Entry& entry = part.entries_[e];
            from = entry.end;
            ++e;
            if (!flags.ShowsFlags(entry.deleted, entry.isPrivate)) continue;
            const std::string_view fields = all.substr(entry.begin, entry.end - entry.begin);
            if (std::all_of(words.begin() + 1, words.end(),
                            [&](const std::string& w) { return HasWord(fields, w); }))
                results.push_back(entry.result);
        }
    }
    return results;
}

FindRowText FindIndex::RowText(const FindResult& result, std::string_view text) const {
    FindRowText row;
    const Sources from{&memos_, &addresses_, &toDos_, &events_, sortOrder_};
    const std::vector<Field> fields = FieldsOf(from, result, row.title);
    if (result.kind == FindKind::Event) row.date = FormatDateTime("ddddd", result.day, formats_);
    // The first field, in the page's order, that holds a word the title does not.
    const std::string title = Folded(row.title);
    std::vector<std::string> missing;
    for (std::string& w : FindWords(text))
        if (!HasWord(title, w)) missing.push_back(std::move(w));
    if (missing.empty()) return row;
    for (const Field& f : fields) {
        const std::string folded = Folded(f.text);
        if (std::any_of(missing.begin(), missing.end(),
                        [&](const std::string& w) { return HasWord(folded, w); })) {
            row.where = f.label;
            break;
        }
    }
    return row;
}

}  // namespace lodestar
