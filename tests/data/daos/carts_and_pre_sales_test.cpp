/*
 * Runs the cart and pre-sale DAOs against a test database and checks what is stored after each
 * step. A cart holds one line per product, whose quantity grows and shrinks until the line
 * disappears. A pre-sale is active, paid or cancelled: creating one for a cart reuses the active
 * one, and refused changes of status are compared by their message. Comandas sent from a pre-sale
 * follow its payment, gaining and losing the sale with it. Rows that others refer to, such as
 * users, turns and sales, are inserted first.
 */
#include "core/exceptions/dao_errors.h"
#include "dao_test_database.h"
#include "data/daos/cart_dao.h"
#include "data/daos/comandas_dao.h"
#include "data/daos/pre_sales_dao.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class CartDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addUser(QStringLiteral("u"));
        db.addProduct(QStringLiteral("p"), 10);
        db.addProduct(QStringLiteral("q"), 10);
        // The id is produced by the DAO, so it is kept for the calls that address this cart.
        cart = db.run([&](Connection& c) {
            return dao.createCartInstance(c, QStringLiteral("u"), QStringLiteral("Mesa 1"));
        });
    }

    // Reads back through the DAO and looks only in the first cart, which is enough because SetUp
    // gives "u" exactly one. Without that cart front() would be invalid, so it cannot be used
    // after the cart is deleted. An empty result means the product has no line.
    std::optional<CartItem> line(const QString& productId) {
        const auto carts =
            db.run([&](Connection& c) { return dao.getCartInstancesForUser(c, QStringLiteral("u")); });
        for (const auto& [item, product] : carts.front().items) {
            if (product.id == productId)
                return item;
        }
        return std::nullopt;
    }

    test::DaoTestDatabase db;
    // Gets its connection with each call, so one object serves all runs.
    CartDao dao;
    QString cart;
};

TEST_F(CartDaoTest, LinesAddUpAndGoBelowTwo) {
    const auto instance = db.run([&](Connection& c) { return dao.getCartInstanceById(c, cart); });
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->isActive);
    EXPECT_EQ(instance->discountValue, 0.0);
    // Adding a product again raises its line instead of making a second one: 1 + 2 gives 3 for
    // "p".
    db.run([&](Connection& c) {
        dao.addItemToCart(c, cart, QStringLiteral("p"), 1);
        dao.addItemToCart(c, cart, QStringLiteral("p"), 2);
        dao.addItemToCart(c, cart, QStringLiteral("q"), 1);
    });
    EXPECT_EQ(line(QStringLiteral("p"))->quantity, 3);
    // Removing takes one unit: "p" goes from 3 to 2, while "q" stood at 1 and loses its line.
    db.run([&](Connection& c) {
        dao.removeItemFromCart(c, cart, QStringLiteral("p"));
        dao.removeItemFromCart(c, cart, QStringLiteral("q"));
    });
    EXPECT_EQ(line(QStringLiteral("p"))->quantity, 2);
    EXPECT_FALSE(line(QStringLiteral("q")));
    // Setting the quantity to 0 keeps the line, unlike removing the last unit. The removal that
    // follows must then delete it and not count down to -1.
    db.run([&](Connection& c) { dao.updateCartItemQuantity(c, cart, QStringLiteral("p"), 0); });
    EXPECT_EQ(line(QStringLiteral("p"))->quantity, 0);
    db.run([&](Connection& c) { dao.removeItemFromCart(c, cart, QStringLiteral("p")); });
    EXPECT_FALSE(line(QStringLiteral("p")));
}

