/*
 * Runs the report feeds against a test database and checks how values, loading state and errors
 * follow the rows, the chosen range, the language and the operation mode. A feed is kept up to
 * date while something reads it, so a test holds a Reading, or one on a feed that reads it in
 * turn. After a new range the feeds are loading at once and settle waits for them. After a mere
 * change of rows settle could return with the old value, so those tests wait for the expected
 * figure itself.
 */
#include "core/components/date_presets.h"
#include "data/daos/dao_support.h"
#include "features/reports/report_fixture.h"
#include "features/reports/report_readers.h"
#include "features/reports/report_watch.h"
#include "features/reports/sales_method_tiles.h"
#include "signal_waits.h"

#include <memory>

namespace brixo {
namespace {

using test::noonOf;
using test::Reading;
using test::SaleLine;

// Adds ways to read many feeds at once and to choose a range by its days.
class ReportProvidersTest : public test::ReportTest {
protected:
    // Every feed of the range, the computed ones included.
    std::vector<ReportFeed*> rangeFeeds() {
        return {&reports.salesReportProvider,        &reports.profitReportProvider,
                &reports.topProductsReportProvider,  &reports.topCustomersReportProvider,
                &reports.salesByTurnProvider,        &reports.salesByWeekdayProvider,
                &reports.expensesByCategoryProvider, &reports.returnsSummaryProvider,
                &reports.deadStockProvider,          &reports.salesGrowthProvider,
                &reports.customerStatsProvider,      &reports.profitTrendProvider,
                &reports.salesTrendProvider,         &reports.salesConcentrationProvider,
                &reports.breakEvenDataProvider,      &reports.salesProjectionProvider};
    }
    // The caller has to keep the result: the feeds stay read only as long as these objects live.
    // They sit behind pointers because a Reading can't be copied.
    std::vector<std::unique_ptr<Reading>> readAll(const std::vector<ReportFeed*>& feeds) {
        std::vector<std::unique_ptr<Reading>> readings;
        for (ReportFeed* feed : feeds)
            readings.push_back(std::make_unique<Reading>(*feed));
        // A second loop, so that all the feeds are already loading while the first one is waited
        // for.
        for (ReportFeed* feed : feeds)
            settle(*feed);
        return readings;
    }
    // Gives both bounds at 00:00. The last day still counts in full, which
    // TheRangeEndHoldsItsWholeLastDay checks.
    void chooseDays(int month, int firstDay, int lastDay) {
        reports.range()->setRange(std::optional(QDateTime(QDate(2026, month, firstDay), QTime(0, 0))),
                                  std::optional(QDateTime(QDate(2026, month, lastDay), QTime(0, 0))));
    }
};

// Covers the step from one range to the next: while the new figures load, each feed says so and
// still shows its old value, and a range that was replaced before it delivered leaves no trace.
TEST_F(ReportProvidersTest, ANewRangeReloadsEveryFeedKeepingItsValueThenGivesTheNewBoundsOnly) {
    addProduct("p", 5, 0, 2);
    addSale("jan", noonOf(1, 10), 30, {{"p", 1, 30}});
    addSale("feb", noonOf(2, 10), 70, {{"p", 2, 70}});
    addExpense(noonOf(2, 10), 5);
    EXPECT_FALSE(reports.range()->start());
    EXPECT_FALSE(reports.range()->end());
    const auto readings = readAll(rangeFeeds());
    // Without bounds both sales count: 30 + 70.
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 100.0);
    EXPECT_EQ(reports.salesTrendProvider.value().size(), 2u);

