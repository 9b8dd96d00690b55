#pragma once
// Small widgets of the window: the title button of each page (a left click and a right click
// both open the page menu) and a picture that acts as a button.

#include <QLabel>
#include <QStringList>
#include <QToolButton>

namespace lodestar {

/// A flat button with its caption and a small glyph right of it. A left click emits clicked();
/// pressing the right button emits rightPressed with the pointer's screen position.
class TitleButton : public QToolButton {
    Q_OBJECT
  public:
    explicit TitleButton(const QString& caption, QWidget* parent);
    /// Shows the first of the forms whose caption and glyph fit the button's room in its font,
    /// else the last one.
    void SetFittingText(const QStringList& forms);
    /// The button may grow from its present width up to `widest` pixels, as far as its caption
    /// needs in its font, so that a caption is never shortened where there is room for it.
    void SetRoom(int widest);
    /// Sets the caption and refits the button to it (hides the base class's setText, which
    /// does not refit).
    void setText(const QString& caption);
    /// The width the button needs for a caption beside its glyph, in its font and style.
    int WidthFor(const QString& caption) const;

  signals:
    void rightPressed(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Refit();
    int narrowest_ = 0;
    int widest_ = 0;
};

/// A picture with a click.
class PictureButton : public QLabel {
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent) : QLabel(parent) {}

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace lodestar
