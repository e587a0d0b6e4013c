// A client PC's application scope against a real server on 127.0.0.1: once a manager signs in every
// screen reads and writes through the connection, a sale paid at the counter is stored on the server, the
// server decides what user administration may do, what the cashier does is audited there as hers, and a till
// the server sends away waits for its cashier.
#include "app/app_scope.h"
#include "app_walk.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/router/route_names.h"
#include "core/security/password_hasher.h"
#include "data/daos/dao_test_database.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/product_repository.h"
#include "features/auth/auth_page_model.h"
#include "features/auth/client_setup_page_model.h"
#include "features/auth/startup_mode_page_model.h"
#include "features/pos/pos_payment_flow.h"
#include "network/commands/mutation_service.h"
#include "network/server/web_socket_server.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>

namespace brixo {
namespace {

using test::routeModel;
using test::Window;

// The text of the task's failure, empty when it succeeded; never waits on a throwing task directly.
QString failureOf(QCoro::Task<> task) {
    // The task is awaited inside a small coroutine with its own handlers, so an exception ends
    // there as text and QCoro::waitFor sees a task that finished normally. Tests compare the
    // result with QString() to assert success.
    QString failure;
    // The task and the target string are passed as parameters, which the coroutine keeps in its
    // own frame. The string reference stays valid because waitFor blocks until the coroutine has
    // finished.
    QCoro::waitFor([](QCoro::Task<> running, QString& text) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const TextFormError& error) {
            // Handlers are tried from the top, so the form error comes first and gives the text of
            // message(); other exceptions fall through to what().
            text = error.message();
        } catch (const std::exception& error) {
            text = QString::fromUtf8(error.what());
        }
    }(std::move(task), failure));
    return failure;
}

// Visible items whose text holds this part.
bool showsText(QQuickItem* item, const QString& part) {
    // In Qt Quick an item under a hidden parent is hidden too, so stopping here skips the whole
    // subtree without missing a shown text.
    if (!item->isVisible())
        return false;
    // An item without a text property yields an invalid QVariant, whose string is empty, so it
    // does not match a non-empty part and the search goes on with its children.
    if (item->property("text").toString().contains(part))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&part](QQuickItem* child) { return showsText(child, part); });
}

