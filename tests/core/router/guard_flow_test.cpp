/*
 * Runs the application's route guards against in-memory services and checks which pages are on the
 * stack afterwards. A test changes a service first, then plays a page by reporting one of its
 * callbacks; the guard behind that page reads the services and pushes, replaces or removes routes.
 * The second half asks the guards directly whether a user may enter a section, looking at the
 * signed-in user, the user's modules and the open turn. Refusals arrive as notices, which the
 * fixture collects, so both the answer and the message can be checked.
 */
#include "core/notifications/notification_center.h"
#include "core/router/app_router.h"
#include "core/router/route_names.h"
#include "core/router/tab_router.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"

#include <gtest/gtest.h>

// Route stacks read as lists of names in failure output.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(", ")).toStdString() << "]";
}

namespace brixo {

namespace {

// Without a second argument the user has an administrator's modules whatever the role. A refusal
// in such a case therefore comes from the role or the turn, not from a missing module.
UserViewModel user(UserRole role, QList<BrixoModules> modules = defaultModules(UserRole::admin)) {
    return UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), role, std::move(modules), {}, {}};
}

// The whole start-up flow over the stand-ins, with the pages played by reporting to their routes.
class GuardFlowTest : public ::testing::Test {
protected:
    GuardFlowTest() {
        // Connected in the constructor so that notices sent during app.start() are caught too.
        QObject::connect(&notifications, &NotificationCenter::notice,
                         [this](const QString& text) { notices.append(text); });
    }

    // Names run from the bottom page to the top one, so the page being shown is last.
    [[nodiscard]] QStringList stack() { return app.router().names(); }
    // Finds the page by name and reports to its position. The route must be on the stack at that
    // moment, since indexOf gives -1 otherwise.
    void report(const QString& route, const QString& callback, bool value = true) {
        app.router().report(static_cast<int>(app.router().names().indexOf(route)), callback, value);
    }
    // Tells whether the page was given that callback at all, which is how a setup page with a way
    // back differs from one without.
    [[nodiscard]] bool offers(const QString& route, const QString& callback) {
        return app.router().offers(static_cast<int>(app.router().names().indexOf(route)), callback);
    }
    // The start-up mode page's server card: mode and running server first, then the callback.
    void chooseServer(bool hasAdmin) {
        // Has to be settled before the report below, because it decides whether sign-in or
        // administrator setup comes next.
        users.setHasAdmin(hasAdmin);
        mode.setServerMode();
        server.setRunning(true);
        report(routes::startupMode, QStringLiteral("onModeSelected"), true);
    }
    // Two reports in sequence: the first puts the client setup page on the stack, and the second
    // needs it to be there.
    void chooseClientAndConnect() {
        mode.setClientMode();
        report(routes::startupMode, QStringLiteral("onModeSelected"), false);
        report(routes::clientSetup, QStringLiteral("onConnected"), true);
    }
    // The session gets its user before the page says yes, since the guard reads the session when
    // it continues.
    void signIn(UserRole role = UserRole::admin) {
        auth.signIn(user(role));
        report(routes::auth, QStringLiteral("onLogin"), true);
    }

    SyncModeNotifier mode;
    MemorySyncSettings syncSettings;
    // Takes the mode and the settings, so both must be declared above it; members are built in the
    // order of declaration.
    MemoryAuthSession auth{mode, syncSettings};
    MemoryWorkingTurnSource turns;
    MemoryUsersDirectory users;
    MemorySyncServer server;
    MemorySyncClient client;
    NotificationCenter notifications;
    // Built from all the services above and therefore declared after them. This also means that it
    // is destroyed before they are.
    AppRouter app{GuardServices{auth, turns, users, mode, server, client, syncSettings, notifications}};
    QStringList notices;
};

const QStringList startupOnly{routes::startupMode};
const QStringList rootOnly{routes::root};

// Nobody being signed in yet is the normal start, so no notice may appear.
TEST_F(GuardFlowTest, FreshStartShowsTheStartupModePageAlone) {
    app.start();
    EXPECT_EQ(stack(), startupOnly);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(GuardFlowTest, ServerWithAnAdministratorShowsSignIn) {
    app.start();
    chooseServer(true);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::auth}));
}

