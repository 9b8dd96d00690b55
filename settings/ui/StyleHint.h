#pragma once
// One style hint of one widget answered otherwise than the application's style does, the rest
// of the look left as it is.

#include <QStyle>

class QWidget;

namespace lodestar {

/// Gives the widget its own copy of the application's style in which `hint` is `value`.
void OverrideStyleHint(QWidget* widget, QStyle::StyleHint hint, int value);

}  // namespace lodestar
