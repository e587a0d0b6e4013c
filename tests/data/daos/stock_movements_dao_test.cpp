/*
 * Checks how StockMovementsDao turns a movement into a stock change, takes it back on deletion,
 * and lists movements. Tests register through movement(), which changes stock and writes a row
 * together, and then read both; refusal() turns a refused call into its message for comparison.
 * Product p starts at 3 and ingredient i at 1.5, and the numbers below build on that.
 * upsertMovement differs: it writes the row and leaves stock alone.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/stock_movements_dao.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class StockMovementsDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage(AppLanguage::es);
        db.addUser(QStringLiteral("u"));
        db.addProduct(QStringLiteral("p"), 3);
        db.addIngredient(QStringLiteral("i"), 1.5);
    }

    QString movement(StockEntityType type, const QString& id, MovementType movementType, double quantity) {
        return db.run([&](Connection& c) {
            return dao.registerMovement(c, {.entityType = type,
                                            .entityId = id,
                                            .movementType = movementType,
                                            .quantity = quantity,
                                            .userId = QStringLiteral("u")});
        });
    }

    // Returns the message of a refusal, or an empty string when the body went through, so a call
    // that was wrongly accepted shows up as a mismatch with the expected text. Other exception
    // types are not caught here.
    QString refusal(const std::function<void()>& body) {
        try {
            body();
        } catch (const PlainError& error) {
            return error.message();
        }
        return {};
    }

    test::DaoTestDatabase db;
    StockMovementsDao dao;
};

TEST_F(StockMovementsDaoTest, ShortStockLeavesNoMovement) {
    // Shortage in three forms: 5 taken from 3, an adjustment of −2 on 1.5, and an in movement for
    // a product that does not exist, where there is no stock to raise and the same text is given.
    const struct {
        StockEntityType type;
        QString id;
        MovementType movementType;
        double quantity;
        QString message;
    } cases[] = {
        {StockEntityType::product, "p", MovementType::out, 5, "Stock insuficiente para el producto p"},
        {StockEntityType::ingredient, "i", MovementType::adjustment, -2,
         "Stock insuficiente para el ingrediente i"},
        {StockEntityType::product, "none", MovementType::in_, 1, "Stock insuficiente para el producto none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { movement(c.type, c.id, c.movementType, c.quantity); }), c.message);
    EXPECT_EQ(db.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 1.5);
}

TEST_F(StockMovementsDaoTest, QuantitiesOfZeroOrLessAreRefusedForInAndOut) {
    // Adjustments are left out because their sign gives the direction; the next test registers one
    // of −1.5.
    for (const MovementType type : {MovementType::in_, MovementType::out}) {
        for (const double quantity : {0.0, -1.0})
            EXPECT_EQ(refusal([&] { movement(StockEntityType::product, "p", type, quantity); }),
                      QStringLiteral("La cantidad debe ser mayor que cero"));
    }
    EXPECT_EQ(db.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
}

TEST_F(StockMovementsDaoTest, AdjustmentsCarryTheirSignAndProductsRound) {
    movement(StockEntityType::ingredient, "i", MovementType::adjustment, -1.5);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 0.0);
    // 2.5 is rounded to 3 for a product, so stock goes from 3 to 6, and the deletion takes the
    // same 3 off again.
    const QString in = movement(StockEntityType::product, "p", MovementType::in_, 2.5);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 6);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteMovement(c, in); }), 1);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
}

TEST_F(StockMovementsDaoTest, ReversalThatWouldGoNegativeKeepsBoth) {
    const QString in = movement(StockEntityType::product, "p", MovementType::in_, 4);
    const QString out = movement(StockEntityType::product, "p", MovementType::out, 6); // sold since
    // Stock stands at 3 + 4 − 6 = 1, so taking back the 4 would leave −3. Undoing the out movement
    // is possible and gives 1 + 6 = 7.
    EXPECT_EQ(refusal([&] { db.run([&](Connection& c) { return dao.deleteMovement(c, in); }); }),
              currentL10n().sNoSePuedeRevertirElMovimientoStockResultante());
    EXPECT_EQ(db.count(QStringLiteral("stock_movements")), 2);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 1);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteMovement(c, out); }), 1);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 7);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteMovement(c, QStringLiteral("none")); }), 0);
}

TEST_F(StockMovementsDaoTest, ListsAndFilters) {
    const QString first = movement(StockEntityType::product, "p", MovementType::in_, 1);
    const QString second = movement(StockEntityType::product, "p", MovementType::adjustment, 1);
    // Both rows may get the same second when registered, so times are set by hand, and against the
    // order of insertion: a list sorted newest first then differs from one sorted by latest
    // insertion.
    db.execute(QStringLiteral("UPDATE stock_movements SET created_at = 100 WHERE id = ?"), {second});
    db.execute(QStringLiteral("UPDATE stock_movements SET created_at = 200 WHERE id = ?"), {first});
    const auto ids = [](const std::vector<StockMovement>& list) {
        QStringList result;
        for (const auto& m : list)
            result << m.id;
        return result;
    };
    EXPECT_EQ(ids(db.run([&](Connection& c) { return dao.getAllMovements(c); })),
              (QStringList{first, second}));
    EXPECT_EQ(ids(db.run([&](Connection& c) { return dao.getMovements(c, {}); })),
              (QStringList{first, second}));
    // The end date is inclusive: the movement at exactly 100 s is kept and the one at 200 s
    // dropped.
    EXPECT_EQ(ids(db.run([&](Connection& c) {
                  return dao.getMovements(c, {.endDate = QDateTime::fromSecsSinceEpoch(100)});
              })),
              QStringList{second});
    EXPECT_EQ(ids(db.run([&](Connection& c) {
                  return dao.getMovements(c, {.movementType = MovementType::adjustment});
              })),
              QStringList{second});
}

TEST_F(StockMovementsDaoTest, UpsertChangesNoStock) {
    db.run([&](Connection& c) {
        dao.upsertMovement(c,
                           StockMovementsCompanion::insert(StockEntityType::product, "p", MovementType::out,
                                                           2, "u", {.id = QStringLiteral("m")}));
        // The same id overwrites the row, so quantity reads 9 afterwards. An out movement of 9
        // exceeds the stock of 3 and is still accepted, because this call does not touch stock.
        dao.upsertMovement(c,
                           StockMovementsCompanion::insert(StockEntityType::product, "p", MovementType::out,
                                                           9, "u", {.id = QStringLiteral("m")}));
    });
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 3);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getMovementById(c, QStringLiteral("m")); })->quantity,
              9.0);
}

} // namespace
} // namespace brixo
