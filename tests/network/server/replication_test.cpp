/*
 * Drives a sync server through test clients and checks the three ways data reaches them: a full
 * snapshot, pages of the sync log, and events pushed as changes commit. The ids of sync_logs tie
 * these together: a snapshot ends with the last id it covers, a delta request starts after a given
 * id, and each event carries its own. Tests sign clients in, send frames and read the answers in
 * order, so frame order is part of what is checked. The fixture puts a recording query service
 * into the server, which shows the entity types each change was reported for.
 */
#include "sync_server_fixture.h"

#include "network/server/query_service.h"

#include <QTest>

namespace brixo::test {
namespace {

// Replaces notifyChange without calling the base, so a notification is noted down and goes no
// further. The names stay in call order with repeats, and the callback given to the base does
// nothing.
class RecordingQueryService final : public QueryService {
public:
    explicit RecordingQueryService(AppDatabase& database)
        : QueryService(database, [](const QString&, const QString&) {}) {}
    void notifyChange(EntityType type) override { notified.push_back(toName(type).toStdString()); }
    std::vector<std::string> notified;
};

class ReplicationTest : public SyncServerTest {
protected:
    ReplicationTest() {
        addUser("admin", "admin", "1234", UserRole::admin, {});
        addUser("waiter", "waiter", "1234", UserRole::waiter, {BrixoModules::pos});
        auto queries = std::make_unique<RecordingQueryService>(m_db.app());
        // The raw pointer has to be taken before the move empties the unique_ptr. The server owns
        // the service from then on, so m_queries can be used only while the server keeps it.
        m_queries = queries.get();
        m_server->setQueryService(std::move(queries));
    }

    // Sync-log rows with the given ids, each an update of product p1 with the payload text.
    void journal(qint64 firstId, qint64 count, const QString& payload = QStringLiteral("{}")) {
        // Writes ids firstId to firstId + count - 1 in one transaction, so journal(1, 1200) is a
        // single commit. A null QString as payload is stored as SQL NULL, which the delta sends as
        // JSON null.
        m_db.run([&](Connection& c) {
            c.transaction([&] {
                for (qint64 id = firstId; id < firstId + count; ++id)
                    c.execute(QStringLiteral("INSERT INTO sync_logs (id, command_type, op_type, entity_type, "
                                             "entity_id, payload) VALUES (?, 'update', 'update', 'product', 'p1', ?)"),
                              {id, payload});
            });
        });
    }

    // A frame without a payload gives a null Json, so a lookup in the result yields null and fails
    // the expectation instead of reading an empty optional.
    static Json payloadOf(const SyncMessageV2& frame) { return frame.payload().value_or(Json()); }

