#include "viewer/ui/CategoryBox.h"

#include <QStyledItemDelegate>

#include "settings/ui/StyleHint.h"

namespace lodestar {

namespace {
// Drop-down rows of one fixed height.
class FixedRowDelegate : public QStyledItemDelegate {
  public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};
}  // namespace

CategoryBox::CategoryBox(int rowHeight, QWidget* parent) : QComboBox(parent) {
    // The list-style popup drops down below the box.
    OverrideStyleHint(this, QStyle::SH_ComboBox_Popup, 0);
    setMaxVisibleItems(kVisibleRows);
    setItemDelegate(new FixedRowDelegate(rowHeight, this));
}

}  // namespace lodestar
