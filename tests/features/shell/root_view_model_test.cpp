/*
 * Checks the model of the root view: which tabs a user gets, how the working turn limits the point
 * of sale and signing out, and where the user menu leads. Tests sign in a user with chosen
 * modules, set a turn on an in-memory source, act on the model and read the tabs, the router's
 * page stack or the collected notices. Effects are expected at once, so no test waits. Tabs and
 * stacked pages are separate paths: opening a settings section selects a tab and leaves the
 * router's stack alone.
 */
#include "core/l10n/l10n.h"
#include "core/notifications/notification_center.h"
#include "core/router/route_names.h"
#include "core/router/router.h"
#include "core/router/tab_router.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "features/shell/root_view_model.h"

#include <gtest/gtest.h>

// Lets GoogleTest print lists readably when a comparison fails. It is found by argument-dependent
// lookup through Qt's types, so it must stay in the global namespace and not move into brixo.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(", ")).toStdString() << "]";
}

namespace brixo {
namespace {

// The id and name are the same for every user, so cases differ only in role and modules.
UserViewModel user(UserRole role, QList<BrixoModules> modules) {
    return UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), role, std::move(modules), {}, {}};
}

WorkingTurnViewModel turn(bool open) {
    WorkingTurnViewModel value;
    value.id = QStringLiteral("t1");
    value.startTime = QDateTime::currentDateTime();
    // A turn is closed by having an end time at all. The one set here lies an hour in the future,
    // so a check against the clock would take the turn for open.
    if (!open)
        value.endTime = value.startTime.addSecs(3600);
    return value;
}

// The root view's model over the stand-ins and a router without guards.
class RootViewModelTest : public ::testing::Test {
protected:
    // Collects every notice from the start of the test, so a test that checks one action clears
    // the list first.
    RootViewModelTest() {
        setCurrentLanguage(AppLanguage::en);
        QObject::connect(&notifications, &NotificationCenter::notice,
                         [this](const QString& text) { notices.append(text); });
    }

    SyncModeNotifier mode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{mode, settings};
    MemoryWorkingTurnSource turns;
    NotificationCenter notifications;
    Router router;
    RootViewModel model{auth, turns, notifications, router};
    QStringList notices;
};

TEST_F(RootViewModelTest, TabsFollowTheFixedOrderWithTheirLabelsAndIcons) {
    EXPECT_TRUE(model.tabRoutes().isEmpty()) << "nobody signed in";
    EXPECT_EQ(model.posIndex(), -1);

    // The modules are given out of order on purpose, since the tabs must follow the fixed order
    // and not the user's list.
    auth.signIn(user(UserRole::admin, {BrixoModules::settings, BrixoModules::pos, BrixoModules::reports,
                                       BrixoModules::dashboard, BrixoModules::management,
                                       BrixoModules::comandas, BrixoModules::inventory}));
    EXPECT_EQ(model.tabRoutes(),
              (QStringList{routes::dashboard, routes::pos, routes::comandas, routes::stocks,
                           routes::management, routes::reports, routes::settings}));
    EXPECT_EQ(model.tabLabels(),
              (QStringList{"Dashboard", "POS", "Orders", "Inventory", "Management", "Reports", "Settings"}));
    EXPECT_EQ(model.tabIcons(), (QStringList{"dashboard", "point_of_sale", "receipt_long", "warehouse",
                                             "admin_panel_settings", "assessment", "settings"}));
    // The index is a position among this user's tabs, not a fixed number, and is -1 when the user
    // has no point of sale.
    EXPECT_EQ(model.posIndex(), 1);
    EXPECT_EQ(model.tabs()->activeIndex(), 0) << "the first tab is the initial one";
    EXPECT_EQ(model.sectionTitle(), "Dashboard");

    // Signing in another user without signing out first must rebuild the tabs and drop what the
    // first user had.
    auth.signIn(user(UserRole::areaWorker, {BrixoModules::comandas}));
    EXPECT_EQ(model.tabRoutes(), QStringList{routes::comandas});
    EXPECT_EQ(model.sectionTitle(), "Orders");
    EXPECT_EQ(model.posIndex(), -1);
}

