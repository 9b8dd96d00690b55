#include "viewer/model/DrawOps.h"

#include "viewer/model/RecordFilter.h"

namespace lodestar {

TextWidthFunction FixedCharWidth(int pixels) {
    return [pixels](std::string_view text) { return pixels * static_cast<int>(text.size()); };
}

ColourRole ListTextColour(bool deleted, bool matches, FilterMode filterType, RowState state) {
    if (deleted) return ColourRole::GrayText;
    if (matches && filterType == FilterMode::Highlight) return ColourRole::Red;
    // Only on the highlight background: a row can be current (focused) without being selected,
    // and the highlight-text colour on the window colour cannot be read.
    if (state.selected) return ColourRole::HighlightText;
    return ColourRole::WindowText;
}

DrawOp RowBackground(const Rect& rect, RowState state) {
    DrawOp fill;
    fill.kind = DrawOp::FillRect;
    fill.rect = rect;
    fill.colour = state.selected ? ColourRole::Highlight : ColourRole::Window;
    return fill;
}

DrawOp GlyphAt(Glyph glyph, int x, int y) {
    DrawOp op;
    op.kind = DrawOp::Image;
    op.glyph = glyph;
    op.x = x;
    op.y = y;
    return op;
}

}  // namespace lodestar