TEST_F(CartDaoTest, LineChangesKeepTheOtherValues) {
    // The updates run one after another and are read only at the end, so one that overwrote the
    // columns of another would show up.
    db.run([&](Connection& c) {
        dao.addItemToCart(c, cart, QStringLiteral("p"), 2);
        dao.updateCartItemDiscount(c, cart, QStringLiteral("p"), QStringLiteral("percentage"), 10.0);
        // "q" is the product this line waits for. It exists as a product but needs no line of its
        // own in the cart.
        dao.updateCartItemSendStrategy(c, cart, QStringLiteral("p"), QStringLiteral("q"),
                                       SendStrategy::afterProductReady);
        dao.updateCartItemNotes(c, cart, QStringLiteral("p"), QStringLiteral("sin sal"));
    });
    auto item = line(QStringLiteral("p"));
    EXPECT_EQ(item->quantity, 2);
    EXPECT_EQ(item->discountType, QStringLiteral("percentage"));
    EXPECT_EQ(item->sendStrategy, SendStrategy::afterProductReady);
    EXPECT_EQ(item->dependsOnProductId, QStringLiteral("q"));
    EXPECT_EQ(item->notes, QStringLiteral("sin sal"));
    // An empty optional clears the stored note; it does not mean "leave unchanged".
    db.run([&](Connection& c) { dao.updateCartItemNotes(c, cart, QStringLiteral("p"), std::nullopt); });
    EXPECT_EQ(line(QStringLiteral("p"))->notes, std::nullopt);
}

TEST_F(CartDaoTest, ClearKeepsTheInstanceDeleteTakesTheLines) {
    // A user without carts gets an empty list, not an error.
    db.addUser(QStringLiteral("nobody"));
    EXPECT_TRUE(db.run([&](Connection& c) {
                      return dao.getCartInstancesForUser(c, QStringLiteral("nobody"));
                  }).empty());
    db.run([&](Connection& c) { dao.addItemToCart(c, cart, QStringLiteral("p"), 1); });
    db.run([&](Connection& c) { dao.clearCart(c, cart); });
    EXPECT_EQ(db.count(QStringLiteral("cart_instances")), 1);
    EXPECT_EQ(db.count(QStringLiteral("cart_items")), 0);
    // A line is added again first, so the deletion has one to take along; on the cleared cart the
    // count of 0 would prove nothing.
    db.run([&](Connection& c) {
        dao.addItemToCart(c, cart, QStringLiteral("p"), 1);
        dao.deleteCartInstance(c, cart);
    });
    EXPECT_EQ(db.count(QStringLiteral("cart_items")), 0);
}

class PreSalesDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addUser(QStringLiteral("u"));
        db.addCartInstance(QStringLiteral("cart"), QStringLiteral("u"));
    }


    test::DaoTestDatabase db;
    PreSalesDao dao;
};

TEST_F(PreSalesDaoTest, OneActivePreSalePerCart) {
    const QString cart = QStringLiteral("cart");
    const QString first = db.run([&](Connection& c) { return dao.createPreSale(c, cart); });
    // While the first pre-sale is active, creating another for the same cart returns its id.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.createPreSale(c, cart); }), first);
    // The turn goes in before the sale that names it, and the sale before the payment that refers
    // to it.
    db.execute(
        QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES "
                       "('t', 'u', 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES "
                              "('s', 1, 1, 0, 't')"));
    db.run([&](Connection& c) { dao.markAsPaid(c, first, QStringLiteral("s")); });
    // The paid pre-sale no longer blocks the cart, so a new one is made.
    const QString next = db.run([&](Connection& c) { return dao.createPreSale(c, cart); });
    EXPECT_NE(next, first);
    // Two pre-sales now belong to this cart; the lookup must give the active one, not the paid
    // one.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getPreSaleByCartInstanceId(c, cart); })->id, next);
    // Without a cart there is nothing to reuse, so two calls give two pre-sales.
    EXPECT_NE(db.run([&](Connection& c) { return dao.createPreSale(c, std::nullopt); }),
              db.run([&](Connection& c) { return dao.createPreSale(c, std::nullopt); }));
}

