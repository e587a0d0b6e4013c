/*
 * Holds the shell's layout rules as free functions without state: widths and counts go in, a
 * choice of navigation comes out. The window width first decides the root layout, that decides the
 * width left for a module's inner shell, and this width decides the inner navigation. The module
 * table at the end fixes which tabs exist and in which order.
 */
#include "features/shell/shell_layout.h"

#include "core/components/breakpoints.h"
#include "core/l10n/l10n.h"
#include "core/router/route_names.h"
#include "data/enums/labels/enum_labels.h"

#include <array>

namespace brixo {

RootLayout rootLayout(double windowWidth, int tabCount) {
    if (tabCount <= 0)
        return RootLayout{RootNavigation::none, false, false, true};
    // The drawer and the compact bar share one threshold, while rail or bottom bar is decided by
    // another, so they can change at different widths.
    const bool narrow = windowWidth < breakpoints::medium;
    RootLayout layout{RootNavigation::none, narrow, narrow, false};
    // A single tab leaves nothing to switch between, so navigation stays none.
    if (tabCount >= 2)
        layout.navigation =
            windowWidth >= breakpoints::compact ? RootNavigation::rail : RootNavigation::bottomBar;
    return layout;
}

double subNavigationShellWidth(double windowWidth, const RootLayout& root) {
    // With the rail shown, a window of 1000 leaves 1000 - 80 - 1 = 919.
    return root.navigation == RootNavigation::rail ? windowWidth - rootRailWidth - 1 : windowWidth;
}

SubNavigation subNavigationLayout(double shellWidth, std::optional<bool> collapsed) {
    // Checked before the user's choice, so a narrow shell shows chips whatever was chosen.
    if (shellWidth < breakpoints::compact)
        return SubNavigation::chips;
    // A choice overrides the width: false extends the rail even below the expanded threshold.
    const bool extended = collapsed ? !*collapsed : shellWidth >= breakpoints::expanded;
    return extended ? SubNavigation::railExtended : SubNavigation::railCollapsed;
}

bool desktopBar(double barWidth) {
    return barWidth >= breakpoints::medium;
}

QList<ModuleTab> moduleTabs(const QList<BrixoModules>& modules) {
    // The order of these rows is the tab order, and a module without a row gets no tab.
    static const std::array<ModuleTab, 7> order{{
        {BrixoModules::dashboard, routes::dashboard, QStringLiteral("dashboard")},
        {BrixoModules::pos, routes::pos, QStringLiteral("point_of_sale")},
        {BrixoModules::comandas, routes::comandas, QStringLiteral("receipt_long")},
        {BrixoModules::inventory, routes::stocks, QStringLiteral("warehouse")},
        {BrixoModules::management, routes::management, QStringLiteral("admin_panel_settings")},
        {BrixoModules::reports, routes::reports, QStringLiteral("assessment")},
        {BrixoModules::settings, routes::settings, QStringLiteral("settings")},
    }};
    QList<ModuleTab> tabs;
    for (const ModuleTab& tab : order) {
        // Walking the table instead of the user's list also means a module listed twice yields one
        // tab.
        if (modules.contains(tab.module))
            tabs.append(tab);
    }
    return tabs;
}

QString sectionTitle(BrixoModules module) {
    return label(module);
}

QString tabLabel(BrixoModules module) {
    return module == BrixoModules::pos ? currentL10n().sPos() : sectionTitle(module);
}

} // namespace brixo
