/*
 * Runs the counter's payment flow and its QML page over a real cart and a test database, with a
 * printer that records its jobs. The layout rules are checked first as plain functions.
 * PosFlowTest then drives PosPaymentFlow without a window, pay() before confirm(), and reads the
 * outcome from signals, printed jobs and the sales table. PosScreenTest inherits that setup, shows
 * the page and works it with clicks and keys on items found by object name. Payments, streams and
 * animations finish later than the call that starts them, so a test settles or waits for a
 * condition before it checks.
 */
#include "app/cart_pos_port.h"
#include "core/components/layout_policy.h"
#include "core/export/save_file_requests.h"
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/currency_state.h"
#include "data/repositories/comandas_repository.h"
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/cart/cart_fixture.h"
#include "features/pos/pos_layout.h"
#include "features/pos/pos_payment_flow.h"
#include "features/pos/pos_services.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// With static linking, nothing else in the program refers to these plugins, so without the imports
// the linker may drop them and the QML import fails at run time. The macro declares a function by
// its name, which inside a namespace would be a different function, so these lines stay at global
// scope.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_BarcodePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CartPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CatalogueSearchPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_PosPlugin)

namespace brixo::test {
namespace {

// The widths fit 40 % of the window held between 320 and 400: 600 would give 240 and is raised to
// 320, 900 gives 360, and 1280 would give 512 and is cut to 400. A narrow layout has a panel width
// of 0.
TEST(PosLayoutRule, NarrowBelow600WithTheButtonsAndWidePanelOfAtMost400) {
    struct Case {
        double width;
        bool narrow;
        double panelWidth;
    };
    for (const Case c : {Case{0, true, 0}, Case{400, true, 0}, Case{599, true, 0}, Case{599.5, true, 0},
                         Case{600, false, 320}, Case{900, false, 360}, Case{1000, false, 400},
                         Case{1024, false, 400}, Case{1280, false, 400}}) {
        const PosLayout layout = posLayout(c.width);
        EXPECT_EQ(layout.narrow, c.narrow) << c.width;
        // The floating buttons and the side panel exclude each other, so at each tested width
        // there is exactly one way to the cart.
        EXPECT_EQ(layout.showsFloatingButtons(), c.narrow) << c.width;
        EXPECT_EQ(layout.showsPanel(), !c.narrow) << c.width;
        EXPECT_DOUBLE_EQ(layout.panelWidth, c.panelWidth) << c.width;
    }
}

// An empty id marks a cart that is not stored; it offers no removal even among three. A stored
// cart needs at least one other beside it.
TEST(PosLayoutRule, OnlyAStoredCartAmongSeveralOffersItsRemoval) {
    EXPECT_FALSE(canRemoveCartTab(QString(), 1));
    EXPECT_FALSE(canRemoveCartTab(QString(), 3));
    EXPECT_FALSE(canRemoveCartTab(QStringLiteral("a"), 1));
    EXPECT_TRUE(canRemoveCartTab(QStringLiteral("a"), 2));
}

// A sale id the payment answers that no sale has.
class UnreadableSalePort final : public PosCartPort {
public:
    // Keeps a reference, so the real port must outlive this one.
    explicit UnreadableSalePort(PosCartPort& real)
        : m_real(real) {}
    [[nodiscard]] std::optional<PosActiveCart> activeCart() const override { return m_real.activeCart(); }
    // Reports success without touching the real cart or the database, which leaves the flow with
    // an id it cannot read back. The calls below do nothing.
    QCoro::Task<std::optional<QString>> processPayment(PosPayment, std::optional<QString>) override {
        co_return QStringLiteral("no-such-sale");
    }
    QCoro::Task<> switchInstance(QString) override { co_return; }
    QCoro::Task<> removeInstance(QString) override { co_return; }
    QCoro::Task<> addInstance(QString) override { co_return; }
    QCoro::Task<> addSearchedProduct(QObject*, int) override { co_return; }

private:
    PosCartPort& m_real;
};

// A signed-in cashier with an open turn and the counter's payment flow over the real cart notifier.
class PosFlowTest : public testing::Test {
protected:
    // The language is set first because the tests compare English messages. The customer row lets
    // a sale refer to 'ana'.
    void SetUp() override {
        setCurrentLanguage(AppLanguage::en);
        f.cart();
        f.signIn(UserRole::cashier);
        f.openTurn();
        f.scope.db.execute(QStringLiteral("INSERT INTO customers (id, name) VALUES ('ana', 'Ana')"));
    }