TEST_F(PreSalesDaoTest, StatusChangesAndTheirRefusals) {
    db.execute(
        QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES "
                       "('t', 'u', 0, 0)"));
    db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES "
                              "('s', 1, 1, 0, 't')"));
    const QString id = db.run([&](Connection& c) { return dao.createPreSale(c, QStringLiteral("cart")); });
    db.run([&](Connection& c) { dao.markAsCancelled(c, id); });
    // A cancelled pre-sale can be neither paid nor cancelled again, and the message names the
    // status that stood in the way. An unknown id is refused with a message of its own.
    EXPECT_EQ(db.refusal([&](Connection& c) { dao.markAsPaid(c, id, QStringLiteral("s")); }),
              QStringLiteral("No se puede marcar como pagada una pre-venta en estado cancelled"));
    EXPECT_EQ(db.refusal([&](Connection& c) { dao.markAsCancelled(c, id); }),
              QStringLiteral("No se puede cancelar una pre-venta en estado cancelled"));
    EXPECT_EQ(db.refusal([&](Connection& c) { dao.markAsPaid(c, QStringLiteral("none"), QStringLiteral("s")); }),
              QStringLiteral("Pre-venta no encontrada: none"));
    // The trailing true lifts the refusal just seen: the cancelled pre-sale becomes paid and takes
    // the sale's id.
    db.run([&](Connection& c) { dao.markAsPaid(c, id, QStringLiteral("s"), true); });
    auto stored = db.run([&](Connection& c) { return dao.getPreSaleById(c, id); });
    EXPECT_EQ(stored->status, PreSaleStatus::paid);
    EXPECT_EQ(stored->saleId, QStringLiteral("s"));
    // Cancelling a paid pre-sale also needs the flag, and the link to its sale survives. Only
    // resetToActive below clears it.
    db.run([&](Connection& c) { dao.markAsCancelled(c, id, true); });
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getPreSaleById(c, id); })->saleId, QStringLiteral("s"));
    db.run([&](Connection& c) { dao.resetToActive(c, id); });
    stored = db.run([&](Connection& c) { return dao.getPreSaleById(c, id); });
    EXPECT_EQ(stored->status, PreSaleStatus::active);
    EXPECT_EQ(stored->saleId, std::nullopt);
    EXPECT_TRUE(stored->updatedAt);
}

TEST_F(PreSalesDaoTest, ThePaidPreSalesComandasNameItsSaleUntilThePaymentIsUndone) {
    db.addArea(QStringLiteral("kitchen"));
    db.addProduct(QStringLiteral("p"), 10);
    db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("u"));
    const QString preSale = db.run([&](Connection& c) { return dao.createPreSale(c, QStringLiteral("cart")); });
    const ComandasDao comandas;
    // Sends a comanda that names the pre-sale but no sale, so a sale found on it later can only
    // come through the pre-sale.
    auto send = [&] {
        return db.run([&](Connection& c) {
            return comandas.createComanda(c, {.areaId = QStringLiteral("kitchen"),
                                              .items = {{.productId = QStringLiteral("p"), .quantity = 1}},
                                              .preSaleId = preSale,
                                              .workingTurnId = QStringLiteral("t")});
        });
    };
    // Dereferences the result unchecked, so it takes only ids that send() has returned.
    auto saleOf = [&](const QString& comandaId) {
        return db.run([&](Connection& c) { return comandas.getComandaById(c, comandaId)->saleId; });
    };
    const QString before = send();
    EXPECT_EQ(saleOf(before), std::nullopt);

    db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id) VALUES "
                              "('s', 1, 1, 0, 't')"));
    db.run([&](Connection& c) { dao.markAsPaid(c, preSale, QStringLiteral("s")); });
    // Sent after the payment, while "before" already existed: both orders must end with the same
    // sale.
    const QString sentWithThePayment = send();
    EXPECT_EQ(saleOf(before), QStringLiteral("s"));
    EXPECT_EQ(saleOf(sentWithThePayment), QStringLiteral("s"));

    // Undoing the payment must detach both comandas, whichever way each one got its sale.
    db.run([&](Connection& c) { dao.resetToActive(c, preSale); });
    EXPECT_EQ(saleOf(before), std::nullopt);
    EXPECT_EQ(saleOf(sentWithThePayment), std::nullopt);
}

} // namespace
} // namespace brixo
