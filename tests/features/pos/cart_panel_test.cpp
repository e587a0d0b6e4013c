/*
 * Tests the cart panel on two levels over one fixture: first its model alone, then the QML panel
 * drawn in a window. The fixture signs in a user, opens a turn and hands the model its cart,
 * comandas, session and currencies. Changes run through the cart and arrive later, so tests call
 * settle() between an action and a check. The view tests hand the same sources to the QML panel,
 * click its items by object name, and compare both the texts on screen and the state of the cart.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/currency_state.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/cart/cart_fixture.h"
#include "features/pos/cart_panel_model.h"
#include "pos_view_helpers.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>

// Names the static QML plugins so that the linker keeps them; the import of Brixo.Pos and of what
// it uses depends on that.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_PosPlugin)

namespace brixo::test {
namespace {

// The texts of the visible items of that name, in the order of the visual tree.
QStringList textsOf(QQuickItem* item, const QString& name) {
    // An item comes before its children, which gives the texts their order. isVisible() also looks
    // at the parents, so nothing inside a hidden part is listed.
    QStringList texts;
    if (item->objectName() == name && item->isVisible())
        texts.append(item->property("text").toString());
    for (QQuickItem* child : item->childItems())
        texts.append(textsOf(child, name));
    return texts;
}

// A signed-in cashier with an open turn, the active taxes IVA 16 % and Local 5 %, and the panel's model over
// the cart, its comandas, the session and the currencies.
struct PanelFixture : CartFixture {
    // The taxes are stored and the turn is open before the panel receives its sources. The last
    // settle() lets the first loads finish, so a test starts from a panel at rest.
    PanelFixture() {
        setCurrentLanguage(AppLanguage::en);
        scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active, created_at) VALUES "
                                        "('iva', 'IVA', 16, 1, 1), ('local', 'Local', 5, 1, 2)"));
        signIn();
        openTurn();
        panel.setCart(&cart());
        panel.setComandas(&comandas);
        panel.setSession(&auth);
        panel.setCurrencies(&currencies);
        settle();
    }

    // Each product costs 2.50, the figure behind the totals worked out in the tests. Without an
    // area the line has no send strategy to choose.
    ProductViewModel product(const QString& id, qint64 stock = 10, const QString& areaId = {}) {
        return addProduct(id, stock, 2.5, areaId);
    }
    // Adds unit by unit and waits for each result, so a refused unit fails here and not in a later
    // check.
    void add(const ProductViewModel& product, int units = 1) {
        for (int i = 0; i < units; ++i)
            EXPECT_TRUE(resultOf(cart().addToCart(product)));
        settle();
    }
    [[nodiscard]] QStringList rowIds() {
        QStringList ids;
        for (int row = 0; row < lines().rowCount(); ++row)
            ids.append(lines().index(row).data(CartPanelLinesModel::ProductIdRole).toString());
        return ids;
    }
    [[nodiscard]] qint64 quantityOf(int row) {
        return lines().index(row).data(CartPanelLinesModel::QuantityRole).toLongLong();
    }
    [[nodiscard]] CartPanelLinesModel& lines() { return *panel.lines(); }

    // The comandas model receives a function and asks for its repository when it needs it. The
    // cart it refers to belongs to the base class and is therefore already built.
    ActiveCartComandasModel comandas{cart(), [this] { return repositories.comandasRepository(); }};
    CurrencyState currencies{repositories};
    // Declared last and so destroyed first, before the comandas and currencies it was given.
    CartPanelModel panel;
};

TEST(CartPanelModel, AChangedLineChangesOnlyItsOwnRow) {
    PanelFixture f;
    CartPanelLinesModel* lines = f.panel.lines();
    QAbstractItemModelTester tester(lines, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const ProductViewModel a = f.product("a"), b = f.product("b"), c = f.product("c");
    f.add(a);
    f.add(b);
    f.add(c);
    ASSERT_EQ(f.rowIds(), (QStringList{"a", "b", "c"}));

    // The spies start after the three lines were added, so they count only what follows.
    QSignalSpy changed(lines, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(lines, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(lines, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(lines, &QAbstractItemModel::modelReset);
    f.panel.addProduct("b");
    f.settle();
    ASSERT_EQ(changed.size(), 1);
    // The signal carries the first and the last changed row. Both are 1, so the change covers b
    // and neither a nor c.
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.front().at(1).toModelIndex().row(), 1);
    EXPECT_EQ(f.quantityOf(1), 2);

    // A new line is inserted, a gone one removed; nothing else moves.
    changed.clear();
    f.add(f.product("d"));
    f.panel.removeProduct("a");
    f.settle();
    EXPECT_EQ(f.rowIds(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    // Rows b and c moved up when a went, but their contents are the same, so no change may be
    // reported for them. A reset would make a view build all its rows again.
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(reset.isEmpty());
}

TEST(CartPanelModel, CountsLinesAndListsEveryActiveTaxAlsoAtZero) {
    PanelFixture f;
    EXPECT_EQ(f.panel.countText(), "0 productos");
    // Taxes are listed from the active ones and not from the lines, so both rows are there before
    // anything is in the cart.
    const QVariantList empty = f.panel.taxRows();
    ASSERT_EQ(empty.size(), 2);
    for (const QVariant& row : empty)
        EXPECT_EQ(row.toMap().value("amount").toDouble(), 0.0);
    EXPECT_EQ(f.panel.grandTotal(), 0.0);

    f.add(f.product("a"), 5);
    // Five units of one product are a single line, hence the singular.
    EXPECT_EQ(f.panel.countText(), "1 producto");
    // 5 × 2.50 = 12.50; IVA 2.00, Local 0.63 (0.625 away from zero).
    EXPECT_EQ(f.panel.taxRows()[0].toMap().value("amount").toDouble(), 2.0);
    EXPECT_EQ(f.panel.taxRows()[1].toMap().value("amount").toDouble(), 0.63);
    // 12.50 + 2.00 + 0.63 = 15.13.
    EXPECT_EQ(f.panel.grandTotal(), 15.13);

    // Three lines of quantity 2 count as three.
    f.panel.clearCart();
    // Let the emptying finish before new lines are added, or the count could still include the old
    // one.
    f.settle();
    for (const char* id : {"x", "y", "z"})
        f.add(f.product(id), 2);
    EXPECT_EQ(f.panel.countText(), "3 productos");
    EXPECT_EQ(f.panel.lineCount(), 3);
}

TEST(CartPanelModel, PlusAlwaysAsksTheReservationWhichAloneRefuses) {
    PanelFixture f;
    f.add(f.product("a", 3), 2);
    // Rebuilt from storage, the line holds the stock its own reservations left (1), below its quantity (2).
    f.cart().rebuild();
    f.settle();
    // Makes sure the case is really set up: the line shows stock 1 with quantity 2. Comparing
    // those two numbers would refuse the next unit, although one of the three is still free.
    ASSERT_EQ(f.shown().lineOf("a")->product.stock, 1);
    f.panel.addProduct("a");
    f.settle();
    EXPECT_EQ(f.quantityOf(0), 3);
    EXPECT_TRUE(f.notices.isEmpty());

    // All three units are reserved now, so the fourth is refused. The quantity stays and one
    // notice tells why.
    f.panel.addProduct("a");
    f.settle();
    EXPECT_EQ(f.quantityOf(0), 3);
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_EQ(f.notices.front(), AppException::noStock().toString());
}

TEST(CartPanelModel, ASendStrategyChoiceIsAnsweredAndAStartedComandaLocksIt) {
    PanelFixture f;
    // Both products belong to an area, which is what gives their lines a send strategy.
    const ProductViewModel a = f.product("a", 10, "kitchen"), b = f.product("b", 10, "kitchen");
    f.add(a);
    f.add(b);
    QSignalSpy answers(&f.panel, &CartPanelModel::sendStrategyAnswered);
    // Awaiting a line that is not in the cart is answered at once.
    f.panel.setSendStrategy("a", "afterProductReady", "gone");
    // There is no settle() before this check, so the answer must have come during the call.
    ASSERT_EQ(answers.size(), 1);
    // Taking the answer out empties the spy, and the next two answers are counted from zero.
    EXPECT_EQ(answers.takeFirst(), (QVariantList{"a", false}));
    // b waits for a, so a waiting for b would loop: refused.
    f.panel.setSendStrategy("b", "afterProductReady", "a");
    f.panel.setSendStrategy("a", "afterProductReady", "b");
    f.settle();
    // The second choice was made without waiting for the first, yet the answers come in the order
    // of the calls, and the second is already judged against the first.
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0], (QVariantList{"b", true}));
    EXPECT_EQ(answers[1], (QVariantList{"a", false}));

    EXPECT_FALSE(f.lines().index(0).data(CartPanelLinesModel::LockedRole).toBool());
    f.panel.setSendStrategy("a", "immediate", "");
    f.settle();
    // Written straight to the table, so the lock has to reach the row through the comandas that
    // the panel follows. Only the comanda holding a is started, and b's row must stay open.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'enPreparacion' WHERE id IN "
                                      "(SELECT comanda_id FROM comanda_items WHERE product_id = 'a')"));
    f.settle();
    EXPECT_TRUE(f.lines().index(0).data(CartPanelLinesModel::LockedRole).toBool());
    EXPECT_FALSE(f.lines().index(1).data(CartPanelLinesModel::LockedRole).toBool());
}

TEST(CartPanelModel, OnlyAdminsManagersAndCashiersPrintAPreSale) {
    PanelFixture f;
    const std::pair<UserRole, bool> cases[] = {{UserRole::admin, true},
                                               {UserRole::manager, true},
                                               {UserRole::cashier, true},
                                               {UserRole::waiter, false},
                                               {UserRole::areaWorker, false}};
    QSignalSpy changes(&f.panel, &CartPanelModel::sessionChanged);
    for (const auto& [role, prints] : cases) {
        // Signs in again on the same fixture, so the permission has to follow the session and
        // cannot be fixed when the panel is built.
        f.signIn(role);
        EXPECT_EQ(f.panel.canPrintPreSale(), prints) << toName(role).toStdString();
    }
    // Only a lower bound, because the number of signals for each sign-in is not part of what is
    // tested.
    EXPECT_GE(changes.size(), 1);
}

// The panel on screen over the fixture's cart.
class CartPanelView : public testing::Test {
protected:
    // Runs in SetUp() and not in a constructor, because ASSERT_TRUE has to return from a void
    // function. The root's "pays" counts the pay requests. The session is cast because a QVariant
    // keeps the exact pointer type it is given, and the panel is to receive an AuthSession.
    void SetUp() override {
        window = harness.show(
            "import Brixo.Pos",
            "property int pays: 0\n"
            "CartPanel { objectName: 'panel'; width: 400; height: 1000\n"
            "  scope: ({ cart: cartNotifier, activeCartComandas: cartComandas, signIn: session,\n"
            "            currencies: currencyState, repositories: repos })\n"
            "  onPayRequested: pays++ }",
            {{"cartNotifier", QVariant::fromValue(&f.cart())},
             {"cartComandas", QVariant::fromValue(&f.comandas)},
             {"session", QVariant::fromValue(static_cast<AuthSession*>(&f.auth))},
             {"currencyState", QVariant::fromValue(&f.currencies)},
             {"repos", QVariant::fromValue(&f.repositories)}},
            {400, 1000});
        ASSERT_TRUE(window);
        f.settle();
    }
    // Also runs after a body that stopped at an ASSERT, so the shared theme returns to light and
    // warnings are checked for each test.
    void TearDown() override {
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
    }

    [[nodiscard]] QQuickItem* root() const { return window->contentItem(); }
    // The delegate of the product's line.
    [[nodiscard]] QQuickItem* lineOf(const QString& productId) const {
        // The rows are child items of the list's contentItem, and each is recognised by its
        // productId. The result is null when the list is not there or no row was built for the
        // product.
        auto* list = named(root(), QStringLiteral("cartLines"));
        if (!list)
            return nullptr;
        const QList<QQuickItem*> rows =
            qvariant_cast<QQuickItem*>(list->property("contentItem"))->childItems();
        const auto found = std::find_if(rows.begin(), rows.end(), [&productId](QQuickItem* row) {
            return row->property("productId").toString() == productId;
        });
        return found == rows.end() ? nullptr : *found;
    }
    // After the cart is at rest, the short wait gives the window time to update its bindings and
    // rows.
    void settle() {
        f.settle();
        QTest::qWait(30);
    }

    PanelFixture f;
    ScreenHarness harness;
    // Declared after the fixture and the harness, so it is destroyed before the objects it shows.
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(CartPanelView, AnEmptyCartShowsNoLinesEachTaxAtZeroAndNothingToPress) {
    EXPECT_EQ(textsOf(root(), "productCount"), QStringList{"0 productos"});
    EXPECT_TRUE(named(root(), "emptyCartTitle"));
    EXPECT_EQ(textsOf(root(), "taxLabel"), (QStringList{"IVA (16.00%)", "Local (5.00%)"}));
    for (const QString& amount : textsOf(root(), "taxAmount"))
        EXPECT_TRUE(amount.contains("0.00")) << amount.toStdString();
    // Without a discount its row is absent, not shown as zero.
    EXPECT_FALSE(named(root(), "cartDiscount"));
    for (const char* button : {"emptyCartButton", "printPreSaleButton", "payButton"}) {
        // The buttons stay on screen and are only disabled. The ASSERT comes first because the
        // next line uses the pointer.
        ASSERT_TRUE(named(root(), button)) << button;
        EXPECT_FALSE(named(root(), button)->isEnabled()) << button;
    }
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        save(*window, "cart_panel_empty_" + theme());
    }
}

// A later line with an area gives the others one more choice; their drop-downs keep showing their own timing.
TEST_F(CartPanelView, ALineAddedLaterLeavesTheOthersTimingShown) {
    const ProductViewModel a = f.product("a", 10, "kitchen");
    f.add(a);
    settle();
    ASSERT_TRUE(resultOf(f.cart().setSendStrategy(a, SendStrategy::immediate, std::nullopt)));
    settle();
    EXPECT_EQ(named(lineOf("a"), "sendStrategy")->property("displayText").toString(), "Fire immediately");
    f.add(f.product("b", 10, "kitchen"));
    settle();
    auto* dropdown = named(lineOf("a"), "sendStrategy");
    // The choices grew from two to three when b came in. The new list must not throw the drop-down
    // back to its first entry, so the text checked below is still a's own timing.
    EXPECT_EQ(dropdown->property("model").toStringList(),
              (QStringList{"Not rushed", "Fire immediately", "Wait for: b"}));
    EXPECT_EQ(dropdown->property("displayText").toString(), "Fire immediately");
}

TEST_F(CartPanelView, LinesOfferTheirStrategiesAndKeepTheirDelegates) {
    const ProductViewModel a = f.product("a", 10, "kitchen"), b = f.product("b", 10, "kitchen");
    f.add(a);
    f.add(b);
    f.add(f.product("c"));
    settle();
    EXPECT_EQ(textsOf(root(), "productCount"), QStringList{"3 productos"});
    // A QPointer becomes null when its item is deleted. Comparing it later with a fresh lookup
    // therefore proves that the same delegate is alive, not that a new one took its place.
    QPointer<QQuickItem> lineA = lineOf("a"), lineC = lineOf("c");
    ASSERT_TRUE(lineA && lineOf("b") && lineC);
    ASSERT_TRUE(named(lineA, "picturePlaceholder")) << "a product without pictures";
    EXPECT_EQ(named(lineA, "picturePlaceholder")->property("name").toString(), "shopping_bag");

    auto* dropdownA = named(lineA, "sendStrategy");
    ASSERT_TRUE(dropdownA);
    // The choices to wait for are the other lines with an area: b is offered, c has no area, and a
    // cannot wait for itself.
    EXPECT_EQ(dropdownA->property("model").toStringList(),
              (QStringList{"Not rushed", "Fire immediately", "Wait for: b"}));
    // A line without an area shows a fixed mark in place of the drop-down.
    EXPECT_TRUE(named(lineC, "noRush"));
    EXPECT_FALSE(named(lineC, "sendStrategy"));

    // Plus on b changes b's row only: the other lines keep their delegates.
    click(*window, named(lineOf("b"), "linePlus"));
    settle();
    EXPECT_EQ(named(lineOf("b"), "lineQuantity")->property("text").toString(), "2");
    EXPECT_EQ(lineOf("a"), lineA.data());
    EXPECT_EQ(lineOf("c"), lineC.data());

    // b waits for a; a choosing to wait for b is refused and shows its own strategy again.
    ASSERT_TRUE(resultOf(f.cart().setSendStrategy(b, SendStrategy::afterProductReady, a)));
    settle();
    EXPECT_EQ(textsOf(lineOf("b"), "strategyChip"), QStringList{"Esperando dependencia"});
    // Setting the index from code does not count as a choice by the user, so the activated signal
    // is sent by hand after it. Index 2 is "Wait for: b".
    dropdownA->setProperty("currentIndex", 2);
    QMetaObject::invokeMethod(dropdownA, "activated", Q_ARG(int, 2));
    settle();
    // After the refusal the drop-down returns to index 0, "Not rushed", which is what the cart
    // still holds for a.
    EXPECT_EQ(dropdownA->property("currentIndex").toInt(), 0);
    EXPECT_EQ(f.shown().lineOf("a")->effectiveSendStrategy(), SendStrategy::notSent);

    dropdownA->setProperty("currentIndex", 1);
    QMetaObject::invokeMethod(dropdownA, "activated", Q_ARG(int, 1));
    settle();
    EXPECT_EQ(textsOf(lineOf("a"), "strategyChip"), QStringList{"Marchado inmediatamente"});
    // A line that was sent can still be changed. The choice closes only when its comanda is being
    // prepared, which the update below brings about.
    EXPECT_TRUE(named(lineOf("a"), "sendStrategy")->isEnabled());
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'enPreparacion' WHERE id IN "
                                      "(SELECT comanda_id FROM comanda_items WHERE product_id = 'a')"));
    settle();
    EXPECT_FALSE(named(lineOf("a"), "sendStrategy")->isEnabled());
    // The lock belongs to the started comanda alone; b can still choose.
    EXPECT_TRUE(named(lineOf("b"), "sendStrategy")->isEnabled());

    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        save(*window, "cart_panel_lines_" + theme());
    }
}

TEST_F(CartPanelView, TheCustomerTitlesTheCartAndADiscountShowsItsRows) {
    f.add(f.product("a"), 4);
    resultOf(f.cart().selectCustomer("c1", QString::fromUtf8("Ana María")));
    settle();
    EXPECT_EQ(textsOf(root(), "cartTitle"), QStringList{QString::fromUtf8("Ana María")});
    EXPECT_FALSE(named(root(), "cartDiscount"));

    // 4 × 2.50 = 10.00, less 10 %: 9.00 before the taxes.
    resultOf(f.cart().applyGlobalDiscount(DiscountType::percentage, 10));
    settle();
    // Check the count first, since front() needs at least one text.
    ASSERT_EQ(textsOf(root(), "cartDiscount").size(), 1);
    // Only the beginning is compared, so whatever the panel writes after the number does not
    // matter.
    EXPECT_TRUE(textsOf(root(), "cartDiscount").front().startsWith("-1.00"));
    // The subtotal is the sum before the discount: 10.00, not 9.00.
    EXPECT_TRUE(textsOf(root(), "cartSubtotal").front().startsWith("10.00"));
    EXPECT_EQ(textsOf(root(), "discountChipLabel"), QStringList{"10.0%"});
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        save(*window, "cart_panel_customer_discount_" + theme());
    }

    // Removing the customer also removes the discount, and the title falls back to the cart's own
    // name.
    click(*window, named(root(), "clearCustomer"));
    settle();
    EXPECT_EQ(textsOf(root(), "cartTitle"), QStringList{"Cliente 1"});
    EXPECT_FALSE(named(root(), "cartDiscount"));
}

TEST_F(CartPanelView, ANoteIsSavedWithoutItsBlanksAndABlankOneRemovesIt) {
    f.add(f.product("a"));
    settle();
    // Types a note as a user would and waits until the dialog has closed again. The dialog object
    // belongs to the line, but its field and button are looked up from the root, because an open
    // popup is drawn in the window's overlay and not inside the row. A failed ASSERT leaves only
    // this lambda.
    const auto saveNote = [&](const QString& text) {
        click(*window, named(lineOf("a"), "noteText"));
        auto* dialog = lineOf("a")->findChild<QObject*>("noteDialog");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
        named(root(), "noteField")->setProperty("text", text);
        click(*window, named(root(), "noteSave"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
        settle();
    };
    saveNote("  sin sal ");
    EXPECT_EQ(f.shown().lineOf("a")->notes, std::optional<QString>("sin sal"));
    EXPECT_EQ(textsOf(lineOf("a"), "noteText"), QStringList{"sin sal"});
    saveNote("   ");
    // A blank note is stored as no note at all and not as an empty text.
    EXPECT_EQ(f.shown().lineOf("a")->notes, std::nullopt);
}

TEST_F(CartPanelView, EmptyingNeedsTheConfirmationAndPayIsRequestedOnce) {
    f.add(f.product("a"), 2);
    settle();
    click(*window, named(root(), "payButton"));
    EXPECT_EQ(window->property("pays").toInt(), 1);

    auto* dialog = window->findChild<QObject*>("emptyCartDialog");
    ASSERT_TRUE(dialog);
    // Declining comes first and must keep the line. After the confirmation the cart is empty and
    // the button disabled, so the other order could not work.
    for (const bool confirm : {false, true}) {
        click(*window, named(root(), "emptyCartButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
        QMetaObject::invokeMethod(dialog, confirm ? "positive" : "negative");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
        settle();
        // The two units of a are one line, hence 1 and not 2.
        EXPECT_EQ(f.shown().lineCount(), confirm ? 0 : 1);
    }
    EXPECT_TRUE(named(root(), "emptyCartTitle"));
}

} // namespace
} // namespace brixo::test
