#include "viewer/ui/CategoryBox.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace lodestar {

namespace {
// The application's style with the list-style popup, which drops down below the box.
class DropDownStyle : public QProxyStyle {
  public:
    DropDownStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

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
    auto* style = new DropDownStyle;
    style->setParent(this);
    setStyle(style);
    setMaxVisibleItems(kVisibleRows);
    setItemDelegate(new FixedRowDelegate(rowHeight, this));
}

}  // namespace lodestar
