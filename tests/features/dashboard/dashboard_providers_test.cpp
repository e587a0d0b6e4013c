/*
 * Checks what the dashboard feeds compute from sales, products and ingredients, and when they
 * update. A test writes rows, holds a Reading on a feed to keep it watched, waits for it with
 * settle() or waitFor(), and then looks at its value. The clock is the fixture's now, which
 * decides what counts as today. The last test needs no database and covers the text forms,
 * equality and hashes of the records.
 */
#include "dashboard_fixture.h"

#include <QHash>
#include <QTimeZone>

namespace brixo {
namespace {

using test::Reading;
using test::SaleLine;

class DashboardProvidersTest : public test::DashboardTest {
protected:
    // Follows now, so the same call names another day once a test has moved the clock.
    QDateTime today(int hour, int minute = 0) const { return QDateTime(now.date(), QTime(hour, minute)); }
    // Until the feed's value passes the check.
    template <class Check> static bool waitFor(const ReportFeed& feed, Check check) {
        // The check runs last, after the feed is known to have a value, so it may read value()
        // freely. The result must be tested by the caller, as a timeout just returns false.
        return QTest::qWaitFor([&] { return !feed.loading() && feed.hasValue() && check(); }, 5000);
    }
};

TEST_F(DashboardProvidersTest, NoSalesGiveZeroFiguresAndEmptyListsOnceTheProductsArrived) {
    addProduct("p", 10, 1);
    Reading kpis(dashboard.todayKpisProvider);
    Reading top(dashboard.topProductsProvider);
    Reading history(dashboard.historicalSalesProvider);
    auto& cash = dashboard.historicalPaymentMethodProvider("cash");
    Reading cashHistory(cash);
    for (const ReportFeed* feed : std::initializer_list<const ReportFeed*>{
             &dashboard.todayKpisProvider, &dashboard.topProductsProvider, &dashboard.historicalSalesProvider,
             &cash})
        settle(*feed);
    // A day without sales gives a real value made of zeros and an empty map, not a feed without a
    // value.
    EXPECT_EQ(dashboard.todayKpisProvider.value(), (DashboardKpis{0, 0, {}}));
    EXPECT_TRUE(dashboard.topProductsProvider.value().empty());
    EXPECT_TRUE(dashboard.historicalSalesProvider.value().empty());
    EXPECT_TRUE(cash.value().empty());
}

TEST_F(DashboardProvidersTest, TodaysFiguresCountTheWholeDayOnlyAndFollowNewSales) {
    // Midnight and 23:59:59 both belong to the day, the next midnight doesn't. That leaves 10 + 5
    // = 15 from two sales.
    addPaidSale("first", QDateTime(now.date(), QTime(0, 0)), 10, "cash");
    addPaidSale("last", QDateTime(now.date(), QTime(23, 59, 59)), 5, "card");
    addPaidSale("yesterday", today(12).addDays(-1), 100, "cash");
    addPaidSale("tomorrow", QDateTime(now.date().addDays(1), QTime(0, 0)), 100, "cash");
    Reading kpis(dashboard.todayKpisProvider);
    settle(dashboard.todayKpisProvider);
    EXPECT_EQ(dashboard.todayKpisProvider.value(), (DashboardKpis{15, 2, {{"card", 5}, {"cash", 10}}}));
    addPaidSale("more", today(16), 2.5, "cash");
    // The same Reading is still alive, so the feed picks up the new sale by itself: cash goes from
    // 10 to 12.5.
    EXPECT_TRUE(waitFor(dashboard.todayKpisProvider,
                        [&] { return dashboard.todayKpisProvider.value().salesCount == 3; }));
    EXPECT_EQ(dashboard.todayKpisProvider.value().byMethod.value("cash"), 12.5);
}

// A dashboard left open overnight shows the new day once midnight passed.
TEST_F(DashboardProvidersTest, AtMidnightTodaysFeedsWatchTheNewDay) {
    addProduct("p", 10);
    addPaidSale("today", today(20), 10, "cash", {{"p", 2, 10}});
    addPaidSale("tomorrow", QDateTime(now.date().addDays(1), QTime(9, 0)), 7, "cash", {{"p", 1, 7}});
    Reading kpis(dashboard.todayKpisProvider);
    Reading top(dashboard.topProductsProvider);
    settle(dashboard.todayKpisProvider);
    settle(dashboard.topProductsProvider);
    EXPECT_EQ(dashboard.todayKpisProvider.value().totalSales, 10);
    ASSERT_EQ(dashboard.topProductsProvider.value().size(), 1u);
    EXPECT_EQ(dashboard.topProductsProvider.value()[0].quantity, 2);

    // The clock has to move before dayChanged(), because the new window is taken from it.
    now = QDateTime(now.date().addDays(1), QTime(0, 0, 1));
    dashboard.dayChanged();
    // The sale at 9:00 lies ahead of the moved clock, 0:00:01, but counts, since the window spans
    // the whole day. Yesterday's 10 is gone, leaving 7.
    EXPECT_TRUE(waitFor(dashboard.todayKpisProvider,
                        [&] { return dashboard.todayKpisProvider.value().totalSales == 7; }));
    EXPECT_TRUE(waitFor(dashboard.topProductsProvider, [&] {
        return dashboard.topProductsProvider.value().size() == 1 &&
               dashboard.topProductsProvider.value()[0].quantity == 1;
    }));
}

TEST_F(DashboardProvidersTest, TheWindowIsTheLocalDayEvenWhenItHasTwentyFiveHours) {
    // Madrid sets its clocks back on this date, so the day lasts 25 hours. A window of start plus
    // 24 hours would end at 23:00 local time and miss the 23:30 used here.
    const QTimeZone madrid("Europe/Madrid");
    const QDateTime longDay(QDate(2026, 10, 25), QTime(23, 30), madrid);
    const ReportRange window = DashboardProviders::todayWindow(longDay);
    EXPECT_EQ(*window.startDate, QDateTime(QDate(2026, 10, 25), QTime(0, 0), madrid));
    EXPECT_EQ(*window.endDate, QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59, 999), madrid));
    // secsTo drops the milliseconds, so the window up to 23:59:59.999 counts 25 * 3600 - 1 = 89999
    // seconds.
    EXPECT_EQ(window.startDate->secsTo(*window.endDate), 25 * 3600 - 1);
}

