/*
 * Makes writes on the server PC itself, through LocalProductRepository and AuditService, while
 * signed-in clients are connected, and checks that the journal, the change events and the
 * snapshots agree. A write passes the interceptor into sync_logs and reaches clients as an event
 * whose seq is the journal row's id. The snapshot cases let writes and snapshot requests overlap,
 * then rebuild each stock from the journal with StockReplay and compare it at the snapshot's seq.
 * The closing cases check that a refused journal entry undoes the whole write and that received
 * frames hold no password.
 */
#include "sync_server_fixture.h"

#include "data/repositories/local_product_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <map>

namespace brixo::test {
namespace {

// The optional holds a value whenever the task finishes; an exception from the task still passes
// through to the caller.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<Product>> storedProduct(ProductRepository& products, QString id) {
    co_return co_await products.getById(std::move(id));
}

QCoro::Task<bool> reserved(ProductRepository& products, QString id, qint64 quantity) {
    co_return co_await products.reserveStock(std::move(id), quantity);
}

// restoreStock gives no result to pass on, so true only means that it finished without throwing.
QCoro::Task<bool> restored(ProductRepository& products, QString id, qint64 quantity) {
    co_await products.restoreStock(std::move(id), quantity);
    co_return true;
}

// The writer's failure as its text, or nullopt when it went through.
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<CommandResult> task) {
    // A write can fail in two ways, by an unsuccessful result or by an exception, and both end up
    // as text. A result without a message becomes "failed", so a failure is never mistaken for
    // nullopt.
    try {
        const CommandResult result = co_await std::move(task);
        if (result.success())
            co_return std::nullopt;
        co_return result.errorMessage().value_or(QStringLiteral("failed"));
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
}

// The server PC's till: reserves three and gives one back, on two products in turn, until told to stop;
// answers how many writes it made, or -1 when one failed.
QCoro::Task<qint64> sellUntil(ProductRepository& products, const bool& stop) {
    qint64 writes = 0;
    try {
        // The flag is a reference read anew before each sale, so the caller ends the loop by
        // setting its own variable, and a sale under way still makes both of its writes. Sale 0
        // takes 3 from p1 and returns 1, a net loss of 2; sale 1 does the same to p2.
        for (int sale = 0; !stop; ++sale) {
            const QString id = sale % 2 ? QStringLiteral("p2") : QStringLiteral("p1");
            QCoro::Task<bool> reserving = products.reserveStock(id, 3);
            if (!co_await std::move(reserving))
                co_return -1;
            QCoro::Task<> giving = products.restoreStock(id, 1);
            co_await std::move(giving);
            // One reservation and one return, counted only after both went through.
            writes += 2;
        }
    } catch (...) {
        // An exception becomes -1 too, so the caller can tell any failure with one check for a
        // positive count.
        co_return -1;
    }
    co_return writes;
}

// Each product's stock after replaying the product entries of the journal up to a seq: a whole row sets
// it, a delta moves it.
class StockReplay {
public:
    // The journal is read once, here. Entries written later are not seen, so a replay must be
    // built after the writes it should cover have finished.
    StockReplay(DaoTestDatabase& db, std::map<QString, qint64> startingStock)
        : m_starting(std::move(startingStock))
        , m_journal(db.run([](Connection& c) {
            // The order by id matters: stockAt applies entries in sequence and stops at the first
            // one past the seq it was asked for.
            return c.select(QStringLiteral(
                "SELECT id, entity_id, payload FROM sync_logs WHERE entity_type = 'product' ORDER BY id"));
        })) {}

    [[nodiscard]] bool tracks(const QString& id) const { return m_starting.contains(id); }

    // Starting from 500, entries with stockDelta -3 and then 1 give 498, and a later payload with
    // stock 490 sets it to 490. The id must be a tracked one, since at() throws for an unknown
    // key.
    [[nodiscard]] qint64 stockAt(const QString& id, qint64 seq) const {
        qint64 stock = m_starting.at(id);
        for (const SqlRow& entry : m_journal) {
            // The entry whose id equals the seq still counts; only later ones are left out. A seq
            // of -1, given for a snapshot without one, therefore yields the starting stock.
            if (std::get<qint64>(entry.value(u"id")) > seq)
                break;
            if (std::get<QString>(entry.value(u"entity_id")) != id)
                continue;
            const Json payload = Json::parse(std::get<QString>(entry.value(u"payload")).toStdString());
            // A delta is looked for first and wins if a payload has both keys. A payload with
            // neither, such as a bare price change, leaves the stock alone.
            if (payload.contains("stockDelta"))
                stock += payload.at("stockDelta").get<qint64>();
            else if (payload.contains("stock"))
                stock = payload.at("stock").get<qint64>();
        }
        return stock;
    }

    // Fails the test for every tracked product of the snapshot's rows whose stock the replay disagrees with.
    void expectMatches(const Json& productRows, qint64 seq) const {
        for (const Json& row : productRows) {
            const QString id = QString::fromStdString(row.at("id").get<std::string>());
            // Rows without a starting stock, like the bulk products of one case, cannot be
            // replayed and are passed over.
            if (tracks(id)) {
                EXPECT_EQ(row.at("stock").get<qint64>(), stockAt(id, seq)) << id.toStdString() << " at seq " << seq;
            }
        }
    }

private:
    std::map<QString, qint64> m_starting;
    std::vector<SqlRow> m_journal;
};

// The next snapshot's product rows and seq; the frames before its end that belong to no snapshot are
// skipped.
std::optional<std::pair<Json, qint64>> nextSnapshot(TestClient& client) {
    Json products;
    // Frames are consumed as they are read, so change events that come before the snapshot's end
    // are gone for later reads. If the client runs out of frames first, the answer is nullopt.
    while (std::optional<SyncMessageV2> frame = client.next()) {
        if (frame->type() == SyncMessageV2Type::snapshotChunk && frame->entityType() == QStringLiteral("products"))
            products = frame->payload()->at("rows");
        else if (frame->type() == SyncMessageV2Type::snapshotEnd)
            return std::pair<Json, qint64>(std::move(products), frame->seq().value_or(-1));
    }
    return std::nullopt;
}

// A key "password" anywhere in the value, or a text that is the stored hash.
bool holdsSecret(const Json& value, const std::string& hash) {
    // A text counts only when it equals the hash as a whole. The caller therefore also searches
    // the encoded frame for the start of a stored hash.
    if (value.is_string())
        return value.get<std::string>() == hash;
    // Objects and arrays are searched to any depth, and a "password" key counts whatever its value
    // is.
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
    // The audit service and the interceptor use each other, so the route from audit to journal is
    // wired here, once both exist. The mode is set to server and the broadcaster attached before a
    // test body makes its first write.
    ServerPcWritesTest() {
        addUser("admin", "admin", "1234", UserRole::admin, {});
        m_users.signIn({"admin", "admin", UserRole::admin});
        m_mode.setMode(SyncOperationMode::server);
        m_interceptor.setChangeBroadcaster(m_server.get());
        m_audit.setServerRoute(m_mode, journalledAuditWrite(m_interceptor));
    }

    // The order of these members matters: each is built from ones declared above it. The server
    // belongs to the base class and so outlives the interceptor that points to it.
    SignedInUserHolder m_users;
    AuditService m_audit{m_db.app(), m_users};
    OperationModeHolder m_mode;
    SyncInterceptor m_interceptor{m_db.app(), m_audit, m_mode};
    LocalProductRepository m_products{m_db.app(), m_interceptor};
};

TEST_F(ServerPcWritesTest, AProductEditedOnTheServerPcReachesEverySignedInClient) {
    m_db.addProduct("p1", 4);
    // Both clients sign in before the edit, so the event has to reach them live.
    std::unique_ptr<TestClient> first = signedIn("admin", "1234");
    std::unique_ptr<TestClient> second = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    product->name = QStringLiteral("Café con leche");
    const std::optional<CommandResult> result = QCoro::waitFor(optionalResult(m_products.update(*product)));
    ASSERT_TRUE(result && result->success());

    // The edit is the latest product entry in the journal, so its id is the seq that both events
    // must carry.
    const qint64 seq = std::get<qint64>(m_db.scalar("SELECT MAX(id) FROM sync_logs WHERE entity_type = 'product'"));
    for (TestClient* client : {first.get(), second.get()}) {
        // The edit's audit entry travels too.
        std::vector<SyncMessageV2> productEvents;
        // Keeps reading until the client falls silent instead of stopping at the first match, so
        // that an event sent twice would show up in the count.
        while (std::optional<SyncMessageV2> frame = client->next(300))
            if (frame->type() == SyncMessageV2Type::changeEvent && frame->entityType() == QStringLiteral("product"))
                productEvents.push_back(*frame);
        ASSERT_EQ(productEvents.size(), 1u);
        EXPECT_EQ(productEvents[0].seq(), seq);
        EXPECT_EQ(productEvents[0].payload()->at("data").at("name"), "Café con leche");
    }
}

// The server PC's own entries (its sign-ins, prints, settings) are journalled like its other writes, so a
// till holds them without waiting for its next snapshot.
TEST_F(ServerPcWritesTest, AnAuditEntryWrittenOnTheServerPcReachesEverySignedInClient) {
    std::unique_ptr<TestClient> till = signedIn("admin", "1234");
    const std::optional<QString> id =
        QCoro::waitFor(m_audit.log(AuditAction::login, QStringLiteral("auth"), QStringLiteral("admin")));
    ASSERT_TRUE(id);
    // Checked in the journal first: the entry must be there exactly once under the id that log
    // returned.
    const SqlValue journalled =
        m_db.scalar("SELECT COUNT(*) FROM sync_logs WHERE entity_type = 'auditLog' AND entity_id = ?", {*id});
    EXPECT_EQ(std::get<qint64>(journalled), 1);

    std::optional<SyncMessageV2> event;
    while (std::optional<SyncMessageV2> frame = till->next(test::loadedWaitMs))
        if (frame->type() == SyncMessageV2Type::changeEvent &&
            frame->entityType() == QStringLiteral("auditLog")) {
            event = frame;
            // Leaves at the first audit event; reading on would spend the whole long wait once
            // more.
            break;
        }
    ASSERT_TRUE(event);
    EXPECT_EQ(event->payload()->at("data").at("id"), id->toStdString());
    EXPECT_EQ(event->payload()->at("data").at("userId"), "admin");
}

TEST_F(ServerPcWritesTest, TheLastChangeOfARowEditedOnBothSidesCarriesTheStoredRow) {
    m_db.addProduct("p1", 1000);
    std::unique_ptr<TestClient> seller = signedIn("admin", "1234");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    // The seller's reservation goes out at edits 0, 50, 100 and so on to 950, which makes 20. It
    // is sent without waiting for an answer, so the commands run in among the local edits.
    for (int edit = 0; edit < 1000; ++edit) {
        if (edit % 50 == 0)
            seller->send(SyncMessageV2::command(
                Command::custom("reserveStock", "product", QStringLiteral("p1"), Json{{"quantity", 1}})));
        // The product is never read again, so its stock stays at the 1000 read at the start. The
        // update must not write that old figure over the reservations.
        product->name = QStringLiteral("Edición %1").arg(edit);
        ASSERT_TRUE(QCoro::waitFor(optionalResult(m_products.update(*product)))->success());
    }
    // The watcher is read only now, after all the edits; of everything queued for it, the last
    // product event is what counts.
    std::optional<SyncMessageV2> last;
    while (std::optional<SyncMessageV2> frame = watcher->next(500))
        if (frame->type() == SyncMessageV2Type::changeEvent && frame->entityType() == QStringLiteral("product"))
            last = frame;
    ASSERT_TRUE(last);
    std::optional<Product> stored = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    EXPECT_EQ(last->payload()->at("data").at("name"), stored->name.toStdString());
    EXPECT_EQ(last->payload()->at("data").at("stock"), stored->stock);
    // 1000 less the 20 reservations of one each.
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
        // Even rounds use p1 and the first watcher, odd rounds p2 and the second, so each watcher
        // asks for 25 of the 50 snapshots.
        const QString product = round % 2 ? QStringLiteral("p2") : QStringLiteral("p1");
        // Three commands are sent each round without waiting: a cart line, a price and a
        // reservation. They are still in progress while the snapshot is requested and the local
        // writes run, and that overlap is what the case is about.
        manager->send(SyncMessageV2::command(Command::custom(
            "addItem", "cart", QStringLiteral("c1"), Json{{"productId", product.toStdString()}, {"quantity", 1}})));
        manager->send(SyncMessageV2::command(Command::update("product", product, Json{{"price", 10 + round}})));
        manager->send(SyncMessageV2::command(
            Command::custom("reserveStock", "product", product, Json{{"quantity", 1}})));
        // Requested before the local reservation and return, so the snapshot may be read before,
        // between or after them. Its seq has to tell which.
        watchers[round % 2]->send(SyncMessageV2::snapshotRequest());
        ASSERT_TRUE(QCoro::waitFor(reserved(m_products, product, 3)));
        QCoro::waitFor(restored(m_products, product, 1));
    }

    // The manager's commands may still be running in its queue: the journal is read once each has answered,
    // or it would lack entries that the last snapshots hold.
    for (int results = 0; results < 3 * snapshots;) {
        const std::optional<SyncMessageV2> frame = manager->next();
        ASSERT_TRUE(frame) << results << " results";
        if (frame->type() == SyncMessageV2Type::commandResult)
            ++results;
    }
    const StockReplay replay(m_db, startingStock);
    int checked = 0;
    for (std::unique_ptr<TestClient>& watcher : watchers) {
        for (int taken = 0; taken < snapshots / 2; ++taken) {
            const std::optional<std::pair<Json, qint64>> snapshot = nextSnapshot(*watcher);
            ASSERT_TRUE(snapshot) << "snapshot " << taken;
            replay.expectMatches(snapshot->first, snapshot->second);
            // Rows are counted so that empty snapshots cannot pass unnoticed. Each must hold both
            // products, which gives 100 rows over 50 snapshots.
            checked += int(snapshot->first.size());
        }
    }
    EXPECT_EQ(checked, snapshots * 2);
    // The loop moved the stock, so the replays above did not all start and end alike.
    EXPECT_LT(std::get<qint64>(m_db.scalar("SELECT SUM(stock) FROM products")), 1000);
}