// Runs both ends in one process: a WebSocketServer over m_serverFile and the client's AppScope
// over its own folder. The tests act through the client's scope and window, then check the outcome
// with SQL directly on the server's database, so a write that stayed on the client is noticed.
class ClientPcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::application(); }

    // Fills the server's database first and starts the server last, so a client that connects
    // finds the users, permissions, area and product in place. The scope is constructed by now but
    // not started; each test does that itself once its window exists.
    ClientPcTest() {
        m_serverFile.execute(
            QStringLiteral(
                "INSERT INTO users (id, name, password, role) VALUES ('m1', 'Marta', ?, 'manager')"),
            {PasswordHasher::hash(QStringLiteral("clave1"))});
        // With an administrator on file a manager may not make another (the first one anybody may).
        m_serverFile.execute(
            QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('u0', 'Ana', ?, 'admin')"),
            {PasswordHasher::hash(QStringLiteral("clave2"))});
        // The manager gets one permission row for each default module of the role. The row id
        // joins the user id and the module name, which keeps the ids distinct.
        for (const BrixoModules module : defaultModules(UserRole::manager))
            m_serverFile.execute(
                QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES (?, 'm1', ?)"),
                {QStringLiteral("m1-") + toName(module), toName(module)});
        m_serverFile.addArea(QStringLiteral("a1"), QStringLiteral("Terraza"));
        // The stock of 5 is the starting point of later checks: one tea sold leaves 4, and stock
        // plus reserved units must add up to 5.
        m_serverFile.addProduct(QStringLiteral("p1"), 5, 1.0);
        // There is no WHERE because p1 is the one product added so far. The price of 2.5 is what
        // the payments of 5.0 with 2.5 change in the tests rest on.
        m_serverFile.execute(QStringLiteral("UPDATE products SET name = 'Té', unitary_price_sell = 2.5"));
        WebSocketServerOptions options;
        // Port 0 lets the system choose a free port, so runs do not collide; the tests ask port()
        // for the real one after start().
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        m_server = std::make_unique<WebSocketServer>(m_serverFile.app(), std::move(options));
        m_server->start();
        // The sink holds a pointer to this fixture and must be removed before the fixture's
        // members go. The lock covers records logged from a thread other than the one reading
        // m_log.
        AppLogger::setSink([this](const LogRecord& record) {
            std::lock_guard lock(m_logMutex);
            m_log.append(record.message);
        });
    }
    ~ClientPcTest() override {
        // The sink goes first: the server is declared before m_log and so destroyed after it, and
        // a record logged that late would be appended to a list that no longer exists.
        AppLogger::setSink({});
        // What the scope logged, to read a failure by.
        if (HasFailure())
            for (const QString& line : std::as_const(m_log))
                std::cerr << line.toStdString() << '\n';
        // Stopped while the scope and the server's database still exist; the members are destroyed
        // after this body.
        m_server->stop();
    }

    // The setup page connects to the server, then the manager signs in through it.
    void signInAsManager(Window& window) {
        m_scope.start();
        test::connectToServer(window, m_server->port());
        test::signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
        // Both conditions matter: a user is signed in, and the repositories work in client mode
        // instead of on the PC's own database.
        ASSERT_TRUE(m_scope.signIn()->userNow());
        ASSERT_TRUE(m_scope.repositories()->clientMode());
    }

    // Opens a turn, adds a tea at the counter and pays it in cash; the sale is stored on the server. The
    // window declines the ticket (test::declineTickets, once a window).
    void sellATea(Window& window) {
        // Makes the helper repeatable within a test: the second sale finds the shift of the first
        // still open on the server and goes on in it instead of opening another.
        if (onServer(QStringLiteral("SELECT COUNT(*) FROM working_turns WHERE end_time IS NULL")) == 0) {
            ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
        }
        // The shift may already be stored on the server while the client's own state has yet to
        // catch up, so the wait is on that state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_scope.workingTurn()->open(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
        // Counted before the sale so that the final wait looks for one more than before, 0 to 1 on
        // a first call and 1 to 2 on a second.
        const qint64 sales = onServer(QStringLiteral("SELECT COUNT(*) FROM sales"));
        const std::optional<Product> tea =
            QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
        ASSERT_TRUE(tea);
        ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea))));
        m_scope.rootView()->tabs()->activateRoute(routes::pos);
        QQuickItem* counter = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (counter = window.find("posView")) != nullptr; }, 10000));
        // The payment waits until the tea is visible at the counter, so that the page the flow
        // belongs to already has the new line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsText(counter, QStringLiteral("Té")); }, test::loadedWaitMs));
        auto* flow = counter->findChild<PosPaymentFlow*>();
        ASSERT_NE(flow, nullptr);
        // 5.0 handed over for one tea at 2.5 leaves 2.5 change.
        flow->confirm(test::payment(QStringLiteral("cash"), 5.0, 2.5));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return onServer(QStringLiteral("SELECT COUNT(*) FROM sales")) == sales + 1; }, 10000));
    }
    // The cart's currencies are loaded, as the footer needs them for its total and its "Pagar".
    void expectCurrenciesLoaded() {
        // The wait and the error are checked separately, so a failure tells whether loading never
        // ended or ended with an error text.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_scope.currencies()->loaded(); }, test::loadedWaitMs));
        EXPECT_EQ(m_scope.currencies()->error(), QString());
    }

    // Reads the server's database directly, past the connection under test. The first value must
    // be an integer: std::get throws for text, a real or NULL, which is why a SUM that may cover
    // no rows needs COALESCE.
    [[nodiscard]] qint64 onServer(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return std::get<qint64>(m_serverFile.scalar(sql, args));
    }
    // The replica's audit rows the server lacks.
    [[nodiscard]] QStringList rowsOnlyHere() {
        // Takes the ids from the client's own database first and then looks each one up on the
        // server. The comparison goes one way: rows that exist on the server alone are not
        // reported.
        const QStringList here = QCoro::waitFor(m_scope.database().database().run([](Connection& connection) {
            QStringList ids;
            for (const SqlRow& row : connection.select(QStringLiteral("SELECT id FROM audit_logs")))
                ids << std::get<QString>(row.value(0));
            return ids;
        }));
        QStringList missing;
        for (const QString& id : here)
            if (onServer(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE id = ?"), {id}) == 0)
                missing << id;
        return missing;
    }
    // Matches part of a line, case-sensitively, and returns a copy made under the lock, so the
    // caller can inspect it while logging goes on.
    [[nodiscard]] QStringList logLines(const QString& part) {
        std::lock_guard lock(m_logMutex);
        return m_log.filter(part);
    }

    // The declaration order of these members matters. The server uses this database and must be
    // destroyed before it; the folder and the preferences must exist before the scope is
    // constructed, and the scope is destroyed first, while its folder is still there.
    test::DaoTestDatabase m_serverFile;
    // Held by pointer so that a test can put a second server over the same database in place of
    // the first.
    std::unique_ptr<WebSocketServer> m_server;
    std::mutex m_logMutex;
    QStringList m_log;
    QTemporaryDir m_dir;
    test::OwnPreferences m_preferences{m_dir.path()};
    AppScope m_scope{m_dir.path()};
};

TEST_F(ClientPcTest, EveryTabOfASignedInManagerReadsThroughTheConnection) {
    Window window;
    signInAsManager(window);
    // The tabs belong to the root page, so it has to be there before a route is activated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 10000));
    for (const QString& route : m_scope.rootView()->tabRoutes()) {
        SCOPED_TRACE(route.toStdString());
        m_scope.rootView()->tabs()->activateRoute(route);
        // An error that does not come has no signal to wait for, so each tab gets a fixed time for
        // its queries to be answered before the text is searched.
        QTest::qWait(300);
        EXPECT_FALSE(showsText(window.window()->contentItem(), QStringLiteral("RemoteQueryManager")));
    }
    // The log also catches failures that a screen met without showing them.
    EXPECT_EQ(logLines(QStringLiteral("RemoteQueryManager not available")), QStringList());
}

TEST_F(ClientPcTest, ALineAddedAtTheCounterGoesThroughTheServersCartAndTheSaleIsStoredThere) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
    // The cart was built through the connection: the server holds exactly one for the manager.
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM cart_instances WHERE user_id = 'm1'")), 1);

    const std::optional<Product> tea =
        QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
    ASSERT_TRUE(tea);
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea))));
    // The cart in use is recognised by its pre-sale id. A result of -1 means there is no such
    // cart, which the failure message can then tell from a cart with 0 lines.
    const auto lines = [&] {
        const CartStateViewModel state = m_scope.cart()->stateForQml();
        const auto active =
            std::find_if(state.instances.cbegin(), state.instances.cend(),
                         [](const CartInstanceViewModel& cart) { return cart.preSaleId.has_value(); });
        return active == state.instances.cend() ? qsizetype(-1) : active->items.size();
    };
    // The cart's state for the screens may follow the finished call a little later, hence the wait
    // instead of a direct comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, test::loadedWaitMs)) << lines();
    EXPECT_EQ(
        onServer(QStringLiteral("SELECT COUNT(*) FROM cart_items WHERE product_id = 'p1' AND quantity = 1")),
        1);

    m_scope.rootView()->tabs()->activateRoute(routes::pos);
    QQuickItem* counter = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (counter = window.find("posView")) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(counter, QStringLiteral("Té")); }, test::loadedWaitMs))
        << "the line shows at the counter";
    auto* flow = counter->findChild<PosPaymentFlow*>();
    ASSERT_NE(flow, nullptr);
    // Set up before confirming, because the payment is what leads to the ticket being offered.
    test::declineTickets(m_scope, window);
    flow->confirm(test::payment(QStringLiteral("cash"), 5.0, 2.5));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return onServer(QStringLiteral("SELECT COUNT(*) FROM sales")) == 1; }, 10000));
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM sales WHERE served_by_user_id = 'm1' AND "
                                      "payment_method = 'cash' AND total = 2.5")),
              1);
    EXPECT_EQ(
        onServer(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE product_id = 'p1' AND quantity = 1")),
        1);
    // One unit leaves the stock in total, 5 - 1 = 4; taking it once when the line is added and
    // again when it is paid would leave 3.
    EXPECT_EQ(onServer(QStringLiteral("SELECT stock FROM products WHERE id = 'p1'")), 4);
    EXPECT_EQ(logLines(QStringLiteral("RemoteQueryManager not available")), QStringList());
}

