#include "viewer/ui/Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

FocusFrame::FocusFrame(QWidget* window) : QWidget(window) {
    setObjectName("FocusFrame");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::Follow(QWidget* control) {
    if (!control || control->window() != parentWidget()) {
        hide();
        return;
    }
    // One pixel out and one in: the frame reads beside the control and on its edge.
    const QRect inWindow(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
    // A control at the window's edge keeps all four sides of its frame inside.
    setGeometry(inWindow.adjusted(-1, -1, 1, 1) & parentWidget()->rect());
    raise();
    show();
    update();
}

void FocusFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace lodestar