// Here setup was reached from the start-up page, which stays beneath it, so there is somewhere to
// go back to.
TEST_F(GuardFlowTest, ServerWithoutAdministratorShowsSetupWithBackThenSignIn) {
    app.start();
    chooseServer(false);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::adminSetup}));
    EXPECT_TRUE(offers(routes::adminSetup, QStringLiteral("onBack")));

    // A report of false leaves the page where it is, so setup can be tried again.
    report(routes::adminSetup, QStringLiteral("onSetup"), false);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::adminSetup}));
    users.setHasAdmin(true);
    report(routes::adminSetup, QStringLiteral("onSetup"), true);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::adminSetup, routes::auth}));

    signIn();
    // A finished flow removes all its pages at once; the root does not sit on top of them.
    EXPECT_EQ(stack(), rootOnly);
}

// With the mode already set before the start, the start-up page is skipped. Setup is then the
// lowest page and has nothing to go back to.
TEST_F(GuardFlowTest, RootInServerModeWithoutAdministratorPushesSetupWithoutBack) {
    mode.setServerMode();
    app.start();
    EXPECT_EQ(stack(), QStringList{routes::adminSetup});
    EXPECT_FALSE(offers(routes::adminSetup, QStringLiteral("onBack")));

    // A second navigation finds the page shown and is cancelled, not left pending.
    app.router().push(routes::root);
    EXPECT_EQ(stack(), QStringList{routes::adminSetup});

    users.setHasAdmin(true);
    report(routes::adminSetup, QStringLiteral("onSetup"), true);
    // Setup is replaced by sign-in here, whereas in the flow from the start-up page it stays
    // underneath.
    EXPECT_EQ(stack(), QStringList{routes::auth});
    signIn();
    EXPECT_EQ(stack(), rootOnly);
}

// The first report only opens client setup. Sign-in follows once the connection is reported as
// made, and a false report changes nothing.
TEST_F(GuardFlowTest, ClientShowsClientSetupThenSignInOnceConnected) {
    app.start();
    mode.setClientMode();
    report(routes::startupMode, QStringLiteral("onModeSelected"), false);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::clientSetup}));
    report(routes::clientSetup, QStringLiteral("onConnected"), false);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::clientSetup}));
    report(routes::clientSetup, QStringLiteral("onConnected"), true);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::clientSetup, routes::auth}));
}

// A failed attempt must leave the waiting navigation usable and must not use it up, or the later
// yes would lead nowhere. It must also not add a second root.
TEST_F(GuardFlowTest, SignInAfterAFailedAttemptShowsTheRootOnce) {
    app.start();
    chooseClientAndConnect();
    report(routes::auth, QStringLiteral("onLogin"), false);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::clientSetup, routes::auth}));
    auth.signIn(user(UserRole::cashier));
    const int authIndex = static_cast<int>(stack().indexOf(routes::auth));
    app.router().report(authIndex, QStringLiteral("onLogin"), true);
    EXPECT_EQ(stack(), rootOnly);
}

TEST_F(GuardFlowTest, SecondYesFromTheSameSignInPageDoesNothing) {
    app.start();
    chooseServer(true);
    auth.signIn(user(UserRole::admin));
    // Keep the page's callbacks, as a page that reports twice would.
    const RouteArgs page = app.router().entries().back().args;
    page.onLogin(true);
    // The navigation was already answered by the first call, so this one must neither push another
    // root nor answer again.
    page.onLogin(true);
    EXPECT_EQ(stack(), rootOnly);
}

struct BackCase {
    const char* name;
    // Decides which page chooseServer leads to: true gives sign-in, false gives administrator
    // setup. It has to agree with the page named below.
    bool hasAdmin;
    QLatin1String page;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class BackOutTest : public GuardFlowTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackOutTest, StopsTheServerClearsTheModeAndShowsAFreshStartupPage) {
    app.start();
    syncSettings.setStoredServerUrl(QStringLiteral("ws://10.0.0.2:8080/ws"));
    chooseServer(GetParam().hasAdmin);
    // Remembered because the names alone cannot tell a kept start-up page from a new one: both
    // stacks read the same.
    const int firstStartupPage = app.router().entries().front().id;
    report(GetParam().page, QStringLiteral("onBack"));

    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(mode.mode(), SyncOperationMode::local);
    // Counts the whole run so far, so choosing the server must not have cleared the settings
    // either.
    EXPECT_EQ(syncSettings.clearCount(), 1);
    EXPECT_TRUE(syncSettings.storedServerUrl().isEmpty());
    EXPECT_EQ(stack(), startupOnly);
    // A different id shows that the old page was dropped and a new one pushed.
    EXPECT_NE(app.router().entries().front().id, firstStartupPage);

    // The fresh page runs the flow again.
    chooseServer(true);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::auth}));
}

