/*
 * Checks when a cart line's send strategy makes, blocks, frees or cancels its comanda. KitchenCart
 * starts with one unit each of soup, rice and cake, and send() waits for setSendStrategy and
 * answers whether it was carried out. An immediate line gets the status "pendiente"; one that
 * waits for another product gets "bloqueado" until that product is done or leaves the cart.
 * Comanda statuses are moved on by SQL in place of a kitchen, and the last test follows the result
 * into the list model.
 */
#include "cart_fixture.h"
#include "core/l10n/l10n.h"
#include "features/cart/active_cart_comandas_model.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// A signed-in cashier with an open turn and three kitchen products in the shown cart.
struct KitchenCart : CartFixture {
    // The members are initialised before this body runs, so their ids are set when the loop reads
    // them. The user and the turn come before the first add, and one unit of each product leaves a
    // stock of 9.
    KitchenCart() {
        signIn();
        openTurn();
        for (ProductViewModel* product : {&soup, &rice, &cake}) {
            *product = addProduct(product->id, 10, 2.0, QStringLiteral("kitchen"));
            EXPECT_TRUE(resultOf(cart().addToCart(*product)));
        }
    }

    // False means that the change was not carried out, with or without a notice; broken
    // preconditions end in an exception, which the tests read with failureOf instead.
    [[nodiscard]] bool send(const ProductViewModel& product, SendStrategy strategy,
                            std::optional<ProductViewModel> dependsOn = std::nullopt) {
        return resultOf(cart().setSendStrategy(product, strategy, std::move(dependsOn)));
    }

    // Just the id is given here; the constructor replaces the whole value with what addProduct
    // answers.
    ProductViewModel soup{.id = QStringLiteral("soup")};
    ProductViewModel rice{.id = QStringLiteral("rice")};
    ProductViewModel cake{.id = QStringLiteral("cake")};
};

TEST(CartSendStrategy, ImmediateMakesOnePendingComandaReportedBeforeItsPreSale) {
    KitchenCart f;
    EXPECT_TRUE(f.send(f.soup, SendStrategy::immediate));
    // Sending the same line again succeeds but makes nothing new: one comanda remains, with one
    // "comanda create" in the journal.
    EXPECT_TRUE(f.send(f.soup, SendStrategy::immediate));
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("pendiente")});
    EXPECT_EQ(f.journalOf({QStringLiteral("comanda"), QStringLiteral("preSale")}),
              (QStringList{QStringLiteral("comanda create"), QStringLiteral("preSale create")}));
    EXPECT_EQ(f.cartAudit().last(), QStringLiteral("Estrategia de marcha: soup -> immediate"));

    // A unit added later raises the comanda's quantity, also once it is in preparation.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'enPreparacion'"));
    EXPECT_TRUE(resultOf(f.cart().addToCart(f.soup)));
    EXPECT_EQ(std::get<qint64>(f.scope.db.scalar(
                  QStringLiteral("SELECT quantity FROM comanda_items WHERE product_id = 'soup'"))),
              2);
    // The quantity could still grow from 1 to 2, but taking the line back is refused once its
    // comanda is in preparation.
    EXPECT_FALSE(f.send(f.soup, SendStrategy::notSent));
    EXPECT_EQ(f.notices.last(), failureNotice(currentL10n().sNoSePuedeCambiarLaMarchaComandaEnPreparacion()));
}

// These are mistakes of the calling code and not of the user, so they fail the task with a text
// instead of showing a notice and answering false.
TEST(CartSendStrategy, BrokenPreconditionsFailToTheCaller) {
    KitchenCart f;
    const ProductViewModel stranger{.id = QStringLiteral("stranger")};
    EXPECT_TRUE(failureOf(f.cart().setSendStrategy(stranger, SendStrategy::immediate))
                    .contains(QStringLiteral("Product not in cart")));
    EXPECT_TRUE(failureOf(f.cart().setSendStrategy(f.soup, SendStrategy::afterProductReady))
                    .contains(QStringLiteral("dependsOn is required for afterProductReady")));
}

// With soup waiting for rice, rice may not wait for soup. Once rice waits for cake, the chain is
// soup, rice, cake, so cake waiting for soup would close a loop of three. A product that waits for
// itself gets its own notice.
TEST(CartSendStrategy, DependenciesThatWouldLoopAreRefused) {
    KitchenCart f;
    const QString cyclic = failureNotice(currentL10n().sNoSePermiteUnaDependenciaCiclica());
    EXPECT_TRUE(f.send(f.soup, SendStrategy::afterProductReady, f.rice));
    EXPECT_FALSE(f.send(f.rice, SendStrategy::afterProductReady, f.soup));
    EXPECT_TRUE(f.send(f.rice, SendStrategy::afterProductReady, f.cake));
    EXPECT_FALSE(f.send(f.cake, SendStrategy::afterProductReady, f.soup));
    EXPECT_FALSE(f.send(f.soup, SendStrategy::afterProductReady, f.soup));
    EXPECT_EQ(f.notices, (QStringList{cyclic, cyclic,
                                      failureNotice(currentL10n().sUnProductoNoPuedeDependerDeSiMismo())}));
    // Two refusals came after this change, so its being the last entry shows that refused changes
    // are not audited.
    EXPECT_EQ(f.cartAudit().last(),
              QStringLiteral("Estrategia de marcha: rice -> afterProductReady (depende de cake)"));
}

