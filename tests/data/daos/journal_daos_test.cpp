/*
 * Checks two journals: the sync log, which numbers its entries and is read in pages, and the audit
 * log, which is filtered, read by user and trimmed by date. The number that append returns is also
 * the cursor for getEntriesSince, so a reader continues from the last number it has seen. The sync
 * tests each build their own database, while the audit tests start from three rows that the
 * fixture inserts.
 */
#include "dao_test_database.h"
#include "data/daos/audit_logs_dao.h"
#include "data/daos/sync_logs_dao.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// The values are filled in by position, so their order has to follow the fields of SyncLogEntry.
// The last one, the connection id, is left empty.
SyncLogEntry entry(const QString& entityId) {
    return {QStringLiteral("custom"),  QStringLiteral("update"),
            QStringLiteral("product"), entityId,
            QStringLiteral("{}"),      std::nullopt};
}

TEST(SyncLogsDaoTest, SequenceAndPagesOf500) {
    DaoTestDatabase db;
    const SyncLogsDao dao;
    db.run([&](Connection& connection) {
        // An empty log gives 0 as its last number, and 0 is also the cursor that reads from the
        // beginning.
        EXPECT_EQ(dao.getLastSeq(connection), 0);
        EXPECT_TRUE(dao.getEntriesSince(connection, 0).empty());
        connection.transaction([&] {
            for (int i = 1; i <= 1200; ++i)
                EXPECT_EQ(dao.append(connection, entry(QString::number(i))), i);
        });
        EXPECT_EQ(dao.getLastSeq(connection), 1200);
        // Each item holds a cursor, then the first and last number expected after it. The cursor
        // itself is excluded and a page has at most 500 entries: 500 gives 501 to 1000, and 1000
        // gives the remaining 1200 - 1001 + 1 = 200.
        const std::pair<qint64, std::pair<qint64, qint64>> pages[] = {
            {0, {1, 500}}, {500, {501, 1000}}, {1000, {1001, 1200}}};
        for (const auto& [after, range] : pages) {
            const auto page = dao.getEntriesSince(connection, after);
            // The size is asserted first because front and back are undefined on an empty vector.
            ASSERT_EQ(qint64(page.size()), range.second - range.first + 1) << after;
            EXPECT_EQ(page.front().id, range.first);
            EXPECT_EQ(page.back().id, range.second);
        }
        EXPECT_TRUE(dao.getEntriesSince(connection, 1200).empty());
    });
}

TEST(SyncLogsDaoTest, AnAppendInsideARolledBackTransactionLeavesNoRow) {
    DaoTestDatabase db;
    const SyncLogsDao dao;
    // The exception has to pass through both the transaction, which undoes the append, and db.run,
    // which lets it reach this check.
    EXPECT_THROW(db.run([&](Connection& connection) {
        connection.transaction([&] {
            dao.append(connection, entry(QStringLiteral("p1")));
            throw std::runtime_error("command failed");
        });
    }),
                 std::runtime_error);
    EXPECT_EQ(db.count(QStringLiteral("sync_logs")), 0);
    const auto stored = db.run([&](Connection& connection) {
        dao.append(connection, {QStringLiteral("create"), QStringLiteral("delete"), QStringLiteral("sale"),
                                std::nullopt, QStringLiteral("{\"a\":1}"), QStringLiteral("conn-7")});
        return dao.getEntriesSince(connection, 0);
    });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].opType, QStringLiteral("delete"));
    // An absent entity id comes back as absent, not as an empty string.
    EXPECT_EQ(stored[0].entityId, std::nullopt);
    EXPECT_EQ(stored[0].userId, std::nullopt);
    EXPECT_EQ(stored[0].connectionId, QStringLiteral("conn-7"));
}

// Starts each test with logs a, b and c at 100, 200 and 300 seconds, so the order of the ids is
// also the order of time. Row b has no user and row c no details, which puts null columns in the
// way of the filters.
class AuditLogsDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user goes in first, since two of the logs refer to it.
        m_db.addUser(QStringLiteral("u1"));
        m_db.execute(QStringLiteral(
            "INSERT INTO audit_logs (id, action, entity_type, details, user_id, created_at) VALUES "
            "('a', 'sale', 'sale', 'Venta 1', 'u1', 100), ('b', 'update', 'product', 'Sale price', NULL, "
            "200), "
            "('c', 'login', 'user', NULL, 'u1', 300)"));
    }
    // Keeps the order in which getLogs returns the rows, so a comparison checks the sorting as
    // well as the selection.
    std::vector<QString> ids(const AuditLogFilters& filters) {
        std::vector<QString> result;
        for (const AuditLog& log :
             m_db.run([&](Connection& connection) { return m_dao.getLogs(connection, filters); }))
            result.push_back(log.id);
        return result;
    }

    DaoTestDatabase m_db;
    AuditLogsDao m_dao;
};

TEST_F(AuditLogsDaoTest, FiltersCombineAndDatesAreInclusive) {
    const auto at = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); };
    // Results come newest first. A null search text filters nothing. The search for sale finds b
    // through its details, Sale price, so case is ignored, and finds a through another column, as
    // its details read Venta 1. Both ends of the date range are included: 200 to 300 gives c and
    // b. User u1 has c and a, and a limit of 1 keeps the newer.
    const std::pair<AuditLogFilters, std::vector<QString>> cases[] = {
        {{}, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}},
        {{.searchQuery = QString()}, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}},
        {{.searchQuery = QStringLiteral("sale")}, {QStringLiteral("b"), QStringLiteral("a")}},
        {{.startDate = at(200), .endDate = at(300)}, {QStringLiteral("c"), QStringLiteral("b")}},
        {{.action = AuditAction::login}, {QStringLiteral("c")}},
        {{.userId = QStringLiteral("u1"), .limit = 1}, {QStringLiteral("c")}},
    };
    for (const auto& [filters, expected] : cases)
        EXPECT_EQ(ids(filters), expected);
}

TEST_F(AuditLogsDaoTest, LogAndDeleteOld) {
    m_db.run([&](Connection& connection) {
        // Neither a user nor a role is given; log still stores the row and returns its id, which
        // getById then uses.
        const QString id =
            m_dao.log(connection, {.action = AuditAction::exportData, .entityType = QStringLiteral("x")});
        const auto stored = m_dao.getById(connection, id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->userId, std::nullopt);
        EXPECT_EQ(stored->userRole, std::nullopt);
        EXPECT_EQ(m_dao.deleteOldLogs(connection, QDateTime::fromSecsSinceEpoch(50)), 0);
        EXPECT_EQ(m_dao.deleteOldLogs(connection, QDateTime::fromSecsSinceEpoch(200)), 1); // 200 itself stays
        // Of the two logs of u1, a at 100 seconds has just been deleted, so c is the one left.
        EXPECT_EQ(m_dao.getLogsByUser(connection, QStringLiteral("u1"), 100).size(), 1u);
    });
}

} // namespace
} // namespace brixo::test
