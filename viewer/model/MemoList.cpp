/*
 * Decides which memos get a row in the memo list and turns each into numbered text, draw
 * operations or a colour. The view state becomes one set of rules, each memo is reduced to a few
 * facts, and both go through the same listing test, whether the caller wants rows or bare indexes.
 * Rows are handed out one at a time through a callback, and the functions that return vectors only
 * collect them. A row's number is its place in the list shown, while its index stays the memo's
 * place in the file.
 */
#include "viewer/model/MemoList.h"

#include <algorithm>
#include <charconv>

#include "common/Text.h"
#include "datafiles/MemoPad.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

namespace {
// Removes every occurrence of `what` and leaves one blank in its place unless the character
// before it is already a blank.
void ReplaceWithBlank(std::string& t, std::string_view what) {
    // Each pass removes one occurrence and puts back at most one blank, so the loop ends and the
    // text never grows. A run collapses: "a\t\tb" becomes "a \tb", then "a b", since the second
    // tab already follows a blank.
    size_t p;
    while ((p = t.find(what)) != std::string::npos) {
        t.erase(p, what.size());
        // The character looked at is the one before p; at the start it is the one now at p.
        size_t look = p == 0 ? 0 : p - 1;
        // The size test covers a text that was nothing but `what`: it is empty after the erase,
        // there is no character to look at, and a single blank goes in.
        bool blank = look < t.size() && t[look] == ' ';
        if (!blank) t.insert(p, 1, ' ');
    }
}
}  // namespace

// Line breaks go first, so a tab right after one finds the blank already there: "a\r\n\tb" gives
// "a b". A CR or LF standing alone is kept.
std::string CleanTitle(std::string_view title) {
    std::string t(title);
    ReplaceWithBlank(t, "\r\n");
    ReplaceWithBlank(t, "\t");
    return t;
}

std::string FormatRowNumber(int number) {
    // What "%2.0f" makes of a whole number, without the floating-point formatter: at least two
    // places, a blank in front of a single digit.
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    (void)ec;  // an int always fits
    std::string text(buf, end);
    // 7 becomes " 7"; 12 and 100 are left as they are.
    if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
    return text;
}

// The tests are joined by "and"; choosing the "All" entry switches off only the category test.
// `matches` counts only under a filter that hides unmatched memos, so callers may leave it unset
// otherwise.
bool MemoIsListed(const MemoFacts& memo, const MemoListRules& rules) {
    if (memo.category != rules.category && rules.category != rules.allIndex) return false;
    if (!rules.ShowsFlags(memo.deleted, memo.isPrivate)) return false;
    if (rules.HidesUnmatched() && !memo.matches) return false;
    return true;
}

void AppendMemoRowText(std::string& out, int number, std::string_view title) {
    // CleanTitle would return such a title unchanged, so it can be appended directly without the
    // temporary copy.
    const bool clean =
        title.find('\t') == std::string_view::npos && title.find("\r\n") == std::string_view::npos;
    out += FormatRowNumber(number);
    out += ". ";
    if (clean)
        out += title;
    else
        out += CleanTitle(title);
}

std::string MemoRowText(int number, std::string_view title) {
    // In one string sized once.
    std::string text;
    // An upper bound: the digits (at least two places), two for ". ", and the raw title, which
    // cleaning can only shorten.
    text.reserve(std::max<size_t>(std::to_string(number).size(), 2) + 2 + title.size());
    AppendMemoRowText(text, number, title);
    return text;
}