TEST(CartSendStrategy, AStoredLoopEndsTheWalkAsACycle) {
    KitchenCart f;
    // Soup and rice wait for each other in storage, which setSendStrategy would have refused. The
    // walk from soup never meets cake, so it has to notice a product it has already passed, or it
    // would not end.
    f.scope.db.execute(
        QStringLiteral("UPDATE cart_items SET send_strategy = 'afterProductReady', "
                       "depends_on_product_id = CASE product_id WHEN 'soup' THEN 'rice' ELSE 'soup' END "
                       "WHERE product_id IN ('soup', 'rice')"));
    f.cart().rebuild();
    f.settle();
    EXPECT_FALSE(f.send(f.cake, SendStrategy::afterProductReady, f.soup));
    EXPECT_EQ(f.notices.last(), failureNotice(currentL10n().sNoSePermiteUnaDependenciaCiclica()));
}

TEST(CartSendStrategy, WithoutAComandaTheLineKeepsItsPreviousStrategy) {
    KitchenCart f;
    // Without a turn no comanda is made. The strategy must then go back to notSent in the shown
    // line and in its row, or the line would look sent while the kitchen knows nothing of it.
    f.turns.setTurn(std::nullopt);
    EXPECT_FALSE(f.send(f.soup, SendStrategy::immediate));
    EXPECT_EQ(f.shown().lineOf(QStringLiteral("soup"))->effectiveSendStrategy(), SendStrategy::notSent);
    EXPECT_EQ(std::get<QString>(f.scope.db.scalar(
                  QStringLiteral("SELECT send_strategy FROM cart_items WHERE product_id = 'soup'"))),
              QStringLiteral("notSent"));
    EXPECT_TRUE(f.comandaStatuses(QStringLiteral("soup")).isEmpty());
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(CartSendStrategy, AWaitingLineIsReleasedWhenItsProductIsDoneOrLeaves) {
    KitchenCart f;
    EXPECT_TRUE(f.send(f.rice, SendStrategy::immediate));
    // Rice has the one comanda at this point, so the update without a WHERE makes just that one
    // ready.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'listo'"));
    // Its product's comandas are all ready: released as soon as it is made.
    EXPECT_TRUE(f.send(f.soup, SendStrategy::afterProductReady, f.rice));
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("pendiente")});

    // Waiting for a product that is never sent: its last unit leaving frees the waiting comanda.
    EXPECT_TRUE(f.send(f.soup, SendStrategy::afterProductReady, f.cake));
    // The list has a single entry: changing what soup waits for leaves one comanda, blocked again,
    // and no cancelled one beside it.
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("bloqueado")});
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(f.cake)));
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("pendiente")});
    EXPECT_TRUE(f.scope.journal(QStringLiteral("comanda")).back().contains(QStringLiteral("\"pendiente\"")));
}

TEST(CartSendStrategy, NotSentAndTheLastUnitCancelTheWaitingComandasForAWaiterToo) {
    KitchenCart f;
    f.signIn(UserRole::waiter);
    EXPECT_TRUE(f.send(f.soup, SendStrategy::immediate));
    EXPECT_TRUE(f.send(f.soup, SendStrategy::notSent));
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("cancelado")});
    // A cancelled comanda is not taken up again; sending anew makes a second one, which is why two
    // cancelled entries are expected after the last unit leaves.
    EXPECT_TRUE(f.send(f.soup, SendStrategy::immediate));
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(f.soup)));
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")),
              (QStringList{QStringLiteral("cancelado"), QStringLiteral("cancelado")}));
    // The unit taken from the cart goes back to the stock, 9 + 1 = 10.
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("soup")), 10);
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(CartSendStrategy, TheShownCartsComandasAreListedAndFollowTheShownCart) {
    KitchenCart f;
    ActiveCartComandasModel model(f.cart(), [&f] { return f.repositories.comandasRepository(); });
    // The tester watches the model's signals through every change below, and Fatal aborts the run
    // on an inconsistent one. It is declared after the model so that it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(f.send(f.soup, SendStrategy::immediate));
    f.settle();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data(ActiveCartComandasModel::StatusRole).toString(),
              QStringLiteral("pendiente"));
    EXPECT_EQ(model.index(0).data(ActiveCartComandasModel::DisplayIdRole).toString(), QStringLiteral("#1"));
    const QVariantList items = model.index(0).data(ActiveCartComandasModel::ItemsRole).toList();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].toMap().value(QStringLiteral("productName")).toString(), QStringLiteral("soup"));

    // The new cart is shown at once and has no comandas, so the list empties although the one for
    // soup is still stored.
    resultOf(f.cart().addInstance(QStringLiteral("Mesa 2")));
    f.settle();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace brixo::test
