/*
 * Checks how the cart state is built and how carts are added, switched, emptied and removed. A
 * test makes a CartFixture, signs a user in where it needs one, and drives the notifier through
 * resultOf or failureOf. It then compares the shown state with the stored rows, stock, audit lines
 * and notices. Rows written straight through scope.db bypass the notifier, so a sign-in, a rebuild
 * or settle comes before the shown state is expected to follow them.
 */
#include "audit_summaries.h"
#include "cart_fixture.h"
#include "core/l10n/l10n.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// std::get throws when the stored flag is not an integer, so a NULL fails the test instead of
// reading as 0.
qint64 storedFlag(CartFixture& f, const QString& cartId) {
    return std::get<qint64>(
        f.scope.db.scalar(QStringLiteral("SELECT is_active FROM cart_instances WHERE id = ?"), {cartId}));
}

TEST(CartBuild, NobodySignedInShowsThePlaceholderAndStoresNothing) {
    CartFixture f;
    ASSERT_TRUE(f.cart().hasData());
    EXPECT_EQ(f.shown().id, QString());
    EXPECT_EQ(f.shown().name, QStringLiteral("Cliente 1"));
    EXPECT_TRUE(f.shown().isActive);
    EXPECT_FALSE(f.shown().preSaleId.has_value());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("cart_instances")), 0);
}

// The cart is asked for once while signed out, so the sign-in has to replace that placeholder with
// a stored cart that has an id and a pre-sale.
TEST(CartBuild, FirstSignInStoresOneCartWithAnActivePreSale) {
    CartFixture f;
    f.cart();
    f.signIn();
    ASSERT_EQ(f.cart().data()->instances.size(), 1);
    EXPECT_EQ(f.shown().name, QStringLiteral("Cliente 1"));
    EXPECT_FALSE(f.shown().id.isEmpty());
    ASSERT_TRUE(f.shown().hasPreSale());
    EXPECT_EQ(std::get<QString>(f.scope.db.scalar(QStringLiteral("SELECT status FROM pre_sales WHERE id = ?"),
                                                  {*f.shown().preSaleId})),
              QStringLiteral("active"));
}

TEST(CartBuild, StoredCartsGetAMissingPreSaleAndTheFirstIsShownWhenNoneIsActive) {
    CartFixture f;
    f.scope.db.addCartInstance(QStringLiteral("a"), QStringLiteral("owner"));
    f.scope.db.addCartInstance(QStringLiteral("b"), QStringLiteral("owner"));
    // Just cart a has a pre-sale. The build must keep "pa" and make one for b, which gives the
    // total of 2 below; 3 would mean that a got a second one.
    f.scope.db.addPreSale(QStringLiteral("pa"), QStringLiteral("a"));
    f.signIn();
    const CartStateViewModel& state = *f.cart().data();
    ASSERT_EQ(state.instances.size(), 2);
    EXPECT_EQ(state.activeInstanceIndex, 0);
    EXPECT_EQ(state.instances[0].preSaleId, QStringLiteral("pa"));
    EXPECT_TRUE(state.instances[1].hasPreSale());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("pre_sales")), 2);
}

TEST(CartBuild, TakesTheActiveTaxesAndBuildsAgainWhenTheyChange) {
    CartFixture f;
    f.scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate) VALUES ('iva', 'IVA', 16)"));
    f.signIn();
    f.cart();
    ASSERT_EQ(f.shown().activeTaxes.size(), 1);
    // The second tax is written after the state was built with one, and no rebuild is asked for,
    // so the count of 2 shows that the notifier follows the stored taxes itself.
    f.scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate) VALUES ('ieps', 'IEPS', 5)"));
    f.settle();
    EXPECT_EQ(f.shown().activeTaxes.size(), 2);
}

TEST(CartBuild, AFailingBuildLeavesNoStateAndOperationsFailToTheCaller) {
    CartFixture f;
    // The source is replaced before the sign-in, so the signed-in build already meets the
    // exception and there is no earlier loaded cart to fall back on.
    f.repositorySource = []() -> CartRepositories { throw std::runtime_error("no connection"); };
    f.signIn();
    f.cart();
    EXPECT_EQ(f.cart().status(), CartNotifier::Status::error);
    EXPECT_TRUE(f.cart().error().contains(QStringLiteral("no connection")));
    // Without a state the operation fails its task with an exception text; it does not answer
    // false as a refused operation does.
    EXPECT_TRUE(failureOf(f.cart().clearCart()).contains(QStringLiteral("Cart state is not loaded yet")));
}

// A client's replica took changes: those of the point of sale's types build the state again, others not.
TEST(CartBuild, ReplicaChangesOfCartTypesBuildAgainAndOthersDoNot) {
    CartFixture f(SyncOperationMode::client);
    f.addProduct(QStringLiteral("p1"), 5);
    f.signIn();
    f.cart();
    ASSERT_TRUE(f.shown().items.empty());
    // The line goes straight into the table, so the shown cart stays empty until a rebuild reads
    // it. That makes the quantity of 2 below the sign that a build took place.
    f.scope.db.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) "
                                      "VALUES ('l1', ?, 'p1', 2)"),
                       {f.shown().id});
    f.cart().replicaChanged({QStringLiteral("product")});
    f.settle();
    EXPECT_TRUE(f.shown().items.empty());
    // One cart type in the list is enough: "product" alone changed nothing above, and together
    // with "comandaItem" it causes the rebuild.
    f.cart().replicaChanged({QStringLiteral("product"), QStringLiteral("comandaItem")});
    f.settle();
    ASSERT_EQ(f.shown().items.size(), 1);
    EXPECT_EQ(f.shown().items.front().quantity, 2);
}

