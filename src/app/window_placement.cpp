/*
 * Limits the window to the screen's free area and centres it there; 1200 × 800 on a free 1920 ×
 * 1040 at the origin lands at (360, 120).
 */
#include "app/window_placement.h"

#include <QScreen>
#include <QWindow>

namespace brixo {

QRect initialWindowGeometry(QSize wanted, const QRect& available) {
    const QSize size = wanted.boundedTo(available.size());
    QRect geometry(QPoint(), size);
    geometry.moveCenter(available.center());
    return geometry;
}

void placeOnItsScreen(QWindow& window) {
    // A window without a screen keeps its geometry.
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    window.setGeometry(initialWindowGeometry(window.size(), screen->availableGeometry()));
}

} // namespace brixo
