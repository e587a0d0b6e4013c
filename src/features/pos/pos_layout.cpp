#include "features/pos/pos_layout.h"

#include "features/pos/cart_tab_rules.h"

#include <algorithm>

namespace brixo {

namespace {

constexpr double maxPanelWidth = 400;
// The share of the width the panel takes until it reaches its maximum; the catalogue keeps the rest.
constexpr double panelShare = 0.4;

} // namespace

PosLayout posLayout(double width) {
    if (isNarrowPosLayout(width))
        return {.narrow = true, .panelWidth = 0};
    return {.narrow = false, .panelWidth = std::min(maxPanelWidth, width * panelShare)};
}

} // namespace brixo