TEST_F(ClientPcTest, ATillSignedInAfterItsConnectionCameUpHasItsCurrenciesAndSells) {
    // Stored before the client connects, so the currency is there from the first time the till
    // asks for it.
    m_serverFile.execute(
        QStringLiteral("INSERT INTO currencies (id, code, name, symbol, exchange_rate, is_base) "
                       "VALUES ('usd', 'USD', 'Dólar', '$', 1, 1)"));
    Window window;
    // sellATea does not decline tickets itself, so a test that uses it does this once for its
    // window, before the first sale.
    test::declineTickets(m_scope, window);
    m_scope.start();
    test::connectToServer(window, m_server->port());
    // The cashier takes a moment: the screens have asked the server meanwhile.
    QTest::qWait(500);
    test::signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
    expectCurrenciesLoaded();
    sellATea(window);
    // These two log checks cover the time before the sign-in: queries the screens sent early must
    // neither be refused for lack of a user nor left to run out.
    EXPECT_EQ(logLines(QStringLiteral("Authentication required")), QStringList());
    EXPECT_EQ(logLines(QStringLiteral("queryOnce timeout")), QStringList());
}

TEST_F(ClientPcTest, ASignOutAndASecondSignInOnTheSameTillSellsAgain) {
    Window window;
    test::declineTickets(m_scope, window);
    signInAsManager(window);
    sellATea(window);
    m_scope.rootView()->logout();
    // The first session's root page must be gone before the walk goes on from the mode page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") == nullptr; }, 10000));
    // As a cashier goes: client mode, a look at the list of servers, the server, a moment, the sign-in. The
    // screens the first session started ask again meanwhile, before there is a connection.
    auto* mode = routeModel<StartupModePageModel>(window, "StartupModeRoute");
    ASSERT_NE(mode, nullptr);
    mode->chooseClient();
    auto* setup = routeModel<ClientSetupPageModel>(window, "ClientSetupRoute");
    ASSERT_NE(setup, nullptr);
    // Leaves the screens of the first session time to ask again while there is no connection;
    // without the pause the test could pass without reaching that state.
    QTest::qWait(700);
    // Walks the setup page by hand instead of calling test::connectToServer, so that the pauses
    // fall between its steps.
    setup->setManual(true);
    setup->setServerAddress(QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
    setup->connectToTyped();
    ASSERT_NE(routeModel<AuthPageModel>(window, "AuthRoute"), nullptr) << setup->errorMessage().toStdString();
    QTest::qWait(700);
    test::signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
    expectCurrenciesLoaded();
    sellATea(window);
    // The same round of the tabs as after a first sign-in, now on the second connection, to find a
    // screen still bound to the earlier one.
    for (const QString& route : m_scope.rootView()->tabRoutes()) {
        SCOPED_TRACE(route.toStdString());
        m_scope.rootView()->tabs()->activateRoute(route);
        QTest::qWait(300);
        EXPECT_FALSE(showsText(window.window()->contentItem(), QStringLiteral("RemoteQueryManager")));
    }
}

TEST_F(ClientPcTest, ATillWhoseServerWentAndCameBackSellsAgain) {
    Window window;
    test::declineTickets(m_scope, window);
    signInAsManager(window);
    sellATea(window);
    // Kept because the second server must listen where the till expects the first; port 0 would
    // give it another port.
    const quint16 port = m_server->port();
    m_server->stop();
    // The loss has to be noticed first. Otherwise the later wait for the connected state could be
    // satisfied by the old connection, before any reconnection.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_scope.syncClient().state() != SyncClientState::connected; }, 10000));
    WebSocketServerOptions options;
    options.port = port;
    options.address = QHostAddress::LocalHost;
    m_server = std::make_unique<WebSocketServer>(m_serverFile.app(), std::move(options));
    m_server->start();
    // The test does nothing to reconnect or to sign in again: the till has to do both itself,
    // within a longer limit of 20 seconds, before the next sale.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_scope.syncClient().state() == SyncClientState::connected; }, 20000));
    sellATea(window);
    EXPECT_FALSE(showsText(window.window()->contentItem(), QStringLiteral("RemoteQueryManager")));
}

TEST_F(ClientPcTest, ChangingTheModeOfAConnectedTillLeadsToTheServersSignInAgain) {
    Window window;
    test::declineTickets(m_scope, window);
    m_scope.start();
    test::connectToServer(window, m_server->port());
    auto* auth = routeModel<AuthPageModel>(window, "AuthRoute");
    ASSERT_NE(auth, nullptr);
    auth->back();
    // The old sign-in page has to leave first, so that it is not taken for the one the second
    // connection leads to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("AuthRoute") == nullptr; }, 10000));
    test::connectToServer(window, m_server->port());
    test::signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
    ASSERT_TRUE(m_scope.signIn()->userNow());
    // A count of 2 would mean that going back left the earlier connection open beside the new one.
    EXPECT_EQ(m_server->clientCount(), 1) << "the first connection was closed";
    sellATea(window);
}

// The client stops right after the server stored its first write for an added line, as a PC switched off at
// that moment would: whatever was stored, no unit stays reserved for a line that is not there.
TEST_F(ClientPcTest, AClientStoppedAfterItsFirstWriteOfALineLeavesNoUnitReservedForNoLine) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
    // Shared between the test and the callback, because the server that keeps the callback is
    // destroyed after the test body and its locals.
    const auto stopped = std::make_shared<bool>(false);
    WebSocketServer& server = *m_server;
    server.mutationService()->setOnCommitted(
        [&server, stopped](const std::vector<CommittedChange>& changes, const std::optional<QString>& connectionId) {
            // The change is still broadcast before the connection is cut, so the commit itself
            // runs its usual course.
            server.broadcastCommittedChanges(changes);
            // Acts once, on the first commit that names a connection; a commit without one did not
            // come from a client.
            if (*stopped || !connectionId)
                return;
            *stopped = true;
            server.disconnectClient(*connectionId);
        });

    const std::optional<Product> tea =
        QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
    ASSERT_TRUE(tea);
    (void)QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea)));
    // Without this the sum below would prove nothing: had no write reached the server, 5 + 0 would
    // give 5 as well.
    ASSERT_TRUE(*stopped);
    // Stock plus units in cart lines must stay 5. With the line stored it is 4 + 1, with nothing
    // stored 5 + 0; a unit taken from the stock without its line would give 4 + 0. COALESCE turns
    // the NULL of an empty SUM into 0.
    EXPECT_EQ(onServer(QStringLiteral("SELECT stock FROM products WHERE id = 'p1'")) +
                  onServer(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM cart_items WHERE product_id = 'p1'")),
              5);
}