    std::vector<double> totals;
    // The signal also comes when a feed starts loading, while it still has its old value, so only
    // the settled totals are recorded.
    QObject::connect(&reports.salesReportProvider, &ReportFeed::changed, [&] {
        if (!reports.salesReportProvider.loading())
            totals.push_back(reports.salesReportProvider.value().totalSales);
    });
    // Both ranges are set without returning to the event loop, so January is replaced before its
    // query can deliver.
    chooseDays(1, 1, 31);
    chooseDays(2, 1, 28);
    for (ReportFeed* feed : rangeFeeds()) {
        EXPECT_TRUE(feed->loading());
        EXPECT_TRUE(feed->hasValue());
    }
    // Still the total of the whole time, since nothing of February has arrived yet.
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 100.0);
    for (ReportFeed* feed : rangeFeeds())
        settle(*feed);
    // January's watch was dropped before it delivered.
    EXPECT_EQ(totals, std::vector<double>{70.0});
    EXPECT_EQ(reports.salesTrendProvider.value().size(), 1u);
    // February's sale has 2 units bought at 2 each.
    EXPECT_EQ(reports.profitReportProvider.value().cost, 4.0);
    ASSERT_EQ(reports.breakEvenDataProvider.value().size(), 1u);
    EXPECT_EQ(reports.breakEvenDataProvider.value()[0].fixedCost, 5.0);
    EXPECT_EQ(reports.salesConcentrationProvider.value().totalRevenue, 70.0);
}

TEST_F(ReportProvidersTest, WithoutSalesInTheRangeEveryFigureIsEmptyAndEveryProductDeadStock) {
    addProduct("a", 3);
    // Inactive and without stock, and still expected among the dead stock: neither takes a product
    // off that list.
    addProduct("b", 0, 0, 1, 2, false);
    // Sold in January, outside the range of March chosen below, so product a counts as unsold
    // there.
    addSale("old", noonOf(1, 10), 30, {{"a", 1, 30}});
    chooseDays(3, 1, 31);
    const auto readings = readAll(rangeFeeds());
    EXPECT_EQ(reports.salesReportProvider.value(), SalesReport{});
    EXPECT_EQ(reports.profitReportProvider.value(), ProfitReport{});
    EXPECT_TRUE(reports.topProductsReportProvider.value().empty());
    EXPECT_TRUE(reports.topCustomersReportProvider.value().empty());
    EXPECT_TRUE(reports.salesByTurnProvider.value().empty());
    EXPECT_TRUE(reports.salesByWeekdayProvider.value().empty());
    EXPECT_TRUE(reports.salesTrendProvider.value().empty());
    EXPECT_TRUE(reports.profitTrendProvider.value().empty());
    const std::vector<DeadStockRow> dead = reports.deadStockProvider.value();
    ASSERT_EQ(dead.size(), 2u);
    EXPECT_EQ(dead[0].productId, "a");
    EXPECT_EQ(dead[1].productId, "b");
    EXPECT_EQ(reports.salesConcentrationProvider.value(), SalesConcentration{});
    EXPECT_TRUE(reports.breakEvenDataProvider.value().empty());
}

TEST_F(ReportProvidersTest, ALineOfADeletedProductAddsItsTotalToRevenueAndNothingToCost) {
    // Bought at 3, so the 2 units sold below cost 6.
    addProduct("p", 5, 0, 3);
    addSale("s", noonOf(3, 2), 25, {{"p", 2, 20}, {QString(), 1, 5}});
    Reading reading(reports.profitReportProvider);
    settle(reports.profitReportProvider);
    // The revenue is 20 + 5 and the cost only the 6 of the known product, which leaves 19. The
    // count is of sales, not of lines.
    EXPECT_EQ(reports.profitReportProvider.value(),
              (ProfitReport{.cost = 6, .count = 1, .profit = 19, .revenue = 25}));
}

// The second sale falls exactly on the midnight after the chosen day. Its total of 1 would show as
// 11 if the range ran one instant too far, while a range that ended at its own 00:00 would lose
// the 10.
TEST_F(ReportProvidersTest, TheRangeEndHoldsItsWholeLastDay) {
    addSale("evening", QDateTime(QDate(2026, 3, 2), QTime(18, 0)), 10);
    addSale("next morning", QDateTime(QDate(2026, 3, 3), QTime(0, 0)), 1);
    Reading reading(reports.salesReportProvider);
    // A custom range of one day: the picker gives that day at 00:00 for both bounds.
    chooseDays(3, 2, 2);
    settle(reports.salesReportProvider);
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 10.0);

    // Today chosen at 15:30 keeps the sales made later that day.
    const DateRange today = presetRange(DatePreset::today, QDateTime(QDate(2026, 3, 2), QTime(15, 30)));
    reports.range()->setRange(today.start, today.end);
    // The range keeps the time it was given, so the stretch to the end of the day happens when the
    // sales are read, not here.
    EXPECT_EQ(reports.range()->end(), QDateTime(QDate(2026, 3, 2), QTime(15, 30)));
    settle(reports.salesReportProvider);
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 10.0);
}

