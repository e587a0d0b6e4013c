/*
 * Checks how a sale is turned into detail rows, table cells, export values and key figures, how a
 * filter is put into words, and how the list model loads, filters, shares and starts returns. The
 * TransactionRowsTest cases call plain functions on values built in memory, mostly a sale from
 * item(). The TransactionsScreenTest cases run TransactionsModel against a database holding two
 * sales. That model works asynchronously, so its tests wait for the expected rows before they read
 * or act. Its printer only records the jobs it is handed, which lets a test inspect them.
 */
#include "core/components/layout_policy.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "data/converters/date_time_converter.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/pos/ticket_printer.h"
#include "features/transactions/transaction_rows.h"
#include "features/transactions/transaction_services.h"
#include "features/transactions/transactions_model.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// GoogleTest calls SetUp once, before the first test, so currentL10n() gives the Spanish texts
// that the literals below expect.
class SpanishTexts : public testing::Environment {
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }
};
// Initialising this variable is what registers the environment, before main reaches RUN_ALL_TESTS.
// Nothing reads the pointer, hence the attribute. GoogleTest owns the environment and deletes it,
// so it must not be deleted here.
[[maybe_unused]] testing::Environment* const spanish = testing::AddGlobalTestEnvironment(new SpanishTexts);

// The baseline sale has no user and no currency, and leaves discount, tax, change, reference and
// returns unset. A test then sets just the fields whose effect it examines.
TransactionItem item() {
    TransactionItem t{.sale = {}, .user = std::nullopt, .currency = std::nullopt, .itemCount = 2};
    t.sale.id = "0123456789abcdef";
    t.sale.createdAt = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    t.sale.total = 1234.5;
    t.sale.subtotal = 1234.5;
    t.sale.amountPaid = 1300;
    t.sale.paymentMethod = "cash";
    return t;
}

// The colour is a qint64 because a value such as 0xFF388E3C (4281896508) is beyond the range of a
// signed 32-bit int.
PaymentMethodModel method(const char* id, const char* label, qint64 color) {
    PaymentMethodModel m{};
    m.id = id;
    m.label = label;
    m.iconCode = 0xF266;
    m.colorValue = color;
    return m;
}

// Reducing the rows to an ordered list of labels lets one comparison check both which rows exist
// and their order.
QStringList labels(const std::vector<TransactionDetailRow>& rows) {
    QStringList out;
    for (const auto& row : rows)
        out << row.label;
    return out;
}

TEST(TransactionRowsTest, TheDetailShowsItsConditionalRowsOnlyWhenTheyHold) {
    const QStringList always{"ID",     "Fecha",        "Total",     "Subtotal", "Método de pago",
                             "Moneda", "Monto pagado", "Artículos", "Usuario"};
    TransactionItem plain = item();
    EXPECT_EQ(labels(transactionDetailRows(currentL10n(), plain, {})), always);
    // Columns 6, 3 and 7 hold the change, the currency and the user. With nothing set, change and
    // user show a dash, while the currency falls back to "CUP".
    EXPECT_EQ(transactionCellText(plain, 6), "-");
    EXPECT_EQ(transactionCellText(plain, 3), "CUP");
    EXPECT_EQ(transactionCellText(plain, 7), "-");
    EXPECT_EQ(transactionDetailSubtitle(currentL10n(), plain), "Información de la venta #01234567");

    TransactionItem full = item();
    full.sale.discount = 1;
    full.sale.taxAmount = 2;
    full.sale.change = 65.5;
    // A reference that is set but empty differs from one that is absent: the plain sale above has
    // no "Referencia" row, this one has it at index 12 with an empty value.
    full.sale.evidence = QString();
    full.sale.returnedTotal = 10;
    // Passing the method list is what turns the stored id "cash" into the label "Efectivo" in
    // rows[6].
    const auto rows = transactionDetailRows(currentL10n(), full, {method("cash", "Efectivo", 0xFF388E3C)});
    EXPECT_EQ(labels(rows), (QStringList{"ID", "Fecha", "Total", "Subtotal", "Descuento", "Impuesto",
                                         "Método de pago", "Moneda", "Monto pagado", "Cambio", "Artículos",
                                         "Usuario", "Referencia", "Devoluciones"}));
    // The same 1234.5 is written in two ways: the detail row has a currency prefix and no
    // thousands separator, the table cell in column 2 has the separator and no prefix.
    EXPECT_EQ(rows[2].value, "$1234.50");
    EXPECT_EQ(rows[6].value, "Efectivo");
    EXPECT_EQ(rows[12].value, "") << "an empty reference still has its row";
    EXPECT_TRUE(rows[0].copyable);
    EXPECT_EQ(transactionCellText(full, 6), "65.50") << "no prefix";
    EXPECT_EQ(transactionCellText(full, 2), "1,234.50");
}

