/*
 * Checks the full snapshot and the journal page that a client uses to catch up with the database.
 * The tests read through coroutines that are waited on synchronously, covering the order of the
 * tables, the shape of user rows, the cut-off of audit entries and paging by sequence number. The
 * last one mixes queued commands with snapshots and compares each stock with the journal position
 * the snapshot claims.
 */
#include "crud_test_service.h"
#include "network/custom_commands/sync_snapshot.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The order matters as much as the names, because the first test compares this list with the
// snapshot's keys position by position. A new table has to be added at the place where the
// snapshot emits it.
const std::vector<std::string> tableKeys = {
    "areas",          "products",      "currencies",        "ingredients",        "users",
    "sales",          "saleItems",     "workingTurns",      "customers",          "suppliers",
    "expenses",       "purchases",     "purchaseItems",     "saleReturns",        "saleReturnItems",
    "stockMovements", "mermas",        "appSettings",       "comandas",           "comandaItems",
    "preSales",       "cartInstances", "cartItems",         "productIngredients", "userAreas",
    "auditLogs",      "exchangeRates", "expenseCategories", "productCategories",  "fixedExpenses",
    "taxes",          "paymentMethods"};

// waitFor needs a default-constructible result; ConsistentSnapshot is one.
ConsistentSnapshot snapshotOf(AppDatabase& database) {
    return QCoro::waitFor(getConsistentSnapshot(database));
}

class SyncSnapshotTest : public testing::Test {
protected:
    test::CrudTestService m;
};

TEST_F(SyncSnapshotTest, AnEmptyDatabaseGivesEveryKeyInOrderWithNoRowsAndSeqZero) {
    // These tables are emptied first because a row left in them would fail the check for empty
    // arrays. SQL cannot bind a table name as a parameter, hence the text substitution.
    for (const char* table : {"expense_categories", "payment_methods", "app_settings"})
        m.db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    const ConsistentSnapshot snapshot = snapshotOf(m.db.app());

    std::vector<std::string> keys;
    for (const auto& [key, rows] : snapshot.tables.items()) {
        keys.push_back(key);
        EXPECT_EQ(rows, Json::array()) << key;
    }
    EXPECT_EQ(keys, tableKeys);
    EXPECT_EQ(snapshot.lastSeq, 0);
}

TEST_F(SyncSnapshotTest, UsersCarryTheirModulesAndNoPassword) {
    m.db.addUser("u1");
    m.db.execute(
        "INSERT INTO permissions (id, user_id, module) VALUES ('m1', 'u1', 'pos'), ('m2', 'u1', 'reports')");

    const Json users = snapshotOf(m.db.app()).tables["users"];

    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]["modules"], Json({"pos", "reports"}));
    EXPECT_FALSE(users[0].contains("password"));
    // The dump covers the whole row, so the quoted value would be found under whatever key it
    // appeared.
    EXPECT_EQ(users[0].dump().find("\"x\""), std::string::npos);
}

TEST_F(SyncSnapshotTest, TheOldestAuditEntryBeyondTheLimitIsLeftOut) {
    // Inserts one row more than the limit, with created_at rising with i, so a1 is the oldest and
    // the one that must drop out.
    m.db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO audit_logs (id, action, entity_type, created_at) "
                 "SELECT 'a' || i, 'create', 'product', 1600000000 + i FROM n",
                 {qint64(snapshotAuditLimit + 1)});

    const Json logs = snapshotOf(m.db.app()).tables["auditLogs"];

    ASSERT_EQ(logs.size(), std::size_t(snapshotAuditLimit));
    // Entries come newest first. The literal id also pins the limit: 100001 rows were inserted, so
    // 100000 are kept, down to a2.
    EXPECT_EQ(logs.front()["id"], "a100001");
    EXPECT_EQ(logs.back()["id"], "a2");
}

TEST_F(SyncSnapshotTest, EntriesSinceGiveOnePageInOrder) {
    m.db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                 "INSERT INTO sync_logs (id, command_type, entity_type, payload) "
                 "SELECT i, 'update', 'product', '{}' FROM n");

    const std::vector<SyncLog> page = QCoro::waitFor(getEntriesSince(m.db.app(), 0));
    const qint64 last = QCoro::waitFor(getLastSeq(m.db.app()));

    // A page stops at 500 of the 1200 entries, while getLastSeq gives the end of the whole
    // journal, not of the page.
    ASSERT_EQ(page.size(), 500u);
    EXPECT_EQ(page.front().id, 1);
    EXPECT_EQ(page.back().id, 500);
    EXPECT_EQ(last, 1200);
    // The given sequence number is exclusive: asking from the last entry returns nothing.
    EXPECT_TRUE(QCoro::waitFor(getEntriesSince(m.db.app(), last)).empty());
}

// Collects everything in one coroutine so that the test waits once. Results keep the order of the
// commands, which the test needs to match them with their deltas. The vectors are taken by
// reference and must outlive the wait.
QCoro::Task<bool> awaitAll(std::vector<QCoro::Task<CommandResult>>& commands,
                           std::vector<CommandResult>& results,
                           std::vector<QCoro::Task<ConsistentSnapshot>>& reads,
                           std::vector<ConsistentSnapshot>& snapshots) {
    for (QCoro::Task<CommandResult>& command : commands)
        results.push_back(co_await std::move(command));
    for (QCoro::Task<ConsistentSnapshot>& read : reads)
        snapshots.push_back(co_await std::move(read));
    co_return true;
}

// Snapshots queued between stock-delta commands: each holds exactly the deltas journalled at or below its
// sequence number, so a client that applies the later entries counts none twice and misses none.
TEST_F(SyncSnapshotTest, EachSnapshotHoldsTheDeltasJournalledUpToItsSeq) {
    constexpr qint64 start = 1000;
    m.db.addProduct("p1", start);
    std::vector<qint64> deltas;
    std::vector<QCoro::Task<CommandResult>> commands;
    std::vector<QCoro::Task<ConsistentSnapshot>> reads;
    // Commands are started without waiting for them, and a snapshot is requested after i = 1, 5, 9
    // and so on up to 197, which makes 50.
    for (int i = 0; i < 200; ++i) {
        deltas.push_back(i % 3 == 0 ? -2 : 3);
        commands.push_back(m.service.execute(
            Command::update("product", "p1", Json{{"stockDelta", deltas.back()}}), m.users));
        if (i % 4 == 1)
            reads.push_back(getConsistentSnapshot(m.db.app()));
    }
    std::vector<CommandResult> results;
    std::vector<ConsistentSnapshot> snapshots;
    ASSERT_TRUE(QCoro::waitFor(awaitAll(commands, results, reads, snapshots)));

    ASSERT_EQ(snapshots.size(), 50u);
    for (const ConsistentSnapshot& snapshot : snapshots) {
        qint64 expected = start;
        for (std::size_t i = 0; i < results.size(); ++i) {
            ASSERT_TRUE(results[i].success());
            // Only deltas at or below the snapshot's sequence number count. If it covers just the
            // first two commands, the stock must be 1000 - 2 + 3 = 1001.
            if (*results[i].seq() <= snapshot.lastSeq)
                expected += deltas[i];
        }
        EXPECT_EQ(snapshot.tables["products"][0]["stock"], expected) << "at seq " << snapshot.lastSeq;
    }
    // Guards the loop above against passing trivially: the snapshots must have been taken at
    // different points among the commands, not all before or all after them.
    EXPECT_GT(snapshots.front().lastSeq, 0);
    EXPECT_LT(snapshots.front().lastSeq, snapshots.back().lastSeq);
}

} // namespace
} // namespace brixo
