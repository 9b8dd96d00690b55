#pragma once
// Owner-drawn list rows: a delegate that asks a draw handler for the row's operations and
// paints them, and the painter for DrawOps.

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

#include "viewer/model/DrawOps.h"

class QPainter;

namespace lodestar {

/// The palette colour of a role: the list background is the palette's base and its text the
/// palette's text; Red is (255, 0, 0) and Black (0, 0, 0) as they are, whatever the ground.
QColor RoleColour(const QPalette& palette, ColourRole role);
/// The colour a role is painted in on `ground`: the palette's roles as they are, the fixed
/// colours (Red, Black) made legible on it.
QColor RoleColourOn(const QPalette& palette, ColourRole role, const QColor& ground);

/// The contrast ratio of two colours by their relative luminance: 1 (equal) to 21.
double ContrastRatio(const QColor& a, const QColor& b);
/// `colour` when it stands out from `ground` by at least a contrast of 3:1, else `colour`
/// blended toward white (on a dark ground) or black (on a light one) until it does: red stays
/// a red, black on a dark ground becomes a light grey.
QColor LegibleOn(const QColor& colour, const QColor& ground);

/// Paints the operations with the painter's font.
void PaintDrawOps(QPainter& painter, const QPalette& palette, const DrawOps& ops);

/// The picture of a glyph resource (an XPM file), read by the toolkit's own XPM reader: asked
/// by name, so that no image format plugin is loaded to guess the format.
QPixmap GlyphResource(const QString& resource);
/// The 16 x 16 picture of a glyph.
const QPixmap& GlyphPixmap(Glyph glyph);
/// The same for drawing on `ground`: its dark inks made legible on it (as drawn on a light
/// ground, otherwise).
QPixmap GlyphPixmapOn(Glyph glyph, const QColor& ground);
/// A picture with its dark inks made legible on `ground`.
QPixmap InkedFor(const QPixmap& picture, const QColor& ground);
/// The icon of a glyph resource for a button on `parent`, inked for the palette's button face.
QIcon ButtonGlyph(const QString& resource, const QWidget* parent);

/// The height of record bytes laid out with word wrapping (edit-control line breaking, no
/// prefix characters) in a box `width` pixels wide.
int WrappedTextHeight(const QFont& font, std::string_view text, int width);

/// Width of record bytes in a font, for the draw handlers.
TextWidthFunction TextWidthIn(const QFont& font);
/// The same from a table of the code page's 256 character widths, made once: the sum of the
/// characters' widths, which is the drawn width in a font without kerning.
TextWidthFunction CharacterWidthsIn(const QFont& font);

/// A delegate whose paint calls a draw handler (row, rectangle, state) and whose rows have
/// one fixed height, or the height a measure handler gives each row.
class OwnerDrawDelegate : public QStyledItemDelegate {
  public:
    using DrawHandler =
        std::function<DrawOps(const QModelIndex& index, const Rect& rect, RowState state)>;
    using MeasureHandler = std::function<int(const QModelIndex& index)>;
    OwnerDrawDelegate(DrawHandler handler, int rowHeight, QObject* parent);
    OwnerDrawDelegate(DrawHandler handler, MeasureHandler measure, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    DrawHandler handler_;
    MeasureHandler measure_;
    int rowHeight_ = 0;
};

}  // namespace lodestar