TEST_F(ClientPcTest, AManagerSavesACashierWithModulesAndAreasAndIsRefusedAnAdmin) {
    Window window;
    signInAsManager(window);
    // Taken before either attempt: the cashier adds one user, and the refused administrator must
    // leave it at that.
    const qint64 users = onServer(QStringLiteral("SELECT COUNT(*) FROM users"));

    ASSERT_EQ(
        failureOf(m_scope.userCommands()->createUser({.areaIds = {QStringLiteral("a1")},
                                                      .modules = {BrixoModules::pos, BrixoModules::comandas},
                                                      .name = QStringLiteral("Caja"),
                                                      .password = QStringLiteral("1111"),
                                                      .role = UserRole::cashier})),
        QString());
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM users WHERE name = 'Caja' AND role = 'cashier'")),
              1);
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM permissions p JOIN users u ON u.id = p.user_id "
                                      "WHERE u.name = 'Caja' AND p.module IN ('pos', 'comandas')")),
              2);
    // The areas and modules are stored in tables of their own, so each is counted apart from the
    // user row.
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM user_areas l JOIN users u ON u.id = l.user_id "
                                      "WHERE u.name = 'Caja' AND l.area_id = 'a1'")),
              1);

    // The role is what gets this refused: the same manager has just created a cashier, and the
    // server already has an administrator.
    const QString refusal = failureOf(m_scope.userCommands()->createUser({.areaIds = {},
                                                                          .modules = {},
                                                                          .name = QStringLiteral("Jefa"),
                                                                          .password = QStringLiteral("2222"),
                                                                          .role = UserRole::admin}));
    EXPECT_EQ(refusal, QStringLiteral("Unauthorized")) << "the server's own text";
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM users")), users + 1) << "nothing stored";
}