TEST_F(ServerPcWritesTest, ASnapshotReadWhileTheServerPcSellsHoldsTheStockOfItsSeq) {
    // Each sale takes a net 2 from one product, so 100000 lasts for close to 50000 sales of each
    // and the stock stays well above zero.
    const std::map<QString, qint64> startingStock{{QStringLiteral("p1"), 100000}, {QStringLiteral("p2"), 100000}};
    for (const auto& [id, stock] : startingStock)
        m_db.addProduct(id, stock);
    // Pictures make each read long enough for many of the till's writes to commit inside it.
    m_db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                 "INSERT INTO products (id, name, code, stock, images) SELECT 'bulk-' || i, 'Bulk ' || i, "
                 "'B' || i, 1, '[\"' || hex(randomblob(3000)) || '\"]' FROM n");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");

    bool stop = false;
    // The coroutine starts at this call and runs to its first wait. It then goes on whenever the
    // event loop runs, which includes the time nextSnapshot spends waiting for frames.
    QCoro::Task<qint64> till = sellUntil(m_products, stop);
    std::vector<std::pair<Json, qint64>> snapshots;
    for (int round = 0; round < 12; ++round) {
        watcher->send(SyncMessageV2::snapshotRequest());
        std::optional<std::pair<Json, qint64>> snapshot = nextSnapshot(*watcher);
        ASSERT_TRUE(snapshot) << "snapshot " << round;
        snapshots.push_back(std::move(*snapshot));
    }
    // The till finishes its current sale and ends. Waiting for it before building the replay means
    // the journal no longer grows.
    stop = true;
    const qint64 writes = QCoro::waitFor(std::move(till));
    // Rules out both -1, a failed write, and 0, a till that never sold anything while the
    // snapshots were read.
    ASSERT_GT(writes, 0);

    const StockReplay replay(m_db, startingStock);
    for (const auto& [products, seq] : snapshots)
        replay.expectMatches(products, seq);
    // The till went on between the snapshots, so they were not all taken of one state.
    EXPECT_NE(snapshots.front().second, snapshots.back().second);
}