// Checks which products the three stock and price lists contain and what the three counters give,
// then that these six feeds keep their first result until the repositories change.
TEST_F(ReportProvidersTest, RecommendationInputsFilterEveryProductAndCountOnce) {
    struct Case {
        const char* id;
        qint64 stock, stockMin;
        double buy, sell;
        bool active;
        // Whether the product is expected in the low stock, overstock and negative margin lists.
        bool low, over, negative;
    };
    // Low is a stock at or below the minimum. Over is more than three times the minimum: 3 × 17 =
    // 51 is not over and 52 is, and a minimum of 0 never gives it. Selling at cost already counts
    // as a negative margin, but a purchase price of 0 doesn't. The last row shows that inactive
    // products are listed too.
    const Case cases[] = {
        {"zero of zero", 0, 0, 1, 2, true, true, false, false},
        {"at the minimum", 4, 4, 1, 2, true, true, false, false},
        {"above the minimum", 5, 4, 1, 2, true, false, false, false},
        {"51 of 17", 51, 17, 1, 2, true, false, false, false},
        {"52 of 17", 52, 17, 1, 2, true, false, true, false},
        {"52 without minimum", 52, 0, 1, 2, true, false, false, false},
        {"bought for 0", 9, 1, 0, 0, true, false, false, false},
        {"sold at cost", 9, 1, 10, 10, true, false, false, true},
        {"inactive at a loss", 0, 1, 10, 5, false, true, false, true},
    };
    for (const Case& c : cases)
        addProduct(c.id, c.stock, c.stockMin, c.buy, c.sell, c.active);
    // Together with the administrator this makes the two active users counted below.
    db.addUser("u2", "Beto");
    db.execute("INSERT INTO customers (id, name) VALUES ('c1', 'Carla'), ('c2', 'Dario')");
    db.execute("INSERT INTO suppliers (id, name) VALUES ('s1', 'Sur')");

    const std::vector<ReportFeed*> inputs = {
        &reports.lowStockReportProvider,       &reports.overstockReportProvider,
        &reports.negativeMarginReportProvider, &reports.customerCountProvider,
        &reports.supplierCountProvider,        &reports.activeUserCountProvider};
    {
        // Held in a block of its own, so that the feeds are released before the rows change and
        // are read again afterwards.
        const auto readings = readAll(inputs);
        // Generic, because the three lists have different row types and only the id is needed.
        const auto has = [](const auto& rows, const QString& id) {
            return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.id == id; });
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(has(reports.lowStockReportProvider.value(), c.id), c.low);
            EXPECT_EQ(has(reports.overstockReportProvider.value(), c.id), c.over);
            EXPECT_EQ(has(reports.negativeMarginReportProvider.value(), c.id), c.negative);
        }
        EXPECT_EQ(reports.customerCountProvider.value(), 2);
        EXPECT_EQ(reports.supplierCountProvider.value(), 1);
        EXPECT_EQ(reports.activeUserCountProvider.value(), 2);
    }

    // Read once: what is added later shows only after the repositories are replaced.
    db.execute("INSERT INTO customers (id, name) VALUES ('c3', 'Eva')");
    addProduct("new and empty", 0);
    {
        const auto readings = readAll(inputs);
        EXPECT_EQ(reports.customerCountProvider.value(), 2);
        // Still the three of the table: zero of zero, at the minimum and inactive at a loss.
        EXPECT_EQ(reports.lowStockReportProvider.value().size(), 3u);
    }
    // A change of mode replaces the repositories, and that makes the feeds read again: now with
    // the third customer and the fourth low product.
    scope.mode.setMode(SyncOperationMode::local);
    const auto readings = readAll(inputs);
    EXPECT_EQ(reports.customerCountProvider.value(), 3);
    EXPECT_EQ(reports.lowStockReportProvider.value().size(), 4u);
}

