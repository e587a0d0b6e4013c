/*
 * Follows live queries from a client's watch to the messages that a change brings it. After the
 * first full result, a test writes rows, calls changed(), and the query service waits briefly,
 * runs the query again, compares the rows with those it sent last and sends a delta, a full result
 * or nothing. Timing is part of what is tested, so quiet periods and run counters stand beside the
 * message checks. The server, the sockets and the database come from the base fixture, and each
 * test signs in as the one administrator added by the constructor.
 */
#include "core/logging/app_logger.h"
#include "data/database/database.h"
#include "data/database/worker_hold.h"
#include "network/server/query_service.h"
#include "signal_waits.h"
#include "sync_server_fixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// Live queries over real sockets: a signed-in client watches, the test changes rows in the file and tells
// the server's live queries which type changed, as a committed change would.
class LiveQueryTest : public SyncServerTest {
protected:
    LiveQueryTest() { addUser("admin", "admin", "1234", UserRole::admin, {}); }

    QueryService& queries() { return *m_server->queryService(); }

    // Ids are padded to two digits, c01 to c10, so that text order equals number order. The
    // conditions such as id <= 'c04' below depend on it: unpadded, c10 would sort before c4.
    void addCustomers(int count) {
        for (int i = 1; i <= count; ++i)
            addCustomer(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Each row is created one second after the one before, also across calls, so no two customers
    // of a test share a creation time and a result sorted by it has one possible order.
    void addCustomer(const QString& id) {
        m_db.execute(QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES (?, ?, ?)"),
                     {id, QStringLiteral("Cliente ") + id, qint64(1700000000) + m_customers++});
    }
    // The tests write with plain SQL and call this afterwards. The order matters, because a
    // refresh started earlier could read the old rows.
    void changed(EntityType type) { queries().notifyChange(type); }

    // Sends the watch and returns its first rows.
    static Json watch(TestClient& client, const QString& queryId, const QString& queryType,
                      const Json& params = Json::object()) {
        client.send(SyncMessageV2::watchQueryRequest(queryId, queryType, params));
        // Waits for the full update that answers the watch, so a caller may change rows as soon as
        // this returns without racing the first result.
        const Json payload = client.expect(SyncMessageV2Type::queryUpdate).payload().value_or(Json());
        EXPECT_EQ(payload["queryId"], queryId.toStdString());
        return payload["rows"];
    }

    qint64 m_customers = 0;
};

TEST_F(LiveQueryTest, ARefreshSendsADeltaOrTheWholeResultByHowMuchChanged) {
    struct Case {
        const char* name;
        int rows;
        const char* change;
        // "delta", "full" or "nothing".
        const char* sent;
        // The first three are compared for a delta and the last for a full update; the others stay
        // 0 and are not looked at.
        size_t added, updated, removed, fullRows;
    };
    // Up to half of the rows changed goes out as a delta, and clearly more than half as the whole
    // result: 3 of 6 is a delta, while 4 of 6 and 6 of 10 are full. Removed rows count as changes
    // too, so an emptied table is sent as a full result with no rows. A write that leaves every
    // value as it was sends nothing.
    const Case cases[] = {
        {"one row added to ten", 10, "INSERT INTO customers (id, name) VALUES ('c99', 'Nuevo')", "delta", 1,
         0, 0, 0},
        {"three of six changed", 6, "UPDATE customers SET phone = '1' WHERE id IN ('c01', 'c02', 'c03')",
         "delta", 0, 3, 0, 0},
        {"four of six changed", 6, "UPDATE customers SET phone = '1' WHERE id <= 'c04'", "full", 0, 0, 0, 6},
        {"six of ten changed", 10, "UPDATE customers SET phone = '1' WHERE id <= 'c06'", "full", 0, 0, 0, 10},
        {"two of ten removed", 10, "DELETE FROM customers WHERE id IN ('c01', 'c02')", "delta", 0, 0, 2, 0},
        {"emptied", 4, "DELETE FROM customers", "full", 0, 0, 0, 0},
        {"rewritten with the same values", 5, "UPDATE customers SET name = name", "nothing", 0, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's rows without announcing it; that case's client is already
        // destroyed, so nobody is watching them.
        m_db.execute(QStringLiteral("DELETE FROM customers"));
        addCustomers(c.rows);
        std::unique_ptr<TestClient> client = signedIn("admin", "1234");
        // A key of its own per case: the rows of the last case's key are still in the cache.
        EXPECT_EQ(watch(*client, "q1", "customers.all", Json{{"case", ++n}}).size(), size_t(c.rows));

        m_db.execute(QString::fromLatin1(c.change));
        changed(EntityType::customer);
        if (std::string(c.sent) == "nothing") {
            // The 400 ms have to outlast the debounce and the query itself, otherwise the silence
            // would prove nothing.
            EXPECT_TRUE(client->quietFor(400));
            continue;
        }
        const SyncMessageV2 update =
            client->expect(std::string(c.sent) == "delta" ? SyncMessageV2Type::queryDeltaUpdate
                                                          : SyncMessageV2Type::queryUpdate);
        const Json payload = update.payload().value_or(Json());
        EXPECT_EQ(payload["queryId"], "q1");
        // The first refresh after a watch carries number 0.
        EXPECT_EQ(payload["updateSeq"], 0);
        if (update.type() == SyncMessageV2Type::queryUpdate) {
            EXPECT_EQ(payload["rows"].size(), c.fullRows);
            continue;
        }
        EXPECT_EQ(payload["added"].size(), c.added);
        EXPECT_EQ(payload["updated"].size(), c.updated);
        EXPECT_EQ(payload["removed"].size(), c.removed);
        // A delta names the ids of the whole new result in order, not just the changed ones: 11
        // after one row is added to ten, 8 after two of ten are removed.
        const auto left = std::get<qint64>(m_db.scalar("SELECT COUNT(*) FROM customers"));
        EXPECT_EQ(payload["orderedIds"].size(), size_t(left));
        // The order is part of the check: c02, the newer of the two, comes first.
        if (c.removed > 0) {
            EXPECT_EQ(payload["removed"], Json::parse(R"(["c02", "c01"])"));
        }
    }
}

// Report rows carry no id: the whole result goes again, and only when its text changed.
TEST_F(LiveQueryTest, AReportWithoutIdsIsSentWholeOnlyWhenItsTextChanged) {
    // Stock 4 at a price of 2.5 gives 10; the stock of 6 set later gives 15.
    m_db.addProduct("p1", 4, 2.5);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    EXPECT_EQ(watch(*client, "q1", "watchInventoryValuation:sale")[0]["productsValue"], 10.0);

    // A new name touches a table the report reads, so the query is due again, but its figures stay
    // the same and nothing is sent.
    m_db.execute(QStringLiteral("UPDATE products SET name = 'Otro' WHERE id = 'p1'"));
    changed(EntityType::product);
    EXPECT_TRUE(client->quietFor(400));

    m_db.execute(QStringLiteral("UPDATE products SET stock = 6 WHERE id = 'p1'"));
    changed(EntityType::product);
    const Json rows = client->expect(SyncMessageV2Type::queryUpdate).payload().value_or(Json())["rows"];
    EXPECT_EQ(rows[0]["productsValue"], 15.0);
}

TEST_F(LiveQueryTest, ChangesCloseTogetherMakeOneRefreshRunAndNoneNobodyReads) {
    addCustomers(10);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    watch(*client, "q1", "customers.all");

    // customers.all does not read suppliers, so this change must reach nobody.
    changed(EntityType::supplier);
    EXPECT_TRUE(client->quietFor(400));

    const qint64 runsBefore = queries().refreshRuns();
    // The changes are 100 ms apart, less than the debounce, so each one pushes the run back. One
    // run then picks up all five rows and sends them in a single delta.
    for (int i = 0; i < 5; ++i) {
        addCustomer(QStringLiteral("n%1").arg(i));
        changed(EntityType::customer);
        QTest::qWait(100);
    }
    const Json payload = client->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json());
    EXPECT_EQ(payload["added"].size(), 5u);
    EXPECT_TRUE(client->quietFor(400));
    // Counts runs rather than messages, since a surplus run that found the same rows would send
    // nothing and go unnoticed.
    EXPECT_EQ(queries().refreshRuns() - runsBefore, 1);
}

// Changes that never leave a quiet gap still refresh the watchers at least once a second.
TEST_F(LiveQueryTest, ChangesThatKeepComingStillRefreshEverySecond) {
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    watch(*client, "q1", "customers.all");
    std::vector<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    // Connected after the first result has arrived, so only refreshes are timed.
    QObject::connect(&client->socket(), &QWebSocket::textMessageReceived,
                     [&] { arrivals.push_back(clock.elapsed()); });
    // With a change every 100 ms the debounce alone would never run out. Over 3.5 seconds, one
    // refresh a second makes at least three arrivals; the limit of 1,300 ms leaves 300 ms for the
    // query and the delivery.
    for (int i = 0; clock.elapsed() < 3500; ++i) {
        addCustomer(QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')));
        changed(EntityType::customer);
        QTest::qWait(100);
    }
    ASSERT_GE(arrivals.size(), 3u) << arrivals.size();
    EXPECT_LE(arrivals.front(), 1300);
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_LE(arrivals[i] - arrivals[i - 1], 1300) << i;
}

// A run that becomes due while another waits for the database starts when that one ends, never beside it.
TEST_F(LiveQueryTest, ARunDueWhileAnotherIsUnderWayStartsWhenItEnds) {
    addCustomers(2);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    watch(*client, "q1", "customers.all");
    addCustomer("n1");
    const qint64 runsBefore = queries().refreshRuns();
    // The first run waits for its query while the worker is held.
    WorkerHold hold(m_db.app().database());
    changed(EntityType::customer);
    // A run is counted when it starts, so the counter moves although the query is still held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries().refreshRuns() == runsBefore + 1; }, test::loadedWaitMs));
    changed(EntityType::customer);
    // Long enough for the second change to become due. The counter must not move, because the
    // first run has not ended.
    QTest::qWait(400);
    EXPECT_EQ(queries().refreshRuns(), runsBefore + 1);
    hold.letGo();
    // The first run reads its rows after the release and already finds n1, which was added before
    // either change was announced.
    EXPECT_EQ(client->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["added"].size(),
              1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queries().refreshRuns() == runsBefore + 2; }, test::loadedWaitMs));
    // The second run read the same rows: nothing more goes out.
    EXPECT_TRUE(client->quietFor(300));
}

// A refresh whose query fails is logged and sends nothing; the watch stays and the next change reaches it.
TEST_F(LiveQueryTest, ARefreshThatFailsIsLoggedAndTheWatchGoesOn) {
    // Two rows to begin with, so that adding one later stays within the share that goes out as a
    // delta.
    addCustomers(2);
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    watch(*client, "q1", "customers.all");
    QStringList logged;
    AppLogger::setSink([&](const LogRecord& record) { logged.append(record.message); });
    // Declared after the list that the sink writes to, so it is destroyed first and the sink is
    // gone before the list is, even when the test leaves early.
    struct SinkReset {
        ~SinkReset() { AppLogger::setSink({}); }
    } reset;

    // With the table renamed the query cannot run. Nothing has to be closed or watched again:
    // renaming it back is enough for the next refresh.
    m_db.execute(QStringLiteral("ALTER TABLE customers RENAME TO customers_gone"));
    changed(EntityType::customer);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(logged.begin(), logged.end(), [](const QString& line) {
                return line.startsWith(QStringLiteral("Error refreshing query customers.all: "));
            });
        }, test::loadedWaitMs))
        << logged.join(u'\n').toStdString();
    EXPECT_TRUE(client->quietFor(300));

    m_db.execute(QStringLiteral("ALTER TABLE customers_gone RENAME TO customers"));
    addCustomer("n1");
    changed(EntityType::customer);
    // The failed run left the last good rows in place for comparison, so n1 alone counts as added
    // and not the whole table.
    EXPECT_EQ(client->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["added"].size(),
              1u);
}

