// A client PC's application scope against a real server on 127.0.0.1: once a manager signs in every
// screen reads and writes through the connection, a sale paid at the counter is stored on the server, the
// server decides what user administration may do, and a catalogue save leaves one audit row.
#include "app/app_scope.h"
#include "app_walk.h"
#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/router/route_names.h"
#include "core/security/password_hasher.h"
#include "data/daos/dao_test_database.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/product_repository.h"
#include "features/pos/pos_payment_flow.h"
#include "network/commands/mutation_service.h"
#include "network/server/web_socket_server.h"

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
    QString failure;
    QCoro::waitFor([](QCoro::Task<> running, QString& text) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const TextFormError& error) {
            text = error.message();
        } catch (const std::exception& error) {
            text = QString::fromUtf8(error.what());
        }
    }(std::move(task), failure));
    return failure;
}

// Visible items whose text holds this part.
bool showsText(QQuickItem* item, const QString& part) {
    if (!item->isVisible())
        return false;
    if (item->property("text").toString().contains(part))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&part](QQuickItem* child) { return showsText(child, part); });
}

class ClientPcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::application(); }

    ClientPcTest() {
        m_serverFile.execute(
            QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('m1', 'Marta', ?, 'manager')"),
            {PasswordHasher::hash(QStringLiteral("clave1"))});
        // With an administrator on file a manager may not make another (the first one anybody may).
        m_serverFile.execute(
            QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('u0', 'Ana', ?, 'admin')"),
            {PasswordHasher::hash(QStringLiteral("clave2"))});
        for (const BrixoModules module : defaultModules(UserRole::manager))
            m_serverFile.execute(QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES (?, 'm1', ?)"),
                                 {QStringLiteral("m1-") + toName(module), toName(module)});
        m_serverFile.addArea(QStringLiteral("a1"), QStringLiteral("Terraza"));
        m_serverFile.addProduct(QStringLiteral("p1"), 5, 1.0);
        m_serverFile.execute(QStringLiteral("UPDATE products SET name = 'Té', unitary_price_sell = 2.5"));
        WebSocketServerOptions options;
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        m_server = std::make_unique<WebSocketServer>(m_serverFile.app(), std::move(options));
        m_server->start();
        AppLogger::setSink([this](const LogRecord& record) {
            std::lock_guard lock(m_logMutex);
            m_log.append(record.message);
        });
    }
    ~ClientPcTest() override {
        AppLogger::setSink({});
        // What the scope logged, to read a failure by.
        if (HasFailure())
            for (const QString& line : std::as_const(m_log))
                std::cerr << line.toStdString() << '\n';
        m_server->stop();
    }

    // The setup page connects to the server, then the manager signs in through it.
    void signInAsManager(Window& window) {
        m_scope.start();
        test::connectToServer(window, m_server->port());
        test::signIn(window, QStringLiteral("Marta"), QStringLiteral("clave1"));
        ASSERT_TRUE(m_scope.signIn()->userNow());
        ASSERT_TRUE(m_scope.repositories()->clientMode());
    }

    [[nodiscard]] qint64 onServer(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return std::get<qint64>(m_serverFile.scalar(sql, args));
    }
    [[nodiscard]] QStringList logLines(const QString& part) {
        std::lock_guard lock(m_logMutex);
        return m_log.filter(part);
    }

    test::DaoTestDatabase m_serverFile;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.find("rootPage") != nullptr; }, 10000));
    for (const QString& route : m_scope.rootView()->tabRoutes()) {
        SCOPED_TRACE(route.toStdString());
        m_scope.rootView()->tabs()->activateRoute(route);
        QTest::qWait(300);
        EXPECT_FALSE(showsText(window.window()->contentItem(), QStringLiteral("RemoteQueryManager")));
    }
    EXPECT_EQ(logLines(QStringLiteral("RemoteQueryManager not available")), QStringList());
}