TEST_F(DashboardProvidersTest, HistoriesKeepDaysWithSalesOldestFirstAndMatchMethodIdsExactly) {
    // March 2 and 4 have no sales and get no entry, so the history has three days rather than
    // five.
    addPaidSale("a", QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 10, "cash");
    addPaidSale("b", QDateTime(QDate(2026, 3, 3), QTime(12, 0)), 20, "Cash");
    addPaidSale("c", QDateTime(QDate(2026, 3, 5), QTime(12, 0)), 30, "cash");
    Reading history(dashboard.historicalSalesProvider);
    auto& cash = dashboard.historicalPaymentMethodProvider("cash");
    auto& upper = dashboard.historicalPaymentMethodProvider("Cash");
    auto& unknown = dashboard.historicalPaymentMethodProvider("vales");
    // Asking twice for the same id returns the same feed, so readers of one method share it.
    EXPECT_EQ(&cash, &dashboard.historicalPaymentMethodProvider("cash"));
    Reading r1(cash), r2(upper), r3(unknown);
    for (const ReportFeed* feed :
         std::initializer_list<const ReportFeed*>{&dashboard.historicalSalesProvider, &cash, &upper, &unknown})
        settle(*feed);
    const auto& days = dashboard.historicalSalesProvider.value();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_LT(days[0].date, days[1].date);
    EXPECT_LT(days[1].date, days[2].date);
    EXPECT_EQ(days[2].total, 30);
    // "cash" gets the 10 and the 30, and the 20 belongs to "Cash" alone: ids are compared with
    // case. An id without sales gives an empty history, not an error.
    ASSERT_EQ(cash.value().size(), 2u);
    EXPECT_EQ(cash.value()[0].total, 10);
    EXPECT_EQ(cash.value()[1].total, 30);
    ASSERT_EQ(upper.value().size(), 1u);
    EXPECT_TRUE(unknown.value().empty());
}

