/*
 * Checks that paying turns the shown cart into a stored sale and leaves the tab ready for the next
 * one. PayingCart prepares taxes, products, a user and a turn; fill() makes a cart with known
 * figures, and pay() passes a Payment to processPayment and waits for the sale id, which is absent
 * when the payment is refused or fails. Up to the checkout a failure must leave storage as it was;
 * after it, the sale counts and its id is answered even if later steps fail. SQL triggers on
 * sync_logs provoke such failures at a chosen entity type.
 */
#include "cart_fixture.h"
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "data/repositories/local_sales_repository.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Expected by three refusal cases below, and ruled out where the journal fails, so that a storage
// error is not passed off as missing stock.
const QString noStock = AppException::noStock().toString();

// What the payment dialog hands over for a cash sale in the base currency.
struct Payment {
    // Tests fill this struct with designated initializers, which C++ accepts only in the order of
    // declaration, so moving a field can break their compilation.
    std::optional<QString> currencyId;
    std::optional<QString> customerId;
    std::optional<QString> evidence;
    QString method = QStringLiteral("Efectivo");
    // These defaults belong to the cart that fill() makes: 20.00 − 19.06 = 0.94. Tests with
    // another cart or method pass their own amounts.
    double amountPaid = 20.0;
    double change = 0.94;
    double exchangeRate = 1.0;
};

// A signed-in cashier with an open turn, the taxes 16 % and 5 %, and bread (2.50, a recipe of flour) and
// coffee (10.00) for sale; products with an area are added by the tests that send lines.
struct PayingCart : CartFixture {
    explicit PayingCart(SyncOperationMode mode = SyncOperationMode::server)
        : CartFixture(mode) {
        // Taxes, customer and products are stored before the sign-in, so the first signed-in build
        // already finds both taxes.
        scope.db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate) VALUES ('iva', 'IVA', 16), "
                                        "('ieps', 'IEPS', 5)"));
        scope.db.execute(QStringLiteral("INSERT INTO customers (id, name) VALUES ('c1', 'Ana')"));
        scope.db.addIngredient(QStringLiteral("flour"), 10.0);
        bread = addProduct(QStringLiteral("bread"), 10, 2.5);
        // One bread takes 0.25 of flour, so the three that fill() adds use 0.75 of the 10.
        scope.db.addRecipeLine(QStringLiteral("bread"), QStringLiteral("flour"), 0.25);
        coffee = addProduct(QStringLiteral("coffee"), 10, 10.0);
        signIn();
        openTurn();
        cart();
    }

    // Adds one unit per call, so three breads are three cart operations that end up as one line of
    // quantity 3.
    void add(const ProductViewModel& product, int units = 1) {
        for (int i = 0; i < units; ++i)
            EXPECT_TRUE(resultOf(cart().addToCart(product)));
    }
    // 3 × 2.50 + 1 × 10.00 with 10 % off the cart: 19.06 to pay.
    void fill() {
        add(bread, 3);
        add(coffee);
        // The discount comes off before the taxes: 17.50 − 1.75 = 15.75, then 16 % is 2.52 and 5 %
        // is 0.7875, and the sum of 19.0575 rounds to 19.06.
        resultOf(cart().applyGlobalDiscount(DiscountType::percentage, 10));
    }
    std::optional<QString> pay(const Payment& payment = {}) {
        return resultOf(cart().processPayment(payment.currencyId, payment.customerId, payment.evidence,
                                              payment.method, payment.amountPaid, payment.change,
                                              payment.exchangeRate));
    }
    SqlValue value(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return scope.db.scalar(sql, args);
    }
    // Neither the shown tab nor its stored row keeps the paid sale's customer or cart-wide discount.
    void expectNextSaleStartsClean() {
        EXPECT_EQ(shown().selectedCustomerName, std::nullopt);
        EXPECT_EQ(shown().discountType, std::nullopt);
        EXPECT_EQ(shown().discountValue, 0.0);
        // COALESCE is needed because joining NULL with || gives NULL in SQLite. A row without a
        // discount type and with the value 0.0 therefore reads "|0.0".
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(discount_type, '') || '|' || discount_value FROM "
                                       "cart_instances WHERE id = ?"),
                        {shown().id}),
                  SqlValue(QStringLiteral("|0.0")));
    }
    // NULL and numbers come back as an empty string too, so queries that read numbers through this
    // have to turn them into text in SQL.
    QString text(const QString& sql, const std::vector<SqlValue>& args = {}) {
        const SqlValue found = value(sql, args);
        return std::holds_alternative<QString>(found) ? std::get<QString>(found) : QString();
    }
    QString preSaleStatus(const QString& id) {
        return text(QStringLiteral("SELECT status FROM pre_sales WHERE id = ?"), {id});
    }
    // Reads without a WHERE, which relies on the test having a single turn. std::get throws if the
    // sum is not stored as a real number.
    double turnSales() {
        return std::get<double>(value(QStringLiteral("SELECT accumulated_sales FROM working_turns")));
    }
    // Makes the insert of a journal entry for one entity type fail. SQLite allows no bound
    // parameters inside a trigger, hence the text replacement. The trigger's name is fixed, so a
    // second call needs the first trigger dropped, or a trigger of another name as in the last
    // test.
    void failJournalOf(const QString& entityType) {
        scope.db.execute(
            QStringLiteral("CREATE TRIGGER journal_down BEFORE INSERT ON sync_logs WHEN "
                           "NEW.entity_type = '%1' BEGIN SELECT RAISE(ABORT, 'journal down'); END")
                .arg(entityType));
    }

    ProductViewModel bread;
    ProductViewModel coffee;
};

