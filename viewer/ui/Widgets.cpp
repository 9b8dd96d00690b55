#include "viewer/ui/Widgets.h"

#include <QMouseEvent>

namespace lodestar {

TitleButton::TitleButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setIcon(QIcon(":/glyphs/dropdown.xpm"));
    setIconSize(QSize(7, 4));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The glyph goes to the right of the caption.
    setLayoutDirection(Qt::RightToLeft);
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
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
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace lodestar
