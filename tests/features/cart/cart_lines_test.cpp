/*
 * Runs cart operations against a database through CartFixture and compares what the call returned
 * with the shown cart, the stored rows, the stock, the notices, the audit log and the sync
 * journal. Each test makes its own fixture and signs in before it touches the cart. resultOf waits
 * for an operation's task, so the checks after it see the finished outcome. The cases cover
 * reserving and returning stock, undoing a failed report, discount limits, line refreshes and
 * client mode.
 */
#include "cart_fixture.h"
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Used both to expect the out-of-stock notice and to make sure that another failure is not
// reported as one.
const QString noStock = AppException::noStock().toString();

TEST(CartLines, EachUnitReservesTheProductAndItsRecipeUntilAStockRunsOut) {
    CartFixture f;
    f.signIn();
    const ProductViewModel bread = f.addProduct(QStringLiteral("bread"), 5, 1.5);
    f.scope.db.addIngredient(QStringLiteral("flour"), 1.0);
    // One unit of flour at 0.25 a bread is enough for four breads, while the product's own stock
    // is five. The ingredient therefore runs out first, with one bread left.
    f.scope.db.addRecipeLine(QStringLiteral("bread"), QStringLiteral("flour"), 0.25);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(resultOf(f.cart().addToCart(bread))) << i;
    EXPECT_EQ(f.scope.db.ingredientStock(QStringLiteral("flour")), 0.0);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("bread")), 1);
    EXPECT_TRUE(f.notices.isEmpty());

    // The fifth add fails on the flour. Stock 1 and quantity 4 afterwards show that the bread was
    // not reserved for the refused unit.
    EXPECT_FALSE(resultOf(f.cart().addToCart(bread)));
    EXPECT_EQ(f.notices, QStringList{noStock});
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("bread")), 1);
    EXPECT_EQ(f.shown().items.size(), 1);
    EXPECT_EQ(f.shown().items[0].quantity, 4);
    EXPECT_EQ(f.storedQuantity(QStringLiteral("bread")), 4);
}

TEST(CartLines, TwoAddsStartedTogetherGiveOneLineOfTwo) {
    CartFixture f;
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    // Both tasks are started before either is awaited, so the second add is requested while the
    // first may still be unfinished. It has to raise the quantity of the first one's line, not add
    // a second line; the stock goes from 5 to 3.
    QCoro::Task<bool> first = f.cart().addToCart(tea);
    QCoro::Task<bool> second = f.cart().addToCart(tea);
    EXPECT_TRUE(resultOf(std::move(first)));
    EXPECT_TRUE(resultOf(std::move(second)));
    ASSERT_EQ(f.shown().items.size(), 1);
    EXPECT_EQ(f.shown().items[0].quantity, 2);
    EXPECT_EQ(f.storedQuantity(QStringLiteral("tea")), 2);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("tea")), 3);
}

TEST(CartLines, RemovingUnitsGivesThemBackAndReportsAGoneLineAtQuantityZero) {
    CartFixture f;
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    // Removing a product that is not in the cart succeeds and does nothing. The journal count
    // below confirms it: four entries for the two adds and the two later removals, none for this
    // call.
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(tea)));
    EXPECT_TRUE(resultOf(f.cart().addToCart(tea)));
    EXPECT_TRUE(resultOf(f.cart().addToCart(tea)));
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(tea)));
    EXPECT_EQ(f.shown().items[0].quantity, 1);
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(tea)));
    EXPECT_TRUE(f.shown().items.isEmpty());
    EXPECT_EQ(f.storedQuantity(QStringLiteral("tea")), 0);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("tea")), 5);

    const std::vector<QString> lines = f.scope.journal(QStringLiteral("cartItem"));
    ASSERT_EQ(lines.size(), 4u);
    // A line that is gone is reported as an update with quantity 0, so the last entry still
    // describes the line.
    EXPECT_TRUE(lines.back().contains(QStringLiteral("\"quantity\":0"))) << lines.back().toStdString();
    // Looks for the quoted key names in the first entry, so a field has to be present even when it
    // has no value.
    for (const QString& key :
         {QStringLiteral("cartInstanceId"), QStringLiteral("productId"), QStringLiteral("discountType"),
          QStringLiteral("discountValue"), QStringLiteral("sendStrategy"),
          QStringLiteral("dependsOnProductId"), QStringLiteral("notes")})
        EXPECT_TRUE(lines.front().contains(u'"' + key + u'"')) << key.toStdString();
    // Every add reports the tab it went into before its line.
    EXPECT_EQ(f.journalOf({QStringLiteral("cartInstance"), QStringLiteral("cartItem")}).mid(0, 2),
              (QStringList{QStringLiteral("cartInstance create"), QStringLiteral("cartItem update")}));
}

