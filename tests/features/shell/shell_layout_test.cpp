/*
 * Pins the decisions behind the app's frame: which navigation a window width and a tab count lead
 * to, how wide the shell beside it is, and how the navigation inside that shell is drawn. The
 * layouts are chained: the root layout comes from the window, the shell width from that layout,
 * and the inner navigation from the shell width. The tables therefore sit on both sides of the
 * limits 600, 800 and 1024. Tab order, titles in the current language and the choice kept per
 * title are checked separately.
 */
#include "core/l10n/l10n.h"
#include "features/shell/shell_layout.h"
#include "features/shell/sub_navigation_state.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using N = RootNavigation;

struct RootCase {
    double width;
    int tabs;
    RootLayout expected;
};

TEST(ShellLayoutTest, RootLayoutByWidthAndTabCount) {
    // Without tabs the width makes no difference, and the last flag is set in this layout alone.
    const RootLayout none{N::none, false, false, true};
    // Two limits act independently. At 600 two or more tabs move from the bottom bar to the rail,
    // while a single tab has no navigation on either side. At 800 the two middle flags drop: 799
    // with 2 tabs is a rail with both set, 800 a rail with neither.
    const std::vector<RootCase> cases{
        {599, 0, none},
        {600, 0, none},
        {799, 0, none},
        {800, 0, none},
        {599, 1, {N::none, true, true, false}},
        {600, 1, {N::none, true, true, false}},
        {799, 1, {N::none, true, true, false}},
        {800, 1, {N::none, false, false, false}},
        {599, 2, {N::bottomBar, true, true, false}},
        {600, 2, {N::rail, true, true, false}},
        {799, 2, {N::rail, true, true, false}},
        {800, 2, {N::rail, false, false, false}},
        {599, 7, {N::bottomBar, true, true, false}},
        {600, 7, {N::rail, true, true, false}},
        {799, 7, {N::rail, true, true, false}},
        {800, 7, {N::rail, false, false, false}},
    };
    for (const RootCase& c : cases) {
        const RootLayout got = rootLayout(c.width, c.tabs);
        EXPECT_EQ(got, c.expected) << "width " << c.width << ", tabs " << c.tabs << ": navigation "
                                   << static_cast<int>(got.navigation) << ", drawer " << got.drawer
                                   << ", compact bar " << got.compactBar;
    }
}

struct InnerCase {
    double shellWidth;
    // Unset is a third answer, not a false: at 1023 unset gives the collapsed rail and false the
    // extended one.
    std::optional<bool> collapsed;
    SubNavigation expected;
};

TEST(ShellLayoutTest, SubNavigationByShellWidthAndChoice) {
    using S = SubNavigation;
    // Below 600 the choice is ignored and chips are used. From 600 a choice wins over the width;
    // without one the rail is collapsed up to 1023 and extended from 1024.
    const std::vector<InnerCase> cases{
        {599, std::nullopt, S::chips},
        {599, true, S::chips},
        {599, false, S::chips},
        {600, std::nullopt, S::railCollapsed},
        {600, true, S::railCollapsed},
        {600, false, S::railExtended},
        {1023, std::nullopt, S::railCollapsed},
        {1023, true, S::railCollapsed},
        {1023, false, S::railExtended},
        {1024, std::nullopt, S::railExtended},
        {1024, true, S::railCollapsed},
        {1024, false, S::railExtended},
    };
    for (const InnerCase& c : cases) {
        EXPECT_EQ(subNavigationLayout(c.shellWidth, c.collapsed), c.expected)
            << "width " << c.shellWidth << ", flag "
            << (c.collapsed ? (*c.collapsed ? "true" : "false") : "unset");
    }
}

TEST(ShellLayoutTest, ShellBesideTheRootRailGetsTheWindowLessRailAndDivider) {
    // Root rail and divider take 81 together: a window of 1105 leaves 1024, just enough for the
    // extended rail, and 1104 leaves 1023. At 680 the root still has its rail, but the shell gets
    // 599 and falls back to chips.
    const struct {
        double window;
        int tabs;
        double shell;
        SubNavigation unset;
    } cases[] = {
        {1105, 3, 1024, SubNavigation::railExtended},
        {1104, 3, 1023, SubNavigation::railCollapsed},
        {680, 3, 599, SubNavigation::chips},
        {1024, 1, 1024, SubNavigation::railExtended}, // one tab: no rail beside it
        {599, 3, 599, SubNavigation::chips},          // bottom bar: the full width
    };
    for (const auto& c : cases) {
        const double shell = subNavigationShellWidth(c.window, rootLayout(c.window, c.tabs));
        EXPECT_EQ(shell, c.shell) << "window " << c.window;
        EXPECT_EQ(subNavigationLayout(shell, std::nullopt), c.unset) << "window " << c.window;
    }
}

TEST(ShellLayoutTest, DesktopBarFrom800) {
    EXPECT_FALSE(desktopBar(799));
    EXPECT_TRUE(desktopBar(800));
}

TEST(ShellLayoutTest, TabsFollowTheFixedOrderWhateverTheStoredOrder) {
    using M = BrixoModules;
    QStringList routes;
    // The modules go in shuffled, so a result that merely kept the given order would fail.
    for (const ModuleTab& tab : moduleTabs(
             {M::settings, M::reports, M::comandas, M::management, M::inventory, M::pos, M::dashboard}))
        routes.append(tab.route);
    EXPECT_EQ(routes, (QStringList{"DashboardRoute", "PosRoute", "ComandasRoute", "StocksRoute",
                                   "ManagementRoute", "ReportsRoute", "SettingsRoute"}));
    EXPECT_TRUE(moduleTabs({}).isEmpty());
}

TEST(ShellLayoutTest, PosTabLabelIsShortAndTitlesFollowTheLanguage) {
    // The language is shared by the whole process, so English is put back at the end. EXPECT
    // checks carry on after a failure, so that last line is still reached.
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(sectionTitle(BrixoModules::pos), QStringLiteral("Point of Sale"));
    EXPECT_EQ(tabLabel(BrixoModules::pos), QStringLiteral("POS"));
    EXPECT_EQ(sectionTitle(BrixoModules::comandas), QStringLiteral("Orders"));
    setCurrentLanguage(AppLanguage::es);
    // Compared with the English title only, so the Spanish wording can change without breaking
    // this test.
    EXPECT_NE(sectionTitle(BrixoModules::comandas), QStringLiteral("Orders"));
    setCurrentLanguage(AppLanguage::en);
}

TEST(SubNavigationStateTest, ChoiceIsKeptPerTitle) {
    SubNavigationState state;
    // Null means no choice was made for this title, which a stored false could not express.
    EXPECT_TRUE(state.collapsed(QStringLiteral("Management")).isNull());
    state.setCollapsed(QStringLiteral("Management"), true);
    EXPECT_EQ(state.collapsed(QStringLiteral("Management")), QVariant(true));
    EXPECT_TRUE(state.collapsed(QStringLiteral("Reports")).isNull());
}

} // namespace
} // namespace brixo
