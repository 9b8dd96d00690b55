/*
 * Keeps a title button as wide as its caption needs, between two limits, and turns mouse events
 * into signals. Caption, font and style changes all end in Refit, which measures with WidthFor and
 * does nothing until SetRoom has given a limit.
 */
#include "viewer/ui/Widgets.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <algorithm>

#include "viewer/ui/OwnerDraw.h"

namespace lodestar {

TitleButton::TitleButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setIcon(ButtonGlyph(":/glyphs/dropdown.xpm", parent));
    setIconSize(QSize(7, 4));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The glyph goes to the right of the caption.
    setLayoutDirection(Qt::RightToLeft);
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
}

int TitleButton::WidthFor(const QString& caption) const {
    // As the tool button sizes itself: the glyph, a gap of 4 and the caption with a blank's
    // width either side, inside the style's frame.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = caption;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, caption);
    // A caption 60 wide with blanks of 3 gives 7 + 4 + 60 + 6 = 77, before the style adds its
    // frame.
    const QSize content(option.iconSize.width() + 4 + text.width() +
                            2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')),
                        std::max(option.iconSize.height(), text.height()));
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this).width();
}

void TitleButton::SetFittingText(const QStringList& forms) {
    const int room = std::max(width(), widest_);
    // Comparing addresses finds the last form, taken even when too wide; an empty list leaves the
    // caption alone.
    for (const QString& form : forms)
        if (WidthFor(form) <= room || &form == &forms.back()) {
            setText(form);
            return;
        }
}

void TitleButton::SetRoom(int widest) {
    // The present width becomes the lower limit, so the button needs its intended width before
    // this call.
    narrowest_ = width();
    widest_ = widest;
    Refit();
}

void TitleButton::setText(const QString& caption) {
    QToolButton::setText(caption);
    Refit();
}

void TitleButton::Refit() {
    if (widest_ <= 0) return;
    // With limits 80 and 120, a needed 150 gives 120. The inner max keeps std::clamp's bounds in
    // order when widest_ is below narrowest_.
    resize(std::clamp(WidthFor(text()), narrowest_, std::max(narrowest_, widest_)), height());
}

void TitleButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Refit();
}

void TitleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit rightPressed(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the picture before letting go emits nothing.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace lodestar