TEST(CartPayment, StoresTheCartsFiguresAndStartsTheTabsNextSale) {
    PayingCart f;
    resultOf(f.cart().selectCustomer(QStringLiteral("c1"), QStringLiteral("Ana")));
    f.fill();
    // Taken before the payment, because afterwards the tab shows the next pre-sale's id.
    const QString paidPreSale = *f.shown().preSaleId;

    const std::optional<QString> saleId = f.pay({.customerId = QStringLiteral("c1")});
    ASSERT_TRUE(saleId.has_value());
    EXPECT_TRUE(f.notices.isEmpty()) << f.notices.join(u'\n').toStdString();

    // SqlValue is a variant, so the type has to match as well as the number: a tax rate read back
    // as the integer 21 would not equal 21.0. The rate is the sum 16 + 5, and the tax amount is
    // 2.52 + 0.79 = 3.31.
    const std::vector<std::pair<QString, SqlValue>> figures{
        {QStringLiteral("subtotal"), 17.5},
        {QStringLiteral("discount"), 1.75},
        {QStringLiteral("discount_type"), QStringLiteral("percentage")},
        {QStringLiteral("discount_value"), 10.0},
        {QStringLiteral("tax_amount"), 3.31},
        {QStringLiteral("tax_rate"), 21.0},
        {QStringLiteral("total"), 19.06},
        {QStringLiteral("payment_method"), QStringLiteral("Efectivo")},
        {QStringLiteral("amount_paid"), 20.0},
        {QStringLiteral("change"), 0.94},
        {QStringLiteral("customer_id"), QStringLiteral("c1")},
        {QStringLiteral("served_by_user_id"), QStringLiteral("owner")},
        {QStringLiteral("working_turn_id"), QStringLiteral("turn")},
    };
    // The column name is put into the text because SQL binds values, not names; the sale's id is
    // bound as usual.
    for (const auto& [column, expected] : figures)
        EXPECT_EQ(f.value(QStringLiteral("SELECT %1 FROM sales WHERE id = ?").arg(column), {*saleId}),
                  expected)
            << column.toStdString();
    // Looks for the parts and not the whole text, so the layout of the breakdown stays free. The
    // amounts are 15.75 × 0.16 = 2.52 and 15.75 × 0.05 = 0.7875, rounded to 0.79.
    const QString breakdown = f.text(QStringLiteral("SELECT tax_breakdown FROM sales"));
    for (const QString& part :
         {QStringLiteral("iva"), QStringLiteral("ieps"), QStringLiteral("2.52"), QStringLiteral("0.79")})
        EXPECT_TRUE(breakdown.contains(part)) << breakdown.toStdString();
    // The inner query sorts by rowid so that the lines are joined in the order they were stored.
    // Prices and line totals are those before the cart-wide discount.
    EXPECT_EQ(
        f.text(QStringLiteral("SELECT group_concat(product_id || ' ' || quantity || ' ' || price || ' ' || "
                              "total, ', ') FROM (SELECT * FROM sale_items ORDER BY rowid)")),
        QStringLiteral("bread 3 2.5 7.5, coffee 1 10.0 10.0"));

    EXPECT_EQ(f.preSaleStatus(paidPreSale), QStringLiteral("paid"));
    EXPECT_EQ(f.text(QStringLiteral("SELECT sale_id FROM pre_sales WHERE id = ?"), {paidPreSale}), *saleId);
    EXPECT_DOUBLE_EQ(f.turnSales(), 19.06);
    EXPECT_EQ(f.scope.db.count(QStringLiteral("cart_items")), 0);
    // The units left the stock when they entered the cart; the payment takes none.
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("bread")), 7);
    // 10 − 3 × 0.25 = 9.25: the recipe's flour was taken once, like the bread itself. A second
    // deduction at payment would give 8.5.
    EXPECT_DOUBLE_EQ(f.scope.db.ingredientStock(QStringLiteral("flour")), 9.25);

    // The tab goes on with a new active pre-sale, for the next customer: without Ana and her discount.
    EXPECT_TRUE(f.shown().items.isEmpty());
    ASSERT_TRUE(f.shown().hasPreSale());
    EXPECT_NE(*f.shown().preSaleId, paidPreSale);
    EXPECT_EQ(f.preSaleStatus(*f.shown().preSaleId), QStringLiteral("active"));
    f.expectNextSaleStartsClean();
    EXPECT_DOUBLE_EQ(f.cart().total(), 0.0);

    // The order is compared as well: the sale comes before its two lines, and the paid pre-sale's
    // update before the creation of the next one.
    EXPECT_EQ(f.journalOf({QStringLiteral("sale"), QStringLiteral("saleItem"), QStringLiteral("workingTurn"),
                           QStringLiteral("preSale")}),
              (QStringList{QStringLiteral("sale create"), QStringLiteral("saleItem create"),
                           QStringLiteral("saleItem create"), QStringLiteral("workingTurn update"),
                           QStringLiteral("preSale update"), QStringLiteral("preSale create")}));
}

