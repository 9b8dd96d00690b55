#pragma once
// The category box of a list page: its list drops down below the box with up to 15 rows of a
// fixed height, as on the handheld's desktop, whatever the style's own way of opening a combo
// box (some open it over the box, centred on the current entry).

#include <QComboBox>

namespace lodestar {

class CategoryBox : public QComboBox {
    Q_OBJECT
  public:
    static constexpr int kVisibleRows = 15;

    CategoryBox(int rowHeight, QWidget* parent);
};

}  // namespace lodestar