TEST(CartInstances, AddingACartShowsItAndMovesTheStoredActiveFlag) {
    CartFixture f;
    f.signIn();
    const QString first = f.shown().id;
    resultOf(f.cart().addInstance(QStringLiteral("Mesa 2")));
    const CartStateViewModel& state = *f.cart().data();
    ASSERT_EQ(state.instances.size(), 2);
    EXPECT_EQ(state.activeInstanceIndex, 1);
    EXPECT_EQ(f.shown().name, QStringLiteral("Mesa 2"));
    EXPECT_TRUE(f.shown().hasPreSale());
    // The flag has to move in storage too, from the first cart to the new one, since the stored
    // flag is what a later build can go by.
    EXPECT_EQ(storedFlag(f, first), 0);
    EXPECT_EQ(storedFlag(f, f.shown().id), 1);
    EXPECT_EQ(f.cartAudit(), QStringList{QStringLiteral("Nueva instancia: Mesa 2")});
    EXPECT_EQ(auditSummaries(f.scope.db, "cart"),
              QStringList{currentL10n().sAccionDeCarrito() + ": Nueva instancia: Mesa 2"});

    // An id that is not in the state changes nothing.
    CartInstanceViewModel stranger;
    stranger.id = QStringLiteral("gone");
    resultOf(f.cart().switchInstance(stranger));
    EXPECT_EQ(f.cart().data()->activeInstanceIndex, 1);
    resultOf(f.cart().switchInstance(f.cart().data()->instances[0]));
    EXPECT_EQ(f.cart().data()->activeInstanceIndex, 0);
    EXPECT_EQ(storedFlag(f, first), 1);
}

// Two units of soup lower the stock from 5 to 3 and removing the cart raises it to 5 again. The
// comanda is kept with the status "cancelado" rather than deleted.
TEST(CartInstances, RemovingACartGivesItsStockBackAndCancelsItsWaitingComandas) {
    CartFixture f;
    f.signIn(UserRole::waiter);
    f.openTurn();
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 5, 3.0, QStringLiteral("kitchen"));
    resultOf(f.cart().addInstance(QStringLiteral("Mesa 2")));
    EXPECT_TRUE(resultOf(f.cart().addToCart(soup)));
    EXPECT_TRUE(resultOf(f.cart().addToCart(soup)));
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(soup, SendStrategy::immediate)));
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("soup")), 3);
    // A copy, because shown() answers the other cart after the switch, and the test removes a cart
    // that is not the shown one.
    const CartInstanceViewModel table = f.shown();
    resultOf(f.cart().switchInstance(f.cart().data()->instances[0]));

    resultOf(f.cart().removeInstance(table));
    EXPECT_EQ(f.cart().data()->instances.size(), 1);
    EXPECT_EQ(f.cart().data()->activeInstanceIndex, 0);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("soup")), 5);
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("cancelado")});
    EXPECT_EQ(f.cartAudit().last(), QStringLiteral("Instancia eliminada: Mesa 2"));

    // The only cart stays.
    resultOf(f.cart().removeInstance(f.shown()));
    EXPECT_EQ(f.cart().data()->instances.size(), 1);
    EXPECT_EQ(f.scope.db.count(QStringLiteral("cart_instances")), 1);
}

// Once the kitchen has started, both ways of dropping the lines are refused with the same notice.
// The unit stays in the cart, so the stock stays at 5 − 1 = 4.
TEST(CartInstances, ACartWhoseComandaStartedIsNeitherRemovedNorEmptied) {
    CartFixture f;
    f.signIn();
    f.openTurn();
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 5, 3.0, QStringLiteral("kitchen"));
    resultOf(f.cart().addInstance(QStringLiteral("Mesa 2")));
    EXPECT_TRUE(resultOf(f.cart().addToCart(soup)));
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(soup, SendStrategy::immediate)));
    // The status is set in storage behind the notifier's back, so the refusal depends on the
    // stored comanda and not on what the cart remembers of it.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'enPreparacion'"));
    const QString refusal = failureNotice(currentL10n().sNoSePuedeEliminarUnProductoQueYa());

    EXPECT_FALSE(resultOf(f.cart().clearCart()));
    resultOf(f.cart().removeInstance(f.shown()));
    EXPECT_EQ(f.notices, (QStringList{refusal, refusal}));
    EXPECT_EQ(f.cart().data()->instances.size(), 2);
    EXPECT_EQ(f.shown().items.size(), 1);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("soup")), 4);
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("enPreparacion")});
}

TEST(CartInstances, AChosenCustomerSurvivesRebuildsUntilTheCartIsEmptied) {
    CartFixture f;
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    EXPECT_TRUE(resultOf(f.cart().addToCart(tea)));
    // No customer row with this id is added here, so the name has to outlive the rebuild without
    // being looked up among the customers.
    resultOf(f.cart().selectCustomer(QStringLiteral("nobody"), QStringLiteral("Ana")));
    f.cart().rebuild();
    f.settle();
    EXPECT_EQ(f.shown().selectedCustomerName, QStringLiteral("Ana"));
    EXPECT_TRUE(resultOf(f.cart().clearCart()));
    EXPECT_FALSE(f.shown().selectedCustomerName.has_value());
    // Emptying must also drop whatever the first rebuild restored the customer from, or the name
    // would come back here.
    f.cart().rebuild();
    f.settle();
    EXPECT_FALSE(f.shown().selectedCustomerName.has_value());
}

} // namespace
} // namespace brixo::test
