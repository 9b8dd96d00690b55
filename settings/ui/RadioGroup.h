#pragma once
// A framed group of radio buttons with an item index, as a settings value sees it: the index of
// the ticked entry. An index that names no entry ticks none, and is kept and given back as it
// was until the user ticks an entry, so a value the dialog cannot show passes through unchanged.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace lodestar {

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    /// Places the buttons one under the other inside the frame, below the caption.
    void PlaceButtons();

    QButtonGroup* group_;
    int carried_ = -1;
};

}  // namespace lodestar
