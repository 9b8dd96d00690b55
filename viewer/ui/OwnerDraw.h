#pragma once
// Owner-drawn list rows: a delegate that asks a draw handler for the row's operations and
// paints them, and the painter for DrawOps.

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

#include "viewer/model/DrawOps.h"

class QPainter;

namespace lodestar {

/// The palette colour of a role; Red is (255, 0, 0) and Window white, as the lists draw them.
QColor RoleColour(const QPalette& palette, ColourRole role);

/// Paints the operations with the painter's font.
void PaintDrawOps(QPainter& painter, const QPalette& palette, const DrawOps& ops);

/// The 16 x 16 picture of a glyph.
const QPixmap& GlyphPixmap(Glyph glyph);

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