void EachMemoRow(int count, const std::function<MemoFacts(int)>& factsOf,
                 const MemoListRules& rules, const RowCompare& compare, bool titles,
                 const std::function<void(MemoRow&&)>& take) {
    if (!rules.alphabetical) {
        // In file order each row's number is known as it is listed.
        int number = 0;
        for (int i = 0; i < count; ++i) {
            MemoFacts facts = factsOf(i);
            if (!MemoIsListed(facts, rules)) continue;
            // The number rises only for listed memos: if memo 1 of 0..2 is filtered out, the rows
            // are numbered 1 and 2 but carry the indexes 0 and 2.
            take(MemoRow{titles ? CleanTitle(facts.title) : std::string(),
                         MemoRowText(++number, facts.title), i});
        }
        return;
    }
    // In alphabetical order no number is known until all rows are sorted, so they are collected
    // first with their text left empty. The titles are needed here even when the caller does not
    // want them, because the comparison reads them.
    std::vector<MemoRow> rows;
    for (int i = 0; i < count; ++i) {
        MemoFacts facts = factsOf(i);
        if (!MemoIsListed(facts, rules)) continue;
        rows.push_back(MemoRow{CleanTitle(facts.title), {}, i});
    }
    RowCompare cmp = compare ? compare : [](const MemoRow& a, const MemoRow& b) {
        return CompareTextAscii(a.title, b.title);
    };
    // Sorting the positions moves four bytes where a row would move two strings.
    std::vector<unsigned> order(rows.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<unsigned>(k);
    // Stability keeps memos with equal titles in file order, so their numbers do not vary between
    // builds.
    std::stable_sort(order.begin(), order.end(),
                     [&](unsigned a, unsigned b) { return cmp(rows[a], rows[b]) < 0; });
    for (size_t k = 0; k < order.size(); ++k) {
        MemoRow& row = rows[order[k]];
        // The title was cleaned when the row was collected, so it is joined on as it stands.
        row.text = FormatRowNumber(static_cast<int>(k) + 1) + ". " + row.title;
        // Must come after the text is built from the title. Swapping with an empty string also
        // gives up the title's memory, which clear() need not do.
        if (!titles) std::string().swap(row.title);
        // Each position occurs once in `order`, so no row is moved from twice.
        take(std::move(row));
    }
}

std::vector<MemoRow> BuildMemoRows(int count, const std::function<MemoFacts(int)>& factsOf,
                                   const MemoListRules& rules, const RowCompare& compare) {
    std::vector<MemoRow> rows;
    EachMemoRow(count, factsOf, rules, compare, true,
                [&rows](MemoRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

std::string MemoPositionCaption(int position, int count) {
    return "Memo " + std::to_string(position) + " of " + std::to_string(count);
}

std::vector<std::string> MemoPositionCaptions(int position, int count) {
    const std::string p = std::to_string(position), c = std::to_string(count);
    return {MemoPositionCaption(position, count), p + " of " + c, p + "/" + c};
}

DrawOps DrawMemoRow(const Rect& rect, std::string_view text, bool deleted, bool matches,
                    FilterMode filterType, RowState state) {
    DrawOps ops;
    ops.push_back(RowBackground(rect, state));
    DrawOp label;
    label.kind = DrawOp::Text;
    label.x = rect.left + 1;
    label.y = rect.top;
    label.text = std::string(text);
    label.colour = ListTextColour(deleted, matches, filterType, state);
    ops.push_back(label);
    return ops;
}

namespace {
MemoListRules MemoListRulesOf(int category, int allIndex, const ViewState& view) {
    MemoListRules rules;
    // Assigns just the base part of the rules; the list's own three fields are filled in below.
    static_cast<RecordFilter&>(rules) = RecordFilterOf(view);
    rules.category = category;
    rules.allIndex = allIndex;
    rules.alphabetical = view.AlphaMemos;
    return rules;
}

// Under a filter that does not hide unmatched memos, `matches` stays false even for a memo that
// does match. It serves the listing test only; MemoRowColour asks for the match itself.
MemoFacts FactsOf(const TPMemoPad& memoPad, const MemoListRules& rules, int i) {
    const MemoPair& memo = memoPad.Memos()[static_cast<size_t>(i)];
    MemoFacts f{memo.first, memo.second.Category, memo.second.IsDeleted, memo.second.IsPrivate,
                false};
    // Only a filter that leaves records out asks for the text match while the list is built.
    if (rules.HidesUnmatched()) f.matches = memoPad.Record(i).Matches(rules.findString);
    return f;
}
}  // namespace

void EachMemoListRow(const TPMemoPad& memoPad, int category, int allIndex, const ViewState& view,
                     const RowCompare& compare, bool titles,
                     const std::function<void(MemoRow&&)>& take) {
    const MemoListRules rules = MemoListRulesOf(category, allIndex, view);
    EachMemoRow(
        static_cast<int>(memoPad.Memos().size()), [&](int i) { return FactsOf(memoPad, rules, i); },
        rules, compare, titles, take);
}

// The alphabetical setting is copied into the rules but not consulted here, so the indexes always
// come out ascending.
std::vector<int> MemoListIndexes(const TPMemoPad& memoPad, int category, int allIndex,
                                 const ViewState& view) {
    MemoListRules rules = MemoListRulesOf(category, allIndex, view);
    std::vector<int> listed;
    listed.reserve(memoPad.Memos().size());
    for (int i = 0; i < static_cast<int>(memoPad.Memos().size()); ++i)
        if (MemoIsListed(FactsOf(memoPad, rules, i), rules)) listed.push_back(i);
    return listed;
}

std::vector<MemoRow> MemoListRows(const TPMemoPad& memoPad, int category, int allIndex,
                                  const ViewState& view, const RowCompare& compare) {
    std::vector<MemoRow> rows;
    EachMemoListRow(memoPad, category, allIndex, view, compare, true,
                    [&rows](MemoRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

ColourRole MemoRowColour(const TPMemoPad& memoPad, int index, const ViewState& view,
                         RowState state) {
    const MemoRecordView memo = memoPad.Record(index);
    // The match is tested whatever the filter mode, and ListTextColour decides what it means for
    // the colour.
    return ListTextColour(memo.IsDeleted(), memo.Matches(view.FindString), view.FilterType, state);
}

}  // namespace lodestar