// Amounts, change and rate are stored just as handed over, with no conversion by the exchange
// rate; an absent currency or evidence stays NULL.
TEST(CartPayment, StoresTheCurrencyOrTheEvidenceItIsGiven) {
    struct Case {
        const char* name;
        Payment payment;
        QString stored;
    };
    const std::vector<Case> cases{
        {"cash in euros",
         {.currencyId = QStringLiteral("eur"), .amountPaid = 22.0, .change = 2.94, .exchangeRate = 1.1},
         QStringLiteral("eur|NULL|22.0|2.94|1.1")},
        {"card with its reference",
         {.evidence = QStringLiteral("REF-1"),
          .method = QStringLiteral("Tarjeta"),
          .amountPaid = 19.06,
          .change = 0.0},
         QStringLiteral("NULL|REF-1|19.06|0.0|1.0")},
    };
    // A new cart and database for each case, so the query on sales below finds one row without
    // naming an id.
    for (const Case& c : cases) {
        PayingCart f;
        f.scope.db.execute(QStringLiteral("INSERT INTO currencies (id, code, name, exchange_rate) "
                                          "VALUES ('eur', 'EUR', 'Euro', 1.1)"));
        f.fill();
        ASSERT_TRUE(f.pay(c.payment).has_value()) << c.name;
        // ifnull keeps an absent value visible; a bare NULL would turn the joined text into NULL,
        // which text() answers as empty.
        EXPECT_EQ(
            f.text(QStringLiteral("SELECT ifnull(currency_id, 'NULL') || '|' || ifnull(evidence, 'NULL') "
                                  "|| '|' || amount_paid || '|' || change || '|' || exchange_rate "
                                  "FROM sales")),
            c.stored)
            << c.name;
    }
}

