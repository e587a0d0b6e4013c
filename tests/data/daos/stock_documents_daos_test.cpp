/*
 * Checks that three kinds of stock document, wastes, purchases and returns, keep stock in step
 * with their records. Each fixture owns a database and one DAO; a test writes a document, reads
 * stock and rows back, and often deletes the document to see the stock return. Refusals go through
 * expectRefused, after which the tests read the figures again, because a refused call must leave
 * no partial change. Product stock is a whole number, so fractional quantities are rounded there,
 * while ingredients keep fractions.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/mermas_dao.h"
#include "data/daos/purchases_dao.h"
#include "data/daos/returns_dao.h"

#include <functional>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Runs body and expects it to be refused with exactly that text.
template <class F> void expectRefused(DaoTestDatabase& db, F body, const QString& message) {
    try {
        // A call that is not refused reaches the next line and marks the test as failed without
        // stopping it. An exception other than PlainError passes through to GoogleTest, which
        // reports it as a failure too.
        db.run(body);
        ADD_FAILURE() << "not refused: " << message.toStdString();
    } catch (const PlainError& error) {
        EXPECT_EQ(error.message(), message);
    }
}

class MermasDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The refusal texts and the label stored with a movement depend on this language, and one
        // test below switches to English, so it is set again before each test.
        setCurrentLanguage(AppLanguage::es);
        m_db.addUser(QStringLiteral("u"));
    }

    QString create(StockEntityType type, const QString& entity, double quantity,
                   MermaReason reason = MermaReason::damaged) {
        return m_db.run([&](Connection& connection) {
            return m_dao.createMerma(connection, {.entityType = type,
                                                  .entityId = entity,
                                                  .reason = reason,
                                                  .quantity = quantity,
                                                  .userId = QStringLiteral("u")});
        });
    }
    qint64 movements() { return m_db.count(QStringLiteral("stock_movements")); }

    DaoTestDatabase m_db;
    MermasDao m_dao;
};

TEST_F(MermasDaoTest, AnIngredientWasteTakesItsQuantityAndWritesOneOutMovement) {
    m_db.addIngredient(QStringLiteral("harina"), 1.0);
    const QString id = create(StockEntityType::ingredient, QStringLiteral("harina"), 0.25);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("harina")), 0.75);
    ASSERT_EQ(movements(), 1);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT movement_type || '|' || quantity || '|' || reason || '|' || "
                                         "entity_type FROM stock_movements")),
              SqlValue(QStringLiteral("out|0.25|Merma: Dañado|ingredient")));
    // The join has no condition, which works because each table holds one row. Equal times matter
    // because the pairing tested further down goes by nearness in time.
    EXPECT_EQ(
        m_db.scalar(QStringLiteral("SELECT m.created_at = s.created_at FROM mermas m, stock_movements s")),
        SqlValue(qint64(1)));
    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deleteMerma(connection, id); }), 1);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("harina")), 1.0);
    EXPECT_EQ(movements(), 0);
}

TEST_F(MermasDaoTest, AProductWasteRoundsHalvesAwayFromZero) {
    m_db.addProduct(QStringLiteral("p"), 5);
    // The 1.5 counts as 2 units, so stock goes from 5 to 3, and the deletion must give back the
    // same 2 to return to 5. Deleting the same id again finds nothing and returns 0 instead of
    // throwing.
    const QString id = create(StockEntityType::product, QStringLiteral("p"), 1.5);
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 3);
    m_db.run([&](Connection& connection) { m_dao.deleteMerma(connection, id); });
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 5);
    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deleteMerma(connection, id); }), 0);
}

TEST_F(MermasDaoTest, RefusalsChangeNothing) {
    m_db.addProduct(QStringLiteral("p"), 3);
    m_db.addIngredient(QStringLiteral("i"), 0.3);
    // Each entry pairs a call with its full refusal text. std::function is needed because the
    // lambdas have different types. Entries that leave out entityType still get the product
    // message, so product is the default type.
    const std::pair<std::function<void(Connection&)>, QString> refusals[] = {
        {[&](Connection& c) {
             m_dao.createMerma(
                 c, {.entityId = QStringLiteral("p"), .quantity = 4, .userId = QStringLiteral("u")});
         },
         QStringLiteral("Stock insuficiente para el producto p")},
        {[&](Connection& c) {
             // 0.31 against 0.3 is a real shortage of 0.01 and must be refused, unlike the tiny
             // binary remainder accepted at the end of this test.
             m_dao.createMerma(c, {.entityType = StockEntityType::ingredient,
                                   .entityId = QStringLiteral("i"),
                                   .quantity = 0.31,
                                   .userId = QStringLiteral("u")});
         },
         QStringLiteral("Stock insuficiente para el ingrediente i")},
        {[&](Connection& c) {
             m_dao.createMerma(
                 c, {.entityId = QStringLiteral("p"), .quantity = -2, .userId = QStringLiteral("u")});
         },
         QStringLiteral("La cantidad debe ser mayor que cero")},
        {[&](Connection& c) {
             m_dao.createMerma(
                 c, {.entityId = QStringLiteral("p"), .quantity = 0, .userId = QStringLiteral("u")});
         },
         QStringLiteral("La cantidad debe ser mayor que cero")},
        {[&](Connection& c) { m_dao.updateMerma(c, {.id = QStringLiteral("nope"), .quantity = 1}); },
         QStringLiteral("Merma no encontrada: nope")},
    };
    for (const auto& [body, message] : refusals)
        expectRefused(m_db, body, message);
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 3);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("i")), 0.3);
    EXPECT_EQ(m_db.count(QStringLiteral("mermas")), 0);
    EXPECT_EQ(movements(), 0);

    // 0.1 × 3 taken from 0.3 lands a hair below zero in binary: accepted and stored as 0.
    for (int i = 0; i < 3; ++i)
        create(StockEntityType::ingredient, QStringLiteral("i"), 0.1);
    // In doubles 0.3 − 0.1 − 0.1 − 0.1 gives about −2.8e-17, so the exact comparison with 0.0
    // passes because the remainder was replaced by zero, not just tolerated.
    EXPECT_EQ(m_db.ingredientStock(QStringLiteral("i")), 0.0);
}

TEST_F(MermasDaoTest, MovingARecordToAnotherProductMovesStockAndItsOneMovement) {
    m_db.addProduct(QStringLiteral("A"), 5);
    m_db.addProduct(QStringLiteral("B"), 3);
    const QString id = create(StockEntityType::product, QStringLiteral("A"), 2);
    // The update gives A its 2 back and takes the new 3 from B, whose stock drops to exactly 0,
    // which is still allowed. The movement then carries the new entity, quantity and reason label.
    m_db.run([&](Connection& connection) {
        m_dao.updateMerma(
            connection,
            {.id = id, .entityId = QStringLiteral("B"), .reason = MermaReason::expired, .quantity = 3});
    });
    EXPECT_EQ(m_db.productStock(QStringLiteral("A")), 5);
    EXPECT_EQ(m_db.productStock(QStringLiteral("B")), 0);
    ASSERT_EQ(movements(), 1);
    EXPECT_EQ(m_db.scalar(QStringLiteral(
                  "SELECT entity_id || '|' || quantity || '|' || reason FROM stock_movements")),
              SqlValue(QStringLiteral("B|3.0|Merma: Vencido")));

    // With B short, the update fails and A keeps the 2 it lost.
    m_db.execute(QStringLiteral("UPDATE products SET stock = 1 WHERE id = 'B'"));
    const QString second = create(StockEntityType::product, QStringLiteral("A"), 2);
    expectRefused(
        m_db,
        [&](Connection& c) {
            m_dao.updateMerma(c, {.id = second, .entityId = QStringLiteral("B"), .quantity = 3});
        },
        QStringLiteral("Stock insuficiente para el producto B"));
    // A stood at 5, lost 2 to the second record and must stay at 3: seeing 5 would mean that the
    // refused update had already handed the 2 back.
    EXPECT_EQ(m_db.productStock(QStringLiteral("A")), 3);
    EXPECT_EQ(m_db.productStock(QStringLiteral("B")), 1);
    EXPECT_EQ(movements(), 2);
}

TEST_F(MermasDaoTest, PairingTakesTheNearestMatchingMovementOnly) {
    // A waste finds its movement by comparing values. The row 'later' agrees in type, entity and
    // quantity and lies one second off, so nearness in time has to rule it out; the other two
    // share the time but differ in quantity or entity type.
    m_db.addProduct(QStringLiteral("p"), 10);
    const QString id = create(StockEntityType::product, QStringLiteral("p"), 1);
    const qint64 time = dao::integerValue(m_db.scalar(QStringLiteral("SELECT created_at FROM mermas")));
    // Look-alikes: another language's label a second later, another quantity, another entity type.
    m_db.execute(
        QStringLiteral("INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, quantity, "
                       "reason, user_id, created_at) VALUES "
                       "('later', 'product', 'p', 'out', 1.0, 'Merma: Damaged', 'u', ?), "
                       "('other qty', 'product', 'p', 'out', 2.0, 'Merma: Dañado', 'u', ?), "
                       "('other type', 'ingredient', 'p', 'out', 1.0, 'Merma: Dañado', 'u', ?)"),
        {time + 1, time, time});
    const auto found = m_db.run([&](Connection& connection) {
        return m_dao.findMovementId(connection, *m_dao.getMermaById(connection, id));
    });
    ASSERT_TRUE(found);
    EXPECT_NE(*found, QStringLiteral("later"));
    setCurrentLanguage(AppLanguage::en); // the pairing does not read the labels
    m_db.run([&](Connection& connection) { m_dao.deleteMerma(connection, id); });
    EXPECT_EQ(movements(), 3); // only the record's own movement went
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE id = ?"), {*found}),
              SqlValue(qint64(0)));
}

TEST_F(MermasDaoTest, SummariesByReasonAndDay) {
    m_db.execute(QStringLiteral("INSERT INTO mermas (id, entity_type, entity_id, reason, quantity, user_id, "
                                "created_at) VALUES ('a', 'product', 'p', 'expired', 2, 'u', 1728000000), "
                                "('b', 'ingredient', 'i', 'expired', 0.5, 'u', 1728000100), "
                                "('c', 'product', 'p', 'bogus', 4, 'u', 1728086400)"));
    m_db.run([&](Connection& connection) {
        // The unknown stored reason 'bogus' is read as other. The expired rows add 2 + 0.5 = 2.5
        // across both entity types, and the larger quantity, 4.0, comes first although it has
        // fewer records.
        EXPECT_EQ(
            m_dao.getMermasByReason(connection, std::nullopt, std::nullopt),
            (std::vector<MermaReasonTotal>{{1, MermaReason::other, 4.0}, {2, MermaReason::expired, 2.5}}));
        EXPECT_TRUE(m_dao
                        .getMermasByReason(connection, QDateTime::fromSecsSinceEpoch(1),
                                           QDateTime::fromSecsSinceEpoch(2))
                        .empty());
        // 1728000000 is midnight UTC on 4 October 2024, so the row 100 s later shares its day and
        // the one 86400 s later opens the next. Days come in ascending order.
        EXPECT_EQ(m_dao.getMermasByDay(connection, std::nullopt, std::nullopt),
                  (std::vector<MermaDayTotal>{{QDate(2024, 10, 4).startOfDay(), 2.5},
                                              {QDate(2024, 10, 5).startOfDay(), 4.0}}));
        // The search matches part of the stored reason: 'exp' finds the two 'expired' rows, while
        // the Spanish label Vencido would not contain it.
        EXPECT_EQ(m_dao.getMermas(connection, {.searchQuery = QStringLiteral("exp")}).size(), 2u);
        EXPECT_EQ(m_dao.getMermas(connection, {.entityType = StockEntityType::ingredient}).size(), 1u);
    });
}

class PurchasesDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.addUser(QStringLiteral("u"));
        m_db.addProduct(QStringLiteral("p"), 0, 1.0);
        m_db.addIngredient(QStringLiteral("i"), 0.0);
    }
    // Buys 2.5 × 4.0 = 10 of the product and 1.5 × 2.0 = 3 of the ingredient, 13 in all, and
    // returns the purchase id.
    QString buy() {
        return m_db.run([&](Connection& connection) {
            return m_dao.createPurchase(
                connection,
                {.items = {{.productId = QStringLiteral("p"), .quantity = 2.5, .unitaryPriceBuy = 4.0},
                           {.ingredientId = QStringLiteral("i"), .quantity = 1.5, .unitaryPriceBuy = 2.0}},
                 .userId = QStringLiteral("u")});
        });
    }

    DaoTestDatabase m_db;
    PurchasesDao m_dao;
};

TEST_F(PurchasesDaoTest, APurchaseRaisesStockAndSetsBuyingPrices) {
    const QString id = buy();
    const auto stored =
        m_db.run([&](Connection& connection) { return m_dao.getPurchaseWithItems(connection, id); });
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->purchase.total, 13.0);
    ASSERT_EQ(stored->items.size(), 2u);
    EXPECT_DOUBLE_EQ(stored->items[0].total, 10.0);
    EXPECT_DOUBLE_EQ(stored->items[1].total, 3.0);
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 3);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("i")), 1.5);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT unitary_price_buy FROM products")), SqlValue(4.0));
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT unitary_price_buy FROM ingredients")), SqlValue(2.0));

    // Deleting must take back the rounded 3, not 2.5, to land on 0, and the lines go with the
    // purchase.
    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deletePurchase(connection, id); }), 1);
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 0);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("i")), 0.0);
    EXPECT_EQ(m_db.count(QStringLiteral("purchase_items")), 0);
}

TEST_F(PurchasesDaoTest, OnceSoldDownNeitherDeleteNorUpdateCanTakeTheLineBack) {
    const QString id = buy();
    // A stock of 1 stands for units sold since: taking back the 3 bought units would leave −2. The
    // ingredient could be taken back in full, yet it must stay at 1.5, since the refusal covers
    // the purchase as a whole.
    m_db.execute(QStringLiteral("UPDATE products SET stock = 1"));
    const QString message = QStringLiteral("Stock insuficiente para revertir el producto p");
    expectRefused(
        m_db, [&](Connection& c) { m_dao.deletePurchase(c, id); }, message);
    expectRefused(
        m_db,
        [&](Connection& c) {
            // The new line of 1 unit does not make up for the old 3, as 1 − 3 + 1 is still −1.
            m_dao.updatePurchase(
                c, {.id = id,
                    .items = {{.productId = QStringLiteral("p"), .quantity = 1, .unitaryPriceBuy = 5}}});
        },
        message);
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 1);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("i")), 1.5);
    EXPECT_EQ(m_db.count(QStringLiteral("purchase_items")), 2);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT total FROM purchases")), SqlValue(13.0));
}

TEST_F(PurchasesDaoTest, AnUpdateReplacesTheLinesAndTheTotal) {
    const QString id = buy();
    // The old lines are undone and the new one applied: the ingredient ends at 1.5 − 1.5 + 2 = 2,
    // and the product drops from 3 to 0 with nothing added. The total becomes 2 × 3 = 6.
    m_db.run([&](Connection& connection) {
        m_dao.updatePurchase(connection, {.id = id,
                                          .items = {{.ingredientId = QStringLiteral("i"),
                                                     .productId = QStringLiteral("p"),
                                                     .quantity = 2,
                                                     .unitaryPriceBuy = 3}},
                                          .notes = QStringLiteral("corregida")});
    });
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 0); // a line with both ids moves the ingredient only
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("i")), 2.0);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT total || '|' || notes FROM purchases")),
              SqlValue(QStringLiteral("6.0|corregida")));
    EXPECT_EQ(m_db.count(QStringLiteral("purchase_items")), 1);
}

// Product p is made from 0.25 harina per unit, so a return of p has to touch two stocks. Line l2
// has no product and one unit already returned.
class ReturnsDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage(AppLanguage::es);
        m_db.addUser(QStringLiteral("u"));
        m_db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("u"));
        m_db.addProduct(QStringLiteral("p"), 0);
        m_db.addIngredient(QStringLiteral("harina"), 0.0);
        m_db.addRecipeLine(QStringLiteral("p"), QStringLiteral("harina"), 0.25);
        m_db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) "
                                    "VALUES ('s', 40, 40, 0, 't')"));
        // The total of l2 is 10 for three units although its price is 10, which makes a refund
        // taken from the line total differ from price times quantity.
        m_db.execute(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total, "
                           "returned_quantity) VALUES ('l1', 's', 'p', 3, 10, 30, 0), "
                           "('l2', 's', NULL, 3, 10, 10, 1)"));
    }
    QString giveBack(std::vector<ReturnItemInput> items) {
        return m_db.run([&](Connection& connection) {
            return m_dao.createReturn(connection, {.saleId = QStringLiteral("s"),
                                                   .items = items,
                                                   .reason = ReturnReason::customerRequest,
                                                   .userId = QStringLiteral("u")});
        });
    }
    SqlValue returned(const QString& line) {
        return m_db.scalar(QStringLiteral("SELECT returned_quantity FROM sale_items WHERE id = ?"), {line});
    }

    DaoTestDatabase m_db;
    ReturnsDao m_dao;
};

TEST_F(ReturnsDaoTest, ReturningUnitsRefundsTheirShareAndGivesStockBack) {
    // Two of three units of a 30 line refund 30 × 2 / 3 = 20. The units go back to the product and
    // 2 × 0.25 = 0.5 to its recipe ingredient.
    const QString id = giveBack({{QStringLiteral("l1"), 2}});
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT total FROM sale_returns")), SqlValue(20.0));
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT returned_total FROM sales")), SqlValue(20.0));
    EXPECT_EQ(returned(QStringLiteral("l1")), SqlValue(qint64(2)));
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 2);
    EXPECT_DOUBLE_EQ(m_db.ingredientStock(QStringLiteral("harina")), 0.5);

    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deleteSaleReturn(connection, id); }), 1);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT returned_total FROM sales")), SqlValue(0.0));
    EXPECT_EQ(returned(QStringLiteral("l1")), SqlValue(qint64(0)));
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 0);
    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deleteSaleReturn(connection, id); }), 0);
}

TEST_F(ReturnsDaoTest, RefusalsComeBeforeAnyChange) {
    // Where a list has two entries, the first is valid by itself, so applying lines one at a time
    // before checking the rest would leave l1 changed. The limit of 2 for l2 is 3 sold − 1
    // returned. The repeated l1 adds up to 2 + 1 = 3, no more than was sold, and is refused for
    // the repetition itself.
    const std::pair<std::vector<ReturnItemInput>, QString> refusals[] = {
        {{}, QStringLiteral("No hay artículos para devolver")},
        {{{QStringLiteral("l1"), 0}}, QStringLiteral("La cantidad a devolver debe ser positiva")},
        {{{QStringLiteral("l1"), 1}, {QStringLiteral("other"), 1}},
         QStringLiteral("No se encontró el artículo de la venta")},
        {{{QStringLiteral("l1"), 1}, {QStringLiteral("l2"), 3}},
         QStringLiteral("No se puede devolver más de lo vendido. Disponible: 2")},
        {{{QStringLiteral("l1"), 2}, {QStringLiteral("l1"), 1}},
         QStringLiteral("Artículo repetido en la devolución: l1")},
    };
    for (const auto& [items, message] : refusals)
        expectRefused(
            m_db,
            [&](Connection& c) {
                m_dao.createReturn(
                    c, {.saleId = QStringLiteral("s"), .items = items, .userId = QStringLiteral("u")});
            },
            message);
    EXPECT_EQ(returned(QStringLiteral("l1")), SqlValue(qint64(0)));
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 0);
    EXPECT_EQ(m_db.count(QStringLiteral("sale_returns")), 0);

    // A line without product is still returned: the refund counts, no stock moves.
    giveBack({{QStringLiteral("l2"), 2}});
    EXPECT_EQ(returned(QStringLiteral("l2")), SqlValue(qint64(3)));
    EXPECT_EQ(m_db.productStock(QStringLiteral("p")), 0);
    const auto summary = m_db.run([&](Connection& connection) {
        return m_dao.getReturnsSummary(connection, std::nullopt, std::nullopt);
    });
    EXPECT_EQ(summary.count, 1);
    EXPECT_EQ(summary.totalReturns, 6.67) << "the two units left of three, in cents";
}

// A croissant 1.80 and two coffees 5.00, 10 % off and 10 % tax: 6.73 paid. Each return refunds its share of
// that, in cents, and the three together give back exactly 6.73; undoing them leaves nothing behind.
TEST_F(ReturnsDaoTest, RefundsShareTheSalesDiscountAndTaxAndAddUpToWhatWasPaid) {
    // 6.80 − 0.68 = 6.12, plus 0.61 tax, makes 6.73, so a refund is 6.73 / 6.80 of the list price.
    m_db.execute(
        QStringLiteral("INSERT INTO sales (id, subtotal, discount, discount_type, discount_value, "
                       "tax_rate, tax_amount, total, amount_paid, change, working_turn_id) "
                       "VALUES ('cafe', 6.80, 0.68, 'percentage', 10, 10, 0.61, 6.73, 10, 3.27, 't')"));
    m_db.execute(QStringLiteral(
        "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
        "('croissant', 'cafe', NULL, 1, 1.80, 1.80), ('coffee', 'cafe', NULL, 2, 2.50, 5.00)"));
    // The refunds are steps of a rounded running share. The croissant gives 1.80 × 6.73 / 6.80 =
    // 1.78; with one coffee, 4.30 gives 4.26, so that coffee refunds 4.26 − 1.78 = 2.48; the last
    // one takes 6.73 − 4.26 = 2.47. Rounding each refund by itself would give 1.78 + 2.47 + 2.47 =
    // 6.72, a cent short. The expected values therefore depend on the order of the steps.
    const struct {
        const char* line;
        double refund;
        double returnedTotal;
    } steps[] = {{"croissant", 1.78, 1.78}, {"coffee", 2.48, 4.26}, {"coffee", 2.47, 6.73}};
    std::vector<QString> ids;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        ids.push_back(m_db.run([&](Connection& connection) {
            return m_dao.createReturn(connection, {.saleId = QStringLiteral("cafe"),
                                                   .items = {{QString::fromLatin1(step.line), 1}},
                                                   .reason = ReturnReason::customerRequest,
                                                   .userId = QStringLiteral("u")});
        }));
        EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT total FROM sale_returns WHERE id = ?"), {ids.back()}),
                  SqlValue(step.refund));
        // The sale's total is a sum of doubles and is rounded before it is compared, while a
        // refund is expected to be stored in exact cents.
        EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT ROUND(returned_total, 2) FROM sales WHERE id = 'cafe'")),
                  SqlValue(step.returnedTotal));
    }
    // The returns are undone oldest first, so deletion does not depend on reverse order. Binary
    // sums may leave a trace, which is why the last check accepts less than half a cent.
    for (const QString& id : ids)
        m_db.run([&](Connection& connection) { return m_dao.deleteSaleReturn(connection, id); });
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT ABS(returned_total) < 0.005 FROM sales WHERE id = 'cafe'")),
              SqlValue(qint64(1)));
}

} // namespace
} // namespace brixo::test
