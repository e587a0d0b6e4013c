#include "features/pos/pos_layout.h"

#include "features/pos/cart_tab_rules.h"

#include <algorithm>

namespace brixo {

namespace {

constexpr double maxPanelWidth = 400;
// Narrower, the footer's four buttons no longer fit.
constexpr double minPanelWidth = 320;
// The share of the width the panel takes between those; the catalogue keeps the rest.
constexpr double panelShare = 0.4;

} // namespace

PosLayout posLayout(double width) {
    if (isNarrowPosLayout(width))
        return {.narrow = true, .panelWidth = 0};
    return {.narrow = false, .panelWidth = std::clamp(width * panelShare, minPanelWidth, maxPanelWidth)};
}

} // namespace brixo