TEST_F(ClientPcTest, WhatTheCashierDoesAtAClientPcIsAuditedOnTheServerAsHers) {
    // Gives the tea an area, so that sending it produces a comanda.
    m_serverFile.execute(QStringLiteral("UPDATE products SET area_id = 'a1' WHERE id = 'p1'"));
    // "<action> <entity type>" of the server's rows by Marta, manager, in the order written.
    const auto audited = [&] {
        QStringList rows;
        // The user's id, name and role are all part of the condition, so a row written under
        // another identity does not appear and the wait for it fails.
        m_serverFile.run([&](Connection& connection) {
            for (const SqlRow& row : connection.select(
                     QStringLiteral("SELECT action || ' ' || entity_type FROM audit_logs WHERE "
                                    "user_id = 'm1' AND user_name = 'Marta' AND user_role = 'manager' "
                                    "ORDER BY rowid")))
                rows << std::get<QString>(row.value(0));
        });
        return rows;
    };
    const auto waitRow = [&](const char* row) {
        // Compares whole rows, not parts of them, and polls because an audit row may be written
        // after the action that caused it has returned.
        return QTest::qWaitFor([&] { return audited().contains(QString::fromLatin1(row)); }, 5000);
    };
    Window window;
    signInAsManager(window);
    EXPECT_TRUE(waitRow("login auth")) << audited().join(", ").toStdString();

    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
    EXPECT_TRUE(waitRow("openWorkingTurn workingTurn")) << audited().join(", ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));

    const std::optional<Product> tea =
        QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
    ASSERT_TRUE(tea);
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea))));
    EXPECT_TRUE(waitRow("cartAction cart")) << audited().join(", ").toStdString();
    EXPECT_TRUE(waitRow("cartAction cartItem")) << audited().join(", ").toStdString();
    // The immediate strategy creates the comanda before the payment, so its audit row can be
    // awaited ahead of the sale's.
    ASSERT_TRUE(QCoro::waitFor(
        m_scope.cart()->setSendStrategy(ProductViewModel::fromEntity(*tea), SendStrategy::immediate)));
    EXPECT_TRUE(waitRow("comandaCreate comanda")) << audited().join(", ").toStdString();

    PosPaymentFlow* flow = test::showCounter(m_scope, window);
    ASSERT_NE(flow, nullptr);
    flow->confirm(test::payment(QStringLiteral("cash"), 5.0, 2.5));
    EXPECT_TRUE(waitRow("sale sale")) << audited().join(", ").toStdString();
    EXPECT_TRUE(waitRow("preSalePay preSale")) << audited().join(", ").toStdString();

    // Rows the till kept to itself would go with the next snapshot.
    EXPECT_EQ(rowsOnlyHere(), QStringList());
    // IS NOT also counts rows whose user is NULL, which a plain <> would pass over, so a row
    // written without a user fails the test too.
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE user_id IS NOT 'm1'")), 0);
}

