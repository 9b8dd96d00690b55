/*
 * Moves the window's client rectangle, size unchanged, to the centre of the available area;
 * without a primary screen nothing moves.
 */
#include "settings/ui/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lodestar {

void CentreOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = window->rect();
    area.moveCenter(screen->availableGeometry().center());
    window->setGeometry(area);
}

}  // namespace lodestar
