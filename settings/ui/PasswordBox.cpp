#include "settings/ui/PasswordBox.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace lodestar {

namespace {
// The application's style with "*" as the mask character.
class StarMaskStyle : public QProxyStyle {
  public:
    StarMaskStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

PasswordBox::PasswordBox(QWidget* parent) : QLineEdit(parent) {
    auto* style = new StarMaskStyle;
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

}  // namespace lodestar