// Sent away from the server's list of devices, the till says so and waits for the cashier: a retry signs it
// in again, and the sign-out question opens above the cover.
TEST_F(ClientPcTest, ATillTheServerSendsAwayWaitsForTheCashierToRetryOrSignOut) {
    Window window;
    signInAsManager(window);
    QQuickItem* rootPage = window.waitShown("rootPage");
    ASSERT_NE(rootPage, nullptr);
    const AppLocalizations& texts = currentL10n();
    // Cuts the till off from the server's side and waits for the message on the cover. The count
    // of 1 ensures that front() is the till under test.
    const auto kick = [&] {
        ASSERT_EQ(m_server->currentClients().size(), 1);
        m_server->disconnectClient(m_server->currentClients().front().connectionId);
        QQuickItem* message = window.waitShown("gateMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->property("text").toString(), texts.sDispositivoDesconectado());
    };
    kick();
    // Long enough for an automatic reconnection to show itself, if the till made one.
    QTest::qWait(1500);
    EXPECT_EQ(m_server->clientCount(), 0) << "no attempt of its own";

    ASSERT_TRUE(test::ScreenHarness::click(*window.window(), window.find("retryButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QQuickItem* message = window.find("gateMessage");
            return !m_scope.connectionGate()->blocking() && (!message || !message->isVisible());
        },
        10000));
    // The repositories take the connection's gateway on the next turn of the event loop.
    QTest::qWait(50);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The name shows that the retry also signed the user in: a bare connection would raise
            // the count without being Marta's.
            const QList<ClientInfo> clients = m_server->currentClients();
            return clients.size() == 1 && clients.front().name == QStringLiteral("Marta");
        },
        10000));
    // A write that needs the signed-in user shows that the new connection works, beyond the cover
    // being gone.
    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString())
        << "signed in again on the new connection";

    kick();
    // Gone with the root page once signed out.
    const QPointer<QObject> question = rootPage->findChild<QObject*>(QStringLiteral("gateSignOutDialog"));
    ASSERT_NE(question, nullptr);
    // Opens the question from the cover, presses the button with the given text and waits for the
    // dialog to close. A dialog destroyed by the sign-out counts as closed, which the QPointer
    // makes possible to check.
    const auto answer = [&](const QString& button) {
        ASSERT_TRUE(test::ScreenHarness::click(*window.window(), window.find("gateSignOutButton")));
        // A popup reports opened once its enter transition is over; a click before that could miss
        // the button.
        ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, test::loadedWaitMs));
        auto* frame = question->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(
            test::ScreenHarness::click(*window.window(), test::ScreenHarness::findText(frame, button)));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !question || !question->property("visible").toBool(); }, test::loadedWaitMs))
            << "the click reached the question";
    };
    // Cancel comes first because it must change nothing: the user stays signed in and the same
    // question can be opened again for the accepting answer.
    answer(texts.commonCancel());
    EXPECT_TRUE(m_scope.signIn()->userNow());
    answer(texts.commonAccept());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_scope.signIn()->userNow(); }, test::loadedWaitMs));
}