// A client's checkout is the server's command: this one answers the server's ids and stores the sale.
class ServerCheckout : public LocalSalesRepository {
public:
    using LocalSalesRepository::LocalSalesRepository;

    // The tax rate is read before the request is moved on. The inherited checkout gets an empty
    // report, so it stores the sale without reporting it, and the next pre-sale's id is swapped
    // for a fixed one that the test can recognise.
    QCoro::Task<CheckoutResult> checkout(CheckoutRequest request,
                                         ResultReport<CheckoutResult> report) override {
        reported = static_cast<bool>(report);
        taxRate = request.sale.taxRate;
        CheckoutResult stored = co_await LocalSalesRepository::checkout(std::move(request), {});
        co_return CheckoutResult{QStringLiteral("next-from-server"), stored.saleId};
    }

    bool reported = false;
    double taxRate = 0.0;
};

TEST(CartPayment, AClientTakesTheNextPreSaleFromTheCheckoutsAnswerAndReportsNothing) {
    PayingCart f(SyncOperationMode::client);
    // It works on the fixture's own database, so the stored sale can be queried there. The test
    // keeps its share of the pointer to read what the checkout was given.
    auto server = std::make_shared<ServerCheckout>(f.scope.db.app(), f.scope.interceptor);
    // A copy of the old source, taken before the replacement. A lambda that called
    // f.repositorySource itself would end up calling itself without end.
    const std::function<CartRepositories()> local = f.repositorySource;
    f.repositorySource = [local, server] {
        CartRepositories repositories = local();
        repositories.sales = server;
        return repositories;
    };
    f.fill();

    const std::optional<QString> saleId = f.pay();
    ASSERT_TRUE(saleId.has_value());
    EXPECT_EQ(f.text(QStringLiteral("SELECT id FROM sales")), *saleId);
    EXPECT_FALSE(server->reported);
    // 16 + 5: the request has to carry the cart's summed rate. The empty report checked above
    // matters because a client leaves the journal entries to the server.
    EXPECT_DOUBLE_EQ(server->taxRate, 21.0);
    EXPECT_EQ(f.shown().preSaleId, QStringLiteral("next-from-server"));
    EXPECT_TRUE(f.shown().items.isEmpty());
    f.expectNextSaleStartsClean();
    EXPECT_TRUE(f.journalOf({QStringLiteral("sale"), QStringLiteral("saleItem"),
                             QStringLiteral("workingTurn"), QStringLiteral("preSale")})
                    .isEmpty());
}