TEST_F(DashboardProvidersTest, TopProductsAreTheFiveWithMostUnitsAndADeletedOneKeepsItsPlaceholder) {
    for (int i = 1; i <= 6; ++i)
        addProduct(QString("p%1").arg(i), 100);
    // Units sold are 6, 5, 4, 3 and 2 for p2, p4, p6, p3 and p5. p1 with 1 unit is sixth and drops
    // out.
    addPaidSale("s1", today(10), 100, "cash",
                {{"p1", 1, 1}, {"p2", 6, 6}, {"p3", 3, 3}, {"p4", 5, 5}, {"p5", 2, 2}, {"p6", 4, 4}});
    setImages("products", "p2", {QByteArray("picture")});
    // An empty list is not the same as no list: p4 has images with a value, yet hasImages() is
    // false.
    setImages("products", "p4", {});
    Reading top(dashboard.topProductsProvider);
    // Waits for the picture of p2 and not merely for rows, so the checks below see a value that
    // includes the images.
    ASSERT_TRUE(waitFor(dashboard.topProductsProvider, [&] {
        const auto& items = dashboard.topProductsProvider.value();
        return !items.empty() && items[0].hasImages();
    }));
    const auto& items = dashboard.topProductsProvider.value();
    QStringList ids;
    for (const TopProductItem& item : items)
        ids.append(item.productId);
    EXPECT_EQ(ids, QStringList({"p2", "p4", "p6", "p3", "p5"}));
    EXPECT_EQ(items[0].images, ImageList{QByteArray("picture")});
    EXPECT_TRUE(items[1].images.has_value());
    EXPECT_FALSE(items[1].hasImages());

    // A line without a product id stands for a deleted product. Its 50 units put it first, where
    // the placeholder name and code are expected.
    addPaidSale("s2", today(11), 50, "cash", {{{}, 50, 50}});
    ASSERT_TRUE(waitFor(dashboard.topProductsProvider,
                        [&] { return dashboard.topProductsProvider.value()[0].quantity == 50; }));
    const TopProductItem& deleted = dashboard.topProductsProvider.value()[0];
    EXPECT_EQ(deleted.name, "Producto eliminado");
    EXPECT_EQ(deleted.code, "-");
    // No product is left to read pictures from, so images is nullopt, unlike the empty list of p4.
    EXPECT_FALSE(deleted.images.has_value());
    EXPECT_FALSE(deleted.hasImages());
}

TEST_F(DashboardProvidersTest, APicturesChangeIsReadAgain) {
    // A stock of 1 against a minimum of 5 makes this an alert, which is what puts its picture in
    // the feed.
    addProduct("p", 1, 5);
    setImages("products", "p", {QByteArray("one")});
    Reading alerts(dashboard.stockAlertsProvider);
    ASSERT_TRUE(waitFor(dashboard.stockAlertsProvider, [&] {
        return dashboard.stockAlertsProvider.value().size() == 1 &&
               dashboard.stockAlertsProvider.value()[0].images == ImageList{QByteArray("one")};
    }));
    // Stock and minimum stay as they are, so the update has to come from the images column alone.
    setImages("products", "p", {QByteArray("first"), QByteArray("second")});
    EXPECT_TRUE(waitFor(dashboard.stockAlertsProvider, [&] {
        return dashboard.stockAlertsProvider.value()[0].images ==
               ImageList({QByteArray("first"), QByteArray("second")});
    }));
}