    RecordingQueryService* m_queries = nullptr;
};

TEST_F(ReplicationTest, ASnapshotSendsEveryTableInOrderThenTheJournalPosition) {
    m_db.addProduct("p1", 3);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    ASSERT_TRUE(client->run(Command::update("product", "p1", Json{{"name", "Té"}})).success());
    // The update just run has logged at least one row, so MAX(id) is a number; on an empty log it
    // would be NULL and std::get would throw.
    const qint64 lastSeq = std::get<qint64>(m_db.scalar("SELECT MAX(id) FROM sync_logs"));

    client->send(SyncMessageV2::snapshotRequest());
    // There is one chunk per table, and chunk i must name keys[i]. A new table needs its place in
    // this list as well as a change of the total 32 and the last index 31 below.
    const std::vector<std::string> keys{
        "areas",           "products",        "currencies",   "ingredients",     "users",          "sales",
        "saleItems",       "workingTurns",    "customers",    "suppliers",       "expenses",       "purchases",
        "purchaseItems",   "saleReturns",     "saleReturnItems", "stockMovements", "mermas",        "appSettings",
        "comandas",        "comandaItems",    "preSales",     "cartInstances",   "cartItems",      "productIngredients",
        "userAreas",       "auditLogs",       "exchangeRates", "expenseCategories", "productCategories",
        "fixedExpenses",   "taxes",           "paymentMethods"};
    std::optional<SyncMessageV2> chunk;
    for (size_t i = 0; i < keys.size(); ++i) {
        chunk = client->next();
        ASSERT_TRUE(chunk);
        ASSERT_EQ(chunk->type(), SyncMessageV2Type::snapshotChunk) << i;
        EXPECT_EQ(chunk->entityType(), QString::fromStdString(keys[i]));
        EXPECT_EQ(chunk->chunkIndex(), qint64(i));
        EXPECT_EQ(chunk->totalChunks(), 32);
        EXPECT_EQ(chunk->isLastChunk(), i == 31);
        const Json rows = payloadOf(*chunk)["rows"];
        EXPECT_TRUE(rows.is_array());
        if (keys[i] == "products") {
            EXPECT_EQ(rows[0]["name"], "Té");
        } else if (keys[i] == "suppliers") {
            // A table without rows still gets its chunk, holding an empty array, so the count of
            // chunks doesn't depend on the data.
            EXPECT_EQ(rows, Json::array());
        } else if (keys[i] == "users") {
            // Searching the dumped text finds the word at any depth of the rows, as a key or
            // inside a value.
            EXPECT_EQ(rows.dump().find("password"), std::string::npos);
        }
    }
    EXPECT_EQ(client->expect(SyncMessageV2Type::snapshotEnd).seq(), lastSeq);
}

// The snapshot is read beside the worker, so other clients' commands commit while it is under way: each of
// their changes reaches the loading client once, in the snapshot or as an event after its end.
TEST_F(ReplicationTest, ChangesCommittedDuringASnapshotReachTheLoaderOnce) {
    // p1 is the row the writer keeps renaming. The bulk rows each carry 6000 hex digits, about six
    // million characters in total.
    m_db.addProduct("p1", 3);
    // Pictures make the read long enough for the writer's commands to land inside it.
    m_db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                 "INSERT INTO products (id, name, code, stock, images) SELECT 'bulk-' || i, 'Bulk ' || i, "
                 "'B' || i, 1, '[\"' || hex(randomblob(3000)) || '\"]' FROM n");
    std::unique_ptr<TestClient> loader = signedIn("admin", "1234");
    std::unique_ptr<TestClient> writer = signedIn("admin", "1234");
    constexpr int commands = 40;
    loader->send(SyncMessageV2::snapshotRequest());
    // The commands are sent without waiting for their results, so they can overlap with the
    // snapshot requested just before on the other connection.
    for (int i = 0; i < commands; ++i)
        writer->send(SyncMessageV2::command(Command::update("product", "p1", Json{{"name", "v" + std::to_string(i)}})));
    int results = 0;
    // The count is tested before next() is called, so the loop doesn't wait for another frame
    // after the 40th result. Change events that the writer receives in between are skipped.
    for (std::optional<SyncMessageV2> sent; results < commands && (sent = writer->next());)
        if (sent->type() == SyncMessageV2Type::commandResult && sent->commandResult()->success())
            ++results;
    ASSERT_EQ(results, commands);

