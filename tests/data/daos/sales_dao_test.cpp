/*
 * Checks how sales are stored, deleted, listed and summed up in reports, using one user, one
 * working turn and one product with a recipe. Most tests create sales through store(), then use
 * direct SQL for states such as returned units or deleted products, and read the result back
 * through the DAO. The figures of a sale and of its lines are set separately, so a test can tell
 * which of them a report uses. Watch tests settle after each write, so that each change gives its
 * own result.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/sales_dao.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brixo {
namespace {

// Starting state for each test: product "p" with 5 in stock, ingredient "i" with 1.0, and a recipe
// that takes 0.5 of "i" per unit of "p".
class SalesDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is process-wide state and one test compares an error message in Spanish, so
        // it is set here and not left to whatever ran before.
        setCurrentLanguage(AppLanguage::es);
        db.addUser(QStringLiteral("u"), QStringLiteral("Lucía"));
        // The rows are added in order of reference: the turn names the user, and the recipe line
        // names the product and the ingredient.
        db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("u"));
        db.addProduct(QStringLiteral("p"), 5);
        db.addIngredient(QStringLiteral("i"), 1.0);
        db.addRecipeLine(QStringLiteral("p"), QStringLiteral("i"), 0.5);
    }

    // The total is stored as given and need not match the lines; a sale of 10.0 may carry lines
    // worth 6.0. Without createdAt the DAO uses the current time.
    QString store(double total, const QString& method, std::optional<QDateTime> createdAt = std::nullopt,
                  std::vector<SaleItemInput> items = {}, const QString& turn = QStringLiteral("t")) {
        NewSale sale;
        sale.total = total;
        sale.amountPaid = total;
        sale.paymentMethod = method;
        sale.createdAt = createdAt;
        sale.items = std::move(items);
        sale.workingTurnId = turn;
        sale.servedByUserId = QStringLiteral("u");
        return db.run([&](Connection& c) { return dao.createSale(c, sale); });
    }

    static SaleItemInput line(qint64 quantity) {
        return {.productId = QStringLiteral("p"),
                .quantity = quantity,
                .price = 2.0,
                .total = 2.0 * double(quantity)};
    }

    test::DaoTestDatabase db;
    SalesDao dao;
};

TEST_F(SalesDaoTest, StoringASaleWritesItsLinesAndTouchesNoStock) {
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1650000000);
    // Taken before the sale is stored, so the time the DAO assigns cannot be earlier, however slow
    // the test runs.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString dated = store(4.0, QStringLiteral("m"), past, {line(1), line(1)});
    const QString now = store(1.0, QStringLiteral("m"));
    // Two units were sold, yet the stock is still 5 and the ingredient 1.0: createSale only
    // records the sale, and adjusting stock is not part of it.
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 5);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 1.0);
    const auto sale = db.run([&](Connection& c) { return dao.getSaleById(c, dated); });
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->createdAt, past);
    EXPECT_EQ(sale->returnedTotal, 0.0);
    // Two equal lines of one product stay two rows and are not merged.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getSaleItems(c, dated); }).size(), 2u);
    EXPECT_TRUE(db.run([&](Connection& c) { return dao.getSaleItems(c, now); }).empty());
    EXPECT_GE(db.run([&](Connection& c) { return dao.getSaleById(c, now); })->createdAt.toSecsSinceEpoch(),
              before);
}

TEST_F(SalesDaoTest, DeletingGivesBackWhatWasNotReturned) {
    const QString id = store(8.0, QStringLiteral("m"), std::nullopt, {line(3)});
    // Set directly on the line, with no row in sale_returns, because a recorded return would make
    // deleteSale refuse.
    db.execute(QStringLiteral("UPDATE sale_items SET returned_quantity = 1"));
    // A line whose product no longer exists has no stock to give back, but it must not stop the
    // deletion and has to go with the sale.
    db.execute(
        QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
                       "('gone', ?, NULL, 4, 1, 4)"),
        {id});
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteSale(c, id); }), 1);
    // 3 sold less 1 returned leaves 2 to give back: 5 + 2 = 7.
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 7);
    EXPECT_EQ(db.ingredientStock(QStringLiteral("i")), 2.0); // 0.5 × 2 by the current recipe
    EXPECT_EQ(db.count(QStringLiteral("sale_items")), 0);
    // A second deletion finds no sale, returns 0 and so gives nothing back twice.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.deleteSale(c, id); }), 0);
}

TEST_F(SalesDaoTest, SaleWithAReturnIsNotDeleted) {
    const QString id = store(2.0, QStringLiteral("m"), std::nullopt, {line(1)});
    db.execute(QStringLiteral("INSERT INTO sale_returns (id, sale_id, reason, user_id, total) VALUES "
                              "('r', ?, 'other', 'u', 2)"),
               {id});
    // A try block instead of EXPECT_THROW, because the text of the error is checked as well.
    try {
        db.run([&](Connection& c) { return dao.deleteSale(c, id); });
        ADD_FAILURE() << "deleted";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.toString(),
                  QStringLiteral("Exception: No se puede eliminar una venta con devoluciones asociadas"));
    }
    // The refusal comes with no partial effect: sale, line and stock are as before.
    EXPECT_EQ(db.count(QStringLiteral("sales")), 1);
    EXPECT_EQ(db.count(QStringLiteral("sale_items")), 1);
    EXPECT_EQ(db.productStock(QStringLiteral("p")), 5);
}

TEST_F(SalesDaoTest, EachTransactionCarriesTheUserAndCurrencyOfItsOwnSale) {
    db.addUser(QStringLiteral("u2"), QStringLiteral("Mario"));
    db.execute(QStringLiteral("INSERT INTO currencies (id, code, name) VALUES ('usd', 'USD', 'Dólar'), "
                              "('eur', 'EUR', 'Euro')"));
    // Users and currencies repeat in different pairs with gaps between them, so a row that took
    // over the user or currency of its neighbour would change the list below.
    const struct {
        const char* user;
        const char* currency;
    } sales[] = {{"u", "usd"},     {"u2", nullptr}, {"u", "eur"},
                 {nullptr, "usd"}, {"u2", "eur"},   {nullptr, nullptr}};
    for (std::size_t i = 0; i < std::size(sales); ++i) {
        const QString id =
            store(1.0, QStringLiteral("cash"), QDateTime::fromSecsSinceEpoch(qint64(1000 + i)));
        // A null pointer becomes SQL NULL, which replaces the user that store() filled in.
        const auto orNull = [](const char* text) { return text ? SqlValue(QString(text)) : SqlValue(); };
        db.execute(QStringLiteral("UPDATE sales SET served_by_user_id = ?, currency_id = ? WHERE id = ?"),
                   {orNull(sales[i].user), orNull(sales[i].currency), id});
    }
    QStringList shown;
    for (const TransactionItem& item : db.run([&](Connection& c) { return dao.getTransactions(c, {}); }))
        shown << (item.user ? item.user->name : "-") + u'/' + (item.currency ? item.currency->code : "-");
    // The times rise with the index, so newest first means the table above read backwards: the
    // last entry, with neither user nor currency, comes out first as "-/-".
    EXPECT_EQ(shown, (QStringList{"-/-", "Mario/EUR", "-/USD", "Lucía/EUR", "Mario/-", "Lucía/USD"}))
        << "newest first, each row with its own";
}

TEST_F(SalesDaoTest, TransactionsListFiltersAndCountsLines) {
    const QString first =
        store(10.0, QStringLiteral("cash"), QDateTime::fromSecsSinceEpoch(1000), {line(1), line(2)});
    const QString second = store(20.0, QStringLiteral("card"), QDateTime::fromSecsSinceEpoch(2000));
    // Without a user, this sale can be found only by its evidence, and the other one only by the
    // name of its user.
    db.execute(QStringLiteral("UPDATE sales SET evidence = 'REF-77', served_by_user_id = NULL WHERE id = ?"),
               {second});
    // Reduces each row to "id:lines:user", so one comparison covers the selection, the order and
    // the count.
    const auto list = [&](const TransactionFilters& filters) {
        QStringList result;
        for (const TransactionItem& item :
             db.run([&](Connection& c) { return dao.getTransactions(c, filters); }))
            result << item.sale.id + u':' + QString::number(item.itemCount) + u':' +
                          (item.user ? item.user->name : "-");
        return result;
    };
    // The first sale has lines of 1 and 2 units but counts 2: lines are counted, not units.
    EXPECT_EQ(list({}), (QStringList{second + ":0:-", first + ":2:Lucía"}));
    // The search ignores case and accepts part of a text, both in the evidence and in the user's
    // name.
    EXPECT_EQ(list({.searchQuery = QStringLiteral("ref-7")}), QStringList{second + ":0:-"});
    EXPECT_EQ(list({.searchQuery = QStringLiteral("LUC")}), QStringList{first + ":2:Lucía"});
    // An empty search text filters nothing.
    EXPECT_EQ(list({.searchQuery = QStringLiteral("")}).size(), 2);
    EXPECT_EQ(list({.searchQuery = QStringLiteral("%")}).size(), 2);
    // The end date is inclusive: a sale made exactly at second 1000 is kept.
    EXPECT_EQ(list({.endDate = QDateTime::fromSecsSinceEpoch(1000)}), QStringList{first + ":2:Lucía"});
    // Filters are combined, so the cash sale is left out although its date fits.
    EXPECT_EQ(
        list({.paymentMethod = QStringLiteral("card"), .startDate = QDateTime::fromSecsSinceEpoch(1000)})
            .size(),
        1);
    const auto byId = db.run([&](Connection& c) { return dao.getTransactionById(c, first); });
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->itemCount, 2);
    EXPECT_FALSE(db.run([&](Connection& c) { return dao.getTransactionById(c, QStringLiteral("none")); }));

    const SalesSummary summary = db.run([&](Connection& c) { return dao.getTransactionsSummary(c, {}); });
    EXPECT_EQ(summary.totalSales, 30.0);
    EXPECT_EQ(summary.count, 2);
    EXPECT_EQ(summary.byMethod, (QMap<QString, double>{{"cash", 10.0}, {"card", 20.0}}));
    const SalesSummary none = db.run([&](Connection& c) {
        return dao.getTransactionsSummary(c, {.paymentMethod = QStringLiteral("nothing")});
    });
    // When nothing matches, the summary equals a default one: no error and no empty entry per
    // method.
    EXPECT_EQ(none, SalesSummary{});

    // Added only now, because the summary figures above count on two sales.
    const QString third = store(5.0, QStringLiteral("cash"), QDateTime::fromSecsSinceEpoch(3000), {line(1)});
    // The limit applies after the other filters. With an end of 2000 and a limit of 1 the result
    // is the second sale; cutting first would have picked the third and then dropped it.
    const struct {
        TransactionFilters filters;
        QStringList kept;
    } limits[] = {
        {{.limit = 1}, {third + ":1:Lucía"}},
        {{.limit = 2}, {third + ":1:Lucía", second + ":0:-"}},
        {{.limit = 5}, {third + ":1:Lucía", second + ":0:-", first + ":2:Lucía"}},
        {{.limit = 1, .searchQuery = QStringLiteral("luc")}, {third + ":1:Lucía"}},
        {{.endDate = QDateTime::fromSecsSinceEpoch(2000), .limit = 1}, {second + ":0:-"}},
    };
    for (const auto& [filters, kept] : limits)
        EXPECT_EQ(list(filters), kept) << "the newest first, counted after the cut";
    // The limit shortens the list only, so totals do not depend on how many rows are shown.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getTransactionsSummary(c, {.limit = 1}); }).count, 3)
        << "the summary counts every sale";
}

TEST_F(SalesDaoTest, TransactionsWatchFollowsTheLines) {
    const QString id = store(10.0, QStringLiteral("cash"), std::nullopt, {line(1)});
    std::vector<std::vector<TransactionItem>> results;
    const WatchHandle handle = db.watch(dao.watchTransactions(), results);
    db.settle();
    // Writes a line but not the sale, so the new result shows that the watch also depends on
    // sale_items.
    db.execute(
        QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
                       "('extra', ?, 'p', 1, 1, 1)"),
        {id});
    db.settle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].front().itemCount, 1);
    EXPECT_EQ(results[1].front().itemCount, 2);
}

TEST_F(SalesDaoTest, LineCountsOfMoreSalesThanOneStatementMayBind) {
    QStringList ids;
    for (int i = 0; i < 7; ++i)
        ids << store(1.0, QStringLiteral("cash"), std::nullopt, {line(1)});
    const auto counts = db.run([&](Connection& c) {
        // Lowers the number of variables per statement to 3 on this connection, so seven ids
        // cannot be bound at once and have to be split. sqlite3_limit returns the former value,
        // which is put back afterwards because later work uses the same connection.
        const int limit = sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 3);
        auto result = dao.getSaleItemCounts(c, ids);
        sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, limit);
        return result;
    });
    EXPECT_EQ(counts.size(), 7);
    // value() gives 0 for an id that is missing, so a sale lost between two batches fails here.
    for (const QString& id : ids)
        EXPECT_EQ(counts.value(id), 1);
}

TEST_F(SalesDaoTest, ZReportExpectsTheCashOfTheMethodLabelledEfectivo) {
    db.execute(QStringLiteral("UPDATE working_turns SET initial_cash = 100, declared_cash = 120"));
    db.execute(QStringLiteral("DELETE FROM payment_methods")); // the built-in ones of a new file
    // Sales hold the id of the method, while the report recognises cash by its label.
    db.execute(QStringLiteral(
        "INSERT INTO payment_methods (id, label) VALUES ('cash', 'Efectivo'), ('card', 'Tarjeta')"));
    store(30.0, QStringLiteral("cash"));
    store(50.0, QStringLiteral("card"));
    const ZReport report = db.run([&](Connection& c) { return dao.getZReport(c, QStringLiteral("t")); });
    EXPECT_EQ(report.cashSales, 30.0);
    // Initial 100 plus cash sales of 30 makes 130; the card sale counts only in the total. The
    // declared 120 is 10 short, so the difference is negative.
    EXPECT_EQ(report.expectedCash, 130.0);
    EXPECT_EQ(report.difference, -10.0);
    EXPECT_EQ(report.totalSales, 80.0);
    EXPECT_EQ(report.count, 2);
    EXPECT_EQ(report.byMethod, (QMap<QString, double>{{"cash", 30.0}, {"card", 50.0}}));

    // The label must match exactly. In lower case no method counts as cash, and only the initial
    // 100 is expected.
    db.execute(QStringLiteral("UPDATE payment_methods SET label = 'efectivo' WHERE id = 'cash'"));
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getZReport(c, QStringLiteral("t")); }).expectedCash,
              100.0);
    const ZReport unknown = db.run([&](Connection& c) { return dao.getZReport(c, QStringLiteral("none")); });
    // An unknown turn gives an empty report, not an error.
    EXPECT_EQ(unknown, ZReport{});
}

TEST_F(SalesDaoTest, ZReportWatchFollowsTheTurnAndTheCashMethod) {
    db.execute(QStringLiteral("DELETE FROM payment_methods"));
    // No method is labelled "Efectivo" yet, so the first report expects no cash although a sale
    // exists.
    db.execute(QStringLiteral("INSERT INTO payment_methods (id, label) VALUES ('cash', 'Caja')"));
    store(30.0, QStringLiteral("cash"));
    std::vector<ZReport> results;
    const WatchHandle handle = db.watch(dao.watchZReport(QStringLiteral("t")), results);
    db.settle();
    // Neither this write nor the next touches the sales table; the watch has to follow payment
    // methods and working turns too.
    db.execute(QStringLiteral("UPDATE payment_methods SET label = 'Efectivo'"));
    db.settle();
    db.execute(QStringLiteral("UPDATE working_turns SET initial_cash = 100"));
    db.settle();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].expectedCash, 0.0);
    EXPECT_EQ(results[1].expectedCash, 30.0);
    EXPECT_EQ(results[2].expectedCash, 130.0);
}

TEST_F(SalesDaoTest, SeriesGroupByTheUtcDay) {
    const QTimeZone west("America/Mexico_City"); // UTC-6 in March 2024
    ASSERT_TRUE(west.isValid());
    // 23:30 at UTC-6 is 05:30 UTC on 11 March, so this sale belongs to the day after its local
    // date, and to a Monday.
    store(5.0, QStringLiteral("cash"), QDateTime(QDate(2024, 3, 10), QTime(23, 30), west)); // a Sunday there
    store(7.0, QStringLiteral("card"), QDateTime(QDate(2024, 3, 10), QTime(10, 0), QTimeZone::utc()));
    const auto days = db.run([&](Connection& c) { return dao.getSalesByDay(c, {}); });
    ASSERT_EQ(days.size(), 2u);
    // The series gives each UTC day as a midnight without a time zone, so the expected value is
    // built the same way.
    EXPECT_EQ(days[0].date, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    EXPECT_EQ(days[1].date, QDateTime(QDate(2024, 3, 11), QTime(0, 0)));
    EXPECT_EQ(days[1].total, 5.0);
    const auto weekdays = db.run([&](Connection& c) { return dao.getSalesByWeekday(c, {}); });
    ASSERT_EQ(weekdays.size(), 2u);
    // Weekdays are numbered from Monday as 1 to Sunday as 7, yet Sunday comes first in the result.
    EXPECT_EQ(weekdays[0].weekday, 7); // Sunday first, as the statement orders it
    EXPECT_EQ(weekdays[1].weekday, 1);
}

TEST_F(SalesDaoTest, ProfitCountsDeletedProductsAsRevenueOnly) {
    db.execute(QStringLiteral("UPDATE products SET unitary_price_buy = 0.5"));
    const QString id = store(6.0, QStringLiteral("cash"), std::nullopt, {line(2)});
    // The product is gone, so there is no purchase price: the line adds 2.0 to the revenue and
    // nothing to the cost.
    db.execute(
        QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
                       "('gone', ?, NULL, 1, 2, 2)"),
        {id});
    // A sale without lines raises the count to 2 but not the revenue, which stays at the 4.0 + 2.0
    // of the lines.
    store(1.0, QStringLiteral("cash"));
    const ProfitSummary profit = db.run([&](Connection& c) { return dao.getProfitReport(c, {}); });
    // Cost is 2 units at 0.5, so profit is 6.0 - 1.0 = 5.0.
    EXPECT_EQ(profit, (ProfitSummary{.cost = 1.0, .count = 2, .profit = 5.0, .revenue = 6.0}));
}

// One sale per case, its lines of product "p" bought at 0.50: the revenue is what the lines brought in after
// the cart-wide discount and the units returned, before taxes; the cost counts the units kept.
TEST_F(SalesDaoTest, ProfitTakesOffTheCartDiscountTheReturnsAndTheirCost) {
    db.execute(QStringLiteral("UPDATE products SET unitary_price_buy = 0.5"));
    const auto sold = [](qint64 quantity, double total) {
        return SaleItemInput{.productId = QStringLiteral("p"),
                             .quantity = quantity,
                             .price = total / double(quantity),
                             .total = total};
    };
    // In the 10 % case the lines add up to 6.80 and the total less tax is 6.73 - 0.61 = 6.12, a
    // factor of 0.9. Returning one of the two units at 2.50 takes off 2.25 and leaves 3.87, with 2
    // units of cost. Returning both leaves 1.80 × 0.9 = 1.62 and 1 unit of cost.
    const struct {
        const char* what;
        double total;
        double taxAmount;
        std::vector<SaleItemInput> lines;
        qint64 secondLineReturned;
        double revenue;
        double cost;
    } cases[] = {
        {"no discount, no tax", 4.00, 0, {sold(2, 4.00)}, 0, 4.00, 1.00},
        {"no discount, 16 % tax", 4.64, 0.64, {sold(2, 4.00)}, 0, 4.00, 1.00},
        {"10 % off and 10 % tax", 6.73, 0.61, {sold(1, 1.80), sold(2, 5.00)}, 0, 6.12, 1.50},
        {"one of the two coffees returned", 6.73, 0.61, {sold(1, 1.80), sold(2, 5.00)}, 1, 3.87, 1.00},
        {"both coffees returned", 6.73, 0.61, {sold(1, 1.80), sold(2, 5.00)}, 2, 1.62, 0.50},
        {"3.333 off 10.00, 16 % tax", 7.74, 1.07, {sold(1, 10.00)}, 0, 6.67, 0.50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without sales, or the report would add up all the cases so far. Lines
        // go first because they refer to their sale.
        db.execute(QStringLiteral("DELETE FROM sale_items"));
        db.execute(QStringLiteral("DELETE FROM sales"));
        NewSale sale{.paymentMethod = QStringLiteral("cash"),
                     .taxAmount = c.taxAmount,
                     .total = c.total,
                     .workingTurnId = QStringLiteral("t")};
        sale.items = c.lines;
        const QString id = db.run([&](Connection& connection) { return dao.createSale(connection, sale); });
        // The line to return is found by its quantity of 2, which in the cases with returns only
        // the second line has.
        if (c.secondLineReturned > 0)
            db.execute(QStringLiteral(
                           "UPDATE sale_items SET returned_quantity = ? WHERE sale_id = ? AND quantity = 2"),
                       {c.secondLineReturned, id});
        const ProfitSummary profit =
            db.run([&](Connection& connection) { return dao.getProfitReport(connection, {}); });
        // A tolerance is needed because sharing out the discount does not give exact binary
        // fractions.
        EXPECT_NEAR(profit.revenue, c.revenue, 1e-9);
        EXPECT_NEAR(profit.cost, c.cost, 1e-9);
        EXPECT_NEAR(profit.profit, c.revenue - c.cost, 1e-9);
        EXPECT_EQ(profit.count, 1);
        const auto days = db.run([&](Connection& connection) { return dao.getProfitByDay(connection, {}); });
        ASSERT_EQ(days.size(), 1u);
        // Compared exactly, without tolerance: with a single sale, the daily series must reach the
        // very same figures as the summary.
        EXPECT_EQ(days[0].revenue, profit.revenue);
        EXPECT_EQ(days[0].cost, profit.cost);
    }
}

TEST_F(SalesDaoTest, GrowthAgainstThePreviousWindow) {
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2024, 3, 31), QTime(0, 0));
    // One second before the start must already belong to the previous window and no longer to the
    // current one.
    store(50.0, QStringLiteral("cash"), start.addSecs(-1)); // the last second of the previous window
    store(75.0, QStringLiteral("cash"), start.addDays(2));
    // watchSalesGrowth returns a query that can be called with a connection, so it is run once
    // here without setting up a watch.
    const SalesGrowth growth =
        db.run([&](Connection& c) { return dao.watchSalesGrowth({.startDate = start, .endDate = end})(c); });
    EXPECT_EQ(growth.current, 75.0);
    EXPECT_EQ(growth.previous, 50.0);
    // (75 - 50) / 50 gives a growth of 50 percent.
    EXPECT_EQ(growth.growthPct, 50.0);
    // The window now begins exactly at the sale of 75, which counts as current and not as
    // previous. The previous window is as short as this one, so the sale of 50 lies before it, and
    // a previous total of 0 gives a growth of 0 instead of a division by zero.
    const SalesGrowth fromNothing = db.run([&](Connection& c) {
        return dao.watchSalesGrowth({.startDate = start.addDays(2), .endDate = start.addDays(3)})(c);
    });
    EXPECT_EQ(fromNothing.current, 75.0);
    EXPECT_EQ(fromNothing.previous, 0.0);
    EXPECT_EQ(fromNothing.growthPct, 0.0);
}

} // namespace
} // namespace brixo