    // Puts two units each of two products at 2.5 in the cart, so the total is 2 x 2 x 2.5 = 10,
    // the amount the payments below use. A failed ASSERT leaves this helper but not the test that
    // called it.
    void fill() {
        for (const char* id : {"tea", "cake"}) {
            const ProductViewModel product = f.addProduct(QLatin1String(id), 10, 2.5);
            for (int unit = 0; unit < 2; ++unit)
                ASSERT_TRUE(resultOf(f.cart().addToCart(product)));
        }
        f.settle();
    }

    // Settles twice with the event loop running in between, so that work queued by the first round
    // is finished too. Tests that expect nothing to happen rely on it, as they have no signal to
    // wait for.
    void settleFlow() {
        f.settle();
        QTest::qWait(20);
        f.settle();
    }

    // The answer confirm() takes from the payment dialog. An invalid QVariant stands for no
    // evidence, currency or exchange rate.
    static QVariantMap cash(double amount) {
        return {{QStringLiteral("method"), QStringLiteral("cash")},
                {QStringLiteral("amountPaid"), amount},
                {QStringLiteral("change"), 0.0},
                {QStringLiteral("evidence"), QVariant()},
                {QStringLiteral("currencyId"), QVariant()},
                {QStringLiteral("exchangeRate"), QVariant()}};
    }

    // For tests that make a single sale: the query has no order and takes one value. std::get
    // throws if that value is not a text.
    [[nodiscard]] QString onlySaleId() {
        return std::get<QString>(f.scope.db.scalar(QStringLiteral("SELECT id FROM sales")));
    }