INSTANTIATE_TEST_SUITE_P(Pages, BackOutTest,
                         ::testing::Values(BackCase{"SignIn", true, routes::auth},
                                           BackCase{"AdminSetup", false, routes::adminSetup}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three pages lie on the stack at this point, and going back must remove them all, not just the
// top one.
TEST_F(GuardFlowTest, BackFromClientSignInLeavesOnlyTheNewStartupPage) {
    app.start();
    syncSettings.setStoredServerUrl(QStringLiteral("ws://10.0.0.2:8080/ws"));
    chooseClientAndConnect();
    report(routes::auth, QStringLiteral("onBack"));
    EXPECT_EQ(stack(), startupOnly);
    EXPECT_EQ(mode.mode(), SyncOperationMode::local);
    EXPECT_TRUE(syncSettings.storedServerUrl().isEmpty());
}

TEST_F(GuardFlowTest, SecondNavigationPushesNoSecondSetupPage) {
    app.start();
    // The first navigation to the root is still waiting behind the start-up page. A second one
    // must not stack another copy of it.
    app.router().push(routes::root);
    EXPECT_EQ(stack(), startupOnly);

    chooseServer(true);
    app.router().push(routes::root);
    EXPECT_EQ(stack(), (QStringList{routes::startupMode, routes::auth}));
}

// On a server, signing out keeps the mode and leaves the root in place under the sign-in page.
// Signing in again, even as another user, only uncovers it.
TEST_F(GuardFlowTest, SignOutOnAServerShowsSignInAboveTheRootAndSignInContinues) {
    app.start();
    chooseServer(true);
    signIn();
    ASSERT_EQ(stack(), rootOnly);
    // The id shows later that the root is the same entry and was not built anew.
    const int rootId = app.router().entries().front().id;

    auth.logout();
    EXPECT_EQ(stack(), (QStringList{routes::root, routes::auth}));
    EXPECT_EQ(mode.mode(), SyncOperationMode::server);

    signIn(UserRole::manager);
    EXPECT_EQ(stack(), rootOnly);
    EXPECT_EQ(app.router().entries().front().id, rootId);
}

// Unlike a server, a client loses its mode on signing out and starts over from the choice of mode.
TEST_F(GuardFlowTest, SignOutOnAClientShowsTheStartupModePage) {
    app.start();
    chooseClientAndConnect();
    signIn(UserRole::cashier);
    ASSERT_EQ(stack(), rootOnly);

    auth.logout();
    EXPECT_EQ(stack(), startupOnly);
    EXPECT_EQ(mode.mode(), SyncOperationMode::local);
}

// The failure is set before the start, so the first read already meets it. It leads to the
// start-up page rather than to an error that stops the flow.
TEST_F(GuardFlowTest, UnreadableSignInStateCountsAsNobodySignedIn) {
    auth.fail(std::make_exception_ptr(std::runtime_error("state lost")));
    app.start();
    EXPECT_EQ(stack(), startupOnly);
}

struct AccessCase {
    const char* name;
    std::optional<UserViewModel> user;
    std::optional<WorkingTurnViewModel> turn;
    QLatin1String route;
    bool entered;
    // Empty means that no notice at all is expected.
    QString notice;
};

WorkingTurnViewModel openTurn() {
    return WorkingTurnViewModel{QStringLiteral("t1"),
                                QStringLiteral("u1"),
                                std::nullopt,
                                QDateTime::currentDateTime(),
                                std::nullopt,
                                100,
                                0};
}

// Differs from an open turn only in having an endTime, which is enough for the point of sale to
// treat it as no turn.
WorkingTurnViewModel closedTurn() {
    auto turn = openTurn();
    turn.endTime = QDateTime::currentDateTime();
    return turn;
}

class AccessGuardTest : public GuardFlowTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessGuardTest, EntersOrRefusesWithTheNotice) {
    const AccessCase& c = GetParam();
    if (c.user)
        auth.signIn(*c.user);
    turns.setTurn(c.turn);
    // Optional, so that a guard that never answered can be told apart from one that answered no.
    std::optional<bool> entered;
    app.router().runGuards(c.route, [&](bool result) { entered = result; });
    // The answer must have come by the time runGuards returns; the check also protects the
    // dereference below.
    ASSERT_TRUE(entered.has_value());
    EXPECT_EQ(*entered, c.entered);
    // Compares the whole list, so a second notice or one sent on success fails as well.
    EXPECT_EQ(notices, c.notice.isEmpty() ? QStringList{} : QStringList{c.notice});
}

const QString unauthorized = QStringLiteral("Unauthorized");
const QString noShift = QStringLiteral("No open shift");
// Leaves out reports, which is the module that the first case asks for.
const QList<BrixoModules> dashboardOnly{BrixoModules::dashboard, BrixoModules::pos};

// The cases separate the three conditions. The area worker has the modules and an open turn but is
// refused at the point of sale because of the role, while the cashier is refused there for lack of
// an open turn. The debug page refuses a manager who has all of an administrator's modules. The
// dashboard lets in a user with no modules.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessGuardTest,
    ::testing::Values(
        AccessCase{"ModuleMissing",
                   user(UserRole::manager, dashboardOnly),
                   {},
                   routes::reports,
                   false,
                   unauthorized},
        AccessCase{"ModulePresent", user(UserRole::manager), {}, routes::reports, true, {}},
        AccessCase{"NobodyAtASection", std::nullopt, {}, routes::stocks, false, unauthorized},
        AccessCase{"DashboardForEveryone", user(UserRole::areaWorker, {}), {}, routes::dashboard, true, {}},
        AccessCase{"AreaWorkerAtPosWithOpenTurn", user(UserRole::areaWorker), openTurn(), routes::pos, false,
                   unauthorized},
        AccessCase{"CashierWithoutTurn", user(UserRole::cashier), std::nullopt, routes::pos, false, noShift},
        AccessCase{"CashierWithEndedTurn", user(UserRole::cashier), closedTurn(), routes::pos, false,
                   noShift},
        AccessCase{"WaiterWithOpenTurn", user(UserRole::waiter), openTurn(), routes::pos, true, {}},
        AccessCase{"ManagerAtDebug", user(UserRole::manager), {}, routes::adminDebug, false, unauthorized},
        AccessCase{"AdminAtDebug", user(UserRole::admin), {}, routes::adminDebug, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn that cannot be read is not reported as a missing shift: the user is refused all the same,
// but with the general error text.
TEST_F(GuardFlowTest, UnreadableTurnRefusesThePointOfSaleAsUnknown) {
    auth.signIn(user(UserRole::cashier));
    turns.fail(std::make_exception_ptr(std::runtime_error("no turn table")));
    std::optional<bool> entered;
    app.router().runGuards(routes::pos, [&](bool result) { entered = result; });
    // An optional without a value is not equal to false, so this also fails if no answer came.
    EXPECT_EQ(entered, false);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Unknown error")});
}

// Each guard reads the user afresh; a read must not use up the state it reads.
TEST_F(GuardFlowTest, TabRouterKeepsTheActiveTabWhenTheGuardRefuses) {
    auth.signIn(user(UserRole::cashier, defaultModules(UserRole::cashier)));
    TabRouter tabs(app.router());
    // The order given here sets the tab numbers: dashboard 0, pos 1, comandas 2.
    tabs.setRoutes({routes::dashboard, routes::pos, routes::comandas});
    ASSERT_EQ(tabs.activeIndex(), 0);

    tabs.activateRoute(routes::pos);
    // A refused tab leaves the earlier one active instead of showing an empty section.
    EXPECT_EQ(tabs.activeIndex(), 0);
    EXPECT_EQ(notices, QStringList{noShift});

    // The comandas section needs its module, which a cashier has.
    tabs.activateRoute(routes::comandas);
    EXPECT_EQ(tabs.activeIndex(), 2);
    // The same tab that was refused above now opens, so the refusal was not remembered and the
    // turn is read again on each attempt.
    turns.setTurn(openTurn());
    tabs.activateRoute(routes::pos);
    EXPECT_EQ(tabs.activeIndex(), 1);
}

} // namespace

} // namespace brixo
