#include "viewer/ui/Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace lodestar {

TitleButton::TitleButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setIcon(QIcon(":/glyphs/dropdown.xpm"));
    setIconSize(QSize(7, 4));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The glyph goes to the right of the caption.
    setLayoutDirection(Qt::RightToLeft);
    setAutoRaise(false);
    // Reached by Tab (Space or Enter opens the menu), never focused by a click.
    setFocusPolicy(Qt::TabFocus);
}

void TitleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit rightPressed(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (isEnabled()) emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace lodestar