// Each case breaks one condition on a cart that could otherwise be paid, except the empty one. A
// refusal must give exactly one notice, store no sale, keep the lines and end the payment in
// progress.
TEST(CartPayment, RefusesBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        std::function<void(PayingCart&)> arrange;
        QString notice;
    };
    const AppLocalizations& texts = currentL10n();
    const QString notActive = failureNotice(texts.sLaPreVentaNoEstaEnEstadoActivo());
    const std::vector<Case> cases{
        {"empty cart", [](PayingCart&) {}, failureNotice(texts.sElCarritoEstaVacio())},
        {"no open turn",
         [](PayingCart& f) {
             f.fill();
             f.turns.setTurn(std::nullopt);
         },
         AppException::noOpenWorkingTurn().toString()},
        {"pre-sale already paid",
         [](PayingCart& f) {
             f.fill();
             // No WHERE is needed, as the database is new for each case and the change is meant
             // for whatever pre-sale the cart has.
             f.scope.db.execute(QStringLiteral("UPDATE pre_sales SET status = 'paid'"));
         },
         notActive},
        {"pre-sale gone",
         [](PayingCart& f) {
             f.fill();
             f.scope.db.execute(QStringLiteral("DELETE FROM pre_sales"));
         },
         notActive},
        {"product below zero",
         [](PayingCart& f) {
             f.fill();
             // The cart's unit already left the stock when it was added, so the payment does not
             // compare quantities; a stored stock below zero is the sign of overselling.
             f.scope.db.execute(QStringLiteral("UPDATE products SET stock = -1 WHERE id = 'coffee'"));
         },
         noStock},
        {"recipe ingredient below zero",
         [](PayingCart& f) {
             f.fill();
             // Bread still has 7 units here, so the refusal can come only from following its
             // recipe to the flour.
             f.scope.db.execute(QStringLiteral("UPDATE ingredients SET stock = -0.5"));
         },
         noStock},
        {"recipe ingredient just past the tolerance",
         [](PayingCart& f) {
             f.fill();
             // A tolerance for rounding errors in fractional stock has to stay below 0.000001, or
             // this case would be paid.
             f.scope.db.execute(QStringLiteral("UPDATE ingredients SET stock = -1e-6"));
         },
         noStock},
    };
    for (const Case& c : cases) {
        PayingCart f;
        c.arrange(f);
        const qsizetype lines = f.shown().items.size();
        EXPECT_FALSE(f.pay().has_value()) << c.name;
        EXPECT_EQ(f.notices, QStringList{c.notice}) << c.name;
        EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 0) << c.name;
        EXPECT_EQ(f.shown().items.size(), lines) << c.name;
        // If a refusal left this set, the next payment would be answered absent as if one were
        // still running.
        EXPECT_FALSE(f.cart().paymentInProgress()) << c.name;
    }
}

TEST(CartPayment, ASecondPaymentAskedForWhileOneIsQueuedOrRunningAnswersAbsentAtOnce) {
    PayingCart f;
    f.fill();
    // Queued behind an add, the first payment has not started yet when the second is asked for.
    QCoro::Task<bool> add = f.cart().addToCart(f.coffee);
    QCoro::Task<std::optional<QString>> first = f.cart().processPayment(
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Efectivo"), 40, 0, 1);
    QCoro::Task<std::optional<QString>> second = f.cart().processPayment(
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Efectivo"), 40, 0, 1);
    // Asked before any of the tasks is waited for, so the second payment must have its answer
    // without joining the queue behind the first.
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(resultOf(std::move(second)).has_value());
    EXPECT_TRUE(resultOf(std::move(add)));
    EXPECT_TRUE(resultOf(std::move(first)).has_value());
    EXPECT_TRUE(f.notices.isEmpty());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 1);
    // The add queued before it went into the sale.
    EXPECT_EQ(f.text(QStringLiteral("SELECT group_concat(quantity, ' ') FROM sale_items")),
              QStringLiteral("3 2"));

    // Once it ended the next one is taken.
    f.add(f.coffee);
    // One coffee without the first sale's discount: 10.00 + 1.60 + 0.50 = 12.10.
    EXPECT_TRUE(f.pay({.amountPaid = 12.1, .change = 0.0}).has_value());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 2);
}

