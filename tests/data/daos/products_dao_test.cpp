/*
 * Checks how product stock is reserved, given back and verified together with the ingredients of
 * the recipe, and how products are read with or without their pictures. A reservation takes the
 * quantity from the product and the quantity times each recipe line from its ingredient, and
 * either all of it holds or none. The tests arrange rows, call the DAO inside db.run and read the
 * stocks back afterwards. The check of a whole cart is compared with the single checks it
 * replaces, and the list query with the plan SQLite picks for it.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/products_dao.h"
#include "data/daos/stock_items_by_id.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brixo {
namespace {

class ProductsDaoTest : public ::testing::Test {
protected:
    // One test below compares an error with its literal Spanish text, so the language cannot be
    // left to chance.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }

    // Runs one reservation in a db.run of its own, so the stocks read afterwards are what it left
    // behind.
    bool reserve(const QString& productId, qint64 quantity) {
        return db.run([&](Connection& c) { return dao.reserveStock(c, productId, quantity); });
    }

    test::DaoTestDatabase db;
    ProductsDao dao;
};

// A capture reads the items its lines name at once: every id that exists, named twice or not, and no
// pictures (the journalled rows go without them).
TEST_F(ProductsDaoTest, ItemsByIdReadTheExistingOnesWithoutPictures) {
    db.addProduct(QStringLiteral("p1"), 2, 1.5);
    db.addProduct(QStringLiteral("p2"), 4);
    db.addIngredient(QStringLiteral("i1"), 0.5);
    // The rows hold a real picture in its stored form; without it, an empty list in the results
    // would prove nothing.
    const QByteArray stored = ImagesListConverter::toSql({QByteArray("picture bytes")});
    db.execute(QStringLiteral("UPDATE products SET images = ? WHERE id = 'p1'"), {stored});
    db.execute(QStringLiteral("UPDATE ingredients SET images = ? WHERE id = 'i1'"), {stored});
    const std::vector<Product> products = db.run([](Connection& c) {
        return productsByIds(c, {"p1", "gone", "p1", "p2"});
    });
    // The order of the result is not part of the check, so the ids are sorted before the
    // comparison. A repeated p1 would still make the lists differ.
    QStringList ids;
    for (const Product& product : products) {
        ids.append(product.id);
        // An absent value and an empty list both count as having no pictures.
        EXPECT_TRUE(product.images.value_or(QList<QByteArray>{}).isEmpty()) << product.id.toStdString();
    }
    ids.sort();
    EXPECT_EQ(ids, QStringList({"p1", "p2"}));
    const auto p1 =
        std::find_if(products.begin(), products.end(), [](const Product& p) { return p.id == "p1"; });
    // The iterator is dereferenced next, so a missing row has to end the test here.
    ASSERT_NE(p1, products.end());
    EXPECT_EQ(p1->stock, 2);
    EXPECT_EQ(p1->unitaryPriceBuy, 1.5);
    const std::vector<Ingredient> ingredients = db.run([](Connection& c) {
        // p1 is the id of a product, so among the ingredients it matches nothing and only i1 comes
        // back.
        return ingredientsByIds(c, {"i1", "p1"});
    });
    ASSERT_EQ(ingredients.size(), 1u);
    EXPECT_EQ(ingredients.front().id, QStringLiteral("i1"));
    EXPECT_EQ(ingredients.front().stock, 0.5);
    EXPECT_TRUE(ingredients.front().images.value_or(QList<QByteArray>{}).isEmpty());
    // An empty list of ids is allowed and gives an empty result.
    EXPECT_TRUE(db.run([](Connection& c) { return productsByIds(c, {}); }).empty());
}

TEST_F(ProductsDaoTest, ReservationTakesExactlyWhatIsThere) {
    db.addProduct(QStringLiteral("p"), 3);
    EXPECT_FALSE(reserve(QStringLiteral("p"), 4));
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
    EXPECT_TRUE(reserve(QStringLiteral("p"), 3));
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 0);
    // A product without a row is refused with false, not with an exception.
    EXPECT_FALSE(reserve(QStringLiteral("unknown"), 1));
}

TEST_F(ProductsDaoTest, ShortIngredientUndoesTheWholeReservation) {
    db.addProduct(QStringLiteral("p"), 10);
    db.addIngredient(QStringLiteral("a"), 5.0);
    db.addIngredient(QStringLiteral("b"), 1.2);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("a"), 1.0);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("b"), 0.5);
    // The 3.0 needed of a are there, so only b stands in the way. The product and a still have to
    // keep their full stock, as a partial deduction would charge them for a reservation that was
    // refused.
    EXPECT_FALSE(reserve(QStringLiteral("p"), 3)); // b needs 1.5
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 10);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("a")), 5.0);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("b")), 1.2);
    // Two units take 2 * 1.0 from a, which leaves 3.0, and 2 * 0.5 from b, which leaves 0.2.
    EXPECT_TRUE(reserve(QStringLiteral("p"), 2));
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 8);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("a")), 3.0);
    // In doubles 1.2 - 1.0 is not exactly 0.2, hence the near comparison.
    EXPECT_NEAR(db.ingredientStock(QStringLiteral("b")), 0.2, 1e-12);
}

TEST_F(ProductsDaoTest, RecipeRoundingWithinTheToleranceReservesAndLeavesZero) {
    db.addProduct(QStringLiteral("p"), 3);
    db.addIngredient(QStringLiteral("i"), 0.3);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("i"), 0.1);
    // As a double, 0.1 * 3.0 is 0.30000000000000004. The assertion makes sure the need really
    // exceeds the stock of 0.3; with an exact match the test would not touch the tolerance at all.
    ASSERT_LT(0.3, 0.1 * 3.0);
    EXPECT_TRUE(reserve(QStringLiteral("p"), 3));
    // The difference of about -5.6e-17 has to be stored as exactly zero, so an exact comparison is
    // right here.
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 0.0);
    EXPECT_TRUE(
        db.run([&](Connection& c) { return IngredientsDao().isStockNonNegative(c, QStringLiteral("i")); }));
}

TEST_F(ProductsDaoTest, NestedReservationUndoesOnlyItsOwnStatements) {
    db.addProduct(QStringLiteral("p"), 2);
    db.addProduct(QStringLiteral("other"), 5);
    db.addIngredient(QStringLiteral("i"), 1.0);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("i"), 1.0);
    const bool reserved = db.run([&](Connection& c) {
        // The outer transaction stays open around the refused reservation. The stock of other goes
        // from 5 to 4 before it and from 4 to 3 after it, so the refusal neither undoes the
        // earlier deduction nor ends the transaction.
        return c.transaction([&] {
            EXPECT_TRUE(dao.deductStock(c, QStringLiteral("other"), 1));
            // p itself has the 2 units, but i holds 1.0 of the 2.0 needed. The refusal comes back
            // as false; an exception would leave the lambda and undo the outer transaction as
            // well.
            const bool result = dao.reserveStock(c, QStringLiteral("p"), 2); // the ingredient is short
            EXPECT_TRUE(dao.deductStock(c, QStringLiteral("other"), 1));
            return result;
        });
    });
    EXPECT_FALSE(reserved);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 2);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 1.0);
    EXPECT_EQ(db.productStock(QStringLiteral("other")), 3);
}

TEST_F(ProductsDaoTest, QuantitiesOfZeroOrLessAreRefusedBeforeAnyStatement) {
    db.addProduct(QStringLiteral("p"), 3);
    // A negative quantity matters as much as zero: subtracting -2 would add stock, and giving back
    // -2 would take it.
    for (const qint64 quantity : {qint64(0), qint64(-2)}) {
        // True only for a PlainError with exactly this text. A call that goes through gives false,
        // and an exception of another type leaves the lambda and fails the test. The parameter is
        // auto because each lambda passed in has its own type.
        const auto refused = [&](auto operation) {
            try {
                db.run(operation);
            } catch (const PlainError& error) {
                return error.toString() == QStringLiteral("Exception: La cantidad debe ser mayor que cero");
            }
            return false;
        };
        EXPECT_TRUE(
            refused([&](Connection& c) { (void)dao.reserveStock(c, QStringLiteral("p"), quantity); }));
        EXPECT_TRUE(refused([&](Connection& c) { (void)dao.deductStock(c, QStringLiteral("p"), quantity); }));
        EXPECT_TRUE(refused([&](Connection& c) { dao.restoreStock(c, QStringLiteral("p"), quantity); }));
    }
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
}

TEST_F(ProductsDaoTest, GuardedDeltaAndUnguardedGiveBack) {
    db.addProduct(QStringLiteral("p"), 2);
    db.addIngredient(QStringLiteral("i"), 0.0);
    db.addRecipeLine(QStringLiteral("p"), QStringLiteral("i"), 0.25);
    db.run([&](Connection& c) {
        // -3 on a stock of 2 is refused and changes nothing, so -2 can still bring it to 0, which
        // counts as non-negative. These changes leave the recipe alone: i is at 0.0 and could not
        // cover a deduction.
        EXPECT_FALSE(dao.applyStockDelta(c, QStringLiteral("p"), -3));
        EXPECT_TRUE(dao.applyStockDelta(c, QStringLiteral("p"), -2));
        EXPECT_TRUE(dao.isStockNonNegative(c, QStringLiteral("p")));
        // The stock is written directly, since the guarded change above refuses to go below zero.
        c.execute(QStringLiteral("UPDATE products SET stock = -4 WHERE id = 'p'"));
        EXPECT_FALSE(dao.isStockNonNegative(c, QStringLiteral("p")));
        // Giving back 2 lifts p from -4 to -2 without checking the result, and returns 2 * 0.25 =
        // 0.5 to i. The unknown product after it is passed over without an error.
        dao.restoreStock(c, QStringLiteral("p"), 2);
        dao.restoreStock(c, QStringLiteral("unknown"), 2);
    });
    EXPECT_EQ(db.productStock(QStringLiteral("p")), -2);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 0.5);
}

// The payment's check of a whole cart in one statement answers as the checks of each product, its recipe
// and each recipe ingredient did one by one.
TEST(ProductsDaoCartStock, OneStatementAnswersAsTheChecksOneByOne) {
    // arrange is an SQL statement that alters the common rows once they are in place, products is
    // the cart as a list of product ids, and enough is the answer that both ways of checking must
    // give. name appears in the message of a failed case.
    struct Case {
        const char* name;
        const char* arrange;
        QStringList products;
        bool enough;
    };
    // A stock of exactly zero is enough, an empty cart passes and a missing product fails the
    // cart. Ingredients have a tolerance: -1e-12 passes and -1e-6 does not. Water is used by soup
    // alone, so its -3 counts only when soup is in the cart.
    const std::vector<Case> cases{
        {"all stocked", "", {"bread", "coffee"}, true},
        {"no products", "", {}, true},
        {"a product at zero", "UPDATE products SET stock = 0 WHERE id = 'coffee'", {"bread", "coffee"}, true},
        {"a product below zero",
         "UPDATE products SET stock = -1 WHERE id = 'coffee'",
         {"bread", "coffee"},
         false},
        {"a product that is gone", "", {"bread", "gone"}, false},
        {"a product named twice", "", {"coffee", "coffee"}, true},
        {"a recipe ingredient below zero",
         "UPDATE ingredients SET stock = -0.5 WHERE id = 'salt'",
         {"coffee", "bread"},
         false},
        {"an ingredient within the tolerance",
         "UPDATE ingredients SET stock = -1e-12 WHERE id = 'salt'",
         {"bread"},
         true},
        {"an ingredient past the tolerance",
         "UPDATE ingredients SET stock = -1e-6 WHERE id = 'flour'",
         {"bread"},
         false},
        {"a short ingredient of a product not named",
         "UPDATE ingredients SET stock = -3 WHERE id = 'water'",
         {"bread", "coffee"},
         true},
        {"a short ingredient of the last product",
         "UPDATE ingredients SET stock = -3 WHERE id = 'water'",
         {"bread", "coffee", "soup"},
         false},
    };
    for (const Case& c : cases) {
        // Each case gets a new database, so the statement of one case cannot affect the next.
        // Coffee has no recipe line, so its check depends on its own stock alone.
        test::DaoTestDatabase db;
        db.addProduct(QStringLiteral("bread"), 5);
        db.addProduct(QStringLiteral("coffee"), 3);
        db.addProduct(QStringLiteral("soup"), 2);
        db.addIngredient(QStringLiteral("flour"), 10.0);
        db.addIngredient(QStringLiteral("salt"), 1.0);
        db.addIngredient(QStringLiteral("water"), 4.0);
        db.addRecipeLine(QStringLiteral("bread"), QStringLiteral("flour"), 0.25);
        db.addRecipeLine(QStringLiteral("bread"), QStringLiteral("salt"), 0.01);
        db.addRecipeLine(QStringLiteral("soup"), QStringLiteral("water"), 0.3);
        if (*c.arrange)
            db.execute(QString::fromLatin1(c.arrange));
        // The slow reference: first the product, then each ingredient of its recipe. Once enough
        // is false, the && skips the remaining stock checks. A product that is gone turns it false
        // by itself, as isStockNonNegative finds no row.
        const auto oneByOne = [&](Connection& connection) {
            const ProductsDao products;
            bool enough = true;
            for (const QString& id : c.products) {
                enough = enough && products.isStockNonNegative(connection, id);
                for (const ProductIngredient& line : products.getIngredientsForProduct(connection, id))
                    enough = enough && IngredientsDao().isStockNonNegative(connection, line.ingredientId);
            }
            return enough;
        };
        // Both ways are compared with the expected value and not just with each other, so a
        // mistake they share still shows.
        EXPECT_EQ(db.run(oneByOne), c.enough) << c.name;
        EXPECT_EQ(db.run([&](Connection& connection) {
            return ProductsDao().areStocksNonNegative(connection, c.products);
        }),
                  c.enough)
            << c.name;
    }
}

TEST_F(ProductsDaoTest, InUseReasonPrefersTheCart) {
    // The rows go in by dependency: the turn and the cart name the user, and the pre-sale names
    // the cart.
    db.addUser(QStringLiteral("u"));
    db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("u"));
    db.addArea(QStringLiteral("a"));
    db.addCartInstance(QStringLiteral("c"), QStringLiteral("u"));
    db.addPreSale(QStringLiteral("ps"), QStringLiteral("c"));
    db.addProduct(QStringLiteral("p"), 1);
    // Asked again after each insert, so the same product is seen free, then in a comanda, then in
    // a cart too.
    const auto reason = [&] {
        return db.run([&](Connection& c) { return dao.getProductInUseReason(c, QStringLiteral("p")); });
    };
    // The area, the cart and the pre-sale exist already, but none has a line for p, so nothing
    // holds it yet.
    EXPECT_EQ(reason(), std::nullopt);
    db.execute(QStringLiteral("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                              "VALUES ('k', 'a', 'ps', 't', 'pendiente')"));
    db.execute(QStringLiteral("INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES "
                              "('ki', 'k', 'p', 1)"));
    EXPECT_EQ(reason(), currentL10n().sNoSePuedeEliminarElProductoPorqueTiene());
    db.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES "
                              "('ci', 'c', 'p', 1)"));
    // The comanda line is still there, so both reasons apply now and the cart's message wins.
    EXPECT_EQ(reason(), currentL10n().sNoSePuedeEliminarElProductoPorqueEsta());
}

TEST_F(ProductsDaoTest, ProductsWithTheirRecipes) {
    db.addProduct(QStringLiteral("plain"), 1);
    db.addProduct(QStringLiteral("mixed"), 1);
    db.addIngredient(QStringLiteral("i1"), 1.0);
    db.addIngredient(QStringLiteral("i2"), 1.0);
    // The list is ordered by creation time, newest first. A time of 100 seconds puts plain behind
    // mixed.
    db.execute(QStringLiteral("UPDATE products SET created_at = 100 WHERE id = 'plain'"));
    db.addRecipeLine(QStringLiteral("mixed"), QStringLiteral("i1"), 0.5);
    db.addRecipeLine(QStringLiteral("mixed"), QStringLiteral("i2"), 2.0);
    const auto products = db.run([&](Connection& c) { return dao.getProductsWithIngredients(c); });
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].product.id, QStringLiteral("mixed"));
    ASSERT_EQ(products[0].ingredients.size(), 2u);
    // The order of the ingredients is not checked, so the two quantities are summed; 0.5, 2.0 and
    // 2.5 are exact in doubles.
    EXPECT_EQ(products[0].ingredients[0].second + products[0].ingredients[1].second, 2.5);
    EXPECT_EQ(products[1].product.id, QStringLiteral("plain"));
    EXPECT_TRUE(products[1].ingredients.empty());
}

TEST_F(ProductsDaoTest, TheProductListLeavesThePicturesOutAndGivesTheirStoredSize) {
    db.addProduct(QStringLiteral("pictured"), 1);
    db.addProduct(QStringLiteral("plain"), 1);
    db.addProduct(QStringLiteral("emptied"), 1);
    db.addIngredient(QStringLiteral("i1"), 1.0);
    db.addRecipeLine(QStringLiteral("pictured"), QStringLiteral("i1"), 1.0);
    const QByteArray stored = ImagesListConverter::toSql({QByteArray("picture bytes")});
    // The creation times 3, 2 and 1 fix the order of the list: pictured, emptied, plain.
    db.execute(QStringLiteral("UPDATE products SET images = ?, created_at = 3 WHERE id = 'pictured'"),
               {stored});
    db.execute(QStringLiteral("UPDATE ingredients SET images = ? WHERE id = 'i1'"), {stored});
    db.execute(QStringLiteral("UPDATE products SET images = ?, created_at = 2 WHERE id = 'emptied'"),
               {ImagesListConverter::toSql({})});
    db.execute(QStringLiteral("UPDATE products SET created_at = 1 WHERE id = 'plain'"));
    const auto products = db.run([&](Connection& c) { return dao.getProductsWithIngredients(c); });
    ASSERT_EQ(products.size(), 3u);
    // The size counts stored bytes, not pictures. An empty list still takes 2 bytes in its stored
    // form, so emptied gives 2, while plain, whose images were not set, gives 0.
    const std::vector<std::pair<QString, qint64>> expected{
        {"pictured", stored.size()}, {"emptied", 2}, {"plain", 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(products[i].product.id, expected[i].first);
        EXPECT_EQ(products[i].imagesSize, expected[i].second) << expected[i].first.toStdString();
        // images is absent here even for pictured, so in this list an absent value does not mean
        // that the product has no pictures; imagesSize tells that.
        EXPECT_FALSE(products[i].product.images) << expected[i].first.toStdString();
    }
    ASSERT_EQ(products[0].ingredients.size(), 1u);
    EXPECT_FALSE(products[0].ingredients[0].first.images);
    // The products are read from the index of the listed columns, never from rows that hold the pictures.
    const auto plan = db.run([](Connection& c) {
        QStringList details;
        // SQLite answers with one row for each step of the plan and describes the step in the
        // detail column.
        for (const SqlRow& step :
             c.select(QStringLiteral("EXPLAIN QUERY PLAN ") + ProductsDao::productListQuery()))
            details.append(dao::textValue(step.value(u"detail")));
        return details;
    });
    // The whole text of a step has to match, index name included, so renaming the index also means
    // changing this line. On a mismatch the message shows the plan that was chosen.
    EXPECT_TRUE(plan.contains(QStringLiteral("SCAN products USING INDEX idx_products_listed")))
        << plan.join(QStringLiteral("; ")).toStdString();
    // Reading a single product by its id does bring the pictures, converted back to the original
    // bytes.
    const auto row = db.run([&](Connection& c) { return dao.getProductById(c, QStringLiteral("pictured")); });
    ASSERT_TRUE(row && row->images);
    EXPECT_EQ(*row->images, QList<QByteArray>{QByteArray("picture bytes")});
}

TEST_F(ProductsDaoTest, FilterByNameLowerCasesOnlyTheQuery) {
    db.execute(QStringLiteral("INSERT INTO products (id, name, code) VALUES ('1', 'Café Solo', 'c1'), "
                              "('2', 'ÉCLAIR', 'c2')"));
    // The names are sorted, so the comparison does not depend on the order of the result.
    const auto names = [&](const QString& query) {
        QStringList result;
        for (const Product& p : db.run([&](Connection& c) { return dao.filterByName(c, query); }))
            result << p.name;
        result.sort();
        return result;
    };
    // The query becomes café and keeps its accent, unlike in the ingredient search, and so matches
    // the stored é.
    EXPECT_EQ(names(QStringLiteral("CAFÉ")), QStringList{QStringLiteral("Café Solo")});
    // A % in the query is not escaped: it acts as a wildcard and finds both names.
    EXPECT_EQ(names(QStringLiteral("%")).size(), 2);
    EXPECT_TRUE(names(QStringLiteral("éclair")).isEmpty()); // the database folds only A to Z
}

} // namespace
} // namespace brixo