TEST(CartLines, AFailedReportTakesTheUnitBackAndNotifiesTheSyncError) {
    CartFixture f;
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    // The trigger rejects cartItem rows alone, so the report of the tab still goes through and the
    // failure comes at the line, after the add has begun.
    f.scope.db.execute(
        QStringLiteral("CREATE TRIGGER journal_down BEFORE INSERT ON sync_logs "
                       "WHEN NEW.entity_type = 'cartItem' BEGIN SELECT RAISE(ABORT, 'journal down'); END"));
    EXPECT_FALSE(resultOf(f.cart().addToCart(tea)));
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_NE(f.notices[0], noStock);
    EXPECT_TRUE(f.notices[0].contains(QStringLiteral("journal down"))) << f.notices[0].toStdString();
    // Stock, stored line and shown line are all back where they were before the add.
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("tea")), 5);
    EXPECT_EQ(f.storedQuantity(QStringLiteral("tea")), 0);
    EXPECT_TRUE(f.shown().items.isEmpty());
}

TEST(CartLines, TheAuditTellsWhatEachOperationDid) {
    CartFixture f;
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    EXPECT_TRUE(resultOf(f.cart().addToCart(tea)));
    // Notes are trimmed before they are compared and stored. The next call gives the same trimmed
    // text, so it succeeds without an audit entry, and the blank one clears the note: three calls,
    // two entries.
    EXPECT_TRUE(resultOf(f.cart().setItemNotes(tea, QStringLiteral("  sin azúcar "))));
    EXPECT_TRUE(resultOf(f.cart().setItemNotes(tea, QStringLiteral("sin azúcar"))));
    EXPECT_TRUE(resultOf(f.cart().setItemNotes(tea, QStringLiteral("   "))));
    resultOf(f.cart().applyGlobalDiscount(DiscountType::percentage, 12.5));
    resultOf(f.cart().clearGlobalDiscount());
    resultOf(f.cart().selectCustomer(QStringLiteral("c1"), QStringLiteral("Ana")));
    resultOf(f.cart().clearSelectedCustomer());
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(tea)));
    // The cart is already empty after the removal, yet clearing it still succeeds and is audited.
    EXPECT_TRUE(resultOf(f.cart().clearCart()));
    // Ten calls leave nine entries, the repeated note being the one left out. Percentages are
    // written with two decimals, so 12.5 reads 12.50.
    EXPECT_EQ(f.cartAudit(),
              (QStringList{QStringLiteral("Agregado: tea x1"), QStringLiteral("Nota tea: sin azúcar"),
                           QStringLiteral("Nota tea: (sin nota)"),
                           QStringLiteral("Descuento global: percentage 12.50"),
                           QStringLiteral("Descuento global removido"),
                           QStringLiteral("Cliente asignado: Ana"), QStringLiteral("Cliente removido"),
                           QStringLiteral("Eliminado: tea x1"), QStringLiteral("Carrito vaciado")}));
}