TEST(CartPayment, AFailedSaleReportLeavesStorageAsBeforeAndPayingAgainWorks) {
    PayingCart f;
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 10, 5.0, QStringLiteral("kitchen"));
    f.fill();
    f.add(soup);
    const QString preSale = *f.shown().preSaleId;
    // Counted before the payment, because a checkout that was only partly undone could leave the
    // next pre-sale behind.
    const qint64 preSales = f.scope.db.count(QStringLiteral("pre_sales"));
    // The journal entry belongs to the checkout: when it fails, the sale, its lines, the paid
    // status and the turn's sum have to go with it.
    f.failJournalOf(QStringLiteral("sale"));

    EXPECT_FALSE(f.pay().has_value());
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_NE(f.notices[0], noStock);
    EXPECT_TRUE(f.notices[0].contains(QStringLiteral("journal down"))) << f.notices[0].toStdString();
    for (const QString& table :
         {QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("comandas")})
        EXPECT_EQ(f.scope.db.count(table), 0) << table.toStdString();
    EXPECT_EQ(f.scope.db.count(QStringLiteral("pre_sales")), preSales);
    EXPECT_EQ(f.preSaleStatus(preSale), QStringLiteral("active"));
    EXPECT_DOUBLE_EQ(f.turnSales(), 0.0);
    EXPECT_EQ(f.storedQuantity(QStringLiteral("bread")), 3);
    EXPECT_EQ(f.storedQuantity(QStringLiteral("soup")), 1);
    // Bread, coffee and soup are still shown, and the stored lines above agree, so the cashier can
    // pay again without adding them anew.
    EXPECT_EQ(f.shown().items.size(), 3);
    EXPECT_EQ(f.shown().preSaleId, preSale);
    EXPECT_FALSE(f.cart().paymentInProgress());

    f.scope.db.execute(QStringLiteral("DROP TRIGGER journal_down"));
    ASSERT_TRUE(f.pay({.amountPaid = 30.0, .change = 4.99}).has_value());
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sales")), 1);
    EXPECT_EQ(f.scope.db.count(QStringLiteral("sale_items")), 3);
    // The units were taken once, on entering the cart: 10 − 3 and 10 − 1. Neither the failed
    // payment nor the repeated one may change that.
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("bread")), 7);
    EXPECT_EQ(f.scope.db.productStock(QStringLiteral("soup")), 9);
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("pendiente")});
    EXPECT_EQ(f.preSaleStatus(preSale), QStringLiteral("paid"));
}

// Rice and cake already have blocked comandas from their strategies; the payment adds the one for
// soup. Rice is freed, since bread will have no comanda to wait for, while cake stays blocked
// until soup is done. That makes three comandas under the paid pre-sale.
TEST(CartPayment, SendsTheLinesStillAtTheCounterAndFreesWhatWaitsForNoComanda) {
    PayingCart f;
    const QString kitchen = QStringLiteral("kitchen");
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 10, 5.0, kitchen);
    const ProductViewModel rice = f.addProduct(QStringLiteral("rice"), 10, 4.0, kitchen);
    const ProductViewModel cake = f.addProduct(QStringLiteral("cake"), 10, 3.0, kitchen);
    for (const ProductViewModel& product : {f.bread, soup, rice, cake})
        f.add(product);
    // Rice waits for bread, which goes to no area; cake waits for soup, which is sent with the payment.
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(rice, SendStrategy::afterProductReady, f.bread)));
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(cake, SendStrategy::afterProductReady, soup)));
    const QString preSale = *f.shown().preSaleId;

    ASSERT_TRUE(f.pay({.amountPaid = 30.0, .change = 0.0}).has_value());
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("soup")), QStringList{QStringLiteral("pendiente")});
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("rice")), QStringList{QStringLiteral("pendiente")});
    EXPECT_EQ(f.comandaStatuses(QStringLiteral("cake")), QStringList{QStringLiteral("bloqueado")});
    EXPECT_TRUE(f.comandaStatuses(QStringLiteral("bread")).isEmpty());
    EXPECT_EQ(std::get<qint64>(
                  f.value(QStringLiteral("SELECT COUNT(*) FROM comandas WHERE pre_sale_id = ?"), {preSale})),
              3);
    // The freed comanda is reported as released.
    const QString riceComanda =
        f.text(QStringLiteral("SELECT c.id FROM comandas c JOIN comanda_items i ON i.comanda_id = c.id "
                              "WHERE i.product_id = 'rice'"));
    // The release has to be the last comanda entry in the journal, after the creations, and must
    // carry the new status.
    const QString released = f.scope.journal(QStringLiteral("comanda")).back();
    EXPECT_TRUE(released.startsWith(QStringLiteral("update ") + riceComanda)) << released.toStdString();
    EXPECT_TRUE(released.contains(QStringLiteral("pendiente"))) << released.toStdString();
}

