#include "viewer/ui/OwnerDraw.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/QtText.h"

namespace lodestar {

QColor RoleColour(const QPalette& palette, ColourRole role) {
    switch (role) {
        case ColourRole::Window:
            return palette.color(QPalette::Active, QPalette::Base);
        case ColourRole::Highlight:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case ColourRole::WindowText:
            return palette.color(QPalette::Active, QPalette::Text);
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

QColor RoleColourOn(const QPalette& palette, ColourRole role, const QColor& ground) {
    const QColor colour = RoleColour(palette, role);
    if (role == ColourRole::Red || role == ColourRole::Black) return LegibleOn(colour, ground);
    return colour;
}

namespace {
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

constexpr double kLegibleContrast = 3.0;
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleOn(const QColor& colour, const QColor& ground) {
    if (ContrastRatio(colour, ground) >= kLegibleContrast) return colour;
    const QColor toward = ContrastRatio(Qt::white, ground) > ContrastRatio(Qt::black, ground)
                              ? QColor(Qt::white)
                              : QColor(Qt::black);
    QColor mixed = colour;
    for (int step = 1; step <= 16; ++step) {
        const double t = step / 16.0;
        mixed = QColor::fromRgbF(
            static_cast<float>(colour.redF() + (toward.redF() - colour.redF()) * t),
            static_cast<float>(colour.greenF() + (toward.greenF() - colour.greenF()) * t),
            static_cast<float>(colour.blueF() + (toward.blueF() - colour.blueF()) * t));
        if (ContrastRatio(mixed, ground) >= kLegibleContrast) break;
    }
    return mixed;
}

namespace {
// Word wrapping as an edit control breaks lines, without prefix characters.
constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
}  // namespace

QPixmap GlyphResource(const QString& resource) {
    // A reader left to find the format itself loads and asks every image format plugin first.
    QImageReader reader(resource, "xpm");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

const QPixmap& GlyphPixmap(Glyph glyph) {
    static const QPixmap note = GlyphResource(":/glyphs/note.xpm"),
                         untimed = GlyphResource(":/glyphs/untimed.xpm"),
                         repeat = GlyphResource(":/glyphs/repeat.xpm"),
                         alarm = GlyphResource(":/glyphs/alarm.xpm"),
                         box = GlyphResource(":/glyphs/tdbox.xpm"),
                         ticked = GlyphResource(":/glyphs/tdtick.xpm"),
                         toDoNote = GlyphResource(":/glyphs/tdnote.xpm");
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

QPixmap InkedFor(const QPixmap& picture, const QColor& ground) {
    // Only the dark inks (outlines, marks) must stand out from the ground; the light fills
    // inside them read against the ink. On a light ground every ink already does.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    bool changed = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0 || Luminance(c) >= 0.2) continue;
            if (ContrastRatio(c, ground) >= kLegibleContrast) continue;
            QColor inked = LegibleOn(c, ground);
            inked.setAlpha(c.alpha());
            image.setPixelColor(x, y, inked);
            changed = true;
        }
    return changed ? QPixmap::fromImage(image) : picture;
}

QIcon ButtonGlyph(const QString& resource, const QWidget* parent) {
    const QPalette& palette = parent ? parent->palette() : QApplication::palette();
    return QIcon(InkedFor(GlyphResource(resource), palette.color(QPalette::Button)));
}

QPixmap GlyphPixmapOn(Glyph glyph, const QColor& ground) {
    // One picture per glyph and ground: a list paints the same few grounds over and over.
    static std::map<std::pair<int, QRgb>, QPixmap> inked;
    const auto key = std::make_pair(static_cast<int>(glyph), ground.rgb());
    auto found = inked.find(key);
    if (found == inked.end())
        found = inked.emplace(key, InkedFor(GlyphPixmap(glyph), ground)).first;
    return found->second;
}

int WrappedTextHeight(const QFont& font, std::string_view text, int width) {
    QFontMetrics fm(font);
    // An empty text is one line high, as an edit control measures it.
    QString t = text.empty() ? QStringLiteral(" ") : RecordText(text);
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), kWrapFlags, t).height();
}

void PaintDrawOps(QPainter& painter, const QPalette& palette, const DrawOps& ops) {
    QFontMetrics fm(painter.font());
    // What the texts and glyphs stand on: the last fill, the list's base before any. The fixed
    // colours are made legible on it, the highlight of a selected row included: pure red on
    // a blue highlight is barely told from it.
    QColor ground = RoleColour(palette, ColourRole::Window);
    for (const DrawOp& op : ops) {
        switch (op.kind) {
            case DrawOp::FillRect:
                ground = RoleColour(palette, op.colour);
                painter.fillRect(ToQRect(op.rect), ground);
                break;
            case DrawOp::Text:
                if (op.bold || op.clip) {
                    // The bold face has an ascent of its own; the clip ends with the text.
                    painter.save();
                    QFont f = painter.font();
                    f.setBold(op.bold);
                    painter.setFont(f);
                    if (op.clip) painter.setClipRect(ToQRect(op.rect), Qt::IntersectClip);
                    painter.setPen(RoleColourOn(palette, op.colour, ground));
                    painter.drawText(QPoint(op.x, op.y + QFontMetrics(f).ascent()),
                                     RecordText(op.text));
                    painter.restore();
                    break;
                }
                painter.setPen(RoleColourOn(palette, op.colour, ground));
                painter.drawText(QPoint(op.x, op.y + fm.ascent()), RecordText(op.text));
                break;
            case DrawOp::WrappedText:
                painter.setPen(RoleColourOn(palette, op.colour, ground));
                painter.drawText(ToQRect(op.rect), kWrapFlags | Qt::TextDontClip,
                                 RecordText(op.text));
                break;
            case DrawOp::Image:
                painter.drawPixmap(op.x, op.y, GlyphPixmapOn(op.glyph, ground));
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
