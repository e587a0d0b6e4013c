/*
 * Checks how custom commands find their action and how the rows an action touched become reported
 * operations. The first tests send commands through the whole service and look at error texts, the
 * sequence number and the log. The others call resolveOps directly on a connection, with chosen
 * lists of refreshed and deleted rows, so that its order and payloads can be seen without an
 * action in between.
 */
#include "custom_command_test.h"
#include "network/custom_commands/custom_command_executor.h"

namespace brixo::test {
namespace {

class CustomCommandExecutorTest : public CustomCommandTest {};

// Names are matched with their case, so "Cart" and "AddItem" are unknown. The entity type is
// looked up first and the action within it, which is why "checkout", an action of sale, is unknown
// for preSale. Types that have no custom actions, such as customer, fail with the first message.
TEST_F(CustomCommandExecutorTest, NamesOutsideTheTableFailWithTheirOwnText) {
    struct Case {
        const char* entityType;
        const char* action;
        const char* error;
    };
    const Case cases[] = {
        {"saleReturn", "createReturn",
         "Unsupported operation: Unknown entity type for custom command: saleReturn"},
        {"Cart", "addItem", "Unsupported operation: Unknown entity type for custom command: Cart"},
        {"customer", "create", "Unsupported operation: Unknown entity type for custom command: customer"},
        {"cart", "AddItem", "Unsupported operation: Unknown cart custom action: AddItem"},
        {"sale", "refund", "Unsupported operation: Unknown sale custom action: refund"},
        {"preSale", "checkout", "Unsupported operation: Unknown preSale custom action: checkout"},
        {"comanda", "deleteComanda", "Unsupported operation: Unknown comanda custom action: deleteComanda"},
    };
    for (const Case& c : cases) {
        const CommandResult result = custom(c.action, c.entityType, QStringLiteral("x"));
        EXPECT_EQ(errorOf(result), c.error) << c.entityType << " " << c.action;
    }
}

// The sum over no sales is 0.0, not null. Since the action only reads, there is no log row to take
// a sequence number from.
TEST_F(CustomCommandExecutorTest, AnActionThatTouchesNothingLogsNothingAndHasNoSequenceNumber) {
    const CommandResult result =
        custom("getTotalSalesByDateRange", "sale", std::nullopt, Json{{"start", 0}, {"end", 4102444800000}});
    ASSERT_TRUE(result.success()) << errorOf(result);
    EXPECT_FALSE(result.seq().has_value());
    EXPECT_EQ(result.resultData(), Json({{"total", 0.0}}));
    EXPECT_EQ(m_db.count("sync_logs"), 0);
}

TEST_F(CustomCommandExecutorTest, ResolvesEachTouchedRowOnceAndRanksReferencedRowsFirst) {
    m_db.addUser("u1");
    m_db.addProduct("p1", 4);
    m_db.addCartInstance("c1", "u1");
    // The tests call resolveOps themselves, so a default-constructed action table is enough.
    CustomCommandExecutor executor(m_db.app(), m_service.operations(), std::make_shared<CustomActionTable>());
    const std::vector<Operation> operations = m_db.run([&](Connection& connection) {
        // The first list holds rows to read again, the second rows reported as deleted. The input
        // puts the cart line before the rows it refers to and names p1 twice, so both sorting and
        // merging are needed to get the expected result.
        return executor.resolveOps(connection,
                                   {{EntityType::cartItem, "l9"},
                                    {EntityType::cartInstance, "c1"},
                                    {EntityType::product, "p1"},
                                    {EntityType::product, "p1"}},
                                   {{EntityType::cartInstance, "c1"}, {EntityType::userArea, "ua1"}});
    });
    QStringList seen;
    for (const Operation& operation : operations)
        seen.append(toName(operation.type()) + QLatin1Char(' ') + operation.entityType() + QLatin1Char(' ') +
                    operation.entityId());
    // c1 listed as deleted and refreshed gives the re-read row; l9 does not exist and so is a delete.
    EXPECT_EQ(seen, QStringList({"update product p1", "update cartInstance c1", "delete userArea ua1",
                                 "delete cartItem l9"}));
    // An update carries the row as it is stored now.
    EXPECT_EQ(operations[1].data()->at("id"), "c1");
}

// Unlike the payload of a create, a row read again for reporting has no images key at all.
TEST_F(CustomCommandExecutorTest, ReReadRowsLeaveImagesOut) {
    m_db.addProduct("p1", 4);
    CustomCommandExecutor executor(m_db.app(), m_service.operations(), std::make_shared<CustomActionTable>());
    const std::vector<Operation> operations = m_db.run([&](Connection& connection) {
        return executor.resolveOps(connection, {{EntityType::product, "p1"}}, {});
    });
    ASSERT_EQ(operations.size(), 1u);
    const Json& row = *operations[0].data();
    EXPECT_EQ(row.at("id"), "p1");
    EXPECT_FALSE(row.contains("images")) << row.dump();
}

} // namespace
} // namespace brixo::test
