#pragma once
// The to-do list of the to-do page as pure data: which items get a row, their sort keys in the
// four orders, where each part of a row is drawn with the chosen columns, the row heights of
// the word-wrapped descriptions, and what the details and note pages show of one item.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "common/FormatSettings.h"
#include "datafiles/ToDoList.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/ViewState.h"

namespace lodestar {

/// The entries of the sort box, in the order of the stored `SortBy`.
inline constexpr std::array<const char*, 4> kToDoSortEntries = {
    "Priority, Due Date", "Due Date, Priority", "Category, Priority", "Category, Due Date"};

/// The sort box entry for a stored `SortBy`: the box offers only its four entries, and a value
/// outside 0 to 3 selects the first, so a damaged setting never empties the list.
int ToDoSortEntry(int storedSortBy);

/// The columns the display options switch on.
/// The due-date cell's width where its dates fit in it.
inline constexpr int kDueCellWidth = 32;

struct ToDoColumns {
    bool priorities = false;
    bool dueDates = false;
    bool categories = false;
    int dueWidth = kDueCellWidth;  // the due-date cell's width; the column is 3 wider
};

/// The columns the display options switch on.
ToDoColumns ColumnsOf(const ToDoDisplayOptions& options);

/// What decides which items are listed and in which order.
struct ToDoListRules : RecordFilter {
    int category = 0;  // the category box entry the list is built for
    int allIndex = 0;  // the entry of "All"
    bool showCompleted = false;
    bool showOnlyDue = false;
    int sortBy = 0;  // a sort box entry, 0 to 3
    DateTime today = 0;
    DateTime noDateThreshold = TPToDoList::kNoDateThreshold;
};

struct ToDoRow {
    std::string key;  // the sort key, never shown
    int index = 0;    // the item's record index
};

/// The decimal text of a due day number (the integer part toward zero); exact for any value.
std::string DueDayText(DateTime due);
/// True when a due date is a day not later than today (and is a date at all).
bool IsOverdue(DateTime due, DateTime today, DateTime noDateThreshold);

/// Whether an item is listed; the match is against the rules' find text. The accessors are
/// asked in the rules' order, so a value that does not convert raises only where it is needed.
bool ToDoIsListed(const ToDoRecordView& item, const ToDoListRules& rules);
/// The same for the list's current item (its `EntryIndex`).
bool ToDoIsListed(const TPToDoList& list, const ToDoListRules& rules);

/// The sort key of an item of the list: priority, due day, category name, "QQ" and the record
/// index, in the order of the sort entry (0 to 3).
std::string ToDoSortKey(const TPToDoList& list, const ToDoRecordView& item, int sortBy, int index);
/// The same for the list's current item.
std::string ToDoSortKey(const TPToDoList& list, int sortBy, int index);

/// Appends a row for every listed item in file order. A value that does not convert raises
/// ConvertError and leaves the rows made so far.
void AppendToDoRows(const TPToDoList& list, const ToDoListRules& rules, std::vector<ToDoRow>& rows);

/// Orders rows by their keys as text, without regard to the case of the letters a to z.
void SortToDoRows(std::vector<ToDoRow>& rows);
/// The order SortToDoRows puts rows in: the indexes into `rows` from the first row to the last.
std::vector<std::uint32_t> ToDoRowOrder(const std::vector<ToDoRow>& rows);

/// The rows in list order.
std::vector<ToDoRow> BuildToDoRows(const TPToDoList& list, const ToDoListRules& rules);

/// The rules of the view state and the display options for a category box entry, the box's
/// "All" at `allIndex`.
ToDoListRules ToDoRulesFrom(const ViewState& view, const ToDoDisplayOptions& options, int category,
                            int allIndex, DateTime today);

/// The name at a position of the category list; empty when the position is not in it.
std::string_view CategoryName(const std::vector<std::string>& categories, int position);

/// The width left to the description of a row: 203 less the glyph, the chosen columns and the
/// note mark.
int ToDoDescriptionWidth(const ToDoColumns& columns, bool hasNote);

/// The due-date cell's width for a font: kDueCellWidth, or the widest due date of a year in
/// the short due-date format where that is wider, so that no date loses its first digit.
int DueCellWidth(const std::string& dueFormat, const FormatSettings& formats,
                 const TextWidthFunction& widthOf);

/// The lines of a text word-wrapped within a width: broken at line breaks and between words,
/// a word longer than the width broken between letters; an empty text is one empty line.
std::vector<std::string_view> WrapText(std::string_view text, int width,
                                       const TextWidthFunction& widthOf);

/// The height of a row: the wrapped description's lines times the line height.
int ToDoRowHeight(std::string_view description, const ToDoColumns& columns, bool hasNote,
                  int lineHeight, const TextWidthFunction& widthOf);

/// What the drawing of a row needs to know of its item.
struct ToDoRowFacts {
    std::string_view description;
    bool completed = false;
    bool deleted = false;
    bool matches = false;
    bool hasNote = false;
    int priority = 0;  // the low 8 bits
    std::string category;
    DateTime due = 0;
};

/// The facts of the item at `index`; the match is against `findString`.
ToDoRowFacts ReadToDoRowFacts(const TPToDoList& list, int index, std::string_view findString);

struct ToDoDrawContext {
    ToDoColumns columns;
    FilterMode filterType = FilterMode::None;
    DateTime today = 0;
    DateTime noDateThreshold = TPToDoList::kNoDateThreshold;
    std::string dueFormat = "M/d";            // the short due-date format
    const FormatSettings* formats = nullptr;  // null: the current formats
};

/// Where each part of a row goes. Cells are in the row's coordinates.
struct ToDoRowLayout {
    Glyph box = Glyph::ToDoBox;  // ToDoBox or ToDoTicked, at (left + 1, top + 1)
    std::optional<int> priorityX;
    std::string priorityText;
    std::optional<Rect> categoryCell;  // the category is clipped to it
    std::string categoryText;          // shortened to 33 pixels
    std::optional<Rect> dueCell;
    std::string dueText;  // "--" centred, or the short due date right-aligned
    bool dueCentred = false;
    std::optional<int> overdueX;  // the bold "!"
    std::optional<int> noteX;     // the note mark, at top + 1
    Rect description;
    /// The width the description is wrapped in: the one its row was measured with, so that a
    /// list wider than the measure never leaves a row's last line out; the columns keep their
    /// places at the right edge.
    int wrapWidth = 0;
    ColourRole colour = ColourRole::WindowText;  // of the description
};

/// The drawing context of the view state and the display options.
ToDoDrawContext ToDoDrawContextFrom(const ViewState& view, const ToDoDisplayOptions& options,
                                    DateTime today);

ToDoRowLayout LayoutToDoRow(const ToDoRowFacts& facts, const Rect& rect, RowState state,
                            const ToDoDrawContext& context, const TextWidthFunction& widthOf);

/// The operations that paint one row: background, box glyph, the columns in the row's normal
/// text colour, the note mark, and the description's lines that fit the row entirely.
DrawOps DrawToDoRow(const ToDoRowFacts& facts, const Rect& rect, RowState state,
                    const ToDoDrawContext& context, const TextWidthFunction& widthOf,
                    int lineHeight);

/// What the details page shows of the current item.
struct ToDoDetails {
    int priorityButton = 0;  // 1 to 5; 0 when the priority is outside that range
    std::string category;
    std::string due;  // "No Date" or "ddd ddddd"
    bool isPrivate = false;
    bool noteEnabled = false;
};

ToDoDetails ReadToDoDetails(const TPToDoList& list,
                            DateTime noDateThreshold = TPToDoList::kNoDateThreshold,
                            const FormatSettings& formats = CurrentFormatSettings());

/// The note page's header: the description whole when it fits the width with a margin of 10,
/// else its longest beginning that fits with "..." after it.
std::string NoteHeader(std::string_view description, int width, const TextWidthFunction& widthOf);

}  // namespace lodestar
