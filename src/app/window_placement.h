#pragma once

#include <QRect>
#include <QSize>

class QWindow;

namespace brixo {

// Where a window of the wanted size opens: no larger than the screen's free area and centred in it, so that
// a window meant for a large screen still opens whole on a small one.
[[nodiscard]] QRect initialWindowGeometry(QSize wanted, const QRect& available);

// Moves and sizes the window by initialWindowGeometry on its screen, keeping its size as the wanted one.
void placeOnItsScreen(QWindow& window);

} // namespace brixo