TEST(TransactionRowsTest, ExportValuesWithTheEmptyActionsColumn) {
    SortableTable<TransactionItem> table = transactionsTable(currentL10n());
    EXPECT_EQ(table.columns().size(), 10u);
    // Column 9 is the actions column. It cannot be sorted, yet it still takes a place in each
    // exported row, so the export has ten values with an empty text at the end.
    EXPECT_FALSE(table.columns()[9].sortable);
    const auto rows = table.exportRows({item()});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], SortValue(QStringLiteral("CUP")));
    // Export and screen differ here: the cell of a sale without a user shows "-", the export
    // writes an empty text.
    EXPECT_EQ(rows[0][7], SortValue(QString())) << "no user exports the empty text";
    EXPECT_EQ(rows[0][9], SortValue(QString()));
}

TEST(TransactionRowsTest, TheFilterDescriptionKeepsTheMethodIdAndLooksUpTheRest) {
    TransactionsFilterRecord filter;
    filter.paymentMethod = "card";
    filter.currencyId = "c1";
    filter.userId = "u1";
    User ana{};
    ana.id = "u1";
    ana.name = "Ana";
    CurrencyViewModel usd{};
    usd.id = "c1";
    usd.code = "USD";
    // Without the lists, currency and user appear as their ids behind a "#". With them, c1 becomes
    // USD and u1 becomes the user's name. The payment method stays the raw id "card" in both
    // cases.
    EXPECT_EQ(transactionsFilterDescription(currentL10n(), filter, std::nullopt, std::nullopt),
              "Pago: card | Moneda: #c1 | Usuario: #u1");
    EXPECT_EQ(transactionsFilterDescription(currentL10n(), filter, std::vector<User>{ana},
                                            std::vector<CurrencyViewModel>{usd}),
              "Pago: card | Moneda: USD | Usuario: Ana");
}

// The labels quoted as Spanish words stay so in every language; those named by key follow the language.
TEST(TransactionRowsTest, InEnglishTheQuotedLabelsStaySpanishAndTheKeyedOnesAreTranslated) {
    // The English texts are passed as an argument instead of being made the current language, so
    // the tests that follow still run in Spanish.
    const AppLocalizations& english = l10nForLanguage(AppLanguage::en);
    TransactionItem full = item();
    full.sale.discount = 1;
    full.sale.change = 65.5;
    full.sale.returnedTotal = 10;
    EXPECT_EQ(labels(transactionDetailRows(english, full, {})),
              (QStringList{"ID", "Fecha", "Total", "Subtotal", "Descuento", "Payment method", "Moneda",
                           "Monto pagado", "Cambio", "Items", "Usuario", "Devoluciones"}));
    TransactionsFilterRecord filter;
    filter.paymentMethod = "card";
    filter.userId = "u1";
    filter.searchQuery = "ab";
    EXPECT_EQ(transactionsFilterDescription(english, filter, std::nullopt, std::nullopt),
              "Pago: card | Usuario: #u1 | Search: ab");
}