TEST(CartPayment, EveryComandaOfThePaidCartNamesTheSale) {
    PayingCart f;
    const QString kitchen = QStringLiteral("kitchen");
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 10, 5.0, kitchen);
    const ProductViewModel rice = f.addProduct(QStringLiteral("rice"), 10, 4.0, kitchen);
    f.add(soup);
    // Rice is given no strategy, so its comanda comes into being with the payment, while the one
    // for soup is older than the sale and has to be given its id afterwards.
    f.add(rice);
    // Soup goes to the kitchen before the payment, rice with it.
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(soup, SendStrategy::immediate, std::nullopt)));

    const std::optional<QString> sale = f.pay({.amountPaid = 30.0, .change = 0.0});
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(std::get<qint64>(f.value(QStringLiteral("SELECT COUNT(*) FROM comandas WHERE sale_id = ?"), {*sale})),
              2);
    // Equal to the count by sale id above, so no comanda of the paid cart was left without its
    // sale.
    EXPECT_EQ(f.scope.db.count(QStringLiteral("comandas")), 2);
    // The next sale's comandas wait for their own payment.
    f.add(soup);
    EXPECT_TRUE(resultOf(f.cart().setSendStrategy(soup, SendStrategy::immediate, std::nullopt)));
    EXPECT_EQ(std::get<qint64>(f.value(QStringLiteral("SELECT COUNT(*) FROM comandas WHERE sale_id IS NULL"))), 1);
}

TEST(CartPayment, AFailureAfterTheCheckoutStillAnswersTheStoredSale) {
    PayingCart f;
    const ProductViewModel soup = f.addProduct(QStringLiteral("soup"), 10, 5.0, QStringLiteral("kitchen"));
    f.fill();
    f.add(soup);
    f.failJournalOf(QStringLiteral("comanda"));
    // A second trigger with its own name, so that the reports of both the comanda and the turn
    // fail in the same payment.
    f.scope.db.execute(
        QStringLiteral("CREATE TRIGGER turn_down BEFORE INSERT ON sync_logs WHEN "
                       "NEW.entity_type = 'workingTurn' BEGIN SELECT RAISE(ABORT, 'down'); END"));

    // The sale is stored by the time these reports fail. Answering absent here would invite a
    // second payment for goods already paid.
    const std::optional<QString> saleId = f.pay({.amountPaid = 30.0, .change = 4.99});
    ASSERT_TRUE(saleId.has_value());
    EXPECT_EQ(f.text(QStringLiteral("SELECT id FROM sales")), *saleId);
    // The soup's comanda is lost with its failed journal entry, yet the sale stands, the turn
    // keeps its total and no notice is shown.
    EXPECT_TRUE(f.comandaStatuses(QStringLiteral("soup")).isEmpty());
    EXPECT_TRUE(f.notices.isEmpty()) << f.notices.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(f.turnSales(), std::get<double>(f.value(QStringLiteral("SELECT total FROM sales"))));
    EXPECT_TRUE(f.shown().items.isEmpty());
    EXPECT_EQ(f.preSaleStatus(*f.shown().preSaleId), QStringLiteral("active"));
}

} // namespace
} // namespace brixo::test
