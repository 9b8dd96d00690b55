#include "viewer/ui/OwnerDraw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <array>
#include <memory>

#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

QColor RoleColour(const QPalette& palette, ColourRole role) {
    switch (role) {
        case ColourRole::Window:
            return Qt::white;
        case ColourRole::Highlight:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case ColourRole::WindowText:
            return palette.color(QPalette::Active, QPalette::WindowText);
        case ColourRole::HighlightText:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case ColourRole::GrayText:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case ColourRole::Red:
            return QColor(255, 0, 0);
        case ColourRole::Black:
            return QColor(0, 0, 0);
    }
    return Qt::black;
}

void PaintDrawOps(QPainter& painter, const QPalette& palette, const DrawOps& ops) {
    QFontMetrics fm(painter.font());
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::FillRect) {
            painter.fillRect(QRect(op.rect.left, op.rect.top, op.rect.Width(), op.rect.Height()),
                             RoleColour(palette, op.colour));
        } else {
            painter.setPen(RoleColour(palette, op.colour));
            painter.drawText(QPoint(op.x, op.y + fm.ascent()), RecordText(op.text));
        }
    }
}

TextWidthFunction TextWidthIn(const QFont& font) {
    return [fm = QFontMetrics(font)](std::string_view text) {
        return fm.horizontalAdvance(RecordText(text));
    };
}

TextWidthFunction CharacterWidthsIn(const QFont& font) {
    // The advances keep their fractions, so a sum is as wide as the text laid out whole.
    QFontMetricsF fm(font);
    auto widths = std::make_shared<std::array<qreal, 256>>();
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        (*widths)[static_cast<size_t>(c)] = fm.horizontalAdvance(RecordText({&byte, 1}));
    }
    return [widths](std::string_view text) {
        qreal sum = 0;
        for (char c : text) sum += (*widths)[static_cast<unsigned char>(c)];
        return qRound(sum);
    };
}

OwnerDrawDelegate::OwnerDrawDelegate(DrawHandler handler, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), handler_(std::move(handler)), rowHeight_(rowHeight) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect& r = option.rect;
    Rect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    RowState state{(option.state & QStyle::State_Selected) != 0,
                   (option.state & QStyle::State_HasFocus) != 0};
    painter->save();
    painter->setFont(option.font);
    // A drawing handler that raises paints nothing for the row; the error is shown once the
    // paint event is over, never from inside it.
    DrawOps ops;
    try {
        ops = handler_(index, rect, state);
    } catch (const std::exception& e) {
        QString message = QString::fromUtf8(e.what());
        QWidget* w = const_cast<QWidget*>(option.widget);
        QMetaObject::invokeMethod(
            qApp, [w, message] { ShowMessage(w, MessageKind::Error, kErrorTitle, message); },
            Qt::QueuedConnection);
    }
    PaintDrawOps(*painter, option.palette, ops);
    if (state.focused) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = option.rect;
        focus.backgroundColor =
            RoleColour(option.palette, state.selected ? ColourRole::Highlight : ColourRole::Window);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width(), rowHeight_);
}

}  // namespace lodestar