TEST(TransactionRowsTest, KeyFiguresAverageZeroWithoutSalesAndOneCardPerMethod) {
    // With a count of zero, a plain division of total by count would give NaN, which never equals
    // 0.0. The three fixed cards are there even without sales.
    SalesSummary none;
    auto cards = transactionKpiCards(currentL10n(), none, {});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[2].amount, 0.0);
    // The average is 100 / 4 = 25. QMap iterates in key order, so "card" comes before "cash":
    // after the three fixed cards they take indexes 3 and 4, which makes five in all.
    SalesSummary summary{.byMethod = {{"card", 30.0}, {"cash", 70.0}}, .count = 4, .totalSales = 100};
    cards = transactionKpiCards(currentL10n(), summary, {method("cash", "Efectivo", 0xFF388E3C)});
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[1].value, "4");
    EXPECT_EQ(cards[2].amount, 25.0);
    EXPECT_EQ(cards[3].title, "card") << "an unknown method shows its id";
    // A method that is not in the list gets this grey and no icon, and a known one brings its own
    // colour.
    EXPECT_EQ(cards[3].color, 0xFF9E9E9Eu);
    EXPECT_FALSE(cards[3].iconCode);
    EXPECT_EQ(cards[4].title, "Efectivo");
    EXPECT_EQ(cards[4].color, 0xFF388E3Cu);
}

TEST(TransactionRowsTest, KeyFigureRowsByWidth) {
    // The widths lie on both sides of the limits 600 and 1024. Below 600 each row has two places,
    // and an odd last card still gets a row of two, so 3 cards give {2, 2}. From 600 there are up
    // to three per row and the last row holds the rest, so 4 cards give {3, 1}. From 1024 six
    // cards fit in one row.
    const struct {
        int cards;
        double width;
        QList<int> rows;
    } cases[] = {
        {3, 599, {2, 2}}, {4, 599, {2, 2}}, {6, 599, {2, 2, 2}}, {3, 600, {3}},  {4, 600, {3, 1}},
        {6, 600, {3, 3}}, {3, 1023, {3}},   {6, 1023, {3, 3}},   {3, 1024, {3}}, {6, 1024, {6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transactionKpiRowSizes(c.cards, c.width), c.rows) << c.cards << " cards at " << c.width;
    // The expense figures take no card count and have one limit only: two rows of two below 600,
    // one row of four from there on.
    EXPECT_EQ(expenseKpiRowSizes(599), (QList<int>{2, 2}));
    EXPECT_EQ(expenseKpiRowSizes(600), (QList<int>{4}));
}

// Keeps what a print or a share was handed.
class CapturingPrinter : public TicketPrinter {
public:
    struct Job {
        std::vector<SaleItem> items;
        std::vector<Product> products;
        Sale sale;
    };

    // The body finishes without suspending. When keep() throws, the coroutine stores the exception
    // in its task and the caller meets it when awaiting, as it would with a real printing error.
    QCoro::Task<> printSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override {
        keep(printed, std::move(items), std::move(products), std::move(sale));
        co_return;
    }
    QCoro::Task<> printPreSaleTicket(PreSaleTicket) override { co_return; }
    QCoro::Task<> shareSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override {
        keep(shared, std::move(items), std::move(products), std::move(sale));
        co_return;
    }

    std::vector<Job> printed;
    std::vector<Job> shared;
    // While this is set, printSaleTicket and shareSaleTicket fail with its text.
    std::optional<QString> failure;

private:
    // The failure is tested before the job is stored, so a failed job leaves no entry in the list.
    void keep(std::vector<Job>& jobs, std::vector<SaleItem> items, std::vector<Product> products, Sale sale) {
        if (failure)
            throw std::runtime_error(failure->toStdString());
        jobs.push_back({std::move(items), std::move(products), std::move(sale)});
    }
};

class TransactionsScreenTest : public testing::Test {
protected:
    // The turn and the product are inserted before the sales and the sale line that name them.
    // Sale s1 is a day later than s2, which puts it in row 0. The model gets its services last,
    // when the data is already in place.
    TransactionsScreenTest() {
        scope.db.addWorkingTurn("t1", "admin");
        scope.db.addProduct("p1", 10);
        addSale("s1", "cash", 30, QDateTime(QDate(2024, 3, 31), QTime(18, 0)), "REF-1");
        addSale("s2", "card", 20, QDateTime(QDate(2024, 3, 30), QTime(10, 0)), "");
        scope.db.execute(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                           "VALUES ('i1', 's1', 'p1', 3, 10, 30)"));
        model.setFilter(&filter);
        model.setServices(&services);
    }

    // The total is also stored as the amount paid, which agrees with the fixed change of 0.
    void addSale(const char* id, const char* method, double total, const QDateTime& at,
                 const char* evidence) {
        scope.db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id, "
                                        "payment_method, served_by_user_id, created_at, evidence) "
                                        "VALUES (?, ?, ?, 0, 't1', ?, 'admin', ?, ?)"),
                         {QString::fromLatin1(id), total, total, QString::fromLatin1(method),
                          dateTimeToSeconds(at), QString::fromLatin1(evidence)});
    }
    // The row count alone is not enough: the rows and the summary have separate loading flags, and
    // a test that reads the sums too early would see the old ones. Gives false after five seconds.
    bool waitForRows(int count) {
        return QTest::qWaitFor(
            [&] { return !model.loading() && !model.summaryLoading() && model.table()->rowCount() == count; },
            5000);
    }

    // Members are destroyed in reverse order, so the model goes first, while the filter, services,
    // providers and database it uses still exist. Anything new that the model depends on belongs
    // above it.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    PaymentMethodStreams methods{providers};
    UserListState users{scope.db.app()};
    CurrencyState currencies{providers};
    CapturingPrinter printer;
    DialogRequests returns;
    TransactionServices services{providers, methods, users, currencies, printer, returns};
    TransactionsFilter filter;
    TransactionsModel model;
};

