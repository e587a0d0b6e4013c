/*
 * Checks how an incoming operation finds the rule for its entity and what stays in the database
 * when a rule skips or fails. The fixture seeds one cart holding a single line, and the tests send
 * changes through the base class helpers, then read the tables back with SQL. Two tests call the
 * replica directly: one inside a transaction that is already open, the other through the coroutine
 * overload, which needs waitFor to drive it.
 */
#include "core/logging/app_logger.h"
#include "replica_test_fixture.h"

#include <QCoroTask>

namespace brixo {
namespace {

class ReplicaDispatchTest : public test::ReplicaTest {
protected:
    // The seeded line has the id l1, while later changes address it as c1_p1, so a replaced line
    // can be told from an untouched one by its id.
    ReplicaDispatchTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 5);
        m_db.addCartInstance("c1", "u1");
        m_db.execute("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES ('l1', "
                     "'c1', 'p1', 1)");
    }
};

TEST_F(ReplicaDispatchTest, EntityNamesReachTheirRules) {
    // The name "cart" is ambiguous and the payload settles it: a non-null productId means a line,
    // while a null one, a missing one or no payload means the instance. Unknown and empty names
    // give nullopt.
    const std::vector<std::tuple<const char*, std::optional<Json>, std::optional<EntityType>>> cases{
        {"cart", Json{{"productId", "p1"}}, EntityType::cartItem},
        {"cart", Json{{"productId", nullptr}}, EntityType::cartInstance},
        {"cart", Json::object(), EntityType::cartInstance},
        {"cart", std::nullopt, EntityType::cartInstance},
        {"return", Json::object(), EntityType::saleReturn},
        {"RETURN", Json::object(), EntityType::saleReturn},
        {"saleReturn", Json::object(), EntityType::saleReturn},
        {"SaleReturnItem", Json::object(), EntityType::saleReturnItem},
        {"foo", Json::object(), std::nullopt},
        {"", Json::object(), std::nullopt},
    };
    for (const auto& [name, data, expected] : cases) {
        const Operation op(QStringLiteral("op"), OperationType::update, QString::fromUtf8(name),
                           QStringLiteral("x"), data, QDateTime::currentDateTime());
        EXPECT_EQ(ClientDatabaseOperations::normalizeEntityType(op), expected) << name;
    }
}

TEST_F(ReplicaDispatchTest, CartDeleteWithoutDataRemovesTheInstanceAndItsLines) {
    // With no payload "cart" resolves to the instance, so c1 is taken as a cart id and the seeded
    // line goes with it.
    remove("cart", "c1");
    EXPECT_EQ(m_db.count("cart_instances"), 0);
    EXPECT_EQ(m_db.count("cart_items"), 0);
}

TEST_F(ReplicaDispatchTest, UnknownEntityWritesNothingAndLogsOnce) {
    std::vector<LogRecord> records;
    AppLogger::setSink([&records](const LogRecord& record) { records.push_back(record); });
    update("foo", "x", Json{{"id", "x"}, {"name", "n"}});
    // The sink holds a reference to the local vector, so it is reset before the ASSERT below,
    // which can leave the test early.
    AppLogger::setSink({});
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].level, LogLevel::Warning);
    EXPECT_EQ(records[0].message, "Unknown entity type \"foo\", skipping operation");
}

TEST_F(ReplicaDispatchTest, ChangesWithoutTheirKeyWriteNothing) {
    // None of these payloads has an id, and the entity id "x" of the operation does not stand in
    // for it.
    const std::vector<std::pair<const char*, Json>> cases{
        {"supplier", Json{{"name", "Acme"}}},
        {"customer", Json::object()},
        {"productIngredient", Json{{"productId", "p1"}, {"quantity", 2}}},
        {"appSetting", Json{{"key", "businessName"}}},
        {"userArea", Json{{"areaIds", Json::array({"a1"})}}},
    };
    for (const auto& [entity, data] : cases) {
        // An empty failure text means the change was skipped quietly, not refused.
        EXPECT_EQ(updateFailure(entity, "x", data), QString()) << entity;
    }
    EXPECT_EQ(m_db.count("suppliers") + m_db.count("customers") + m_db.count("product_ingredients") +
                  m_db.count("user_areas"),
              0);
    EXPECT_EQ(value("SELECT count(*) FROM app_settings WHERE key = 'businessName'"), SqlValue(qint64(0)));
}

// A rule that fails after its first write leaves nothing of it: the line it had already removed comes back.
TEST_F(ReplicaDispatchTest, FailingRuleKeepsNoHalfOfItsWrites) {
    // The new line l2 is for the same cart and product as l1, so l1 has to go first; the unknown
    // sendStrategy then makes the rule fail.
    EXPECT_FALSE(updateFailure("cartItem", "c1_p1",
                               Json{{"id", "l2"},
                                    {"cartInstanceId", "c1"},
                                    {"productId", "p1"},
                                    {"quantity", 3},
                                    {"sendStrategy", "someday"}})
                     .isEmpty());
    // A half-applied change would show here as no line or as l2=3.
    EXPECT_EQ(text("SELECT group_concat(id || '=' || quantity) FROM cart_items"), "l1=1");
}

// Inside a page's transaction a failed entry is undone alone; the entries before it stay with the page.
TEST_F(ReplicaDispatchTest, EntriesOfAPageAreSavepoints) {
    const Operation good =
        operation(OperationType::update, "supplier", "s1", Json{{"id", "s1"}, {"name", "Acme"}});
    const Operation bad = operation(OperationType::update, "cartItem", "c1_p1",
                                    Json{{"id", "l2"},
                                         {"cartInstanceId", "c1"},
                                         {"productId", "p1"},
                                         {"quantity", 3},
                                         {"sendStrategy", "someday"}});
    m_db.run([&](Connection& connection) {
        connection.transaction([&] {
            m_replica.applyOperation(connection, good);
            // The exception is caught inside the transaction's lambda, so the outer transaction
            // never sees it and can still commit the supplier.
            EXPECT_ANY_THROW(m_replica.applyOperation(connection, bad));
        });
    });
    EXPECT_EQ(m_db.count("suppliers"), 1);
    EXPECT_EQ(text("SELECT id FROM cart_items"), "l1");
}

TEST_F(ReplicaDispatchTest, AsynchronousApplyRunsOnTheWorkerAndPassesFailuresOn) {
    QCoro::waitFor(m_replica.applyOperation(
        operation(OperationType::create, "supplier", "s1", Json{{"id", "s1"}, {"name", "Acme"}})));
    EXPECT_EQ(m_db.count("suppliers"), 1);
    // waitFor does not hand a coroutine's exception on: the coroutine catches it itself.
    const Operation nameless = operation(OperationType::create, "supplier", "s2", Json{{"id", "s2"}});
    bool refused = false;
    // The captures live in the lambda object, not in the coroutine frame, so attempt must outlive
    // the wait below.
    auto attempt = [&]() -> QCoro::Task<> {
        try {
            co_await m_replica.applyOperation(nameless);
        } catch (const PlainError&) {
            refused = true;
        }
    };
    QCoro::waitFor(attempt());
    EXPECT_TRUE(refused);
    // Still only s1: the supplier without a name was refused and left no row.
    EXPECT_EQ(m_db.count("suppliers"), 1);
}

} // namespace
} // namespace brixo
