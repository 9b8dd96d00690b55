#pragma once
// Small widgets of the window: the title button of each page (a left click and a right click
// both open the page menu), a picture that acts as a button, and the name of a control that
// shows no text of its own.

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

/// A picture with a click; reached by Tab, it takes Space and Enter as a click.
class PictureButton : public QLabel {
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

/// A frame drawn over the control that has the keyboard focus, in the highlight colour, so that
/// the focus shows on every control whatever the style draws for it; the mouse passes through.
class FocusFrame : public QWidget {
    Q_OBJECT
  public:
    explicit FocusFrame(QWidget* window);
    /// Frames `control` (a widget of the same window), or hides for none.
    void Follow(QWidget* control);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Gives a control without a caption of its own (a glyph, an arrow, a letter) the name a
/// screen reader says and the tooltip a mouse user sees.
inline void NameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    control->setToolTip(name);
}

}  // namespace lodestar
