#pragma once

#include "data/enums/brixo_modules.h"

#include <QList>
#include <QString>
#include <optional>

namespace brixo {

enum class RootNavigation { none, rail, bottomBar };

// How the root view arranges itself at a window width with a number of module tabs.
struct RootLayout {
    RootNavigation navigation = RootNavigation::none;
    bool drawer = false;
    bool compactBar = false;
    // No module at all: the plain bar and the empty state.
    bool noModules = false;

    friend bool operator==(const RootLayout&, const RootLayout&) = default;
};

[[nodiscard]] RootLayout rootLayout(double windowWidth, int tabCount);

// Width of the root's navigation rail; a divider of 1 follows it.
inline constexpr double rootRailWidth = 80;

// What a module's sub-navigation shell gets: the window less the root rail and its divider, when shown.
[[nodiscard]] double subNavigationShellWidth(double windowWidth, const RootLayout& root);

enum class SubNavigation { chips, railExtended, railCollapsed };

// The inner navigation at the shell's own width; collapsed is the user's choice (none until one is made).
[[nodiscard]] SubNavigation subNavigationLayout(double shellWidth, std::optional<bool> collapsed);

// The top bar's variant at the width it is offered.
[[nodiscard]] bool desktopBar(double barWidth);

struct ModuleTab {
    BrixoModules module;
    QString route;
    // The destination's icon: outlined while unselected, filled when selected.
    QString icon;
};

// The user's tabs in the fixed tab order, whatever order the modules are stored in.
[[nodiscard]] QList<ModuleTab> moduleTabs(const QList<BrixoModules>& modules);

// The top bar's title for a module, in the current language.
[[nodiscard]] QString sectionTitle(BrixoModules module);
// The tab's label: the title, but the point of sale's is the short one.
[[nodiscard]] QString tabLabel(BrixoModules module);

} // namespace brixo
