#include "viewer/model/DrawOps.h"

namespace lodestar {

TextWidthFunction FixedCharWidth(int pixels) {
    return [pixels](std::string_view text) { return pixels * static_cast<int>(text.size()); };
}

ColourRole ListTextColour(bool deleted, bool matches, int filterType, RowState state) {
    if (deleted) return ColourRole::GrayText;
    if (matches && filterType == 1) return ColourRole::Red;
    if (state.selected || state.focused) return ColourRole::HighlightText;
    return ColourRole::WindowText;
}

}  // namespace lodestar