TEST_F(ServerPcWritesTest, AFailedCaptureStepRollsTheWriteBackAndSendsNothing) {
    m_db.addProduct("p1", 4);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    std::optional<Product> product = QCoro::waitFor(storedProduct(m_products, QStringLiteral("p1")));
    ASSERT_TRUE(product);
    // Counted after the sign-in and before the edit, so any rows the sign-in wrote are already
    // included and only the refused write could change the counts.
    const SqlValue journalBefore = m_db.scalar("SELECT COUNT(*) FROM sync_logs");
    const SqlValue auditBefore = m_db.scalar("SELECT COUNT(*) FROM audit_logs");
    // The journal refuses the product's entry, after the audit row's entry went in.
    m_db.execute("CREATE TRIGGER refuse_product BEFORE INSERT ON sync_logs WHEN NEW.entity_type = 'product' "
                 "BEGIN SELECT RAISE(ABORT, 'journal refused'); END");
    product->name = QStringLiteral("Nunca guardado");

    // The failure may come back as a result or as an exception; failureOf accepts either.
    const std::optional<QString> failure = QCoro::waitFor(failureOf(m_products.update(*product)));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("journal refused"))) << failure->toStdString();
    // Not even the audit entry, which the journal had accepted, may reach the client, since it is
    // rolled back with the product.
    EXPECT_TRUE(client->quietFor(300));
    // The product row, the journal and the audit log must all be as before: the three belong to
    // one transaction.
    EXPECT_NE(std::get<QString>(m_db.scalar("SELECT name FROM products WHERE id = 'p1'")), "Nunca guardado");
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM sync_logs"), journalBefore);
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM audit_logs"), auditBefore);
}

