#pragma once
// The small buttons of the month and day pages: flat arrows, and the day, week and month
// buttons with their glyphs, grouped so that one of them is down. None shows a caption: each
// is named for screen readers and tooltips. Tab reaches them; a click does not focus them.

#include <QButtonGroup>
#include <QIcon>
#include <QToolButton>

#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/Widgets.h"

namespace lodestar {

inline QToolButton* MakeArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                                    const QRect& geometry, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::TabFocus);
    NameControl(b, caption);
    return b;
}

inline QToolButton* MakeViewButton(QWidget* parent, const char* name, const char* glyph,
                                   const QRect& geometry, QButtonGroup* group,
                                   const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(ButtonGlyph(QString(":/glyphs/") + glyph, parent));
    b->setIconSize(QSize(10, 11));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    b->setFocusPolicy(Qt::TabFocus);
    NameControl(b, caption);
    group->addButton(b);
    return b;
}

/// The day, week and month buttons along a bottom panel's left edge, one group; the week one is
/// always disabled. Their names end in `suffix` ("" on the month page, "2" on the day page).
struct ViewButtons {
    QToolButton* day;
    QToolButton* week;
    QToolButton* month;
};
inline ViewButtons MakeViewButtons(QWidget* panel, QObject* owner, const QString& suffix,
                                   int height) {
    auto* group = new QButtonGroup(owner);
    auto make = [&](const char* name, const char* glyph, int left, const char* caption) {
        return MakeViewButton(panel, (name + suffix).toLatin1().constData(), glyph,
                              QRect(left, 2, 14, height), group, caption);
    };
    ViewButtons b{make("bDayView", "dayview.xpm", 4, "Day View"),
                  make("bWeekView", "weekview.xpm", 18, "Week View"),
                  make("bMonthView", "monthview.xpm", 32, "Month View")};
    b.week->setEnabled(false);
    return b;
}

}  // namespace lodestar