// The best sellers are picked by units, but their share is of money: the revenue of their lines
// over the totals of the sales. As a sale's total can be lower than its lines, the share can pass
// 100 %.
TEST_F(ReportProvidersTest, ConcentrationSumsTheThreeBestSellersByUnitsOverTheSaleTotals) {
    Reading reading(reports.salesConcentrationProvider);
    settle(reports.salesConcentrationProvider);
    EXPECT_EQ(reports.salesConcentrationProvider.value(), SalesConcentration{});

    for (const char* id : {"cheap", "dear", "mid", "rare"})
        addProduct(id, 100);
    // Fewer than three sold: the two there are. Line totals of 80 against a sale total of 50.
    const auto reaches = [&](const SalesConcentration& expected) {
        // Waits for the whole expected value, because the feed follows new rows by itself a little
        // later.
        return QTest::qWaitFor([&] { return reports.salesConcentrationProvider.value() == expected; });
    };
    // 60 + 20 = 80 over the sale total of 50 gives 160 %.
    addSale("s1", noonOf(3, 2), 50, {{"dear", 1, 60}, {"mid", 2, 20}});
    EXPECT_TRUE(reaches({160, 80, 50}));

    // The cheap product sold often pushes the dear one out: cheap 10, rare 3 and mid 2 units.
    addSale("s2", noonOf(3, 3), 30, {{"cheap", 10, 10}, {"rare", 3, 20}});
    // The lines of the three make 10 + 20 + 20 = 50, and the two sales 50 + 30 = 80, which gives
    // 62.5 %.
    EXPECT_TRUE(reaches({62.5, 50, 80})) << reports.salesConcentrationProvider.value().topRevenue;
}

// The method tiles come in the order the report's rows come (grouped by the method's key), whatever the
// order the sales were made in.
TEST_F(ReportProvidersTest, TheMethodTilesFollowTheOrderOfTheReportsRows) {
    int sale = 0;
    // Five sales with four methods, made in an order that is not sorted. The capital of Bono puts
    // it before the lowercase names in a comparison by character code.
    for (const char* method : {"transfer", "cash", "Bono", "card", "cash"})
        addSale(QStringLiteral("s%1").arg(++sale), noonOf(3, 2), 10, {}, {}, QString::fromLatin1(method));
    QStringList rows;
    // The expected order is read from the database with the same grouping and not written out
    // here.
    db.run([&rows](Connection& connection) {
        for (const SqlRow& row :
             connection.select("SELECT payment_method FROM sales GROUP BY payment_method"))
            rows << dao::textValue(row.value(0));
        return 0;
    });
    // Takes the figures by the route of a view: the feed is chosen by its name, is read while the
    // watch is active, and hands over its value as a map.
    ReportWatch watch;
    watch.setProviders(&reports);
    watch.setName(QStringLiteral("salesReportProvider"));
    watch.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.ready(); }, test::loadedWaitMs));
    SalesMethodTiles tiles;
    // A QVariantMap keeps its keys sorted, so the order in which the sales were made is already
    // lost at this point.
    tiles.setByMethod(watch.value().toMap().value("byMethod").toMap());
    QStringList labels;
    for (const QVariant& tile : tiles.tiles())
        labels << tile.toMap().value("label").toString();
    EXPECT_EQ(labels, rows);
    // The two cash sales share one tile.
    EXPECT_EQ(labels.size(), 4);
}