TEST_F(TransactionsScreenTest, TheSearchAppliesToTheMethodSumsAsToTheTotal) {
    ASSERT_TRUE(waitForRows(2));
    EXPECT_DOUBLE_EQ(model.summary().totalSales, 50);
    // Only s1 has a reference containing "REF". Each search changes the row count, from 2 to 1 and
    // back to 2, so the wait cannot be satisfied by the rows of the previous search.
    filter.setSearchQuery("REF");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(model.summary().count, 1);
    EXPECT_EQ(model.summary().byMethod, (QMap<QString, double>{{"cash", 30.0}}));
    // Neither sale holds this text in its own columns. Both match through the user who served
    // them.
    filter.setSearchQuery("Ana");
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(model.summary().byMethod.size(), 2) << "the serving user's name counts for the sums too";
}

// The reprint shares the ticket, with no print dialog.
TEST_F(TransactionsScreenTest, AReprintSharesTheSaleWithItsLinesAndAllProductsAndAFailureIsShown) {
    ASSERT_TRUE(waitForRows(2));
    const QVariant newest = model.itemAt(0);
    ASSERT_EQ(newest.value<TransactionItem>().sale.id, "s1");
    model.print(newest);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.printing(); }, test::loadedWaitMs));
    EXPECT_TRUE(printer.printed.empty());
    ASSERT_EQ(printer.shared.size(), 1u);
    EXPECT_EQ(printer.shared[0].sale.id, "s1");
    ASSERT_EQ(printer.shared[0].items.size(), 1u);
    EXPECT_EQ(printer.shared[0].items[0].id, "i1");
    EXPECT_EQ(printer.shared[0].products.size(), 1u);

    // From here on the printer throws, and its text must end up after the translated prefix of the
    // failure message.
    printer.failure = "sin papel";
    // A spy records only what is emitted after its creation, so it has to exist before print() is
    // called.
    QSignalSpy failed(&model, &TransactionsModel::failed);
    model.print(newest);
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_EQ(failed.front().front().toString(), "No se pudo imprimir el ticket: sin papel");
}

TEST_F(TransactionsScreenTest, TheReturnActionAsksForTheDialogWithTheRowsSale) {
    ASSERT_TRUE(waitForRows(2));
    QSignalSpy requested(&returns, &DialogRequests::requested);
    model.startReturn(model.itemAt(1));
    // There is no wait before this check: startReturn() has to emit the request before it returns.
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.front().front().value<TransactionItem>().sale.id, "s2");
    EXPECT_EQ(model.table()->exportFileName(), "transacciones");
}

} // namespace
} // namespace brixo
