#pragma once
// Building blocks the pages share: a panel without a bevel and the small sans serif font of
// the pages' bottom buttons.

#include <QFont>
#include <QFrame>
#include <QRect>

namespace lodestar {

inline QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

inline QFont SmallSansFont(int pixels) {
    QFont f("MS Sans Serif");
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

}  // namespace lodestar
