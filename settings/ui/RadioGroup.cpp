#include "settings/ui/RadioGroup.h"

#include <algorithm>

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace lodestar {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    for (int i = 0; i < items.size(); ++i) group_->addButton(new QRadioButton(items[i], this), i);
    PlaceButtons();
}

void RadioGroup::PlaceButtons() {
    // The frame's inner area starts below the caption; the height of the caption depends on
    // the font and the style.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    // Rows of 18 pixels, closer together when the frame is too low for that.
    const QList<QAbstractButton*> buttons = group_->buttons();
    const int pitch =
        buttons.isEmpty() ? 18 : std::clamp(int((inside.height() - 1) / buttons.size()), 1, 18);
    int y = inside.top() + 1;
    for (QAbstractButton* button : buttons) {
        button->setGeometry(10, y, 150, std::min(17, pitch));
        y += pitch;
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    PlaceButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) PlaceButtons();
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
