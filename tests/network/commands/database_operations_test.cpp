#include "data/daos/dao_test_database.h"
#include "network/commands/database_operations.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class DatabaseOperationsTest : public testing::Test {
protected:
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

    test::DaoTestDatabase m_db;
    DatabaseOperations m_operations{m_db.app()};
};

TEST_F(DatabaseOperationsTest, ReadsRowsInTheirEntityJson) {
    const std::optional<Json> product = fetch(EntityType::product, "p1");
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["stock"], 5);
    EXPECT_TRUE(product->contains("images"));
    EXPECT_FALSE(fetch(EntityType::product, "p1", false)->contains("images"));

    const std::optional<Json> user = fetch(EntityType::user, "u1");
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->contains("password"));
    EXPECT_EQ((*user)["modules"], Json::array({"pos"}));

    EXPECT_FALSE(fetch(EntityType::currency, "nothing"));
}

TEST_F(DatabaseOperationsTest, LinksAndLinesAreFoundByTheirCompositeIds) {
    EXPECT_EQ(fetch(EntityType::productIngredient, "p1|i1"),
              (Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 0.5}}));
    EXPECT_FALSE(fetch(EntityType::productIngredient, "p1"));
    EXPECT_FALSE(fetch(EntityType::productIngredient, "p1|i1|x"));

    EXPECT_EQ((*fetch(EntityType::cartItem, "line1"))["quantity"], 3);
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

    EXPECT_EQ(canonical(EntityType::product, "p1", true).type(), OperationType::delete_);
    const Operation gone = canonical(EntityType::saleReturn, "r1");
    EXPECT_EQ(gone.type(), OperationType::delete_);
    EXPECT_EQ(gone.entityType(), "saleReturn");
    EXPECT_FALSE(gone.data());
}

} // namespace
} // namespace brixo