TEST_F(ServerPcWritesTest, NoFrameCarriesAPasswordOrItsStoredForm) {
    std::unique_ptr<TestClient> admin = signedIn("admin", "1234");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");
    // Three commands that carry a password: in a new user, in an update of the whole row, and in a
    // change of the password alone.
    const Command steps[] = {
        Command::create("user", Json{{"id", "u9"}, {"name", "nueva"}, {"password", "5678"}, {"role", "cashier"}}),
        Command::update("user", "u9", Json{{"id", "u9"}, {"name", "renombrada"}, {"password", "5678"}}),
        Command::custom("changePassword", "user", QStringLiteral("u9"), Json{{"password", "8765"}}),
    };
    std::vector<SyncMessageV2> received;
    for (const Command& step : steps) {
        admin->send(SyncMessageV2::command(step));
        std::optional<SyncMessageV2> frame;
        // Change events that arrive ahead of the result are kept for the check as well. Waiting
        // for each result also keeps the order, as the later steps need u9 to exist.
        while ((frame = admin->next()) && frame->type() != SyncMessageV2Type::commandResult)
            received.push_back(*frame);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->commandResult()->success()) << frame->toString().toStdString();
        received.push_back(*frame);
    }
    // An older file journaled a user with the password.
    m_db.execute("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload) VALUES "
                 "('update', 'update', 'user', 'u9', '{\"id\":\"u9\",\"password\":\"pbkdf2:old\"}')");
    // The snapshot covers the stored rows, and the delta from 0 covers the journal from its start,
    // including the entry inserted by hand above.
    watcher->send(SyncMessageV2::snapshotRequest());
    watcher->send(SyncMessageV2::deltaRequest(0));
    std::optional<SyncMessageV2> frame;
    bool deltaSeen = false;
    // Reading ends at the delta response, and the change events that the watcher got during the
    // steps are collected on the way.
    while (!deltaSeen && (frame = watcher->next())) {
        deltaSeen = frame->type() == SyncMessageV2Type::deltaResponse;
        received.push_back(*frame);
    }
    ASSERT_TRUE(deltaSeen);
    // Read after the password change, so this is the last stored form. Earlier ones are caught by
    // the search for "pbkdf2:" in each encoded frame.
    const std::string hash = std::get<QString>(m_db.scalar("SELECT password FROM users WHERE id = 'u9'")).toStdString();
    for (const SyncMessageV2& message : received)
        EXPECT_FALSE(holdsSecret(message.toJson(), hash) || message.encode().contains("pbkdf2:"))
            << message.toString().left(400).toStdString();
    // Shows that the update did take effect, so the frames checked above came from commands that
    // really wrote.
    EXPECT_EQ(std::get<QString>(m_db.scalar("SELECT name FROM users WHERE id = 'u9'")), "renombrada");
}

} // namespace
} // namespace brixo::test