TEST_F(ReportProvidersTest, BreakEvenAddsEachDaysExpensesAsItsFixedCost) {
    addProduct("p", 100, 0, 10);
    addSale("d1", noonOf(3, 2), 100, {{"p", 4, 100}});
    addSale("d2", noonOf(3, 3), 50, {{"p", 1, 50}});
    addExpense(noonOf(3, 2), 30);
    addExpense(noonOf(3, 2), 50);
    // This day must not appear in the list at all, although it has a cost.
    addExpense(noonOf(3, 4), 99); // a day without sales
    Reading reading(reports.breakEvenDataProvider);
    settle(reports.breakEvenDataProvider);
    // On 2 March the 4 units cost 40 and the expenses are 30 + 50 = 80, so 100 sold against 120
    // leaves -20. On 3 March one unit costs 10 and there is no expense, which leaves 40.
    const std::vector<BreakEvenDay> expected = {
        {noonOf(3, 2).date().startOfDay(), 100, 40, 80, 120, -20},
        {noonOf(3, 3).date().startOfDay(), 50, 10, 0, 10, 40},
    };
    EXPECT_EQ(reports.breakEvenDataProvider.value(), expected);

    addExpense(noonOf(3, 3), 15);
    // An added expense reaches the feed without a new sale or range. For 3 March it leaves 50 - 10
    // - 15 = 25.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.breakEvenDataProvider.value()[1].fixedCost == 15; }));
    EXPECT_EQ(reports.breakEvenDataProvider.value()[1].profit, 25.0);
}

// Shows that a feed nobody reads stays at its old value when rows change, and that reading it
// again loads the current one.
TEST_F(ReportProvidersTest, AHiddenFeedRunsNoQueryAndShowsTheCurrentFiguresWhenShownAgain) {
    addSale("s1", noonOf(3, 2), 10);
    int deliveries = 0;
    QObject::connect(&reports.salesReportProvider, &ReportFeed::changed, [&] { ++deliveries; });
    {
        // Shown through the concentration, which reads it.
        Reading reading(reports.salesConcentrationProvider);
        settle(reports.salesConcentrationProvider);
    }
    // Releasing the concentration also releases the sales feed it was reading.
    EXPECT_EQ(reports.salesReportProvider.readers(), 0);
    const int shown = deliveries;
    addSale("s2", noonOf(3, 3), 5);
    db.settle();
    // Leaves time for a delivery that should not come; without it the comparison below would pass
    // too early.
    QTest::qWait(50);
    EXPECT_EQ(deliveries, shown);
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 10.0);

    Reading reading(reports.salesReportProvider);
    // Loading again from the moment it is read, so settle can't return with the old 10.
    EXPECT_TRUE(reports.salesReportProvider.loading());
    settle(reports.salesReportProvider);
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 15.0);
}

// Takes a feed that follows its rows and one that is read once through two kinds of failure:
// repositories that can't be had, and a query that the database refuses.
TEST_F(ReportProvidersTest, AFailingWatchStaysInErrorUntilTheNextRangeOrRepositories) {
    addSale("s1", noonOf(3, 2), 10);
    Reading reading(reports.salesReportProvider);
    Reading counting(reports.customerCountProvider);
    settle(reports.salesReportProvider);
    settle(reports.customerCountProvider);

    // A client PC without its server: its repositories cannot be had.
    scope.mode.setMode(SyncOperationMode::client);
    // An error ends this wait as well as a value does.
    settle(reports.salesReportProvider);
    settle(reports.customerCountProvider);
    // Only the end is compared, so a prefix before the message doesn't matter.
    EXPECT_TRUE(reports.salesReportProvider.error().endsWith(
        "RemoteQueryManager not available: not connected to server"))
        << reports.salesReportProvider.error().toStdString();
    EXPECT_FALSE(reports.customerCountProvider.error().isEmpty());

    // Back to a mode with local repositories: both feeds start anew and lose their errors without
    // a new range.
    scope.mode.setMode(SyncOperationMode::server);
    settle(reports.salesReportProvider);
    settle(reports.customerCountProvider);
    EXPECT_TRUE(reports.salesReportProvider.error().isEmpty());
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 10.0);

    // A query that fails on the database.
    db.execute("ALTER TABLE sales RENAME TO sales_away");
    // The new range starts a new query, which now finds no sales table.
    chooseDays(3, 1, 31);
    settle(reports.salesReportProvider);
    EXPECT_FALSE(reports.salesReportProvider.error().isEmpty());
    db.execute("ALTER TABLE sales_away RENAME TO sales");
    // Starts one day later than the range before, so that it is a change; the sale of 2 March lies
    // in both.
    chooseDays(3, 2, 31);
    settle(reports.salesReportProvider);
    EXPECT_TRUE(reports.salesReportProvider.error().isEmpty());
    EXPECT_EQ(reports.salesReportProvider.value().totalSales, 10.0);
}

