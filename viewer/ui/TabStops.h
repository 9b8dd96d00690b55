#pragma once
// Tab stops of the read-only text boxes (memo text, address card, to-do and event notes), given
// in points as the handheld's desktop software sets them.

#include <vector>

class QTextEdit;

namespace lodestar {

/// `count` stops, `every` points apart: every, 2 × every, ...
std::vector<double> EvenTabStops(double every, int count);

/// Gives every paragraph of the box's text the stops (points from the text's left edge, at the
/// box's resolution). Call it after the text is set: the text layout takes the stops of each
/// paragraph's own format and ignores those of the document's default text option.
void SetTabStops(QTextEdit* box, const std::vector<double>& points);

}  // namespace lodestar