    // The order matters: the port is built from the fixture's cart and the services from the port,
    // the repositories and the printer. Destruction runs the other way, so the flow goes before
    // what it uses.
    CartFixture f;
    // A fixed clock makes the job name of a pre-sale predictable.
    RecordingTicketPrinter printer{[] { return qint64(1765000000123); }};
    CartPosPort port{f.cart()};
    PosServices services{port, f.repositories, f.auth, printer};
    PosPaymentFlow flow;
};

TEST_F(PosFlowTest, APaymentClosesTheDialogAnnouncesItAndPrintsItsTicket) {
    fill();
    flow.setServices(&services);
    QSignalSpy opened(&flow, &PosPaymentFlow::paymentDialogRequested);
    QSignalSpy closed(&flow, &PosPaymentFlow::paymentDialogCloseRequested);
    QSignalSpy succeeded(&flow, &PosPaymentFlow::succeeded);
    QSignalSpy failed(&flow, &PosPaymentFlow::failed);
    // The customer is the cart's at the tap that opened the dialog.
    resultOf(f.cart().selectCustomer(QStringLiteral("ana"), QStringLiteral("Ana")));
    // pay() opens the dialog with the cart's total and takes note of the customer. No sale is made
    // before confirm().
    flow.pay();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_DOUBLE_EQ(opened.front().front().toDouble(), 10.0);
    // Cleared while the dialog is open. The sale below must still name 'ana', which proves that
    // confirm() does not read the customer from the cart again.
    resultOf(f.cart().clearSelectedCustomer());

    flow.confirm(cash(10.0));
    // The ticket is printed after the sale is stored, so a recorded job means that the sale can be
    // read from the database.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printer.jobs().isEmpty(); }, test::loadedWaitMs));
    settleFlow();
    const QString saleId = onlySaleId();
    EXPECT_EQ(closed.size(), 1);
    ASSERT_EQ(succeeded.size(), 1);
    EXPECT_EQ(succeeded.front().front().toString(), QStringLiteral("Payment processed successfully"));
    EXPECT_EQ(printer.jobs(), QList<QString>{QStringLiteral("ticket_") + saleId});
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(f.scope.db.scalar(QStringLiteral("SELECT customer_id FROM sales")),
              SqlValue(QStringLiteral("ana")));
    EXPECT_EQ(f.scope.db.scalar(QStringLiteral("SELECT payment_method FROM sales")),
              SqlValue(QStringLiteral("cash")));
    // The payment empties the cart that was paid.
    EXPECT_EQ(f.shown().items.size(), 0);
}

TEST_F(PosFlowTest, ARefusedPaymentLeavesTheDialogAndPrintsNothing) {
    // An empty cart is refused by the payment itself, which notifies.
    flow.setServices(&services);
    QSignalSpy closed(&flow, &PosPaymentFlow::paymentDialogCloseRequested);
    QSignalSpy succeeded(&flow, &PosPaymentFlow::succeeded);
    flow.pay();
    flow.confirm(cash(0.0));
    // No signal is expected, so the test gives a wrong one time to arrive before it checks that
    // the dialog stays, nothing is printed and no sale is stored.
    settleFlow();
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(succeeded.isEmpty());
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 0);
}

TEST_F(PosFlowTest, TicketFailuresAreShownButAnUnreadableSaleShowsNothing) {
    fill();
    flow.setServices(&services);
    QSignalSpy succeeded(&flow, &PosPaymentFlow::succeeded);
    QSignalSpy failed(&flow, &PosPaymentFlow::failed);
    // Set before the payment, since confirm() goes on to the ticket by itself.
    printer.failNext(QStringLiteral("paper out"));
    flow.pay();
    flow.confirm(cash(10.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, test::loadedWaitMs));
    // Payment and ticket are reported apart: the sale stands and its success is announced, and the
    // printer's error follows as a message of its own.
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("Could not print the receipt: paper out"));
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 1);

    // The second flow has its own services over a port that answers with an id no sale has. Its
    // dialog closes as after any payment, but with no sale to read there is no ticket and no
    // error.
    UnreadableSalePort unreadable{port};
    PosServices unreadableServices{unreadable, f.repositories, f.auth, printer};
    PosPaymentFlow second;
    second.setServices(&unreadableServices);
    QSignalSpy secondClosed(&second, &PosPaymentFlow::paymentDialogCloseRequested);
    QSignalSpy secondFailed(&second, &PosPaymentFlow::failed);
    second.pay();
    second.confirm(cash(0.0));
    settleFlow();
    EXPECT_EQ(secondClosed.size(), 1);
    EXPECT_TRUE(secondFailed.isEmpty());
    // Neither flow leaves a job: the first one failed at the printer and the second never got
    // there.
    EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(PosFlowTest, AScreenGoneDuringThePaymentGetsNothingAndNothingIsPrinted) {
    fill();
    // Held by pointer so that the flow can be destroyed in the middle of its own payment, as
    // happens when the user leaves the screen.
    auto gone = std::make_unique<PosPaymentFlow>();
    gone->setServices(&services);
    gone->pay();
    gone->confirm(cash(10.0));
    // The payment runs in the cart behind the port, which outlives the flow, so the sale is still
    // stored. The ticket was the flow's own next step and is dropped with it.
    gone.reset();
    settleFlow();
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 1);
    EXPECT_TRUE(printer.jobs().isEmpty());
}

// The role is checked in two places: services.canPrintPreSale() answers for it, and printPreSale()
// itself prints nothing for a role that may not.
TEST_F(PosFlowTest, OnlyAdminsManagersAndCashiersPrintThePreSale) {
    fill();
    flow.setServices(&services);
    struct Case {
        UserRole role;
        bool prints;
    };
    for (const Case c :
         {Case{UserRole::admin, true}, Case{UserRole::manager, true}, Case{UserRole::cashier, true},
          Case{UserRole::waiter, false}, Case{UserRole::areaWorker, false}}) {
        f.signIn(c.role);
        // The printer keeps the jobs of earlier rounds, so each role is judged by the difference
        // it makes.
        const qsizetype before = printer.jobs().size();
        EXPECT_EQ(services.canPrintPreSale(), c.prints);
        flow.printPreSale();
        QTest::qWait(10);
        EXPECT_EQ(printer.jobs().size() - before, c.prints ? 1 : 0) << toName(c.role).toStdString();
    }
    ASSERT_FALSE(printer.preSales().empty());
    EXPECT_EQ(printer.jobs().front(), QStringLiteral("pre_venta_1765000000123"));
    const PreSaleTicket& ticket = printer.preSales().front();
    EXPECT_EQ(ticket.cartName, QStringLiteral("Cliente 1"));
    // The lines follow the order in which the products were added, each with 2 x 2.5 = 5, and
    // together they make the grand total of 10.
    EXPECT_EQ(ticket.lines,
              (QList<PreSaleTicketLine>{{QStringLiteral("tea"), 2, 2.5, 5.0, 5.0, std::nullopt},
                                        {QStringLiteral("cake"), 2, 2.5, 5.0, 5.0, std::nullopt}}));
    EXPECT_DOUBLE_EQ(ticket.grandTotal, 10.0);

    // The loop ended with an area worker, who may not print, so a cashier signs in again or the
    // request would not reach the failing printer.
    f.signIn(UserRole::cashier);
    QSignalSpy failed(&flow, &PosPaymentFlow::failed);
    printer.failNext(QStringLiteral("no printer"));
    flow.printPreSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("Could not print the pre-sale: no printer"));
}