TEST_F(LiveQueryTest, ClientsWatchingOneQueryShareItsEntryUnderTheirOwnIds) {
    addCustomers(2);
    std::unique_ptr<TestClient> first = signedIn("admin", "1234");
    std::unique_ptr<TestClient> second = signedIn("admin", "1234");
    // The two watches name the same parameters in a different order, which gives one key and so
    // one entry.
    watch(*first, "mine", "customers.all", Json::parse(R"({"a": 1, "b": [2, 3]})"));
    const qint64 reads = queries().databaseReads();
    watch(*second, "yours", "customers.all", Json::parse(R"({"b": [2, 3], "a": 1})"));
    EXPECT_EQ(queries().registry().entries().size(), 1u);
    // The second watch within the cache life reads nothing.
    EXPECT_EQ(queries().databaseReads(), reads);

    // One refresh serves both clients, but each message carries the id its receiver chose.
    addCustomer("c77");
    changed(EntityType::customer);
    EXPECT_EQ(first->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["queryId"],
              "mine");
    EXPECT_EQ(second->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["queryId"],
              "yours");
}

// A client that writes and reads back at once (a cart made, then the user's carts listed) gets the new
// rows although the refresh run is still a debounce away.
TEST_F(LiveQueryTest, AWatchAskedRightAfterAChangeReadsTheChangedRows) {
    addCustomers(1);
    std::unique_ptr<TestClient> watching = signedIn("admin", "1234");
    std::unique_ptr<TestClient> writing = signedIn("admin", "1234");
    EXPECT_EQ(watch(*watching, "before", "customers.all").size(), 1u);
    addCustomer("c77");
    // The announcement must drop the cached rows at once and not wait for the refresh. Otherwise
    // the second watch, which has the same key, would be answered with the one old row.
    changed(EntityType::customer);
    EXPECT_EQ(watch(*writing, "after", "customers.all").size(), 2u);
}

