/*
 * Checks how stored rows become entity JSON, how a canonical operation is derived from them, and
 * what applying an operation reports. The fixture fills a small database, and the helpers fetch,
 * canonical and apply each run one call on a connection lent by the test database. Applying and
 * reading share one rule that many checks rest on: a row that exists is reported as an update with
 * its data, a missing one as a delete.
 */
#include "core/exceptions/dao_errors.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/database_operations.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class DatabaseOperationsTest : public testing::Test {
protected:
    // Referenced rows go in before the rows that point at them: user and product first, then the
    // recipe line, the cart and its line. The cart line's id, line1, differs on purpose from its
    // natural key ci1_p1.
    DatabaseOperationsTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 5);
        m_db.addIngredient("i1", 2.5);
        m_db.addRecipeLine("p1", "i1", 0.5);
        m_db.addCartInstance("ci1", "u1");
        m_db.execute(
            "INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES ('line1', 'ci1', "
            "'p1', 3)");
        m_db.execute("INSERT INTO permissions (id, user_id, module) VALUES ('m1', 'u1', 'pos')");
    }

    // An empty result means that no row matches the id.
    std::optional<Json> fetch(EntityType entity, const QString& id, bool includeImages = true) {
        return m_db.run([&](Connection& connection) {
            return m_operations.fetchEntityJson(connection, entity, id, includeImages);
        });
    }

    Operation canonical(EntityType entity, const QString& id, bool deleted = false) {
        return m_db.run([&](Connection& connection) {
            return m_operations.canonicalOperation(connection, entity, id, deleted);
        });
    }

    // Runs the operation with no signed-in user and returns the changes it reports. The entity is
    // passed as text, so its name is resolved as well.
    std::vector<Operation> apply(OperationType type, const char* entity, const QString& id,
                                 std::optional<Json> data) {
        const Operation operation("op1", type, entity, id, std::move(data), QDateTime::currentDateTime());
        return m_db.run([&](Connection& connection) {
            return m_operations.executeAndCollect(connection, operation, m_nobody);
        });
    }

    // Must stay ahead of m_operations, which is built from it and has to be destroyed first.
    test::DaoTestDatabase m_db;
    FixedActingUser m_nobody{std::nullopt};
    DatabaseOperations m_operations{m_db.app()};
};

TEST_F(DatabaseOperationsTest, ReadsRowsInTheirEntityJson) {
    const std::optional<Json> product = fetch(EntityType::product, "p1");
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["stock"], 5);
    EXPECT_TRUE(product->contains("images"));
    // Without images the key is absent altogether, not null.
    EXPECT_FALSE(fetch(EntityType::product, "p1", false)->contains("images"));

    const std::optional<Json> user = fetch(EntityType::user, "u1");
    ASSERT_TRUE(user);
    // The password never belongs in the JSON, while modules is gathered from the permissions rows
    // of the user.
    EXPECT_FALSE(user->contains("password"));
    EXPECT_EQ((*user)["modules"], Json::array({"pos"}));

    EXPECT_FALSE(fetch(EntityType::currency, "nothing"));
}

TEST_F(DatabaseOperationsTest, LinksAndLinesAreFoundByTheirCompositeIds) {
    EXPECT_EQ(fetch(EntityType::productIngredient, "p1|i1"),
              (Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 0.5}}));
    // The link id must have exactly two parts around "|"; one or three parts find nothing.
    EXPECT_FALSE(fetch(EntityType::productIngredient, "p1"));
    EXPECT_FALSE(fetch(EntityType::productIngredient, "p1|i1|x"));

    EXPECT_EQ((*fetch(EntityType::cartItem, "line1"))["quantity"], 3);
    // A cart line is found by its own id or by cart and product joined with "_", and the JSON
    // carries the stored id line1 either way.
    const std::optional<Json> byNaturalKey = fetch(EntityType::cartItem, "ci1_p1");
    ASSERT_TRUE(byNaturalKey);
    EXPECT_EQ((*byNaturalKey)["id"], "line1");
    EXPECT_FALSE(fetch(EntityType::cartItem, "ci1_p2"));
}

TEST_F(DatabaseOperationsTest, CanonicalOperationIsAnUpdateOfTheStoredRowOrADelete) {
    const Operation update = canonical(EntityType::product, "p1");
    EXPECT_EQ(update.type(), OperationType::update);
    EXPECT_EQ(update.entityType(), "product");
    EXPECT_TRUE(update.id().startsWith("srv_"));
    EXPECT_EQ((*update.data())["id"], "p1");

    // The flag wins over the row: p1 is still stored, yet the operation is a delete.
    EXPECT_EQ(canonical(EntityType::product, "p1", true).type(), OperationType::delete_);
    // No return r1 was ever stored, so even without the flag the result is a delete, and it has no
    // data.
    const Operation gone = canonical(EntityType::saleReturn, "r1");
    EXPECT_EQ(gone.type(), OperationType::delete_);
    EXPECT_EQ(gone.entityType(), "saleReturn");
    EXPECT_FALSE(gone.data());
}

TEST_F(DatabaseOperationsTest, PaymentMethodWithoutIconColourAndOrderGetsTheDefaults) {
    const std::vector<Operation> changes =
        apply(OperationType::create, "paymentMethod", "pm1", Json{{"id", "pm1"}, {"label", "Vales"}});
    ASSERT_EQ(changes.size(), 1u);
    const Json& row = *changes[0].data();
    EXPECT_EQ(row["label"], "Vales");
    EXPECT_EQ(row["iconCode"], 58825);
    // Too large for a signed 32-bit integer, hence the LL suffix.
    EXPECT_EQ(row["colorValue"], 4288585374LL);
    EXPECT_EQ(row["sortOrder"], 0);
    EXPECT_EQ(row["active"], true);

    // Entity names are matched without regard to case.
    EXPECT_EQ(apply(OperationType::delete_, "PAYMENTMETHOD", "pm1", std::nullopt)[0].type(),
              OperationType::delete_);
    EXPECT_FALSE(fetch(EntityType::paymentMethod, "pm1"));
}

TEST_F(DatabaseOperationsTest, AppliersRefuseValuesOfTheWrongKind) {
    // Each entry breaks one rule: a real or a text where another kind is expected, a date that
    // cannot be read, or a missing name. 2.0 is refused even though it is whole.
    const std::vector<std::pair<const char*, Json>> refused{
        {"paymentMethod", Json{{"id", "pm1"}, {"sortOrder", 2.0}}},
        {"paymentMethod", Json{{"id", "pm1"}, {"active", "yes"}}},
        {"paymentMethod", Json{{"id", "pm1"}, {"createdAt", "not a date"}}},
        {"productCategory", Json{{"id", "c1"}}},
        {"expenseCategory", Json{{"id", "c1"}, {"name", "Luz"}, {"iconCode", 1.5}}},
    };
    for (const auto& [entity, data] : refused)
        EXPECT_THROW((void)apply(OperationType::update, entity, "x", data), PlainError)
            << entity << data.dump();
    EXPECT_EQ(m_db.count("product_categories"), 0);
}

TEST_F(DatabaseOperationsTest, AnUpsertWithoutAnIdLeavesNothingAndReadsAsADelete) {
    // The row id is taken from the data, not from the operation's c1. Nothing is stored, so
    // looking up c1 afterwards finds no row and reports a delete.
    const std::vector<Operation> changes =
        apply(OperationType::create, "productCategory", "c1", Json{{"name", "Bebidas"}});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type(), OperationType::delete_);
    EXPECT_EQ(m_db.count("product_categories"), 0);
}

} // namespace
} // namespace brixo