    // Read after the 40 results have come in, so that it covers the log rows of those commands.
    const qint64 lastSeq = std::get<qint64>(m_db.scalar("SELECT MAX(id) FROM sync_logs"));
    std::optional<qint64> snapshotSeq;
    bool chunksStarted = false;
    std::vector<qint64> afterEnd;
    // Loading is complete when the end frame has come and the newest known id is lastSeq. With an
    // end at 25 and lastSeq 40, the events up to 40 are still awaited; with an end at 40, no event
    // is needed.
    const auto allArrived = [&] {
        return snapshotSeq && (afterEnd.empty() ? *snapshotSeq : afterEnd.back()) == lastSeq;
    };
    for (std::optional<SyncMessageV2> frame; !allArrived() && (frame = loader->next());) {
        if (frame->type() == SyncMessageV2Type::snapshotChunk)
            chunksStarted = true;
        else if (frame->type() == SyncMessageV2Type::snapshotEnd)
            snapshotSeq = frame->seq();
        else if (frame->type() == SyncMessageV2Type::changeEvent && snapshotSeq)
            afterEnd.push_back(*frame->seq());
        else if (frame->type() == SyncMessageV2Type::changeEvent) {
            // Events ahead of the first chunk are accepted and not counted. Between the first
            // chunk and the end none may arrive.
            EXPECT_FALSE(chunksStarted) << "an event inside the snapshot, seq " << *frame->seq();
        }
    }
    ASSERT_TRUE(snapshotSeq);
    // Reading stopped at lastSeq, so a repeated event sent after it would show up only here.
    EXPECT_TRUE(loader->quietFor(100));
    std::vector<qint64> expected;
    // Each id after the snapshot must arrive once and in order: an end at 25 with lastSeq 40 needs
    // exactly 26 to 40. A gap, a repeat or a swap makes the lists differ.
    for (qint64 seq = *snapshotSeq + 1; seq <= lastSeq; ++seq)
        expected.push_back(seq);
    EXPECT_EQ(afterEnd, expected) << "snapshot seq " << *snapshotSeq;
}

TEST_F(ReplicationTest, AFailedSnapshotReadIsAnsweredWithoutAnEnd) {
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    // Dropped after the client has signed in, so that it is the snapshot read that runs into the
    // missing table.
    m_db.execute("DROP TABLE audit_logs");
    client->send(SyncMessageV2::snapshotRequest());
    const SyncMessageV2 error = client->expect(SyncMessageV2Type::error);
    EXPECT_TRUE(error.errorMessage().value_or(QString()).startsWith("Error sending snapshot: "))
        << error.toString().toStdString();
    // The pong shows that the connection still answers after the failed snapshot.
    client->send(SyncMessageV2::ping());
    client->expect(SyncMessageV2Type::pong);
}

TEST_F(ReplicationTest, TheDeltaPagesTheJournalOrTellsTheClientToTakeASnapshot) {
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    // Returns the next frame whatever its type, so callers can check pages and errors alike. No
    // frame at all becomes a local error frame, which fails the comparison with a readable text.
    const auto delta = [&](qint64 cursor) {
        client->send(SyncMessageV2::deltaRequest(cursor));
        std::optional<SyncMessageV2> answer = client->next();
        return answer ? *answer : SyncMessageV2::error(QStringLiteral("no answer"));
    };
    // Gives fromSeq, toSeq, the number of entries and hasMore. It also checks that the frame's own
    // seq equals toSeq, the cursor for the next page.
    const auto page = [&](qint64 cursor) {
        const SyncMessageV2 answer = delta(cursor);
        EXPECT_EQ(answer.type(), SyncMessageV2Type::deltaResponse) << answer.toString().toStdString();
        const Json payload = payloadOf(answer);
        EXPECT_EQ(answer.seq(), payload["toSeq"].get<qint64>());
        return std::tuple(payload["fromSeq"].get<qint64>(), payload["toSeq"].get<qint64>(),
                          payload["entries"].size(), payload["hasMore"].get<bool>());
    };
    // Cursor 0 is valid on an empty log and gives an empty page, while a cursor beyond the last id
    // is refused as stale.
    EXPECT_EQ(page(0), std::tuple(0, 0, 0u, false));
    EXPECT_EQ(delta(9).errorMessage(), "staleCursor: requested seq 9 > server lastSeq 0");

    journal(1, 1200);
    EXPECT_EQ(page(0), std::tuple(0, 500, 500u, true));
    EXPECT_EQ(page(500), std::tuple(500, 1000, 500u, true));
    EXPECT_EQ(page(1000), std::tuple(1000, 1200, 200u, false));
    EXPECT_EQ(page(1200), std::tuple(1200, 1200, 0u, false));
    // Exactly 500 rows follow 700, and a full page reports more even when it ends at the last id.
    // The client then asks once more from 1200 and gets an empty page with hasMore false.
    EXPECT_EQ(page(700), std::tuple(700, 1200, 500u, true));
    EXPECT_EQ(page(1200), std::tuple(1200, 1200, 0u, false));

    // Ids 1100 to 1200 remain. A client at 3 needs 4 next, which is gone, so a page starting at
    // 1100 would silently skip changes; it gets an error instead.
    m_db.execute("DELETE FROM sync_logs WHERE id < 1100");
    EXPECT_EQ(delta(3).errorMessage(), "staleCursor: sync log gap (first available seq 1100 > 4)");
    EXPECT_EQ(delta(1300).errorMessage(), "staleCursor: requested seq 1300 > server lastSeq 1200");
}

TEST_F(ReplicationTest, DeltaEntriesCarryTheStoredRowWithoutSecrets) {
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    journal(1, 1, QString());
    // Written by hand because journal() only makes rows for product p1, and this one needs a user
    // payload with fields that must not be sent.
    m_db.execute("INSERT INTO sync_logs (id, command_type, op_type, entity_type, entity_id, payload) VALUES "
                 "(2, 'update', 'update', 'user', 'u1', '{\"id\":\"u1\",\"password\":\"pbkdf2:x\",\"token\":\"t\",\"name\":\"ana\"}')");
    client->send(SyncMessageV2::deltaRequest(0));
    const Json entries = payloadOf(client->expect(SyncMessageV2Type::deltaResponse))["entries"];
    ASSERT_EQ(entries.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries[0].items())
        keys.push_back(key);
    // Comparing lists pins the order of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "commandType", "opType", "entityType", "entityId", "payload", "createdAt"}));
    EXPECT_TRUE(entries[0]["payload"].is_null());
    EXPECT_EQ(entries[1]["payload"].dump(), R"({"id":"u1","name":"ana"})");

    // One stored payload that can't be parsed turns the whole answer into an error, although rows
    // 1 and 2 were delivered a moment ago.
    journal(3, 1, QStringLiteral("{not json"));
    client->send(SyncMessageV2::deltaRequest(0));
    const SyncMessageV2 error = client->expect(SyncMessageV2Type::error);
    EXPECT_TRUE(error.errorMessage().value_or(QString()).startsWith("Error sending delta: ")) << error.toString().toStdString();
}

TEST_F(ReplicationTest, CommittedChangesReachEverySignedInClientBeforeTheSendersResult) {
    m_db.addProduct("p1", 5);
    m_db.addProduct("p2", 5);
    m_db.addCartInstance("c1", "waiter");
    // Fills the cart through the DAO before the clients connect, so the addItem command below
    // works on a cart that already holds both products.
    m_db.run([this](Connection& connection) {
        m_db.app().cartDao().addItemToCart(connection, "c1", "p1", 1);
        m_db.app().cartDao().addItemToCart(connection, "c1", "p2", 1);
    });
    std::unique_ptr<TestClient> sender = signedIn("waiter", "1234");
    std::unique_ptr<TestClient> watcher = signedIn("admin", "1234");
    // This client has said hello but never signs in, so it must receive no events.
    std::unique_ptr<TestClient> greeted = connectClient();
    greeted->hello();
    // Taken once the three connections are up, so that their greeting and sign-in traffic stays
    // out of the difference.
    const qint64 sentBefore = m_server->charactersSent();

    sender->send(SyncMessageV2::command(
        Command::custom("addItem", "cart", QStringLiteral("c1"), Json{{"productId", "p1"}, {"quantity", 1}})));
    std::vector<std::pair<std::string, qint64>> senderEvents;
    std::optional<SyncMessageV2> frame;
    // Collects events until the first frame of another type, which must be the result. An event
    // sent after the result would therefore be missing from the count of four.
    while ((frame = sender->next()) && frame->type() == SyncMessageV2Type::changeEvent)
        senderEvents.emplace_back(frame->entityType()->toStdString(), *frame->seq());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->type(), SyncMessageV2Type::commandResult);
    // The cart action's audit row is journalled with it, first.
    ASSERT_EQ(senderEvents.size(), 4u);
    EXPECT_EQ(senderEvents[0].first, "auditLog");
    EXPECT_EQ(senderEvents[1].first, "cartInstance");
    EXPECT_EQ(senderEvents[2].second, senderEvents[1].second + 1);
    // The result carries the id of the last event, so a sender that has its result has already
    // seen the changes up to that id.
    EXPECT_EQ(senderEvents[3].second, frame->commandResult()->seq());
    for (const auto& [entity, seq] : senderEvents) {
        // The other signed-in client must get the same events with the same ids in the same order.
        const SyncMessageV2 event = watcher->expect(SyncMessageV2Type::changeEvent);
        EXPECT_EQ(event.entityType(), QString::fromStdString(entity));
        EXPECT_EQ(event.seq(), seq);
    }
    EXPECT_TRUE(greeted->quietFor(100));
    // Three clients listed, so each event counts three times besides the result.
    EXPECT_GE(m_server->charactersSent() - sentBefore, 3 * 3 * 100);
    // Six notifications come from four events, because a change can be reported for related types
    // besides its own.
    EXPECT_EQ(m_queries->notified, (std::vector<std::string>{"auditLog", "cartInstance", "cartItem", "preSale",
                                                             "cartItem", "cartItem"}));
}

