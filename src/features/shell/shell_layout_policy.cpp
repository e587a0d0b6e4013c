/*
 * Passes QML's questions on to the free layout functions and translates their results into this
 * class's own enums, which Q_ENUM makes known to QML. It keeps no state, so QML must pass the
 * current widths in on each call.
 */
#include "features/shell/shell_layout_policy.h"

#include "features/shell/shell_layout.h"

namespace brixo {

int ShellLayoutPolicy::navigation(double windowWidth, int tabCount) const {
    switch (rootLayout(windowWidth, tabCount).navigation) {
    case RootNavigation::rail:
        return Rail;
    case RootNavigation::bottomBar:
        return BottomBar;
    case RootNavigation::none:
        break;
    }
    return NoNavigation;
}

bool ShellLayoutPolicy::drawer(double windowWidth, int tabCount) const {
    return rootLayout(windowWidth, tabCount).drawer;
}

bool ShellLayoutPolicy::desktopBar(double barWidth) const {
    // Without the brixo:: prefix this method would call itself.
    return brixo::desktopBar(barWidth);
}

double ShellLayoutPolicy::railWidth() const {
    return rootRailWidth;
}

int ShellLayoutPolicy::inner(double shellWidth, const QVariant& collapsed) const {
    // Null is tested first because toBool would turn it into false, which means the user chose the
    // extended rail.
    const std::optional<bool> flag = collapsed.isNull() ? std::nullopt : std::optional(collapsed.toBool());
    switch (subNavigationLayout(shellWidth, flag)) {
    case SubNavigation::railExtended:
        return RailExtended;
    case SubNavigation::railCollapsed:
        return RailCollapsed;
    case SubNavigation::chips:
        break;
    }
    return Chips;
}

} // namespace brixo