// Searches depth first through the visual children and returns the first visible item of that
// name, or null. QQuickItem::isVisible() also takes the parents into account, so an item inside a
// hidden panel is not found. The item to start from must not be null.
QQuickItem* shown(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = shown(child, name))
            return found;
    return nullptr;
}

// Clicks the centre of the item, mapped to the scene because the event is sent to the window. For
// a missing item the ASSERT records a failure and leaves this helper, while the calling test goes
// on.
void click(QQuickWindow& window, QQuickItem* item) {
    ASSERT_TRUE(item);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The counter page over the flow's services, with what else it reads of the application facade.
class PosScreenTest : public PosFlowTest {
protected:
    // The names are the ones under which the page looks things up in its scope. The map stores
    // plain pointers and does not own the objects, so they have to live as long as the page.
    void SetUp() override {
        PosFlowTest::SetUp();
        const std::pair<const char*, QObject*> entries[] = {{"cart", &f.cart()},
                                                            {"activeCartComandas", &comandas},
                                                            {"signIn", &f.auth},
                                                            {"currencies", &currencies},
                                                            {"repositories", &f.repositories},
                                                            {"saveFiles", &saveFiles},
                                                            {"barcodeActions", &barcodes},
                                                            {"pos", &services}};
        for (const auto& [name, object] : entries)
            scope.insert(QLatin1String(name), QVariant::fromValue(object));
    }
    // The theme is one instance for all tests, so it goes back to light even if a test stopped
    // while it was dark. Any QML warning collected on the way fails the test.
    void TearDown() override {
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
    }

    // Hosts the page with the snackbar host it is given, in a window 800 high, and returns once
    // the products are visible. A failed ASSERT in here does not stop the calling test.
    void showPage(int width) {
        m_window =
            harness.show("import Brixo.Pos",
                         "PosPage { objectName: 'page'; anchors.fill: parent; scope: posScope; "
                         "snackbars: bars }\n"
                         "SnackbarHost { id: bars; objectName: 'bars' }",
                         {{QStringLiteral("posScope"), QVariant::fromValue<QObject*>(&scope)}}, {width, 800});
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("posProducts") != nullptr; }, test::loadedWaitMs));
    }
    // The wait lets bindings and layout follow the new width before items are looked up.
    void resize(int width) {
        m_window->setWidth(width);
        QTest::qWait(100);
    }
    [[nodiscard]] QQuickItem* find(const QString& name) const { return shown(m_window->contentItem(), name); }
    [[nodiscard]] QObject* page() const { return m_window->findChild<QObject*>(QStringLiteral("page")); }
    // A page without a sheet object counts as closed.
    [[nodiscard]] bool sheetOpened() const {
        auto* sheet = qvariant_cast<QObject*>(page()->property("sheet"));
        return sheet && sheet->property("opened").toBool();
    }
    // Looks inside the sheet's own content and returns null when the panel is not visible. The
    // tests therefore use a null result as the sign that the sheet has finished closing, and an
    // item taken from it before that must not be kept.
    [[nodiscard]] QQuickItem* sheetPanel() const {
        auto* sheet = qvariant_cast<QObject*>(page()->property("sheet"));
        return sheet ? shown(qvariant_cast<QQuickItem*>(sheet->property("contentItem")), "posSheetPanel")
                     : nullptr;
    }

    CurrencyState currencies{f.repositories};
    SaveFileRequests saveFiles;
    // The model gets a function instead of a repository, so it is looked up when the model asks
    // for it.
    ActiveCartComandasModel comandas{f.cart(), [this] { return f.repositories.comandasRepository(); }};
    LogBarcodeFeedback feedback;
    BarcodeActionService barcodes{f.scope.db.app(), port, feedback};
    QQmlPropertyMap scope;
    ScreenHarness harness;
    // Declared last so that the window is destroyed first, before the harness that made it and the
    // scope and objects its page reads.
    std::unique_ptr<QQuickWindow> m_window;
};