// Query ids are unique only within one client: an unwatch ends the sender's watch and no other.
TEST_F(LiveQueryTest, AnUnwatchEndsOnlyTheSendersWatch) {
    addCustomers(2);
    std::unique_ptr<TestClient> first = signedIn("admin", "1234");
    std::unique_ptr<TestClient> second = signedIn("admin", "1234");
    watch(*first, "q1", "customers.all");
    watch(*second, "q1", "customers.all");

    first->send(SyncMessageV2::unwatchQueryRequest("q1"));
    // An unwatch gets no answer. The short silence checks this and also gives the server time to
    // handle the request before the change is announced.
    EXPECT_TRUE(first->quietFor(100));
    addCustomer("c77");
    changed(EntityType::customer);
    EXPECT_EQ(second->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["queryId"],
              "q1");
    EXPECT_TRUE(first->quietFor(300));

    // A new watch with the ended id starts again from a full update.
    watch(*first, "q1", "customers.all");
    addCustomer("c78");
    changed(EntityType::customer);
    // The full update sent for the new watch already held c77, so only c78 is new.
    EXPECT_EQ(first->expect(SyncMessageV2Type::queryDeltaUpdate).payload().value_or(Json())["added"].size(),
              1u);
}

TEST_F(LiveQueryTest, ADisconnectedClientsWatchesAreGone) {
    addCustomers(2);
    m_db.addProduct("p1", 1);
    std::unique_ptr<TestClient> leaving = signedIn("admin", "1234");
    std::unique_ptr<TestClient> staying = signedIn("admin", "1234");
    watch(*leaving, "q1", "customers.all");
    watch(*leaving, "q2", "products.all");
    watch(*staying, "q3", "products.all");

    leaving->socket().close();
    // The server learns of the closing through its event loop, so the registry may be looked at
    // only once the client count has dropped.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->clientCount() == 1; }, test::loadedWaitMs));
    // customers.all lost its only watcher and is gone; products.all stays, with q3 as its one
    // subscription.
    ASSERT_EQ(queries().registry().entries().size(), 1u);
    EXPECT_EQ(queries().registry().entries()[0]->queryType, "products.all");
    ASSERT_EQ(queries().registry().entries()[0]->subscriptions.size(), 1u);

    m_db.execute(QStringLiteral("UPDATE products SET stock = 5"));
    changed(EntityType::product);
    // The single product changed, which is all of the rows, so a full update is expected and not a
    // delta.
    EXPECT_EQ(staying->expect(SyncMessageV2Type::queryUpdate).payload().value_or(Json())["queryId"], "q3");
}

