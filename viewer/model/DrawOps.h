#pragma once
// Row drawing as data: a draw handler returns the operations that paint one list row, and the
// widget layer carries them out with a painter. The colours are roles that the widget layer
// maps onto the system palette, except for the two fixed colours the lists use.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/RecordFilter.h"

namespace lodestar {

enum class ColourRole {
    Window,         // white list background
    Highlight,      // background of the selected row
    WindowText,     // ordinary text
    HighlightText,  // text of the selected row
    GrayText,       // deleted records
    Red,            // records matching the filter in highlight mode: (255, 0, 0)
    Black,          // the month calendar's marks: (0, 0, 0)
};

/// The 16 x 16 glyphs of the day view's and the to-do list's image lists.
enum class Glyph {
    Note,        // a page with a folded corner: the event has a note
    Untimed,     // a small diamond: an event without a time
    Repeat,      // a repeating event
    Alarm,       // an alarm clock: the alarm is set
    ToDoBox,     // an empty 8 x 8 box at the top left: an open item
    ToDoTicked,  // the box with a tick rising out past its top right corner: a completed item
    ToDoNote,    // a 6 x 8 page outline with a folded corner: the item has a note
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct DrawOp {
    // WrappedText: the text word-wrapped (edit-control line breaking, no prefix characters, no
    // clipping) in `rect`; Image: `glyph` with its top left corner at (x, y).
    enum Kind { FillRect, Text, WrappedText, Image } kind = Text;
    Rect rect;         // FillRect, WrappedText; Text: the clip rectangle when `clip` is set
    int x = 0;         // Text, Image: left edge
    int y = 0;         // Text, Image: top edge
    std::string text;  // raw record bytes (code page), converted at the widget edge
    ColourRole colour = ColourRole::WindowText;
    Glyph glyph = Glyph::Note;
    bool bold = false;  // Text: in the bold face of the list's font
    bool clip = false;  // Text: clipped to `rect`
};

using DrawOps = std::vector<DrawOp>;

/// The width in pixels of a text in the list's font, supplied by the widget layer.
using TextWidthFunction = std::function<int(std::string_view)>;

/// Every character `pixels` wide: the widths of the command-line views and of the tests.
TextWidthFunction FixedCharWidth(int pixels);

/// The state of a row as the toolkit hands it to a draw handler.
struct RowState {
    bool selected = false;
    bool focused = false;
};

/// The shared text colour rule of the memo, address, to-do and day lists: grey for a deleted
/// record, else red for a match in highlight mode (filter mode 1), else the highlight-text
/// colour for the selected row (the one drawn on the highlight background), else the
/// window-text colour.
ColourRole ListTextColour(bool deleted, bool matches, FilterMode filterType, RowState state);

/// The first operation of every list row: its background, the highlight for the selected row,
/// else the window colour.
DrawOp RowBackground(const Rect& rect, RowState state);
/// A glyph with its top left corner at (x, y).
DrawOp GlyphAt(Glyph glyph, int x, int y);

}  // namespace lodestar
