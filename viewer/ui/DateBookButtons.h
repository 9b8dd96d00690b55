#pragma once
// The small buttons of the month and day pages: flat arrows, and the day, week and month
// buttons with their glyphs, grouped so that one of them is down.

#include <QButtonGroup>
#include <QIcon>
#include <QToolButton>

#include "viewer/ui/OwnerDraw.h"

namespace lodestar {

inline QToolButton* MakeArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                                    const QRect& geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

inline QToolButton* MakeViewButton(QWidget* parent, const char* name, const char* glyph,
                                   const QRect& geometry, QButtonGroup* group) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(ButtonGlyph(QString(":/glyphs/") + glyph, parent));
    b->setIconSize(QSize(10, 11));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::NoFocus);
    group->addButton(b);
    return b;
}

}  // namespace lodestar