// Three products with two units each make six units but three lines, so a badge of 3 shows that
// lines are counted. 599 is the last whole width that is still narrow.
TEST_F(PosScreenTest, NarrowBelow600WithTheBadgeAndTheSheetCountingLines) {
    for (const char* id : {"tea", "cake", "pie"}) {
        const ProductViewModel product = f.addProduct(QLatin1String(id), 10, 2.5);
        for (int unit = 0; unit < 2; ++unit)
            ASSERT_TRUE(resultOf(f.cart().addToCart(product)));
    }
    f.settle();
    showPage(599);
    EXPECT_TRUE(find("pos_scan"));
    EXPECT_TRUE(find("pos_cart"));
    EXPECT_FALSE(find("posCartPanel"));
    ASSERT_TRUE(find("posCartBadgeText"));
    EXPECT_EQ(find("posCartBadgeText")->property("text").toString(), "3");

    click(*m_window, find("pos_cart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetOpened() && sheetPanel() != nullptr; }, test::loadedWaitMs));
    QQuickItem* count = shown(sheetPanel(), "productCount");
    ASSERT_TRUE(count);
    // This text is Spanish although the fixture sets the language to English, the same as
    // productCountText() gives.
    EXPECT_EQ(count->property("text").toString(), "3 productos");
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        EXPECT_TRUE(ScreenHarness::screenshot(*m_window, QStringLiteral("pos_sheet_") + mode));
    }
    BrixoTheme::instance()->setMode("light");
    // The cart is emptied and refilled while the sheet is open, so the count must follow the cart
    // and change to the singular.
    ASSERT_TRUE(resultOf(f.cart().clearCart()));
    ASSERT_TRUE(resultOf(f.cart().addToCart(f.addProduct("tart", 10, 2.5))));
    f.settle();
    EXPECT_EQ(shown(sheetPanel(), "productCount")->property("text").toString(), "1 producto");
    click(*m_window, find("posSheetClose"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetPanel() == nullptr; }, test::loadedWaitMs));
    EXPECT_EQ(find("posCartBadgeText")->property("text").toString(), "1");

    // One pixel past the limit of the narrow layout: the panel takes the place of both floating
    // buttons in the window that is already open.
    resize(600);
    EXPECT_TRUE(find("posCartPanel"));
    EXPECT_FALSE(find("pos_cart"));
    EXPECT_FALSE(find("pos_scan"));
}

