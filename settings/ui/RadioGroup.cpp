#include "settings/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace lodestar {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    int y = 16;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setGeometry(10, y, 150, 17);
        group_->addButton(button, i);
        y += 18;
    }
}

int RadioGroup::ItemIndex() const {
    const int checked = group_->checkedId();
    return checked >= 0 ? checked : carried_;
}

void RadioGroup::SetItemIndex(int index) {
    carried_ = index;
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No entry shows this value: untick all (an exclusive group will not untick its last one).
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioGroup::Button(int index) const {
    return static_cast<QRadioButton*>(group_->button(index));
}

int RadioGroup::Count() const {
    return int(group_->buttons().size());
}

}  // namespace lodestar
