#include "viewer/model/FindResults.h"

#include <algorithm>
#include <cmath>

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

bool HasWord(std::string_view folded, const std::string& word) {
    return folded.find(word) != std::string_view::npos;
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
    const DateTime start = std::trunc(event.StartDateTime());
    if (!event.IsRepeating()) return {start, start >= today};
    // The rule's own test, exceptions included, day by day: forward from today (or the first
    // day of the series), else back from the day before today to the series' last day.
    const DateTime first = std::max(today, start);
    for (int k = 0; k < kOccurrenceSpan; ++k)
        if (event.OccursOn(first + k)) return {first + k, true};
    DateTime last = today - 1;
    const DateTime end = std::trunc(event.RepeatEnd());
    if (end < last) last = end;
    for (int k = 0; k < kOccurrenceSpan && last - k >= start; ++k)
        if (event.OccursOn(last - k)) return {last - k, false};
    // A rule that never occurs near today: its first day stands for it.
    return {start, start >= today};
}

FindIndex::FindIndex(const TPMemoPad& memos, const TPAddressBook& addresses,
                     const TPToDoList& toDos, const TPDateBook& events, const ViewState& view,
                     DateTime today)
    : memos_(memos),
      addresses_(addresses),
      toDos_(toDos),
      events_(events),
      sortOrder_(view.SortOrder),
      formats_(view.Formats),
      today_(today) {
    // Each page's own list of every record (no category, filter, private or deleted rule:
    // those are the search's), so the results come out in its order without a sort.
    ViewState all = view;
    all.FilterType = FilterMode::None;
    all.ShowPrivate = true;
    all.ShowDeleted = true;
    for (const MemoRow& row : MemoListRows(memos, 0, 0, all)) {
        const MemoRecordView memo = memos.Record(row.index);
        Add({FindKind::Memo, row.index}, memo.IsDeleted(), memo.IsPrivate());
    }
    AddressListRules addressRules;
    static_cast<RecordFilter&>(addressRules) = RecordFilterOf(all);
    addressRules.sortOrder = view.SortOrder;
    for (const AddressRow& row : BuildAddressRows(addresses, addressRules)) {
        const AddressRecordView address = addresses.Record(row.index);
        Add({FindKind::Address, row.index}, address.IsDeleted(), address.IsPrivate());
    }
    ToDoListRules toDoRules = ToDoRulesFrom(all, view.ToDoOptions, 0, 0, today);
    toDoRules.showCompleted = true;
    toDoRules.showOnlyDue = false;
    for (const ToDoRow& row : BuildToDoRows(toDos, toDoRules)) {
        const ToDoRecordView item = toDos.Record(row.index);
        Add({FindKind::ToDo, row.index}, item.IsDeleted(), item.IsPrivate());
    }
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
        const DateTime start = events.Record(i).StartDateTime();
        dated.push_back(
            {{FindKind::Event, i, day.day, day.upcoming}, day.day + (start - std::trunc(start))});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        if (a.result.upcoming != b.result.upcoming) return a.result.upcoming;
        return a.result.upcoming ? a.at < b.at : a.at > b.at;
    });
    for (const Dated& d : dated) {
        const EventRecordView event = events.Record(d.result.record);
        Add(d.result, event.IsDeleted(), event.IsPrivate());
    }
}

std::vector<FindIndex::Field> FindIndex::FieldsOf(const FindResult& result,
                                                  std::string& title) const {
    std::vector<Field> fields;
    switch (result.kind) {
        case FindKind::Memo: {
            const std::string_view text = UpToZero(memos_.Record(result.record).MemoText());
            title = OneLine(TPMemoPad::MakeTitle(text));
            fields.push_back({"text", text});
            break;
        }
        case FindKind::Address: {
            const AddressRecordView a = addresses_.Record(result.record);
            title = OneLine(AddressRowText(a, sortOrder_));
            fields = {{"name", a.LastName()},
                      {"name", a.FirstName()},
                      {"title", a.Title()},
                      {"company", a.Company()}};
            for (int k = 1; k <= 5; ++k) fields.push_back({"phone", a.Phone(k)});
            for (std::string_view part : {a.Address(), a.City(), a.State(), a.Zip(), a.Country()})
                fields.push_back({"address", part});
            for (int k = 1; k <= 4; ++k) {
                const std::string& label = addresses_.CustomLabel(k);
                fields.push_back({label.empty() ? "custom field" : label.c_str(), a.Custom(k)});
            }
            fields.push_back({"note", a.Note()});
            break;
        }
        case FindKind::ToDo: {
            const ToDoRecordView item = toDos_.Record(result.record);
            title = OneLine(item.Description());
            fields = {{"note", item.Note()}};
            break;
        }
        case FindKind::Event: {
            const EventRecordView event = events_.Record(result.record);
            title = OneLine(event.Description());
            fields = {{"note", event.Note()}};
            break;
        }
    }
    return fields;
}

void FindIndex::Add(const FindResult& result, bool deleted, bool isPrivate) {
    Entry entry{result, static_cast<unsigned>(text_.size()), 0, deleted, isPrivate};
    std::string title;
    const std::vector<Field> fields = FieldsOf(result, title);
    // The title line as the row shows it, then every field: a text typed from the row is found
    // even where it spans two fields ("Smith, John").
    AppendFolded(title, text_);
    text_.push_back('\n');
    for (const Field& f : fields) {
        AppendFolded(f.text, text_);
        text_.push_back('\n');
    }
    entry.end = static_cast<unsigned>(text_.size());
    entries_.push_back(entry);
}

std::vector<FindResult> FindIndex::Find(std::string_view text, const RecordFilter& flags) const {
    std::vector<FindResult> results;
    const std::vector<std::string> words = FindWords(text);
    if (words.empty()) return results;
    const std::string_view all(text_);
    for (const Entry& e : entries_) {
        if (!flags.ShowsFlags(e.deleted, e.isPrivate)) continue;
        const std::string_view fields = all.substr(e.begin, e.end - e.begin);
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::string& w) { return HasWord(fields, w); }))
            results.push_back(e.result);
    }
    return results;
}

FindRowText FindIndex::RowText(const FindResult& result, std::string_view text) const {
    FindRowText row;
    const std::vector<Field> fields = FieldsOf(result, row.title);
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
