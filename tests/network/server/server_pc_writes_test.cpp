#include "sync_server_fixture.h"

#include "data/repositories/local_product_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>

namespace brixo::test {
namespace {

QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Product>> storedProduct(ProductRepository& products, QString id) {
    co_return co_await products.getById(std::move(id));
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
