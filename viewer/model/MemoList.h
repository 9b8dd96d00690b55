#pragma once
// The memo list of the memo pad page as pure data: which memos get a row, in which order, and
// how each row is numbered and drawn.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/DrawOps.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

class TPMemoPad;

/// Line breaks (CR LF) and then tabs become single blanks, except right after a blank.
std::string CleanTitle(std::string_view title);

/// A row number as "%2.0f" formats it: " 7", "12", "100".
std::string FormatRowNumber(int number);

/// What the list rules need to know of one memo.
struct MemoFacts {
    std::string_view title;
    int category = 0;
    bool deleted = false;
    bool isPrivate = false;
    bool matches = false;  // MatchesFindString with the shared find text
};

struct MemoListRules : RecordFilter {
    MemoListRules() = default;
    MemoListRules(int category, int allIndex, bool showPrivate, bool showDeleted,
                  FilterMode filterType, bool alphabetical, std::string_view findString)
        : RecordFilter{showPrivate, showDeleted, filterType, std::string(findString)},
          category(category),
          allIndex(allIndex),
          alphabetical(alphabetical) {}

    int category = 0;  // the combo index the list is built for
    int allIndex = 0;  // the combo index of "All"
    bool alphabetical = false;
};

struct MemoRow {
    std::string title;  // cleaned title, raw bytes
    std::string text;   // "%2.0f" number, ". ", title
    int index = 0;      // index in the memo pad's Memos
};

/// Orders two rows for the alphabetical list by their titles: < 0, 0, > 0, ignoring case.
using RowCompare = std::function<int(const MemoRow&, const MemoRow&)>;

/// Whether memo facts pass the list rules.
bool MemoIsListed(const MemoFacts& memo, const MemoListRules& rules);

/// The rows for memos 0..count-1, in file order or (alphabetical) sorted by title with
/// `compare` (stable; by default ASCII letters without regard to case), numbered 1.. in display
/// order.
std::vector<MemoRow> BuildMemoRows(int count, const std::function<MemoFacts(int)>& factsOf,
                                   const MemoListRules& rules, const RowCompare& compare = {});
/// The text of the row numbered `number` (1..) that shows `title`: the "%2.0f" number, ". ",
/// the cleaned title.
std::string MemoRowText(int number, std::string_view title);
/// The same text appended to `out`.
void AppendMemoRowText(std::string& out, int number, std::string_view title);

/// The same rows, each handed to `take` in display order as it is made; without `titles` the
/// rows' titles are left empty (a list that shows the texts only keeps no copy of them).
void EachMemoRow(int count, const std::function<MemoFacts(int)>& factsOf,
                 const MemoListRules& rules, const RowCompare& compare, bool titles,
                 const std::function<void(MemoRow&&)>& take);

/// "Memo 3 of 12".
std::string MemoPositionCaption(int position, int count);
/// The caption and its shorter forms, longest first ("Memo 3 of 12", "3 of 12", "3/12"): a
/// title too narrow for one takes the next, so the numbers are never cut.
std::vector<std::string> MemoPositionCaptions(int position, int count);

/// The operations that paint one memo row: its background, then its text at the left edge + 1
/// and the top edge in the colour of the shared rule.
DrawOps DrawMemoRow(const Rect& rect, std::string_view text, bool deleted, bool matches,
                    FilterMode filterType, RowState state);

// ---- The memo pad page over a loaded memo pad, as the window and lodestar-dump show it ----

/// The memo list for category-box entry `category` of a box whose last entry, "All", is
/// `allIndex`, under the view state's filter, record rules and order.
std::vector<MemoRow> MemoListRows(const TPMemoPad& memoPad, int category, int allIndex,
                                  const ViewState& view, const RowCompare& compare = {});
/// The memos of that list in file order (their indexes): the list's rows when it is not
/// alphabetical, row k showing MemoRowText(k + 1, its title).
std::vector<int> MemoListIndexes(const TPMemoPad& memoPad, int category, int allIndex,
                                 const ViewState& view);

/// The same rows handed to `take` one by one, as EachMemoRow does.
void EachMemoListRow(const TPMemoPad& memoPad, int category, int allIndex, const ViewState& view,
                     const RowCompare& compare, bool titles,
                     const std::function<void(MemoRow&&)>& take);

/// The text colour of the row of memo `index` (the shared rule).
ColourRole MemoRowColour(const TPMemoPad& memoPad, int index, const ViewState& view,
                         RowState state);

}  // namespace lodestar
