#include "sync_server_fixture.h"

#include "data/repositories/local_product_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <map>

namespace brixo::test {
namespace {

QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Product>> storedProduct(ProductRepository& products, QString id) {
    co_return co_await products.getById(std::move(id));
}

QCoro::Task<bool> reserved(ProductRepository& products, QString id, qint64 quantity) {
    co_return co_await products.reserveStock(std::move(id), quantity);
}

QCoro::Task<bool> restored(ProductRepository& products, QString id, qint64 quantity) {
    co_await products.restoreStock(std::move(id), quantity);
    co_return true;
}

// The writer's failure as its text, or nullopt when it went through.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<CommandResult> task) {
    try {
        const CommandResult result = co_await std::move(task);
        if (result.success())
            co_return std::nullopt;
        co_return result.errorMessage().value_or(QStringLiteral("failed"));
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
}

// A key "password" anywhere in the value, or a text that is the stored hash.
bool holdsSecret(const Json& value, const std::string& hash) {
    if (value.is_string())
        return value.get<std::string>() == hash;
    if (value.is_object())
        for (const auto& [key, element] : value.items())
            if (key == "password" || holdsSecret(element, hash))
                return true;
    if (value.is_array())
        for (const Json& element : value)
            if (holdsSecret(element, hash))
                return true;
    return false;
}

// The server PC's own writers: its signed-in admin, in server mode, journaling through the interceptor that
// hands each change to the running server.
class ServerPcWritesTest : public SyncServerTest {
protected:
    ServerPcWritesTest() {
        addUser("admin", "admin", "1234", UserRole::admin, {});
        m_users.signIn({"admin", "admin", UserRole::admin});
        m_mode.setMode(SyncOperationMode::server);
        m_interceptor.setChangeBroadcaster(m_server.get());
    }

