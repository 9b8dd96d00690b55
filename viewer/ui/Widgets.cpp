#include "viewer/ui/Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
    // Reached by Tab (Space or Enter opens the menu), never focused by a click.
    setFocusPolicy(Qt::TabFocus);
}

int TitleButton::WidthFor(const QString& caption) const {
    // As the tool button sizes itself: the glyph, a gap of 4 and the caption with a blank's
    // width either side, inside the style's frame.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = caption;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, caption);
    const QSize content(option.iconSize.width() + 4 + text.width() +
                            2 * fontMetrics().horizontalAdvance(QLatin1Char(' ')),
                        std::max(option.iconSize.height(), text.height()));
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this).width();
}

void TitleButton::SetFittingText(const QStringList& forms) {
    const int room = std::max(width(), widest_);
    for (const QString& form : forms)
        if (WidthFor(form) <= room || &form == &forms.back()) {
            setText(form);
            return;
        }
}

void TitleButton::SetRoom(int widest) {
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