TEST_F(LiveQueryTest, AFailedWatchIsAnsweredWithItsIdAndLeavesNoEntry) {
    struct Case {
        const char* type;
        const char* params;
        // Null where the wording comes from deeper down; then only the prefix is checked.
        const char* error;
    };
    const Case cases[] = {
        {"watchEverything:sale", "{}",
         "Query error: Unsupported operation: Unknown queryType: watchEverything:sale"},
        {"getById:Product", "{}", "Query error: Unsupported operation: Unknown queryType: getById:Product"},
        {"getComandasWithItemsByAreas:comanda", R"({"status": "Listo"})", nullptr},
        {"watchSalesByDay:sale", R"({"startDate": "ayer"})", nullptr},
        {"getById:product", R"({"id": 7})", nullptr},
    };
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        client->send(SyncMessageV2::watchQueryRequest("q1", c.type, Json::parse(c.params)));
        const SyncMessageV2 error = client->expect(SyncMessageV2Type::error);
        // The payload holds the query id and nothing else, which is how a client finds the watch
        // that failed.
        EXPECT_EQ(error.payload().value_or(Json()), Json({{"queryId", "q1"}}));
        const QString text = error.errorMessage().value_or(QString());
        if (c.error)
            EXPECT_EQ(text, c.error);
        else
            EXPECT_TRUE(text.startsWith("Query error: ")) << text.toStdString();
        // Checked after every case, because an entry left behind would be refreshed, and would
        // fail, again and again. It also leaves q1 free for the next case.
        EXPECT_TRUE(queries().registry().entries().empty());
    }
    // A watch without any parameters is accepted, and an empty table is answered with an empty
    // array, not with null.
    client->send(SyncMessageV2::watchQueryRequest("q2", "products.all", std::nullopt));
    EXPECT_EQ(client->expect(SyncMessageV2Type::queryUpdate).payload().value_or(Json())["rows"],
              Json::array());
}

// The server's own frames count the live queries' characters too.
TEST_F(LiveQueryTest, QueryFramesJoinTheCharactersSent) {
    std::unique_ptr<TestClient> client = signedIn("admin", "1234");
    const qint64 before = m_server->charactersSent();
    watch(*client, "q1", "hasUsers:user");
    // The answer is one small row, so the limit is a loose lower bound that leaves the exact
    // wording of the frame open.
    EXPECT_GT(m_server->charactersSent(), before + 40);
}

} // namespace
} // namespace brixo::test
