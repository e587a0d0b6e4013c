/*
 * Derives the board's column count and card widths from a width alone; BoardGeometry caches none
 * of the results and just signals when its width changes.
 */
#include "features/comandas/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace brixo {
namespace {
constexpr double margin = 12;
constexpr double gap = 12;
constexpr double maxCardWidth = 380;
constexpr int maxColumns = 8;
} // namespace

BoardGrid boardGrid(double width) {
    const double available = width - 2 * margin;
    // The added gap makes up for the last column having none after it: width 796 leaves 772, and
    // (772 + 12) / 392 gives 2 columns.
    const int columns = std::clamp(int(std::floor((available + gap) / (maxCardWidth + gap))), 1, maxColumns);
    if (columns == 1)
        return {1, std::max(available, 0.0)};
    return {columns, std::clamp((available - (columns - 1) * gap) / columns, 0.0, maxCardWidth)};
}

double reorderCardWidth(double width) {
    return width < 360 ? std::max(width - 2 * margin, 0.0) : maxCardWidth;
}

void BoardGeometry::setWidth(double width) {
    if (width == m_width)
        return;
    m_width = width;
    emit geometryChanged();
}

} // namespace brixo
