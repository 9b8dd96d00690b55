#include "viewer/model/ToDoRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "common/Text.h"
#include "export/OrderedPieces.h"
#include "viewer/model/KeyOrder.h"

namespace lodestar {

namespace {
// The glyph, the note mark and the columns take their room from this width.
constexpr int kWrapWidth = 203;
// The width of the category cell, which LayoutToDoRow sets from R - 36 to R - 3.
constexpr int kCategoryTextWidth = 33;

// Records listed a block at a time on worker threads from this many records up; a shorter
// list on the calling thread, where starting the threads costs more than they save. Blocks
// are small so that the few held at once stay in memory already in use.
constexpr size_t kRecordsPerBlock = 1024;
// Equal to 32 full blocks.
constexpr size_t kThreadsFrom = 32768;

// One paragraph (no line breaks in it), greedily filled word by word. A line is as wide as
// its words and blanks added up, as text drawn without kerning is, so each letter is measured
// once.
void WrapParagraph(std::string_view para, int width, const TextWidthFunction& widthOf,
                   std::vector<std::string_view>& lines) {
    // An empty paragraph still takes a line, so blank lines in a description keep their height.
    if (para.empty()) {
        lines.push_back(para);
        return;
    }
    const size_t n = para.size();
    size_t start = 0;
    while (start < n) {
        // Each round adds the next blanks and word while they fit. With letters and blanks 1 wide
        // and a width of 5, "ab cd ef" takes "ab" (2) and " cd" (5), stops at " ef" (8) and yields
        // "ab cd"; the next line starts at "ef" because the blanks at the break are skipped.
        size_t lineEnd = start;
        int lineWidth = 0;
        size_t i = start;
        while (i < n) {
            // The next blanks and the word after them.
            size_t j = i;
            while (j < n && para[j] == ' ') ++j;
            while (j < n && para[j] != ' ') ++j;
            const int w = lineWidth + widthOf(para.substr(i, j - i));
            if (w > width) break;
            lineWidth = w;
            lineEnd = i = j;
        }
        if (lineEnd == start) {
            // The first word alone is too wide: as many of its letters as fit, at least one.
            size_t k = start + 1;
            // The first character is taken even if it is wider than the line; otherwise start
            // would not move on and the outer loop would never end.
            int w = widthOf(para.substr(start, 1));
            while (k < n && para[k] != ' ') {
                w += widthOf(para.substr(k, 1));
                if (w > width) break;
                ++k;
            }
            lineEnd = k;
        }
        lines.push_back(para.substr(start, lineEnd - start));
        start = lineEnd;
        while (start < n && para[start] == ' ') ++start;
    }
}
}  // namespace

// A stored value outside the table falls back to entry 0, priority and then due date.
int ToDoSortEntry(int storedSortBy) {
    return storedSortBy >= 0 && storedSortBy < static_cast<int>(kToDoSortEntries.size())
               ? storedSortBy
               : 0;
}

std::string DueDayText(DateTime due) {
    const double day = std::trunc(due);
    // Every day a stored seconds count can give, quickly; any other double exactly (adding 0.0
    // turns -0 into 0).
    if (day > -1e15 && day < 1e15) return std::to_string(static_cast<long long>(day));
    // The largest double has 309 digits before the point, so sign and terminator fit as well.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", day + 0.0);
    return buf;
}

// An item due today already counts: with today at 37000.6, a due date of 37000 is overdue and
// 37001 is not. Dates from the threshold up stand for no date and are never overdue.
bool IsOverdue(DateTime due, DateTime today, DateTime noDateThreshold) {
    return due < noDateThreshold && std::trunc(due) <= std::trunc(today);
}

bool ToDoIsListed(const ToDoRecordView& item, const ToDoListRules& rules) {
    // When rules.category equals allIndex, items of every category pass.
    if (rules.category != rules.allIndex && item.CategoryPosition() != rules.category) return false;
    if (!rules.ShowsFlags(item.IsDeleted(), item.IsPrivate())) return false;
    if (item.IsCompleted() && !rules.showCompleted) return false;
    if (rules.showOnlyDue) {
        DateTime due = item.DueDate();
        // Leaves out dated items whose day is still to come. Items without a date are at or above
        // the threshold and stay listed.
        if (std::trunc(due) > std::trunc(rules.today) && due < rules.noDateThreshold) return false;
    }
    return rules.PassesFind(item);
}

bool ToDoIsListed(const TPToDoList& list, const ToDoListRules& rules) {
    return ToDoIsListed(list.Current(), rules);
}

std::string ToDoSortKey(const TPToDoList& list, int sortBy, int index) {
    return ToDoSortKey(list, list.Current(), sortBy, index);
}

// The key is the sort fields run together, then "QQ" and the record index, which keeps the keys of
// two records different. In order 0, priority 2, due day 37000 and index 5 give "237000QQ5". The
// numbers are unpadded and later compared as text, not by value.
std::string ToDoSortKey(const TPToDoList& list, const ToDoRecordView& item, int sortBy, int index) {
    // The parts after the category name are short numbers, written into a buffer and the key
    // made from it at once: most keys then fit the string's own room. A due day of more digits
    // than a stored count can give goes to `wide` with what came before it.
    char buf[64];
    char* p = buf;
    std::string wide;
    auto number = [&](long long value) { p = std::to_chars(p, buf + sizeof buf, value).ptr; };
    auto priority = [&] { number(item.Priority() & 0xFF); };
    auto dueDay = [&] {
        const DateTime due = item.DueDate();
        const double day = std::trunc(due);
        if (day > -1e15 && day < 1e15) {
            number(static_cast<long long>(day));
        } else {
            // Moves what is already in the buffer ahead of the long day and empties the buffer, so
            // the parts written later follow it when the key is joined as category, wide, buffer.
            wide.append(buf, p);
            wide += DueDayText(due);
            p = buf;
        }
    };
    std::string_view category;
    switch (sortBy) {
        case 0:
            priority();
            dueDay();
            break;
        case 1:
            dueDay();
            priority();
            break;
        case 2:
            category = CategoryName(list.Categories(), item.CategoryPosition());
            priority();
            break;
        default:
            category = CategoryName(list.Categories(), item.CategoryPosition());
            dueDay();
            break;
    }
    *p++ = 'Q';
    *p++ = 'Q';
    number(index);
    if (category.empty() && wide.empty()) return std::string(buf, p);
    std::string key;
    key.reserve(category.size() + wide.size() + static_cast<size_t>(p - buf));
    key += category;
    key += wide;
    key.append(buf, p);
    return key;
}

void AppendToDoRows(const TPToDoList& list, const ToDoListRules& rules,
                    std::vector<ToDoRow>& rows) {
    const int sortBy = ToDoSortEntry(rules.sortBy);
    const size_t count = list.Count();
    // Room for every item at once: no copies of the rows made so far as the list grows.
    rows.reserve(rows.size() + count);
    // The piece count is rounded up: 2050 records make 3 blocks, the last holding records 2048 and
    // 2049. The first function may run on worker threads, so it only reads the list and rules and
    // fills its own block; rows is touched by the second function alone.
    MakePiecesInOrder<std::vector<ToDoRow>>(
        (count + kRecordsPerBlock - 1) / kRecordsPerBlock,
        [&](size_t piece, std::vector<ToDoRow>& block) {
            // The second function leaves moved-from rows behind, so a block that is used again
            // must start empty.
            block.clear();
            const size_t end = std::min(count, (piece + 1) * kRecordsPerBlock);
            for (size_t r = piece * kRecordsPerBlock; r < end; ++r) {
                const int i = static_cast<int>(r);
                const ToDoRecordView item = list.Record(i);
                if (!ToDoIsListed(item, rules)) continue;
                block.push_back(ToDoRow{ToDoSortKey(list, item, sortBy, i), i});
            }
        },
        [&](size_t, std::vector<ToDoRow>& block) {
            rows.insert(rows.end(), std::make_move_iterator(block.begin()),
                        std::make_move_iterator(block.end()));
        },
        count >= kThreadsFrom ? PieceWorkers() : 0);
}

void SortToDoRows(std::vector<ToDoRow>& rows) {
    // The order holds each index once, so every row is moved out exactly once below. The order
    // must be complete before the first move, as it is computed from the keys.
    const std::vector<std::uint32_t> order = ToDoRowOrder(rows);
    std::vector<ToDoRow> sorted;
    sorted.reserve(rows.size());
    // The rows are gathered from all over: each asked for a few rows ahead.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) __builtin_prefetch(&rows[order[k + kAhead]]);
        sorted.push_back(std::move(rows[order[k]]));
    }
    rows = std::move(sorted);
}

