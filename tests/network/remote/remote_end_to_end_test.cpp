// The remote repositories against the real sync server on 127.0.0.1 over a seeded file.

#include "../server/sync_server_fixture.h"
#include "core/services/timer_durations.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/payment_method_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "network/client/sync_client.h"
#include "network/commands/client_command_gateway.h"
#include "network/commands/command_gateway_provider.h"
#include "network/remote/remote_query_manager.h"
#include "network/remote/remote_query_manager_provider.h"
#include "remote_repositories_fixture.h"
#include "signal_waits.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// The coroutine keeps references to value and failure, so both must outlive the task; the callers
// hold them as locals until waitFor returns. When the task throws, value stays empty and failure
// takes the text.
template <class T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>& value, QString& failure) {
    try {
        value = co_await std::move(task);
    } catch (const TextFormError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
}

// The value of a task, failing the test (never hanging) when it fails.
template <class T> T valueOf(QCoro::Task<T> task) {
    // The empty optional, not the failure text, marks a failed task, so an exception with an empty
    // message is still noticed. It also spares T a default constructor.
    std::optional<T> value;
    QString failure;
    QCoro::waitFor(into(std::move(task), value, failure));
    if (!value)
        throw std::runtime_error("the task failed: " + failure.toStdString());
    // The value is moved out, so results that cannot be copied work too.
    return std::move(*value);
}

// Comparing the failure text with an empty string prints the error itself when a task fails, and
// the test goes on to its next line.
void run(QCoro::Task<> task) {
    EXPECT_EQ(failureText(std::move(task)), QString());
}

// A client PC signed in to the server, with its query manager, gateway and the 24 repositories.
class RemoteEndToEndTest : public SyncServerTest {
protected:
    // Seeds the server's file before a client connects. The tests count on these numbers: two
    // products, p1 with a stock of 5 and p2 with none, one admin, and one manager who has just the
    // management module.
    RemoteEndToEndTest() {
        addUser(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("1234"), UserRole::admin,
                {});
        addUser(QStringLiteral("manager"), QStringLiteral("Marta"), QStringLiteral("5678"), UserRole::manager,
                {BrixoModules::management});
        m_db.addProduct(QStringLiteral("p1"), 5, 1.0);
        m_db.addProduct(QStringLiteral("p2"), 0, 2.0);
    }
    // The order matters: the repositories share the query manager and the gateway, and both of
    // those were built on a reference to the client. They are let go first, so the client is still
    // there while they clean up. The server belongs to the base class and outlives this body. The
    // client is null in a test that did not connect.
    ~RemoteEndToEndTest() override {
        m_repos.reset();
        m_gateway.reset();
        m_queries.reset();
        if (m_client)
            m_client->dispose();
    }

    // Connected, not signed in yet.
    void connectOnly() {
        m_client = std::make_unique<SyncClient>(QStringLiteral("client_1"), QStringLiteral("Caja 2"),
                                                QStringLiteral("device-2"),
                                                QStringLiteral("ws://127.0.0.1:%1/ws").arg(port()));
        run(m_client->connect());
    }
    // Leaves the repositories ready for use. A refused sign-in makes valueOf throw, so a test does
    // not go on with half a client. Note that authRequest takes the password first and the name
    // second, the reverse of this helper.
    void signIn(const QString& name, const QString& password) {
        connectOnly();
        (void)valueOf(m_client->authRequest(password, name));
        m_queries = std::make_shared<RemoteQueryManager>(*m_client);
        m_gateway = std::make_shared<ClientCommandGateway>(*m_client);
        m_repos = std::make_unique<RemoteRepositories>(RemoteContext{m_queries, m_gateway});
    }
    // Valid after signIn only; after connectOnly the pointer is still null.
    RemoteRepositories& repos() { return *m_repos; }

    std::unique_ptr<SyncClient> m_client;
    std::shared_ptr<RemoteQueryManager> m_queries;
    std::shared_ptr<ClientCommandGateway> m_gateway;
    std::unique_ptr<RemoteRepositories> m_repos;
};

TEST_F(RemoteEndToEndTest, ReadsComeFromTheServerAndALiveListFollowsItsWrites) {
    signIn(QStringLiteral("admin"), QStringLiteral("1234"));
    const std::vector<Product> products = valueOf(repos().products->getAll());
    ASSERT_EQ(products.size(), 2u);
    EXPECT_FALSE(valueOf(repos().products->getById(QStringLiteral("nothing"))));
    const std::optional<User> admin = valueOf(repos().users->getById(QStringLiteral("admin")));
    ASSERT_TRUE(admin);
    // The user is found, yet the password field comes back empty: a read over the connection does
    // not hand out the stored password.
    EXPECT_EQ(admin->password, QString());

    QObject receiver;
    std::vector<std::vector<Product>> lists;
    WatchHandle handle = repos().products->watchAll().listen(
        [&lists](std::vector<Product> list) { lists.push_back(std::move(list)); }, &receiver);
    // The first list must be in before the product is created. Otherwise a second list could not
    // be put down to the create.
    ASSERT_TRUE(QTest::qWaitFor([&lists] { return lists.size() == 1; }, test::loadedWaitMs));
    // Copying a stored product keeps its other fields valid; the id, code and name are replaced so
    // the new row does not clash with the old one.
    Product added = products.front();
    added.id = QStringLiteral("p3");
    added.code = QStringLiteral("P3");
    added.name = QStringLiteral("Té");
    const CommandResult created = valueOf(repos().products->create(added));
    EXPECT_TRUE(created.success()) << created.toString().toStdString();
    // The command's result and the new list are separate messages, so the success above does not
    // mean the list has already come.
    ASSERT_TRUE(QTest::qWaitFor([&lists] { return lists.size() == 2; }, test::loadedWaitMs));
    ASSERT_EQ(lists[1].size(), 3u);
    // The list's order is the server's; the new row is found by its id.
    const auto tea = std::find_if(lists[1].cbegin(), lists[1].cend(),
                                  [](const Product& product) { return product.id == u"p3"; });
    ASSERT_NE(tea, lists[1].cend());
    EXPECT_EQ(tea->name, QStringLiteral("Té"));
    handle.stop();
    // Zero also covers the one-off reads above: getAll and getById must have ended their own
    // subscriptions, since the stopped handle accounts for just one.
    EXPECT_EQ(m_queries->subscriptionCount(), 0u);
}

TEST_F(RemoteEndToEndTest, ASaleMadeAtAClientMovesItsSummaryStream) {
    signIn(QStringLiteral("admin"), QStringLiteral("1234"));
    // The turn is created first because the sale below names t1 as its working turn.
    const WorkingTurn turn{QStringLiteral("t1"),
                           QStringLiteral("admin"),
                           std::nullopt,
                           QDateTime::currentDateTime(),
                           std::nullopt,
                           100.0,
                           0.0,
                           std::nullopt,
                           std::nullopt};
    EXPECT_TRUE(valueOf(repos().turns->create(turn)).success());
    const QString cart =
        valueOf(repos().carts->createCartInstance(QStringLiteral("Mesa 1"), QStringLiteral("admin")));
    const QString preSale = valueOf(repos().preSales->createPreSale(cart));
    EXPECT_FALSE(preSale.isEmpty());
    // Lack of stock is an answer here, not a failure: the task gives false, where valueOf would
    // throw on an error.
    EXPECT_FALSE(valueOf(repos().products->reserveStock(QStringLiteral("p2"), 1))) << "p2 has no stock";
    EXPECT_TRUE(valueOf(repos().products->reserveStock(QStringLiteral("p1"), 1)));
    run(repos().carts->addItem(cart, QStringLiteral("p1"), 1));
    const std::vector<CartInstanceWithItems> carts = valueOf(repos().carts->getCartInstancesForUser("admin"));
    ASSERT_EQ(carts.size(), 1u);
    ASSERT_EQ(carts[0].items.size(), 1u);
    EXPECT_EQ(carts[0].items[0].first.quantity, 1);
    // The stock is taken by the reservation and not a second time by addItem: 5 - 1 = 4 after both
    // calls.
    EXPECT_EQ(carts[0].items[0].second.stock, 4);

    QObject receiver;
    std::vector<SalesSummary> summaries;
    // The stream is opened before the checkout, and its first summary, with a count of 0, is the
    // baseline that the sale has to move.
    WatchHandle handle = repos().sales->watchSalesSummary({}).listen(
        [&summaries](SalesSummary summary) { summaries.push_back(std::move(summary)); }, &receiver);
    ASSERT_TRUE(QTest::qWaitFor([&summaries] { return !summaries.empty(); }, test::loadedWaitMs));
    EXPECT_EQ(summaries[0].count, 0);

    NewSale sale;
    sale.total = 2.0;
    sale.subtotal = 2.0;
    sale.amountPaid = 2.0;
    sale.paymentMethod = QStringLiteral("cash");
    sale.workingTurnId = QStringLiteral("t1");
    sale.servedByUserId = QStringLiteral("admin");
    // One unit of p1 at 2.0 gives the 2.0 used above for the subtotal, the total and the amount
    // paid.
    sale.items = {SaleItemInput{QStringLiteral("p1"), 1, 2.0, 2.0, std::nullopt, 0.0, 0.0}};
    const CheckoutResult paid = valueOf(repos().sales->checkout(CheckoutRequest{cart, preSale, sale}));
    EXPECT_FALSE(paid.saleId.isEmpty());
    EXPECT_FALSE(paid.preSaleId.isEmpty());
    // Checkout uses up the pre-sale it was given and answers with the id of the next one, so the
    // two must differ.
    EXPECT_NE(paid.preSaleId, preSale);
    // Waits for the state of the newest summary, not for a number of summaries, because one
    // checkout may publish more than one. The list is known not to be empty here, which back()
    // needs.
    ASSERT_TRUE(QTest::qWaitFor([&summaries] { return summaries.back().count == 1; }, test::loadedWaitMs));
    EXPECT_EQ(summaries.back().totalSales, 2.0);
    EXPECT_EQ(summaries.back().byMethod.value(QStringLiteral("cash")), 2.0);
    const std::optional<TransactionItem> transaction =
        valueOf(repos().sales->getTransactionById(paid.saleId));
    ASSERT_TRUE(transaction);
    EXPECT_EQ(transaction->itemCount, 1);
}

// A till's screens ask as soon as the connection is up, long before the cashier has signed in.
TEST_F(RemoteEndToEndTest, ReadsAskedForBeforeTheSignInAreAnsweredOnceItIsAccepted) {
    // Starts from the durations in force and shortens just the one-off query limit to 300 ms,
    // leaving the other timers as they were.
    TimerDurations durations = timerDurations();
    durations.remoteQueryOnce = std::chrono::milliseconds(300);
    setTimerDurations(durations);
    m_db.execute(QStringLiteral("INSERT INTO currencies (id, code, name, symbol, exchange_rate, is_base) "
                                "VALUES ('usd', 'USD', 'Dólar', '$', 1, 1)"));
    connectOnly();
    // A manager of the test's own, since signIn, which builds the shared one, is not called here.
    // It is declared before the watch handle, so the handle goes first at the end of the test.
    RemoteQueryManager queries(*m_client);
    std::optional<QueryRows> currencies;
    QString failure;
    // A QCoro task starts running when it is called, so the query is already asked here, before
    // the sign-in. The task is kept to be awaited later.
    QCoro::Task<> asking =
        into(queries.queryOnce(QStringLiteral("watchAll:currency"), std::nullopt), currencies, failure);
    std::vector<QueryRows> products;
    WatchHandle live = queries.watchQuery(QStringLiteral("watchAll:product"), std::nullopt,
                                          [&products](QueryRows rows) { products.push_back(rows); }, {});
    // Twice the 300 ms limit: had the clock started with the call, the query would have timed out
    // by now and failure would hold its text.
    QTest::qWait(600);
    EXPECT_EQ(failure, QString()) << "no wait runs before the request goes out";
    EXPECT_TRUE(products.empty());

    (void)valueOf(m_client->authRequest(QStringLiteral("1234"), QStringLiteral("admin")));
    // The sign-in releases the held request. The references given to into are still alive, as the
    // locals outlast this wait.
    QCoro::waitFor(std::move(asking));
    EXPECT_EQ(failure, QString());
    ASSERT_TRUE(currencies);
    ASSERT_EQ(currencies->size(), 1u);
    EXPECT_EQ(currencies->front().at("code"), "USD");
    ASSERT_TRUE(QTest::qWaitFor([&products] { return !products.empty(); }, test::loadedWaitMs));
    EXPECT_EQ(products.front().size(), 2u);
}

// The save is sent as a real command by a signed-in manager, so the refusal comes from the server.
// Both halves are checked: the caller gets an error text, and the number of users is the same as
// before.
TEST_F(RemoteEndToEndTest, AManagerCannotMakeAnAdminAndNothingIsStored) {
    signIn(QStringLiteral("Marta"), QStringLiteral("5678"));
    const qint64 users = m_db.count(QStringLiteral("users"));
    const QString failure = failureText(repos().users->saveUser(
        std::nullopt,
        UserSave{std::nullopt, QStringLiteral("Nuevo"), QStringLiteral("1111"), UserRole::admin, {}, {}}));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(m_db.count(QStringLiteral("users")), users);
}

// The error text must name the query, so a caller can tell which read failed, and the failed read
// must not leave a subscription behind.
TEST_F(RemoteEndToEndTest, AnUnknownQueryFailsTheReadWithTheServersText) {
    signIn(QStringLiteral("admin"), QStringLiteral("1234"));
    const QString failure =
        failureText(m_queries->queryOnce(QStringLiteral("watchNothing:product"), std::nullopt));
    EXPECT_TRUE(failure.contains(QStringLiteral("watchNothing:product"))) << failure.toStdString();
    EXPECT_EQ(m_queries->subscriptionCount(), 0u);
}

// A client PC's providers: remote repositories while the connection is usable, built again when the query
// manager or the gateway changes; payment methods and the device-local settings stay on the PC.
TEST_F(RemoteEndToEndTest, ClientProvidersHandOutTheConnectionsRepositories) {
    signIn(QStringLiteral("admin"), QStringLiteral("1234"));
    // Stands for the client PC's own database. It has no products, so product rows found below can
    // only have come over the connection.
    SyncTestScope replica;
    replica.mode.setMode(SyncOperationMode::client);
    RemoteQueryManagerProvider queries;
    CommandGatewayProvider gateways(replica.db.app(), replica.users, replica.mode);
    // Declared after the two sources whose addresses it is given, so it is destroyed before them.
    RepositoryProviders providers(replica.db.app(), replica.interceptor, replica.mode);
    providers.setRemoteSources(&queries, &gateways);
    int changes = 0;
    QObject::connect(&providers, &RepositoryProviders::repositoriesChanged, [&changes] { ++changes; });
    // With the sources set but no connection yet, asking for a remote repository throws; there is
    // no falling back to the local file.
    EXPECT_THROW((void)providers.productRepository(), StateError);

    queries.setSyncClient(m_client.get());
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes == 1; }, test::loadedWaitMs));
    const std::shared_ptr<ProductRepository> products = providers.productRepository();
    EXPECT_TRUE(dynamic_cast<RemoteProductRepository*>(products.get()));
    // With no change in between, the same object is handed out again, so callers can ask
    // repeatedly without a rebuild.
    EXPECT_EQ(providers.productRepository(), products);
    EXPECT_EQ(valueOf(products->getAll()).size(), 2u) << "read from the server, not the empty replica";
    EXPECT_EQ(valueOf(providers.stockItemNames()).products.size(), 2u) << "the names too";
    const std::shared_ptr<PaymentMethodRepository> methods = providers.paymentMethodRepository();

    // Both signals are sent back to back, before the event loop runs, to show that they are
    // gathered into one rebuild: changes goes from 1 to 2, not to 3. The extra 20 ms gives a late
    // second signal time to show itself.
    emit gateways.gatewayChanged();
    emit queries.managerChanged();
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes == 2; }, test::loadedWaitMs));
    QTest::qWait(20);
    EXPECT_EQ(changes, 2) << "one rebuild for both";
    // The old object is still held by products, so its address cannot be reused and different
    // pointers do mean a new repository.
    EXPECT_NE(providers.productRepository(), products);
    EXPECT_EQ(providers.paymentMethodRepository(), methods);

    // The theme is a device-local setting: the row is read back from the replica's table, and the
    // server's log of changes must still be empty.
    run(providers.appSettingRepository()->set(QStringLiteral("themeMode"), QStringLiteral("dark")));
    EXPECT_EQ(std::get<QString>(replica.db.scalar(
                  QStringLiteral("SELECT value FROM app_settings WHERE key = 'themeMode'"))),
              QStringLiteral("dark"));
    EXPECT_EQ(m_db.count(QStringLiteral("sync_logs")), 0) << "nothing reached the server";

    // Taking the client away counts as a change too, and the provider goes back to throwing.
    queries.setSyncClient(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes == 3; }, test::loadedWaitMs));
    EXPECT_THROW((void)providers.productRepository(), StateError);
}

} // namespace
} // namespace brixo::test