TEST_F(DashboardProvidersTest, StockAlertsListProductsAtTheirMinimumThenIngredients) {
    // An alert is raised at or below the minimum: flour with 2.5 of 2.5 is listed, sugar with 3 of
    // 2.5 isn't. An inactive product still counts, and so does one with 0 of 0.
    addIngredient("flour", 2.5, 2.5);
    addIngredient("sugar", 3, 2.5);
    addProduct("at", 5, 5);
    addProduct("above", 6, 5);
    addProduct("inactive", 1, 3, 0, 0, false);
    addProduct("zero", 0, 0);
    Reading alerts(dashboard.stockAlertsProvider);
    settle(dashboard.stockAlertsProvider);
    QStringList ids;
    // The star marks ingredients, so the comparison also proves that they follow the products,
    // although they were added first.
    for (const StockAlert& alert : dashboard.stockAlertsProvider.value())
        ids.append(alert.id + (alert.isIngredient ? "*" : ""));
    EXPECT_EQ(ids, QStringList({"at", "inactive", "zero", "flour*"}));
    const StockAlert& flour = dashboard.stockAlertsProvider.value().back();
    EXPECT_EQ(flour.currentStock, 2.5);
    EXPECT_EQ(flour.minStock, 2.5);
}

// Leaving the dashboard stops its watches; the values stay and are shown again on return.
TEST_F(DashboardProvidersTest, UnreadFeedsKeepTheirValueAndCatchUpWhenReadAgain) {
    {
        // This Reading ends with the block, and with it the feed's watch on the database.
        Reading kpis(dashboard.todayKpisProvider);
        settle(dashboard.todayKpisProvider);
    }
    addPaidSale("later", today(16), 4, "cash");
    // Gives an unwanted update time to arrive; without the wait the check for 0 would pass even if
    // the feed were still watching.
    QTest::qWait(100);
    EXPECT_EQ(dashboard.todayKpisProvider.value().salesCount, 0);
    // Reading again refreshes the kept value, so the sale made in between is counted.
    Reading again(dashboard.todayKpisProvider);
    EXPECT_TRUE(waitFor(dashboard.todayKpisProvider,
                        [&] { return dashboard.todayKpisProvider.value().salesCount == 1; }));
}

TEST(DashboardRecordsTest, TextFormsEqualityAndHashes) {
    // Amounts are printed with a decimal, 10 as 10.0, while counts stay whole. The methods come
    // out sorted by id, card before cash, whatever order they were given in.
    const DashboardKpis kpis{12.5, 2, {{"cash", 10}, {"card", 2.5}}};
    EXPECT_EQ(toText(kpis), "DashboardKpis(totalSales: 12.5, salesCount: 2, byMethod: {card: 2.5, cash: 10.0})");
    // Missing images print as null, an empty list as [], so the two states can be told apart in
    // the text.
    const TopProductItem gone{"", "Producto eliminado", "-", 3, 9.0, std::nullopt};
    EXPECT_EQ(toText(gone),
              "TopProductItem(productId: , name: Producto eliminado, code: -, quantity: 3, revenue: 9.0, "
              "images: null)");
    const StockAlert alert{"i", "Harina", "H1", 1.5, 2, true, ImageList{}};
    EXPECT_EQ(toText(alert), "StockAlert(id: i, name: Harina, code: H1, currentStock: 1.5, minStock: 2.0, "
                             "isIngredient: true, images: [])");
    EXPECT_FALSE(alert.hasImages());

    // The second pair differs just in nullopt against an empty list, which counts as unequal.
    const struct {
        TopProductItem a, b;
        bool equal;
    } cases[] = {
        {gone, gone, true},
        {gone, TopProductItem{"", "Producto eliminado", "-", 3, 9.0, ImageList{}}, false},
        {gone, TopProductItem{"", "Producto eliminado", "-", 4, 9.0, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equal records must share a hash. Unequal ones may collide, so nothing is required of
        // them here.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b));
        }
    }
    // The order in which the methods were inserted must not affect the hash, while leaving one out
    // does.
    EXPECT_EQ(qHash(kpis), qHash(DashboardKpis{12.5, 2, {{"card", 2.5}, {"cash", 10}}}));
    EXPECT_NE(qHash(kpis), qHash(DashboardKpis{12.5, 2, {{"card", 2.5}}}));
}

} // namespace
} // namespace brixo