// The editor's area and category, read from the server after the product itself, show the stored ones.
TEST_F(ClientPcTest, TheProductEditorShowsTheStoredAreaAndCategory) {
    m_serverFile.execute(
        QStringLiteral("INSERT INTO product_categories (id, name) VALUES ('k1', 'Bebidas')"));
    m_serverFile.execute(
        QStringLiteral("UPDATE products SET area_id = 'a1', category_id = 'k1' WHERE id = 'p1'"));
    Window window;
    signInAsManager(window);
    m_scope.rootView()->tabs()->activateRoute(routes::stocks);
    QQuickItem* page = window.waitShown("productsView");
    ASSERT_NE(page, nullptr);
    // A popup is not an item in the visual tree, so it is looked up among the page's object
    // children instead of with window.find.
    QObject* dialog = page->findChild<QObject*>(QStringLiteral("productEditorDialog"));
    ASSERT_NE(dialog, nullptr);
    // Functions declared in QML without parameter types take QVariant, so the id has to be wrapped
    // in one for the call to match.
    QMetaObject::invokeMethod(dialog, "openStored", Q_ARG(QVariant, QStringLiteral("p1")));
    // Finds the combo box inside the named field by its class name. While the field or its box is
    // not shown yet the result is empty, so the waits below simply try again.
    const auto shown = [&](const char* field) {
        QQuickItem* choice = window.find(field);
        QQuickItem* box = choice
                              ? test::ScreenHarness::findShown(
                                    choice, [](QQuickItem* item) { return item->inherits("QQuickComboBox"); })
                              : nullptr;
        return box ? box->property("displayText").toString() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("areaChoice") == QStringLiteral("Terraza"); }, 10000))
        << shown("areaChoice").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("categoryChoice") == QStringLiteral("Bebidas"); }, test::loadedWaitMs))
        << shown("categoryChoice").toStdString();
}

TEST_F(ClientPcTest, AProductCategorySaveLeavesOneAuditRow) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.productCategoryCommands()->save(std::nullopt, QStringLiteral("Bebidas"),
                                                                0xe541, 0xFF795548)),
              QString());
    const QString audit = QStringLiteral(
        "SELECT COUNT(*) FROM audit_logs WHERE entity_type = 'productCategory' AND user_id = 'm1'");
    // Waits for at least one row, not exactly one: if two arrived together, the wait would still
    // end and the check below would report the real count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return onServer(audit) >= 1; }, test::loadedWaitMs));
    // A second entry would come from the same save a moment later.
    QTest::qWait(500);
    EXPECT_EQ(onServer(audit), 1);
    // The count above sees the server's rows alone; this one finds a second entry that the till
    // wrote in its own database.
    EXPECT_EQ(rowsOnlyHere(), QStringList());
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE name = 'Bebidas'")), 1);
}

} // namespace
} // namespace brixo