    SignedInUserHolder m_users;
    AuditService m_audit{m_db.app(), m_users};
    OperationModeHolder m_mode;
    SyncInterceptor m_interceptor{m_db.app(), m_audit, m_mode};
    LocalProductRepository m_products{m_db.app(), m_interceptor};
};

TEST_F(ServerPcWritesTest, AProductEditedOnTheServerPcReachesEverySignedInClient) {
    m_db.addProduct("p1", 4);
    std::unique_ptr<TestClient> first = signedIn("admin", "1234");
    std::unique_ptr<TestClient> second = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    product->name = QStringLiteral("Café con leche");
    const std::optional<CommandResult> result = QCoro::waitFor(optionalResult(m_products.update(*product)));
    ASSERT_TRUE(result && result->success());

    const qint64 seq = std::get<qint64>(m_db.scalar("SELECT MAX(id) FROM sync_logs WHERE entity_type = 'product'"));
    for (TestClient* client : {first.get(), second.get()}) {
        // The edit's audit entry travels too.
        std::vector<SyncMessageV2> productEvents;
        while (std::optional<SyncMessageV2> frame = client->next(300))
            if (frame->type() == SyncMessageV2Type::changeEvent && frame->entityType() == QStringLiteral("product"))
                productEvents.push_back(*frame);
        ASSERT_EQ(productEvents.size(), 1u);
        EXPECT_EQ(productEvents[0].seq(), seq);
        EXPECT_EQ(productEvents[0].payload()->at("data").at("name"), "Café con leche");
    }
}

TEST_F(ServerPcWritesTest, TheLastChangeOfARowEditedOnBothSidesCarriesTheStoredRow) {
    m_db.addProduct("p1", 1000);
    std::unique_ptr<TestClient> seller = signedIn("admin", "1234");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    for (int edit = 0; edit < 1000; ++edit) {
        if (edit % 50 == 0)
            seller->send(SyncMessageV2::command(
                Command::custom("reserveStock", "product", QStringLiteral("p1"), Json{{"quantity", 1}})));
        product->name = QStringLiteral("Edición %1").arg(edit);
        ASSERT_TRUE(QCoro::waitFor(optionalResult(m_products.update(*product)))->success());
    }
    std::optional<SyncMessageV2> last;
    while (std::optional<SyncMessageV2> frame = watcher->next(500))
        if (frame->type() == SyncMessageV2Type::changeEvent && frame->entityType() == QStringLiteral("product"))
            last = frame;
    ASSERT_TRUE(last);
    std::optional<Product> stored = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    EXPECT_EQ(last->payload()->at("data").at("name"), stored->name.toStdString());
    EXPECT_EQ(last->payload()->at("data").at("stock"), stored->stock);
    EXPECT_EQ(stored->stock, 980);
}

TEST_F(ServerPcWritesTest, EverySnapshotHoldsTheStockTheJournalAddsUpToAtItsSeq) {
    const std::map<QString, qint64> startingStock{{QStringLiteral("p1"), 500}, {QStringLiteral("p2"), 500}};
    for (const auto& [id, stock] : startingStock)
        m_db.addProduct(id, stock);
    addUser("manager", "manager", "1234", UserRole::manager, {BrixoModules::pos, BrixoModules::inventory});
    m_db.addCartInstance("c1", "manager");
    std::unique_ptr<TestClient> manager = signedIn("manager", "1234");
    std::unique_ptr<TestClient> watchers[] = {signedIn("admin", "1234"), signedIn("admin", "1234")};

    constexpr int snapshots = 50;
    for (int round = 0; round < snapshots; ++round) {
        const QString product = round % 2 ? QStringLiteral("p2") : QStringLiteral("p1");
        manager->send(SyncMessageV2::command(Command::custom(
            "addItem", "cart", QStringLiteral("c1"), Json{{"productId", product.toStdString()}, {"quantity", 1}})));
        manager->send(SyncMessageV2::command(Command::update("product", product, Json{{"price", 10 + round}})));
        manager->send(SyncMessageV2::command(
            Command::custom("reserveStock", "product", product, Json{{"quantity", 1}})));
        watchers[round % 2]->send(SyncMessageV2::snapshotRequest());
        ASSERT_TRUE(QCoro::waitFor(reserved(m_products, product, 3)));
        QCoro::waitFor(restored(m_products, product, 1));
    }

    // Each product's stock after replaying the journal up to a seq: a whole row sets it, a delta moves it.
    const std::vector<SqlRow> journal = m_db.run([](Connection& c) {
        return c.select(QStringLiteral("SELECT id, entity_id, payload FROM sync_logs WHERE entity_type = 'product' "
                                       "ORDER BY id"));
    });
    const auto replayedStock = [&](const QString& id, qint64 seq) {
        qint64 stock = startingStock.at(id);
        for (const SqlRow& entry : journal) {
            if (std::get<qint64>(entry.value(u"id")) > seq)
                break;
            if (std::get<QString>(entry.value(u"entity_id")) != id)
                continue;
            const Json payload = Json::parse(std::get<QString>(entry.value(u"payload")).toStdString());
            if (payload.contains("stockDelta"))
                stock += payload.at("stockDelta").get<qint64>();
            else if (payload.contains("stock"))
                stock = payload.at("stock").get<qint64>();
        }
        return stock;
    };

    int checked = 0;
    for (std::unique_ptr<TestClient>& watcher : watchers) {
        Json products;
        for (int taken = 0; taken < snapshots / 2;) {
            std::optional<SyncMessageV2> frame = watcher->next();
            ASSERT_TRUE(frame) << "snapshot " << taken;
            if (frame->type() == SyncMessageV2Type::snapshotChunk && frame->entityType() == QStringLiteral("products"))
                products = frame->payload()->at("rows");
            if (frame->type() != SyncMessageV2Type::snapshotEnd)
                continue;
            ++taken;
            for (const Json& row : products) {
                const QString id = QString::fromStdString(row.at("id").get<std::string>());
                EXPECT_EQ(row.at("stock").get<qint64>(), replayedStock(id, *frame->seq()))
                    << id.toStdString() << " at seq " << *frame->seq();
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, snapshots * 2);
    // The loop moved the stock, so the replays above did not all start and end alike.
    EXPECT_LT(std::get<qint64>(m_db.scalar("SELECT SUM(stock) FROM products")), 1000);
}

TEST_F(ServerPcWritesTest, AFailedCaptureStepRollsTheWriteBackAndSendsNothing) {
    m_db.addProduct("p1", 4);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    const SqlValue journalBefore = m_db.scalar("SELECT COUNT(*) FROM sync_logs");
    const SqlValue auditBefore = m_db.scalar("SELECT COUNT(*) FROM audit_logs");
    // The journal refuses the product's entry, after the audit row's entry went in.
    m_db.execute("CREATE TRIGGER refuse_product BEFORE INSERT ON sync_logs WHEN NEW.entity_type = 'product' "
                 "BEGIN SELECT RAISE(ABORT, 'journal refused'); END");
    product->name = QStringLiteral("Nunca guardado");

    const std::optional<QString> failure = QCoro::waitFor(failureOf(m_products.update(*product)));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("journal refused"))) << failure->toStdString();
    EXPECT_TRUE(client->quietFor(300));
    EXPECT_NE(std::get<QString>(m_db.scalar("SELECT name FROM products WHERE id = 'p1'")), "Nunca guardado");
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM sync_logs"), journalBefore);
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM audit_logs"), auditBefore);
}

TEST_F(ServerPcWritesTest, NoFrameCarriesAPasswordOrItsStoredForm) {
    std::unique_ptr<TestClient> admin = signedIn("admin", "1234");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");
    const Command steps[] = {
        Command::create("user", Json{{"id", "u9"}, {"name", "nueva"}, {"password", "5678"}, {"role", "cashier"}}),
        Command::update("user", "u9", Json{{"id", "u9"}, {"name", "renombrada"}, {"password", "5678"}}),
        Command::custom("changePassword", "user", QStringLiteral("u9"), Json{{"password", "8765"}}),
    };
    std::vector<SyncMessageV2> received;
    for (const Command& step : steps) {
        admin->send(SyncMessageV2::command(step));
        std::optional<SyncMessageV2> frame;
        while ((frame = admin->next()) && frame->type() != SyncMessageV2Type::commandResult)
            received.push_back(*frame);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->commandResult()->success()) << frame->toString().toStdString();
        received.push_back(*frame);
    }
    // An older file journaled a user with the password.
    m_db.execute("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload) VALUES "
                 "('update', 'update', 'user', 'u9', '{\"id\":\"u9\",\"password\":\"pbkdf2:old\"}')");
    watcher->send(SyncMessageV2::snapshotRequest());
    watcher->send(SyncMessageV2::deltaRequest(0));
    std::optional<SyncMessageV2> frame;
    bool deltaSeen = false;
    while (!deltaSeen && (frame = watcher->next())) {
        deltaSeen = frame->type() == SyncMessageV2Type::deltaResponse;
        received.push_back(*frame);
    }
    ASSERT_TRUE(deltaSeen);
    const std::string hash = std::get<QString>(m_db.scalar("SELECT password FROM users WHERE id = 'u9'")).toStdString();
    for (const SyncMessageV2& message : received)
        EXPECT_FALSE(holdsSecret(message.toJson(), hash) || message.encode().contains("pbkdf2:"))
            << message.toString().left(400).toStdString();
    EXPECT_EQ(std::get<QString>(m_db.scalar("SELECT name FROM users WHERE id = 'u9'")), "renombrada");
}

} // namespace
} // namespace brixo::test