// Checks two holds with different lengths: feeds are read only while the view is active, but the
// chosen range lasts as long as a view lives, shown or not.
TEST_F(ReportProvidersTest, AViewReadsItsFeedsWhileShownAndHoldsTheRangeWhileItLives) {
    ReportFeed& sales = reports.salesReportProvider;
    auto view = std::make_unique<ReportReaders>();
    // The last name matches no feed, and the other two have to work regardless.
    view->setNames({"salesReportProvider", "profitReportProvider", "noSuchProvider"});
    view->setProviders(&reports);
    EXPECT_EQ(sales.readers(), 1);
    EXPECT_EQ(reports.profitReportProvider.readers(), 1);
    view->setActive(false);
    EXPECT_EQ(sales.readers(), 0);
    view->setActive(true);
    EXPECT_EQ(sales.readers(), 1);

    // Has no names, so it reads no feed, yet it counts as a living view that keeps the range.
    auto other = std::make_unique<ReportReaders>();
    other->setProviders(&reports);
    chooseDays(3, 1, 31);
    // The feeds lose their reader here, while the range stays because of the other view.
    view.reset();
    EXPECT_EQ(sales.readers(), 0);
    EXPECT_TRUE(reports.range()->start());
    // With the last view gone, the range goes back to having no bounds.
    other.reset();
    EXPECT_FALSE(reports.range()->start());
    EXPECT_FALSE(reports.range()->end());
}

TEST_F(ReportProvidersTest, RecommendationsWaitForEveryInputAndFollowTheLanguage) {
    // These suppliers, the second user and the five customers are just enough to raise no card, so
    // the finished list is the single all-good one.
    db.execute("INSERT INTO suppliers (id, name) VALUES ('s1', 'Sur'), ('s2', 'Norte')");
    db.addUser("u2", "Beto");
    for (int i = 0; i < 5; ++i)
        db.execute("INSERT INTO customers (id, name) VALUES (?, ?)",
                   {QString::number(i), QString::number(i)});
    RecommendationsFeed& cards = reports.recommendationsProvider;
    // An input that fails before it ever had a value keeps the list loading.
    db.execute("ALTER TABLE expenses RENAME TO expenses_away");
    Reading reading(cards);
    // Waits for one input that fails and one that succeeds, so that the list has seen both results
    // when it is checked.
    settle(reports.expensesByCategoryProvider);
    settle(reports.salesReportProvider);
    EXPECT_FALSE(reports.expensesByCategoryProvider.error().isEmpty());
    EXPECT_TRUE(cards.loading());
    db.execute("ALTER TABLE expenses_away RENAME TO expenses");
    // With the table back, a new range makes the failed feed query again, and the list can be
    // completed.
    chooseDays(2, 1, 28);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards.hasValue(); }, test::loadedWaitMs));
    ASSERT_EQ(cards.value().size(), 1u);
    EXPECT_EQ(cards.value()[0].title, "Todo se ve bien");

    // A new range: loading until the range's inputs deliver again; the once-read counts keep their values.
    chooseDays(3, 1, 31);
    EXPECT_TRUE(cards.loading());
    EXPECT_TRUE(reports.customerCountProvider.hasValue());
    EXPECT_FALSE(reports.customerCountProvider.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards.hasValue(); }, test::loadedWaitMs));

    // Changes the language only through its stored setting; the title can turn English only if the
    // cards are rebuilt from it.
    db.execute("INSERT INTO app_settings (key, value) VALUES ('locale', 'en')");
    // Tests for an empty list before taking the first card, since the condition is tried again and
    // again while the list is being replaced.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !cards.value().empty() && cards.value()[0].title == "Everything looks good"; }, test::loadedWaitMs));
}

} // namespace
} // namespace brixo