TEST_F(PosScreenTest, APaymentFromTheSheetTakesItsCustomerClosesTheDialogAndPrints) {
    fill();
    showPage(400);
    click(*m_window, find("pos_cart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetOpened() && sheetPanel() != nullptr; }, test::loadedWaitMs));
    // What the sheet's customer picker hands on.
    QObject* panel = qvariant_cast<QObject*>(sheetPanel()->property("panel"));
    ASSERT_TRUE(panel);
    // Calls the panel's QML function by name, so the name and the two string arguments must match
    // its declaration; otherwise the call fails at run time and no customer is set.
    QMetaObject::invokeMethod(panel, "selectCustomer", Q_ARG(QString, "ana"), Q_ARG(QString, "Ana"));
    f.settle();
    click(*m_window, shown(sheetPanel(), "payButton"));

    // The dialog reports itself open before its form is shown, so both are awaited, and then the
    // sheet that started the payment must have closed.
    auto* dialog = qvariant_cast<QObject*>(page()->property("paymentDialog"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("showsForm").toBool(); }, test::loadedWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheetPanel() == nullptr; }, test::loadedWaitMs));
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        EXPECT_TRUE(ScreenHarness::screenshot(*m_window, QStringLiteral("pos_payment_") + mode));
    }
    BrixoTheme::instance()->setMode("light");
    QTest::qWait(100);
    // Enters the exact total, which is why the stored amount_paid is 10 without any typing.
    click(*m_window, find("paymentExact"));
    click(*m_window, find("paymentConfirm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printer.jobs().isEmpty(); }, test::loadedWaitMs));
    // The ticket can be recorded while the dialog is still closing, so its disappearance is
    // awaited separately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    EXPECT_EQ(printer.jobs(), QList<QString>{QStringLiteral("ticket_") + onlySaleId()});
    EXPECT_EQ(f.scope.db.scalar(QStringLiteral("SELECT customer_id FROM sales")),
              SqlValue(QStringLiteral("ana")));
    EXPECT_DOUBLE_EQ(std::get<double>(f.scope.db.scalar(QStringLiteral("SELECT amount_paid FROM sales"))),
                     10.0);
}

TEST_F(PosScreenTest, TheSheetShowsEachLinesQuantityEmptiesWithoutAskingAndSendsBackToTheCatalogue) {
    fill();
    showPage(400);
    click(*m_window, find("pos_cart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetOpened() && sheetPanel() != nullptr; }, test::loadedWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(sheetPanel(), "sheetLineQuantity") != nullptr; }, test::loadedWaitMs));
    // The leading blank is part of the text. The search returns the first line it meets: two units
    // at 2.5 make 5, and both lines together make 10.
    EXPECT_EQ(shown(sheetPanel(), "sheetLineQuantity")->property("text").toString(), " x 2");
    EXPECT_DOUBLE_EQ(shown(sheetPanel(), "sheetLineAmount")->property("amount").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(shown(sheetPanel(), "sheetGrandTotal")->property("amount").toDouble(), 10.0);
    EXPECT_FALSE(shown(sheetPanel(), "sheetEmptyCart"));

    // Adds a unit to the line found first. The quantity item is looked up again at each check,
    // because the list may build its rows anew when the cart changes.
    click(*m_window, shown(sheetPanel(), "sheetLineAdd"));
    f.settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown(sheetPanel(), "sheetLineQuantity")->property("text").toString() == " x 3"; }, test::loadedWaitMs));

    // No question first: the cart empties at once and the sheet offers the way back.
    click(*m_window, shown(sheetPanel(), "emptyCartButton"));
    f.settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cart().data()->activeInstance().items.isEmpty(); }, test::loadedWaitMs));
    // The dialog may not exist at all or may exist and stay closed; either way no question was
    // asked.
    auto* question = m_window->findChild<QObject*>("emptyCartDialog");
    EXPECT_TRUE(!question || !question->property("opened").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(sheetPanel(), "sheetEmptyCart") != nullptr; }, test::loadedWaitMs));
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        EXPECT_TRUE(ScreenHarness::screenshot(*m_window, QStringLiteral("pos_sheet_empty_") + mode));
    }
    BrixoTheme::instance()->setMode("light");
    click(*m_window, shown(sheetPanel(), "continueShopping"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheetPanel() == nullptr; }, test::loadedWaitMs));
}

// Adding a cart makes it the active one, so the test starts at index 1 and has to click the first
// tab to go back to 0.
TEST_F(PosScreenTest, TabsSwitchAndRemoveOnlyAfterTheQuestion) {
    resultOf(f.cart().addInstance(QStringLiteral("Mesa 2")));
    f.settle();
    showPage(1024);
    ASSERT_EQ(f.cart().data()->instances.size(), 2);
    EXPECT_EQ(f.cart().data()->activeInstanceIndex, 1);
    click(*m_window, find("cartTab_0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cart().data()->activeInstanceIndex == 0; }, test::loadedWaitMs));

    QQuickItem* other = find("cartTab_1");
    ASSERT_TRUE(other);
    // The search starts at the second tab, since the same name may occur in the other one. The
    // cart being removed is not the active one.
    click(*m_window, shown(other, "tabDelete"));
    auto* question = m_window->findChild<QObject*>("removeCartQuestion");
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, test::loadedWaitMs));
    // While the question is open both carts are still there; the removal waits for the answer
    // given below.
    EXPECT_EQ(f.cart().data()->instances.size(), 2);
    QMetaObject::invokeMethod(question, "positive");
    f.settle();
    ASSERT_EQ(f.cart().data()->instances.size(), 1);
    QTest::qWait(100);
    // The only cart left offers no remove action.
    EXPECT_FALSE(shown(find("cartTab_0"), "tabDelete"));
}