TEST_F(RootViewModelTest, PointOfSaleWithoutAnOpenTurn) {
    auth.signIn(
        user(UserRole::cashier, {BrixoModules::dashboard, BrixoModules::pos, BrixoModules::comandas}));
    // Tab 2 is the orders tab. Starting there makes a refused move (still 2) distinct from an
    // accepted one (1) and from a fall back to the dashboard (0).
    model.tabs()->activate(2);
    ASSERT_EQ(model.tabs()->activeIndex(), 2);

    const struct {
        const char* name;
        std::optional<WorkingTurnViewModel> turn;
        bool entersFromRail;
    } cases[] = {{"no turn", std::nullopt, false},
                 {"closed turn", turn(false), false},
                 {"open turn", turn(true), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        turns.setTurn(c.turn);
        // Setting the turn may itself move the tabs, so each case goes back to tab 2 and clears
        // the notices before acting.
        model.tabs()->activate(2);
        notices.clear();

        model.selectFromBar(1);
        EXPECT_EQ(model.tabs()->activeIndex(), c.entersFromRail ? 1 : 2)
            << "a disabled bar item ignores taps";
        EXPECT_TRUE(notices.isEmpty());
        // An open turn let the bar move to tab 1, so the rail's turn starts from tab 2 again.
        model.tabs()->activate(2);

        // The rail refuses aloud where the bar stays silent: without an open turn the tab does not
        // change and a notice gives the reason.
        model.selectFromRail(1);
        EXPECT_EQ(model.tabs()->activeIndex(), c.entersFromRail ? 1 : 2);
        EXPECT_EQ(notices, c.entersFromRail ? QStringList{}
                                            : QStringList{AppException::noOpenWorkingTurn().message()});
        EXPECT_EQ(model.turnOpen(), c.entersFromRail);
    }
}

TEST_F(RootViewModelTest, ClosingTheTurnAnywhereLeadsToTheDashboard) {
    auth.signIn(
        user(UserRole::cashier, {BrixoModules::dashboard, BrixoModules::pos, BrixoModules::comandas}));
    turns.setTurn(turn(true));
    model.tabs()->activate(1);
    ASSERT_EQ(model.tabs()->activeIndex(), 1);

    // The turn is still present but now has an end time. That change from open to closed moves the
    // user off the point of sale.
    turns.setTurn(turn(false));
    EXPECT_EQ(model.tabs()->activeIndex(), 0) << "a turn that gets an end time counts as closed";

    // The turn was already closed, so removing it is no closing and must not pull the user away
    // from the orders tab.
    model.tabs()->activate(2);
    turns.setTurn(std::nullopt);
    EXPECT_EQ(model.tabs()->activeIndex(), 2) << "no turn before, so nothing closed";
}

TEST_F(RootViewModelTest, SignOutStepByTurnAndRole) {
    using Step = RootViewModel::SignOutStep;
    // Without an open turn everyone just confirms. With one, admin, manager and cashier get a
    // choice, while waiter and area worker are refused.
    const struct {
        std::optional<WorkingTurnViewModel> turn;
        UserRole role;
        Step step;
    } cases[] = {
        {std::nullopt, UserRole::waiter, Step::ConfirmSignOut},
        {turn(false), UserRole::areaWorker, Step::ConfirmSignOut},
        {turn(true), UserRole::admin, Step::OpenTurnChoice},
        {turn(true), UserRole::manager, Step::OpenTurnChoice},
        {turn(true), UserRole::cashier, Step::OpenTurnChoice},
        {turn(true), UserRole::waiter, Step::SignOutRefused},
        {turn(true), UserRole::areaWorker, Step::SignOutRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.role) << (c.turn ? " with a turn" : ""));
        auth.signIn(user(c.role, {BrixoModules::comandas}));
        turns.setTurn(c.turn);
        // Signing in and setting the turn come first, so that only notices from signOutStep()
        // itself are compared.
        notices.clear();
        // Asking for the step is not a plain read: a refusal also posts the notice that the turn
        // must be closed.
        EXPECT_EQ(model.signOutStep(), c.step);
        EXPECT_EQ(notices, c.step == Step::SignOutRefused
                               ? QStringList{AppException::workingTurnMustBeClosed().message()}
                               : QStringList{});
        EXPECT_TRUE(model.hasUser()) << "choosing is not signing out";
    }
}