TEST_F(ReplicationTest, ASingleChangeIsSanitizedAndMarksItsSideEffects) {
    // No client is connected yet, and then the query service isn't told of the change either.
    m_server->broadcastChange("update", Json{{"id", "u1"}}, "u1", "user", 1);
    EXPECT_TRUE(m_queries->notified.empty());

    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    struct Case {
        const char* entityType;
        Json data;
        const char* sentData;
        std::vector<std::string> notified;
    };
    // Null data goes out as an empty object. The event keeps the name it was given, such as
    // "return", while the notifications use the names of the entity types. An unknown name is
    // still broadcast but notifies nothing.
    const Case cases[] = {
        {"user", Json{{"id", "u1"}, {"password", "pbkdf2:x"}, {"token", "t"}}, R"({"id":"u1"})", {"user", "userArea"}},
        {"user", Json(), "{}", {"user", "userArea"}},
        {"sale", Json{{"id", "s1"}}, R"({"id":"s1"})", {"sale", "saleItem", "product", "ingredient"}},
        {"tax", Json{{"id", "t1"}}, R"({"id":"t1"})", {"tax"}},
        {"return", Json{{"id", "r1"}}, R"({"id":"r1"})", {"saleReturn", "saleReturnItem", "saleItem", "sale", "product", "ingredient"}},
        {"bogus", Json{{"id", "b"}}, R"({"id":"b"})", {}},
    };
    qint64 seq = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entityType);
        // The recorder adds to its list, so it is emptied before each case. The ids run from 11 to
        // 16, which ties each event to its own case.
        m_queries->notified.clear();
        m_server->broadcastChange("update", c.data, "x", QString::fromLatin1(c.entityType), ++seq);
        const SyncMessageV2 event = client->expect(SyncMessageV2Type::changeEvent);
        EXPECT_EQ(event.seq(), seq);
        EXPECT_EQ(event.entityType(), QString::fromLatin1(c.entityType));
        EXPECT_EQ(payloadOf(event)["data"].dump(), c.sentData);
        EXPECT_EQ(payloadOf(event)["commandType"], "update");
        EXPECT_EQ(m_queries->notified, c.notified);
    }
}

} // namespace
} // namespace brixo::test