// The cart panel stands beside the products and the grid takes the whole width the products have, also once
// the window narrows from a side panel to the chip strip; the columns follow the grid's width.
TEST_F(PosScreenTest, TheProductGridTakesTheRoomTheSidePanelLeaves) {
    // Six products, because the check below expects a visible cell in every column, and fewer
    // products than columns would leave some empty.
    for (const char* id : {"tea", "cake", "pie", "tart", "bun", "scone"})
        f.addProduct(QLatin1String(id), 10, 2.5);
    f.settle();
    showPage(1280);
    // 900 comes twice: once as the window shrinks from 1280 at the start, and again after it has
    // been wide, so a grid that keeps its old width is caught.
    for (const int width : {900, 1280, 900}) {
        SCOPED_TRACE(width);
        resize(width);
        QQuickItem* products = find("posProducts");
        QQuickItem* grid = nullptr;
        // The grid is looked up again in every round, as a change of layout may replace it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (grid = find("catalogueGrid")) != nullptr; }, test::loadedWaitMs));
        const bool sidePanel = products->property("sidePanel").toBool();
        EXPECT_EQ(sidePanel, width == 1280);
        // With the side panel open the grid gives up 228. If the cart panel is 400 wide at 1280,
        // the products have 880 and the grid 880 - 16 - 228 = 636.
        const double panelRoom = sidePanel ? 220 + 8 : 0;
        EXPECT_NEAR(grid->width(), products->width() - 16 - panelRoom, 0.5);
        // The cart panel stands right of the products, at the window's edge.
        QQuickItem* panel = find("posCartPanel");
        ASSERT_TRUE(panel);
        EXPECT_NEAR(panel->mapToScene(QPointF(0, 0)).x(), width - panel->width(), 0.5);
        EXPECT_NEAR(products->width(), width - panel->width(), 0.5);
        const int columns = itemGridLayout(grid->width()).columns;
        EXPECT_EQ(grid->property("layout").toMap().value("columns").toInt(), columns);
        // Cells of one column share their x, so the number of different positions is the number of
        // columns really drawn. Rounding keeps tiny fractions from counting twice, and hidden or
        // empty cells are passed over.
        QSet<int> shownColumns;
        for (QQuickItem* cell : grid->property("contentItem").value<QQuickItem*>()->childItems())
            if (cell->isVisible() && cell->width() > 0)
                shownColumns.insert(qRound(cell->x()));
        EXPECT_EQ(shownColumns.size(), columns);
    }
}

// Quick taps on a product card each add a unit, also when the stock change of the first reaches the card
// while the second is pressed.
TEST_F(PosScreenTest, EachQuickTapOnACardAddsAUnit) {
    f.addProduct("tea", 10, 2.5);
    f.settle();
    showPage(1280);
    // Finds the card afresh on every call. A stock change may rebuild it, and a pointer kept from
    // before could then be dangling.
    const auto card = [&] { return ScreenHarness::findText(find("catalogueGrid"), "tea"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("catalogueGrid") && card(); }, test::loadedWaitMs));
    const auto centre = [&] {
        QQuickItem* name = card();
        return name->mapToScene(QPointF(name->width() / 2, name->height() / 2)).toPoint();
    };
    const auto units = [&] {
        const auto& items = f.cart().data()->activeInstance().items;
        return items.isEmpty() ? qint64(0) : items.front().quantity;
    };
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre());
    // Leaves time for the first tap's stock change to reach the card before the second tap.
    QTest::qWait(300);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre());
    EXPECT_TRUE(QTest::qWaitFor([&] { return units() == 2; }, test::loadedWaitMs)) << units();

    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre());
    // Here the press comes first and the cart settles while the button is held, so the card
    // changes between press and release. The release must still count: 2 + 1 + 1 = 4.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, centre(), 100);
    f.settle();
    QTest::qWait(100);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, centre(), 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return units() == 4; }, test::loadedWaitMs)) << units();
}