TEST_F(ClientPcTest, ALineAddedAtTheCounterGoesThroughTheServersCartAndTheSaleIsStoredThere) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM cart_instances WHERE user_id = 'm1'")), 1);

    const std::optional<Product> tea =
        QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
    ASSERT_TRUE(tea);
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea))));
    const auto lines = [&] {
        const CartStateViewModel state = m_scope.cart()->stateForQml();
        const auto active = std::find_if(state.instances.cbegin(), state.instances.cend(),
                                         [](const CartInstanceViewModel& cart) { return cart.preSaleId.has_value(); });
        return active == state.instances.cend() ? qsizetype(-1) : active->items.size();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, 5000)) << lines();
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM cart_items WHERE product_id = 'p1' AND quantity = 1")), 1);

    m_scope.rootView()->tabs()->activateRoute(routes::pos);
    QQuickItem* counter = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (counter = window.find("posView")) != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(counter, QStringLiteral("Té")); }, 5000))
        << "the line shows at the counter";
    auto* flow = counter->findChild<PosPaymentFlow*>();
    ASSERT_NE(flow, nullptr);
    test::declineTickets(m_scope, window);
    flow->confirm(test::payment(QStringLiteral("cash"), 5.0, 2.5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return onServer(QStringLiteral("SELECT COUNT(*) FROM sales")) == 1; }, 10000));
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM sales WHERE served_by_user_id = 'm1' AND "
                                      "payment_method = 'cash' AND total = 2.5")),
              1);
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE product_id = 'p1' AND quantity = 1")), 1);
    EXPECT_EQ(onServer(QStringLiteral("SELECT stock FROM products WHERE id = 'p1'")), 4);
    EXPECT_EQ(logLines(QStringLiteral("RemoteQueryManager not available")), QStringList());
}

// The client stops right after the server stored its first write for an added line, as a PC switched off at
// that moment would: whatever was stored, no unit stays reserved for a line that is not there.
TEST_F(ClientPcTest, AClientStoppedAfterItsFirstWriteOfALineLeavesNoUnitReservedForNoLine) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.workingTurn()->openTurn(100, std::nullopt)), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
    const auto stopped = std::make_shared<bool>(false);
    WebSocketServer& server = *m_server;
    server.mutationService()->setOnCommitted(
        [&server, stopped](const std::vector<CommittedChange>& changes, const std::optional<QString>& connectionId) {
            server.broadcastCommittedChanges(changes);
            if (*stopped || !connectionId)
                return;
            *stopped = true;
            server.disconnectClient(*connectionId);
        });

    const std::optional<Product> tea =
        QCoro::waitFor(m_scope.repositories()->productRepository()->getById(QStringLiteral("p1")));
    ASSERT_TRUE(tea);
    (void)QCoro::waitFor(m_scope.cart()->addToCart(ProductViewModel::fromEntity(*tea)));
    ASSERT_TRUE(*stopped);
    EXPECT_EQ(onServer(QStringLiteral("SELECT stock FROM products WHERE id = 'p1'")) +
                  onServer(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM cart_items WHERE product_id = 'p1'")),
              5);
}

TEST_F(ClientPcTest, AManagerSavesACashierWithModulesAndAreasAndIsRefusedAnAdmin) {
    Window window;
    signInAsManager(window);
    const qint64 users = onServer(QStringLiteral("SELECT COUNT(*) FROM users"));

    ASSERT_EQ(failureOf(m_scope.userCommands()->createUser({.areaIds = {QStringLiteral("a1")},
                                                            .modules = {BrixoModules::pos, BrixoModules::comandas},
                                                            .name = QStringLiteral("Caja"),
                                                            .password = QStringLiteral("1111"),
                                                            .role = UserRole::cashier})),
              QString());
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM users WHERE name = 'Caja' AND role = 'cashier'")), 1);
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM permissions p JOIN users u ON u.id = p.user_id "
                                      "WHERE u.name = 'Caja' AND p.module IN ('pos', 'comandas')")),
              2);
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM user_areas l JOIN users u ON u.id = l.user_id "
                                      "WHERE u.name = 'Caja' AND l.area_id = 'a1'")),
              1);

    const QString refusal = failureOf(m_scope.userCommands()->createUser({.areaIds = {},
                                                                          .modules = {},
                                                                          .name = QStringLiteral("Jefa"),
                                                                          .password = QStringLiteral("2222"),
                                                                          .role = UserRole::admin}));
    EXPECT_EQ(refusal, QStringLiteral("Unauthorized")) << "the server's own text";
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM users")), users + 1) << "nothing stored";
}

TEST_F(ClientPcTest, AProductCategorySaveLeavesOneAuditRow) {
    Window window;
    signInAsManager(window);
    ASSERT_EQ(failureOf(m_scope.productCategoryCommands()->save(std::nullopt, QStringLiteral("Bebidas"), 0xe541,
                                                                0xFF795548)),
              QString());
    // The client's own entry and any the server wrote, together.
    const QString audit = QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE entity_type = 'productCategory'");
    const auto audited = [&] {
        const qint64 here = QCoro::waitFor(m_scope.database().database().run([audit](Connection& connection) {
            return std::get<qint64>(connection.select(audit).front().value(0));
        }));
        return here + onServer(audit);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return audited() >= 1; }, 5000));
    // A second entry would come from the same save a moment later.
    QTest::qWait(500);
    EXPECT_EQ(audited(), 1);
    EXPECT_EQ(onServer(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE name = 'Bebidas'")), 1);
}

} // namespace
} // namespace brixo