TEST(CartLines, DiscountsAreCheckedAndAChosenCustomersDefaultToo) {
    CartFixture f;
    f.signIn();
    // One default is above the allowed percentage and one is valid, to take both paths when a
    // customer is chosen.
    f.scope.db.execute(
        QStringLiteral("INSERT INTO customers (id, name, default_discount_type, default_discount_value) "
                       "VALUES ('vip', 'Ana', 'percentage', 150), ('friend', 'Luis', 'fixed', 3)"));
    const QString negative = failureNotice(currentL10n().sElDescuentoNoPuedeSerNegativo());
    const QString above = failureNotice(currentL10n().sElDescuentoNoPuedeExceder100());

    // The limit is inclusive: 100 is accepted and 100.01 refused. A refused discount leaves the
    // earlier one in place, so the value is still 100 after both failures.
    resultOf(f.cart().applyGlobalDiscount(DiscountType::percentage, 100));
    EXPECT_EQ(f.shown().discountValue, 100);
    resultOf(f.cart().applyGlobalDiscount(DiscountType::percentage, 100.01));
    resultOf(f.cart().applyGlobalDiscount(DiscountType::fixed, -1));
    EXPECT_EQ(f.notices, (QStringList{above, negative}));
    EXPECT_EQ(f.shown().discountValue, 100);

    // The customer's fixed 3 replaces the 100 % that was set by hand.
    resultOf(f.cart().selectCustomer(QStringLiteral("friend"), QStringLiteral("Luis")));
    EXPECT_EQ(f.shown().discountType, DiscountType::fixed);
    EXPECT_EQ(f.shown().discountValue, 3);

    // A stored default above 100 % is refused as a typed one would be; the customer stays chosen.
    resultOf(f.cart().selectCustomer(QStringLiteral("vip"), QStringLiteral("Ana")));
    EXPECT_EQ(f.notices.last(), above);
    // The fixed 3 of the previous customer is gone as well: the refused default leaves the cart
    // with no discount, both on screen and in the stored row.
    EXPECT_FALSE(f.shown().discountType.has_value());
    EXPECT_EQ(f.shown().discountValue, 0);
    EXPECT_EQ(f.shown().selectedCustomerName, QStringLiteral("Ana"));
    EXPECT_TRUE(isNull(f.scope.db.scalar(QStringLiteral("SELECT discount_type FROM cart_instances"))));
}

TEST(CartLines, RefreshAndAreaRemovalChangeTheOpenLinesAtOnce) {
    CartFixture f;
    f.signIn();
    ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 5, 3.0, QStringLiteral("kitchen"));
    EXPECT_TRUE(resultOf(f.cart().addToCart(soup)));
    soup.unitaryPriceSell = 4.25;
    // Neither this call nor the area removal is awaited, so the shown cart has to be right as soon
    // as each returns. One soup goes from 3.00 to 4.25.
    f.cart().refreshProductInCart(soup);
    EXPECT_EQ(f.shown().cartSubtotal(), 4.25);
    f.cart().clearAreaForCartItems(QStringLiteral("kitchen"));
    EXPECT_FALSE(f.shown().items[0].hasArea());
}

TEST(CartLines, AClientPcReportsNothingItself) {
    // In client mode the cart still changes its lines, stock and discount as usual; the difference
    // is that the journal gets no cart entries.
    CartFixture f(SyncOperationMode::client);
    f.signIn();
    const ProductViewModel tea = f.addProduct(QStringLiteral("tea"), 5, 2.0);
    EXPECT_TRUE(resultOf(f.cart().addToCart(tea)));
    resultOf(f.cart().applyGlobalDiscount(DiscountType::fixed, 1));
    EXPECT_TRUE(resultOf(f.cart().removeFromCart(tea)));
    EXPECT_EQ(f.storedQuantity(QStringLiteral("tea")), 0);
    EXPECT_EQ(f.shown().discountValue, 1);
    EXPECT_TRUE(f.journalOf({QStringLiteral("cartInstance"), QStringLiteral("cartItem")}).isEmpty());
}

} // namespace
} // namespace brixo::test
