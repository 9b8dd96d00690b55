#include "viewer/ui/OwnerDraw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>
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

namespace {
// Word wrapping as an edit control breaks lines, without prefix characters.
constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
}  // namespace

const QPixmap& GlyphPixmap(Glyph glyph) {
    static const QPixmap note(":/glyphs/note.xpm"), untimed(":/glyphs/untimed.xpm"),
        repeat(":/glyphs/repeat.xpm"), alarm(":/glyphs/alarm.xpm"), box(":/glyphs/tdbox.xpm"),
        ticked(":/glyphs/tdtick.xpm"), toDoNote(":/glyphs/tdnote.xpm");
    switch (glyph) {
        case Glyph::ToDoBox:
            return box;
        case Glyph::ToDoTicked:
            return ticked;
        case Glyph::ToDoNote:
            return toDoNote;
        case Glyph::Note:
            return note;
        case Glyph::Untimed:
            return untimed;
        case Glyph::Repeat:
            return repeat;
        case Glyph::Alarm:
            return alarm;
    }
    return note;
}

int WrappedTextHeight(const QFont& font, std::string_view text, int width) {
    QFontMetrics fm(font);
    // An empty text is one line high, as an edit control measures it.
    QString t = text.empty() ? QStringLiteral(" ") : RecordText(text);
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), kWrapFlags, t).height();
}

void PaintDrawOps(QPainter& painter, const QPalette& palette, const DrawOps& ops) {
    QFontMetrics fm(painter.font());
    for (const DrawOp& op : ops) {
        switch (op.kind) {
            case DrawOp::FillRect:
                painter.fillRect(ToQRect(op.rect), RoleColour(palette, op.colour));
                break;
            case DrawOp::Text:
                if (op.bold || op.clip) {
                    // The bold face has an ascent of its own; the clip ends with the text.
                    painter.save();
                    QFont f = painter.font();
                    f.setBold(op.bold);
                    painter.setFont(f);
                    if (op.clip) painter.setClipRect(ToQRect(op.rect), Qt::IntersectClip);
                    painter.setPen(RoleColour(palette, op.colour));
                    painter.drawText(QPoint(op.x, op.y + QFontMetrics(f).ascent()),
                                     RecordText(op.text));
                    painter.restore();
                    break;
                }
                painter.setPen(RoleColour(palette, op.colour));
                painter.drawText(QPoint(op.x, op.y + fm.ascent()), RecordText(op.text));
                break;
            case DrawOp::WrappedText:
                painter.setPen(RoleColour(palette, op.colour));
                painter.drawText(ToQRect(op.rect), kWrapFlags | Qt::TextDontClip,
                                 RecordText(op.text));
                break;
            case DrawOp::Image:
                painter.drawPixmap(op.x, op.y, GlyphPixmap(op.glyph));
                break;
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

OwnerDrawDelegate::OwnerDrawDelegate(DrawHandler handler, MeasureHandler measure, QObject* parent)
    : QStyledItemDelegate(parent), handler_(std::move(handler)), measure_(std::move(measure)) {}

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
    // No width of its own: a row is as wide as the list's viewport, whatever its text (the
    // lists scroll only up and down), so what a row draws at its right edge is in view.
    if (!measure_) return QSize(0, rowHeight_);
    // A measure handler that raises gives the row one line.
    try {
        return QSize(0, measure_(index));
    } catch (const std::exception&) {
        return QSize(0, QFontMetrics(option.font).height());
    }
}

}  // namespace lodestar
