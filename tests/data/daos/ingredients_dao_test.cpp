/*
 * Checks how ingredient stock changes, how the name search treats accents and what the in-use
 * check reports. gtest builds the fixture anew for each test, so no test sees another's rows. Rows
 * are arranged and read back with the helpers of the test database, while the DAO gets its
 * connection from db.run on each call. The guarded change reports whether it was applied; the
 * unguarded ones can take stock below zero, and isStockNonNegative tells that afterwards.
 */
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/ingredients_dao.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class IngredientsDaoTest : public ::testing::Test {
protected:
    // The in-use reason is compared with the text of the current language, so the language is
    // fixed before each test.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }

    test::DaoTestDatabase db;
    IngredientsDao dao;
};

TEST_F(IngredientsDaoTest, GuardedDeltaWithinTheTolerance) {
    // Taking 2.6 from 2.5 would end at -0.1, so it is refused and 2.5 stays. The fourth case would
    // end at about -2e-9 and is refused too, which puts the tolerance between 5.6e-17 and 2e-9.
    const struct {
        double stock;
        double delta;
        bool applied;
        double after;
    } cases[] = {
        {2.5, -2.5, true, 0.0},         {2.5, -2.6, false, 2.5},
        {0.3, -(0.1 * 3.0), true, 0.0}, // a result of -5.6e-17 is stored as 0
        {1.0, -1.0 - 2e-9, false, 1.0}, {1.0, 0.5, true, 1.5},
    };
    for (const auto& c : cases) {
        // The id is the same in each case, so the previous row has to go first.
        db.execute(QStringLiteral("DELETE FROM ingredients"));
        db.addIngredient(QStringLiteral("i"), c.stock);
        EXPECT_EQ(
            db.run([&](Connection& conn) { return dao.applyStockDelta(conn, QStringLiteral("i"), c.delta); }),
            c.applied)
            << c.stock << " " << c.delta;
        EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), c.after) << c.stock << " " << c.delta;
    }
    // An id without a row gives false, even for a change that adds stock.
    EXPECT_FALSE(
        db.run([&](Connection& conn) { return dao.applyStockDelta(conn, QStringLiteral("none"), 1.0); }));
}

TEST_F(IngredientsDaoTest, UnguardedChangesLeaveTheUpdateTime) {
    db.addIngredient(QStringLiteral("i"), 1.0);
    db.run([&](Connection& c) {
        // 1.0 - 3.0 is stored as -2.0 without a check, and adding 2.0 then brings the stock back
        // to 0.0.
        dao.decreaseStock(c, QStringLiteral("i"), 3.0);
        EXPECT_FALSE(dao.isStockNonNegative(c, QStringLiteral("i")));
        dao.increaseStock(c, QStringLiteral("i"), 2.0);
    });
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 0.0);
    EXPECT_TRUE(isNull(db.scalar(QStringLiteral("SELECT updated_at FROM ingredients"))));
    EXPECT_TRUE(db.run([&](Connection& c) { return dao.applyStockDelta(c, QStringLiteral("i"), 1.0); }));
    EXPECT_FALSE(isNull(db.scalar(QStringLiteral("SELECT updated_at FROM ingredients"))));
}

TEST_F(IngredientsDaoTest, FilterFoldsTheQueryOnly) {
    db.execute(
        QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit) "
                       "VALUES ('1', 'Azucar', 'a', 0, 0, 0, 'g'), ('2', 'Azúcar', 'b', 0, 0, 0, 'g')"));
    // Both queries become azucar, which finds the unaccented row 1. The stored ú of row 2 is not
    // folded, so neither query finds it.
    for (const QString& query : {QStringLiteral("azúcar"), QStringLiteral("AZUCAR")}) {
        const auto found = db.run([&](Connection& c) { return dao.filterByName(c, query); });
        ASSERT_EQ(found.size(), 1u) << query.toStdString();
        EXPECT_EQ(found[0].id, QStringLiteral("1"));
    }
}

TEST_F(IngredientsDaoTest, InUseByAnyRecipeAndDeleteCascades) {
    db.addIngredient(QStringLiteral("i"), 1.0);
    db.addProduct(QStringLiteral("p"), 0);
    // The product is made inactive so that the recipe line added below shows that inactive
    // products count as well.
    db.execute(QStringLiteral("UPDATE products SET active = 0"));
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getIngredientInUseReason(c, QStringLiteral("i")); }),
              std::nullopt);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("i"), 1.0);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getIngredientInUseReason(c, QStringLiteral("i")); }),
              currentL10n().sNoSePuedeEliminarElIngredientePorqueEsta());
    // deleteById does not consult the in-use reason: the row goes, and its recipe line with it.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteById(c, QStringLiteral("i")); }), 1);
    EXPECT_EQ(db.count(QStringLiteral("product_ingredients")), 0);
}

} // namespace
} // namespace brixo