// A scanner's digits and Enter add the product of that code after a tap on a card and a click on a button,
// which took the keyboard from the screen; the search field keeps the keys it is typed into.
TEST_F(PosScreenTest, AScanAfterClicksOnTheScreenAddsTheProductOfItsCode) {
    f.addProduct("tea", 10, 2.5);
    f.addProduct("cake", 10, 3);
    // The code is written straight to the table, and settle() then lets the change take effect
    // before anything is scanned.
    f.scope.db.execute("UPDATE products SET code = '7501234567890' WHERE id = 'cake'");
    f.settle();
    showPage(1280);
    const auto card = [&] { return ScreenHarness::findText(find("catalogueGrid"), "tea"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("catalogueGrid") && card(); }, test::loadedWaitMs));
    click(*m_window, card());
    QQuickItem* toggle = find("categoryPanelToggle");
    ASSERT_TRUE(toggle);
    click(*m_window, toggle);
    QTest::qWait(300);
    // Both checks guard the test itself: with the focus still on the screen, or already in a text
    // field, the scan below would not show what it is meant to.
    ASSERT_NE(m_window->activeFocusItem(), find("posView")) << "the button took the keyboard from the screen";
    ASSERT_FALSE(m_window->activeFocusItem() && m_window->activeFocusItem()->inherits("QQuickTextInput"));
    // Sums nothing: it returns the quantity of the first line with this product, and 0 when the
    // cart has no such line.
    const auto units = [&](const char* id) {
        for (const auto& line : f.cart().data()->activeInstance().items)
            if (line.productId() == QLatin1String(id))
                return line.quantity;
        return qint64(0);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return units("tea") == 1; }, test::loadedWaitMs));

    // Sends the keys to the window, which passes them to the item with the focus, as with a
    // scanner that acts as a keyboard.
    const auto scan = [&] {
        for (const char digit : QByteArrayLiteral("7501234567890"))
            QTest::keyClick(m_window.get(), digit);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
    };
    scan();
    EXPECT_TRUE(QTest::qWaitFor([&] { return units("cake") == 1; }, test::loadedWaitMs)) << units("cake");

    // The search's clear button sits inside the field: the keys it ignores went on to the field.
    QQuickItem* clear = ScreenHarness::findNamed(find("posProducts"), "clearSearchButton");
    ASSERT_TRUE(clear);
    click(*m_window, clear);
    // The scan proves something here if the button really holds the focus, so that is awaited
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clear->hasActiveFocus(); }, test::loadedWaitMs));
    scan();
    EXPECT_TRUE(QTest::qWaitFor([&] { return units("cake") == 2; }, test::loadedWaitMs)) << units("cake");

    // After the scan from the clear button the field must still be empty, for the digits belonged
    // to the product and not to the search.
    QQuickItem* search = ScreenHarness::firstTextInput(find("posProducts"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->property("text").toString(), "") << "the code went into the search field";
    search->forceActiveFocus();
    scan();
    // Nothing should change in the cart, so there is no condition to wait for and a fixed time has
    // to do.
    QTest::qWait(300);
    EXPECT_EQ(units("cake"), 2) << "typed into the search field, the code adds nothing";
    EXPECT_EQ(search->property("text").toString(), "7501234567890");
}

// Takes 2 x 5 x 2 = 20 pictures, named like pos_400_empty_light. The empty round comes first
// because fill() adds to the cart and nothing here takes it out again. 599 and 600 stand on either
// side of the narrow limit.
TEST_F(PosScreenTest, ScreenshotsAtEachWidthEmptyAndFull) {
    showPage(400);
    for (const bool full : {false, true}) {
        if (full)
            fill();
        for (const int width : {400, 599, 600, 1024, 1280}) {
            resize(width);
            for (const char* mode : {"light", "dark"}) {
                BrixoTheme::instance()->setMode(mode);
                EXPECT_TRUE(ScreenHarness::screenshot(
                    *m_window, QStringLiteral("pos_%1_%2_%3").arg(width).arg(full ? "full" : "empty", mode)));
            }
            BrixoTheme::instance()->setMode("light");
        }
    }
}

} // namespace
} // namespace brixo::test