std::vector<std::uint32_t> ToDoRowOrder(const std::vector<ToDoRow>& rows) {
    // Compared as CompareTextAscii compares them: the keys with a to z folded, then byte by
    // byte, unsigned, the shorter prefix first. Keys of numbers alone (every key of the orders
    // without a category) fold to themselves and are sorted where they are.
    auto folds = [](const std::string& key) {
        return std::any_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    // The views point into the rows' own keys, so nothing is copied on this path; one key with a
    // lower-case letter sends the whole list down the folding path.
    if (std::none_of(rows.begin(), rows.end(), [&](const ToDoRow& row) { return folds(row.key); }))
        return StableOrderOf(rows.size(),
                             [&rows](size_t i) -> std::string_view { return rows[i].key; });
    SortKeys keys;
    keys.Reserve(rows.size(), rows.size() * 16);
    for (const ToDoRow& row : rows) {
        std::string& text = keys.Text();
        // All folded keys share one text, so from marks where this key begins and only its own
        // characters are folded; End then closes the key.
        const size_t from = text.size();
        text += row.key;
        for (size_t i = from; i < text.size(); ++i) text[i] = UpperAsciiChar(text[i]);
        keys.End();
    }
    return keys.StableOrder();
}

std::vector<ToDoRow> BuildToDoRows(const TPToDoList& list, const ToDoListRules& rules) {
    std::vector<ToDoRow> rows;
    AppendToDoRows(list, rules, rows);
    SortToDoRows(rows);
    return rows;
}

ToDoColumns ColumnsOf(const ToDoDisplayOptions& options) {
    return {options.ShowPriorities, options.ShowDueDates, options.ShowCategories};
}

ToDoListRules ToDoRulesFrom(const ViewState& view, const ToDoDisplayOptions& options, int category,
                            int allIndex, DateTime today) {
    ToDoListRules rules;
    // Assigns the base part alone, the shared filter fields; the to-do fields are set one by one
    // after it.
    static_cast<RecordFilter&>(rules) = RecordFilterOf(view);
    rules.category = category;
    rules.allIndex = allIndex;
    rules.showCompleted = options.ShowCompleted;
    rules.showOnlyDue = options.ShowOnlyDue;
    rules.sortBy = ToDoSortEntry(options.SortBy);
    rules.today = today;
    rules.noDateThreshold = view.NoDateThreshold;
    return rules;
}

ToDoDrawContext ToDoDrawContextFrom(const ViewState& view, const ToDoDisplayOptions& options,
                                    DateTime today) {
    ToDoDrawContext context;
    context.columns = ColumnsOf(options);
    context.filterType = view.FilterType;
    context.today = today;
    context.noDateThreshold = view.NoDateThreshold;
    context.dueFormat = view.ShortDueDateFormat;
    // Only a pointer is kept, so the view state must outlive the context.
    context.formats = &view.Formats;
    return context;
}

std::string_view CategoryName(const std::vector<std::string>& categories, int position) {
    // A position outside the list gives an empty name rather than a failure. The result is a view
    // into categories and lasts no longer than that string.
    if (position < 0 || position >= static_cast<int>(categories.size())) return {};
    return categories[static_cast<size_t>(position)];
}

// The amounts taken off must match x and r in LayoutToDoRow. With all columns on, a due width of
// 40 and a note, 15 + 10 + 43 + 35 + 9 = 112 are reserved and 91 remain.
int ToDoDescriptionWidth(const ToDoColumns& columns, bool hasNote) {
    int reserved = 15;
    if (columns.priorities) reserved += 10;
    if (columns.dueDates) reserved += columns.dueWidth + 3;
    if (columns.categories) reserved += 35;
    if (hasNote) reserved += 9;
    return kWrapWidth - reserved;
}

// The minimum width kDueCellWidth holds even when every formatted date is narrower.
int DueCellWidth(const std::string& dueFormat, const FormatSettings& formats,
                 const TextWidthFunction& widthOf) {
    // Every day of a leap year: the widest month and day numbers and names are among them.
    int widest = kDueCellWidth;
    const DateTime first = EncodeDate(2028, 1, 1);
    for (int day = 0; day < 366; ++day)
        widest = std::max(widest, widthOf(FormatDateTime(dueFormat, first + day, formats)));
    return widest;
}

// The lines are views into text, which must outlive them. An empty text gives one empty line, and
// a break at the very end adds an empty line after it.
std::vector<std::string_view> WrapText(std::string_view text, int width,
                                       const TextWidthFunction& widthOf) {
    std::vector<std::string_view> lines;
    size_t p = 0;
    while (true) {
        size_t end = p;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        // From here npos marks the last paragraph, which ends the loop once it is wrapped.
        if (end == text.size()) end = std::string_view::npos;
        WrapParagraph(text.substr(p, end == std::string_view::npos ? end : end - p), width, widthOf,
                      lines);
        if (end == std::string_view::npos) break;
        // A CR directly followed by LF is one break; either one alone is a break too.
        bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        p = end + (crlf ? 2 : 1);
    }
    return lines;
}

int ToDoRowHeight(std::string_view description, const ToDoColumns& columns, bool hasNote,
                  int lineHeight, const TextWidthFunction& widthOf) {
    int width = ToDoDescriptionWidth(columns, hasNote);
    return static_cast<int>(WrapText(description, width, widthOf).size()) * lineHeight;
}

ToDoRowFacts ReadToDoRowFacts(const TPToDoList& list, int index, std::string_view findString) {
    const ToDoRecordView item = list.Record(index);
    ToDoRowFacts f;
    f.description = item.Description();
    f.completed = item.IsCompleted();
    f.deleted = item.IsDeleted();
    f.matches = item.Matches(findString);
    f.hasNote = item.HasNote();
    f.priority = item.Priority() & 0xFF;
    f.category = std::string(CategoryName(list.Categories(), item.CategoryPosition()));
    f.due = item.DueDate();
    return f;
}

// The columns are placed from the right edge inwards, r being the distance already used. With R =
// 203, all columns on, a due width of 40 and a note, the category cell spans 167 to 200, the due
// cell 124 to 164, the note mark stands at 117 and the description ends at 115.
ToDoRowLayout LayoutToDoRow(const ToDoRowFacts& facts, const Rect& rect, RowState state,
                            const ToDoDrawContext& context, const TextWidthFunction& widthOf) {
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    ToDoRowLayout out;
    out.box = facts.completed ? Glyph::ToDoTicked : Glyph::ToDoBox;
    int x = 14;
    if (context.columns.priorities) {
        out.priorityX = L + 14;
        out.priorityText = std::to_string(facts.priority);
        x = 24;
    }
    int r = 1;
    if (context.columns.categories) {
        r = 36;
        std::string name = facts.category;
        while (!name.empty() && widthOf(name) > kCategoryTextWidth) name.pop_back();
        out.categoryCell = Rect{R - 36, T, R - 3, B};
        out.categoryText = std::move(name);
    }
    if (context.columns.dueDates) {
        const int w = context.columns.dueWidth;
        r += w + 3;
        out.dueCell = Rect{R - r, T, R - r + w, B};
        if (facts.due >= context.noDateThreshold) {
            out.dueText = "--";
            out.dueCentred = true;
        } else {
            const FormatSettings& fs = context.formats ? *context.formats : CurrentFormatSettings();
            out.dueText = FormatDateTime(context.dueFormat, facts.due, fs);
            if (IsOverdue(facts.due, context.today, context.noDateThreshold))
                out.overdueX = R - r + w;
        }
    }
    if (facts.hasNote) {
        out.noteX = R - r - 7;
        r += 9;
    }
    out.description = Rect{L + x, T, R - r, B};
    out.wrapWidth = ToDoDescriptionWidth(context.columns, facts.hasNote);
    out.colour = ListTextColour(facts.deleted, facts.matches, context.filterType, state);
    return out;
}

DrawOps DrawToDoRow(const ToDoRowFacts& facts, const Rect& rect, RowState state,
                    const ToDoDrawContext& context, const TextWidthFunction& widthOf,
                    int lineHeight) {
    ToDoRowLayout layout = LayoutToDoRow(facts, rect, state, context, widthOf);
    const ColourRole normal = state.selected ? ColourRole::HighlightText : ColourRole::WindowText;
    DrawOps ops;
    ops.push_back(RowBackground(rect, state));
    auto image = [&](Glyph glyph, int x, int y) { ops.push_back(GlyphAt(glyph, x, y)); };
    // The returned reference points into ops and is good only until the next push, so callers
    // finish with it at once.
    auto text = [&](std::string t, int x, int y, ColourRole colour) -> DrawOp& {
        DrawOp op;
        op.kind = DrawOp::Text;
        op.x = x;
        op.y = y;
        op.text = std::move(t);
        op.colour = colour;
        ops.push_back(std::move(op));
        return ops.back();
    };
    image(layout.box, rect.left + 1, rect.top + 1);
    if (layout.priorityX)
        text(layout.priorityText, *layout.priorityX, rect.top, normal).bold = true;
    if (layout.categoryCell) {
        DrawOp& op = text(layout.categoryText, layout.categoryCell->left, rect.top, normal);
        op.clip = true;
        op.rect = *layout.categoryCell;
    }
    if (layout.dueCell) {
        const Rect& cell = *layout.dueCell;
        int w = widthOf(layout.dueText);
        // The "--" of an undated item is centred; a date ends at the right edge of its cell.
        int x = layout.dueCentred ? cell.left + (cell.Width() - w) / 2 : cell.right - w;
        DrawOp& op = text(layout.dueText, x, rect.top, normal);
        op.clip = true;
        op.rect = cell;
    }
    if (layout.overdueX) text("!", *layout.overdueX, rect.top, normal).bold = true;
    if (layout.noteX) image(Glyph::ToDoNote, *layout.noteX, rect.top + 1);
    // Only lines that fit the row entirely are drawn, as a multi-line edit box shows them.
    const Rect& d = layout.description;
    int y = d.top;
    for (std::string_view line : WrapText(facts.description, layout.wrapWidth, widthOf)) {
        if (lineHeight <= 0 || y + lineHeight > d.bottom) break;
        text(std::string(line), d.left, y, layout.colour);
        y += lineHeight;
    }
    return ops;
}

// Reads the list's current record, so the caller must have moved the list to the wanted item
// first.
ToDoDetails ReadToDoDetails(const TPToDoList& list, DateTime noDateThreshold,
                            const FormatSettings& formats) {
    ToDoDetails d;
    int priority = list.Priority() & 0xFF;
    // A priority outside 1 to 5 selects no button and is passed on as 0.
    d.priorityButton = priority >= 1 && priority <= 5 ? priority : 0;
    d.category = std::string(CategoryName(list.Categories(), list.CategoryPosition()));
    DateTime due = list.DueDate();
    d.due = due >= noDateThreshold ? "No Date" : FormatDateTime("ddd ddddd", due, formats);
    d.isPrivate = list.IsPrivate();
    d.noteEnabled = list.HasNote();
    return d;
}

std::string NoteHeader(std::string_view description, int width, const TextWidthFunction& widthOf) {
    std::string header(description);
    // Keeps 10 pixels of the width free. A longer text loses characters from its end until it fits
    // with the dots; if not even the dots fit, they are returned alone.
    if (widthOf(header) + 10 <= width) return header;
    while (!header.empty() && widthOf(header + "...") + 10 > width) header.pop_back();
    return header + "...";
}

}  // namespace lodestar
