/*
 * Computes dialog sizes from the window size with pure functions. The compact breakpoint decides
 * whether a dialog fills the width or stops at its class's limit.
 */
#include "core/components/dialog_geometry.h"

#include "core/components/breakpoints.h"

#include <algorithm>

namespace brixo {
namespace {

struct SizeClass {
    double maxWidth;
    int cornerRadius;
    int titleFontSize;
};

SizeClass sizeClass(DialogSize size) {
    switch (size) {
    case DialogSize::small:
        return {400, 12, 18};
    case DialogSize::medium:
        return {500, 16, 20};
    case DialogSize::large:
        return {700, 20, 22};
    case DialogSize::extraLarge:
        break;
    }
    return {900, 24, 24};
}

constexpr double verticalMargin = 24;

} // namespace

DialogGeometry dialogGeometry(DialogSize size, double windowWidth, double windowHeight) {
    const auto cls = sizeClass(size);
    const bool narrow = windowWidth < breakpoints::compact;
    // In the narrow case a width of 400 leaves 10 on each side and a dialog of 380. In the wide
    // case a large dialog on 760 gets 680, since the 40 margins leave less than its 700.
    const double side = narrow ? windowWidth * 0.025 : 40;
    const double available = windowWidth - 2 * side;
    return DialogGeometry{
        .width = narrow ? available : std::min(cls.maxWidth, available),
        .maxHeight = windowHeight - 2 * verticalMargin,
        .sideMargin = side,
        .verticalMargin = verticalMargin,
        .cornerRadius = cls.cornerRadius,
        .titleFontSize = cls.titleFontSize,
    };
}

DialogSize appDialogSize(double windowWidth) {
    return windowWidth >= breakpoints::compact ? DialogSize::large : DialogSize::small;
}

double scrollableMaxHeight(double windowHeight, std::optional<double> parentMaxHeight) {
    // A height of 800 gives 600, and 300 gives 120 because 100 is too low. The 0.9 share takes
    // over above 2000. A parent's limit applies last and may go below 120.
    const double upper = std::max(120.0, std::min(windowHeight - 200, 0.9 * windowHeight));
    return parentMaxHeight ? std::min(upper, *parentMaxHeight) : upper;
}

RangeDialogGeometry rangeDialogGeometry(double windowWidth) {
    return {windowWidth >= breakpoints::compact ? 560 : 0.92 * windowWidth, 560};
}

} // namespace brixo
