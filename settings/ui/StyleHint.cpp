/*
 * Wraps a fresh instance of the application's style in a proxy that answers one hint itself and
 * passes other queries on.
 */
#include "settings/ui/StyleHint.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace lodestar {

namespace {
class HintStyle : public QProxyStyle {
  public:
    // The proxy owns its base style, so it gets a new one created by name, not the application's
    // shared object.
    HintStyle(StyleHint hint, int value)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
          hint_(hint),
          value_(value) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == hint_) return value_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

  private:
    StyleHint hint_;
    int value_;
};
}  // namespace

void OverrideStyleHint(QWidget* widget, QStyle::StyleHint hint, int value) {
    auto* style = new HintStyle(hint, value);
    // setStyle takes no ownership; the parent deletes the style with the widget.
    style->setParent(widget);
    widget->setStyle(style);
}

}  // namespace lodestar
