#include "viewer/model/DrawOps.h"

namespace lodestar {

ColourRole ListTextColour(bool deleted, bool matches, int filterType, RowState state) {
    if (deleted) return ColourRole::GrayText;
    if (matches && filterType == 1) return ColourRole::Red;
    if (state.selected || state.focused) return ColourRole::HighlightText;
    return ColourRole::WindowText;
}

}  // namespace lodestar