TEST_F(RootViewModelTest, UserMenuPagesStackOnceAndGoBack) {
    auth.signIn(user(UserRole::admin, {BrixoModules::dashboard}));
    // The root page is put at position 0, so the first page opened from the menu stands at
    // position 1.
    router.push(routes::root);
    model.openUserManual();
    // The manual is already open, so the second request must not add another page.
    model.openUserManual();
    model.openProfile();
    EXPECT_EQ(router.names(), (QStringList{routes::root, routes::userManual, routes::userProfile}));

    ASSERT_TRUE(router.offers(1, QStringLiteral("onBack")));
    // Back is reported for the manual at position 1, below the profile. Only that page goes and
    // the profile stays on top.
    router.report(1, QStringLiteral("onBack"));
    EXPECT_EQ(router.names(), (QStringList{routes::root, routes::userProfile}));
}

// Support is the settings module's contact section: a user without that module is refused like its guard.
TEST_F(RootViewModelTest, SupportShowsTheContactSectionOfTheSettings) {
    // The view is asked to show a section through this signal, so the list tells whether and where
    // support would lead.
    QStringList sections;
    QObject::connect(&model, &RootViewModel::sectionRequested,
                     [&sections](const QString& route) { sections.append(route); });
    auth.signIn(user(UserRole::cashier, {BrixoModules::dashboard, BrixoModules::pos}));
    notices.clear();
    model.openSupport();
    // Without the settings module the request ends in the unauthorized notice, and no section is
    // requested.
    EXPECT_EQ(notices, QStringList{AppException::unauthorized().message()});
    EXPECT_TRUE(sections.isEmpty());

    auth.signIn(user(UserRole::admin, {BrixoModules::dashboard, BrixoModules::settings}));
    notices.clear();
    model.openSupport();
    EXPECT_TRUE(notices.isEmpty());
    // The active index is turned into its route, so the check does not depend on where settings
    // stands among the tabs.
    EXPECT_EQ(model.tabRoutes().at(model.tabs()->activeIndex()), routes::settings);
    EXPECT_EQ(sections, QStringList{routes::contact});
}

// The manual is the settings module's tab for those who have the module, a page of its own for the others;
// the legal documents stack over the current page.
TEST_F(RootViewModelTest, TheManualFollowsTheSettingsModuleAndTheLegalDocumentsStack) {
    QStringList sections;
    QObject::connect(&model, &RootViewModel::sectionRequested,
                     [&sections](const QString& route) { sections.append(route); });
    router.push(routes::root);
    auth.signIn(user(UserRole::admin, {BrixoModules::dashboard, BrixoModules::settings}));
    model.openUserManual();
    EXPECT_EQ(model.tabRoutes().at(model.tabs()->activeIndex()), routes::settings);
    EXPECT_EQ(sections, QStringList{routes::userManualSettings});
    // The manual was shown inside the settings tab, so nothing was added to the page stack.
    EXPECT_EQ(router.names(), QStringList{routes::root});

    model.openTerms();
    model.openPrivacy();
    // The terms page is not on top at this point, yet it is not added again: a page already
    // anywhere in the stack is enough.
    model.openTerms();
    EXPECT_EQ(router.names(), (QStringList{routes::root, routes::terms, routes::privacy}));
    // The pages are closed from the top, privacy at 2 and then terms at 1, so the positions used
    // stay valid.
    router.report(2, QStringLiteral("onBack"));
    router.report(1, QStringLiteral("onBack"));
    EXPECT_EQ(router.names(), QStringList{routes::root});

    // The first user's section request is cleared, so an empty list shows that a user without the
    // settings module gets a page and no section.
    sections.clear();
    auth.signIn(user(UserRole::cashier, {BrixoModules::dashboard, BrixoModules::pos}));
    model.openUserManual();
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(router.names(), (QStringList{routes::root, routes::userManual}));
}

TEST_F(RootViewModelTest, SignOutEmptiesTheTabs) {
    auth.signIn(user(UserRole::admin, {BrixoModules::dashboard, BrixoModules::pos}));
    ASSERT_EQ(model.tabRoutes().size(), 2);
    EXPECT_EQ(model.userName(), "Ana");
    // The name is expected to be empty afterwards, not left over, so views bound to it need no
    // check for a missing user.
    model.logout();
    EXPECT_FALSE(model.hasUser());
    EXPECT_TRUE(model.tabRoutes().isEmpty());
    EXPECT_EQ(model.userName(), "");
}

} // namespace
} // namespace brixo
