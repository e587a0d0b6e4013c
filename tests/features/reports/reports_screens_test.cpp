/*
 * Opens the report views in Qt Quick windows over a test database and checks the texts, colours,
 * icons and sizes they show. Tests store products, ingredients and sales, call show, then look
 * items up by objectName. Figures may arrive after the window does, so a test first awaits one
 * that proves its data are on screen and then reads the rest directly. The date range and the
 * stock filter live in the fixture's reports object, not in the window, so they carry over from
 * one window to the next within a test.
 */
#include "core/theme/brixo_theme.h"
#include "reports_screen_fixture.h"

namespace brixo::test {
namespace {

// Profit and margin take their colours separately. A product bought at 2 and sold for 0 loses 2,
// so its profit is red, yet without revenue its margin is 0.0% and stays green. Bought at 20 and
// sold for 10, it loses 10 on 10, a margin of -100%, and both are red.
TEST_F(ReportsScreensTest, TheSummaryShowsProfitOrLossInItsColours) {
    const struct {
        const char* name;
        double buyPrice;                 // of the one product
        std::optional<double> saleTotal; // of its one sale, if any
        QString profit;
        QColor profitColor;
        QString margin;
        QColor marginColor;
        QString banner;
        QString bannerIcon;
    } cases[] = {
        {"no sales", 0, std::nullopt, "$0.00", green, "0.0%", green,
         "Tu negocio genera utilidad. Por cada $100 vendidos, ganas $0.0.", "check_circle"},
        {"sold for nothing at a cost", 2, 0.0, "$-2.00", red, "0.0%", green,
         "Tu negocio opera con pérdida. Revisa tus costos y precios para mejorar.", "warning"},
        {"a loss", 20, 10.0, "$-10.00", red, "-100.0%", red,
         "Tu negocio opera con pérdida. Revisa tus costos y precios para mejorar.", "warning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the ids "p" and "s", so the rows of the previous one have to go first.
        // Sale lines are deleted before the sales and products they refer to.
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        db.execute("DELETE FROM products");
        addProduct("p", 5, 0, c.buyPrice);
        // No total means no sale at all, which is not the same as a sale of 0: that one still
        // brings its cost into the profit.
        if (c.saleTotal)
            addSale("s", noonOf(3, 2), *c.saleTotal, {{"p", 1, *c.saleTotal}});
        auto window = show("ReportsSummaryView");
        ASSERT_TRUE(ScreenHarness::find(*window, "profitBanner"));
        // The profit is looked up anew on each poll. Once it matches, the case's data are on
        // screen and the other tiles are read without waiting.
        ASSERT_TRUE(waitFor([&] { return tile(*window, "kpiProfit").first == c.profit; }))
            << tile(*window, "kpiProfit").first.toStdString();
        // The conversion to QString makes this a comparison of text; two char pointers would be
        // compared by address.
        if (QString(c.name) == "no sales") {
            EXPECT_EQ(tile(*window, "kpiTotalSales").first, "$0.00");
            EXPECT_EQ(tile(*window, "kpiSalesCount").first, "0");
            EXPECT_EQ(tile(*window, "kpiAverageTicket").first, "$0.00");
        }
        EXPECT_EQ(tile(*window, "kpiProfit").second, c.profitColor);
        EXPECT_EQ(tile(*window, "kpiMargin"), std::pair(c.margin, c.marginColor));
        QQuickItem* banner = shown(*window, "profitBannerText");
        EXPECT_EQ(textOf(banner), c.banner);
        // The banner follows the profit and not the margin: in the second case it is red while the
        // margin tile is green.
        EXPECT_EQ(banner->property("color").value<QColor>(), c.profitColor);
        EXPECT_EQ(shown(*window, "profitBannerIcon")->property("name").toString(), c.bannerIcon);
    }
}

// A failed report takes the place of the content only. The filter bar has to stay enabled, since
// choosing a range is the way out of the error that this test takes.
TEST_F(ReportsScreensTest, AFailingProfitReportReplacesTheContentAndLeavesTheFilterBar) {
    // Renaming the table makes a query on sale_items fail in the real database, so the error takes
    // the same path as any other failing query.
    db.execute("ALTER TABLE sale_items RENAME TO sale_items_away");
    auto window = show("ReportsSummaryView");
    QQuickItem* error = ScreenHarness::find(*window, "reportError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("title").toString(), "Error en reporte de ganancias");
    EXPECT_FALSE(shown(*window, "profitBanner"));
    QQuickItem* bar = ScreenHarness::find(*window, "reportFiltersBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isEnabled());

    db.execute("ALTER TABLE sale_items_away RENAME TO sale_items");
    // Invoking the bar's signal by name stands in for a user who picks March. The table must have
    // its name back before this, because the report loaded for the new range is expected to
    // succeed.
    QMetaObject::invokeMethod(bar, "rangeChosen", Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 1), QTime(0, 0))),
                              Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 31), QTime(0, 0))));
    EXPECT_TRUE(ScreenHarness::find(*window, "profitBanner"));
}

TEST_F(ReportsScreensTest, GrowthAndConcentrationTakeTheirColoursAtTheirThresholds) {
    // The range 11 to 20 March; the window before it runs from 1 to 10 March.
    reports.range()->setRange(std::optional(QDateTime(QDate(2026, 3, 11), QTime(0, 0))),
                              std::optional(QDateTime(QDate(2026, 3, 20), QTime(0, 0))));
    // The sale lines below refer to this product, so it is stored once and outlives the deletions
    // between the cases.
    addProduct("p", 5);
    auto window = show("Column { spacing: 8\n"
                       "GrowthCard { width: 600; providers: testReports }\n"
                       "ConcentrationCard { width: 600; providers: testReports } }");
    // Both rows sit right at the thresholds. 1000 after 1000 is a growth of 0, which still counts
    // as up and green, while 999 is -0.1% and red. A line of 600 in 1000 is 60% and already warns;
    // 598.401 in 999 is 59.9% and does not.
    const struct {
        double before;
        double now; // one sale, whose single line brings linePart of it
        double linePart;
        QString growth;
        QColor growthColor;
        QString icon;
        QString concentration;
        QColor concentrationColor;
        bool warning;
    } cases[] = {
        {1000, 1000, 600, "+0.0%", green, "trending_up", "60.0%", orange, true},
        {1000, 999, 598.401, "-0.1%", red, "trending_down", "59.9%", green, false},
    };
    // One window serves both cases, so the second one also shows that the cards follow changes in
    // the sales while they are open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.growth.toStdString());
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        addSale("before", noonOf(3, 5), c.before);
        addSale("now", noonOf(3, 15), c.now, {{"p", 1, c.linePart}});
        ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "growthFigure")) == c.growth; }))
            << textOf(shown(*window, "growthFigure")).toStdString();
        EXPECT_EQ(shown(*window, "growthFigure")->property("color").value<QColor>(), c.growthColor);
        EXPECT_EQ(shown(*window, "growthIcon")->property("name").toString(), c.icon);
        // This card is awaited on its own, because the growth figure being there says nothing
        // about the concentration figure.
        ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "concentrationFigure")) == c.concentration; }))
            << textOf(shown(*window, "concentrationFigure")).toStdString();
        EXPECT_EQ(shown(*window, "concentrationFigure")->property("color").value<QColor>(),
                  c.concentrationColor);
        // The warning is an item that is shown or not, so its presence is compared with the flag.
        EXPECT_EQ(shown(*window, "concentrationWarning") != nullptr, c.warning);
    }
}

TEST_F(ReportsScreensTest, TheInventoryTilesFollowTheStockAndNotTheRange) {
    addProduct("pan", 10, 0, 2);
    addProduct("cafe", 4, 0, 5);
    addIngredient("leche", 3, 1); // at 1 each
    addSale("s", noonOf(3, 15), 10, {{"cafe", 1, 10}});
    auto window = show("ReportsInventoryView");
    ASSERT_TRUE(ScreenHarness::find(*window, "kpiStockValue"));
    // Products are worth 10 at 2 plus 4 at 5, which is 40, and the ingredient 3 at 1. The stored
    // sale of one cafe does not lower the stock of 4 in this sum.
    EXPECT_EQ(tile(*window, "kpiProductsValue").first, "$40.00");
    EXPECT_EQ(tile(*window, "kpiIngredientsValue").first, "$3.00");
    EXPECT_EQ(tile(*window, "kpiStockValue").first, "$43.00");
    // All time: cafe sold, pan not.
    ASSERT_TRUE(waitFor([&] { return shown(*window, "deadStockCount") != nullptr; }));
    EXPECT_EQ(textOf(shown(*window, "deadStockCount")), "1");

    // A range without the sale: both products unsold, the tiles as they were.
    reports.range()->setRange(std::optional(QDateTime(QDate(2026, 4, 1), QTime(0, 0))),
                              std::optional(QDateTime(QDate(2026, 4, 30), QTime(0, 0))));
    ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "deadStockCount")) == "2"; }));
    // The dead stock count has just moved to 2, so the new range has reached the view. An
    // unchanged stock value therefore means that it ignores the range, not that it is late.
    EXPECT_EQ(tile(*window, "kpiStockValue").first, "$43.00");

    // A purchase of ten more loaves, without leaving the tab.
    db.execute("UPDATE products SET stock = 20 WHERE id = 'pan'");
    // Twenty pan at 2 make 40, and with 20 of cafe and 3 of leche the total is 63. The figure has
    // to change by itself, as the window stays open and nothing asks it to reload.
    EXPECT_TRUE(waitFor([&] { return tile(*window, "kpiStockValue").first == "$63.00"; }))
        << tile(*window, "kpiStockValue").first.toStdString();
}

TEST_F(ReportsScreensTest, AnEmptyCatalogueShowsZeroTilesAndEmptyBoxes) {
    auto window = show("ReportsInventoryView");
    // The empty box of the table is found first; the zero tiles and the count are read after it.
    ASSERT_TRUE(ScreenHarness::find(*window, "stockEmpty"));
    for (const char* name : {"kpiProductsValue", "kpiIngredientsValue", "kpiStockValue"})
        EXPECT_EQ(tile(*window, name).first, "$0.00") << name;
    // A loaded but empty stock counts "0 artículos"; the dash is kept for the time before the rows
    // are there.
    EXPECT_EQ(textOf(shown(*window, "stockCount")), "0 artículos");
    EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "Sin inventario valorizado"));
    // With no products none is unsold, so the list takes its "all sold" state even though there
    // are no sales either.
    EXPECT_TRUE(ScreenHarness::find(*window, "deadStockAllSold"));
    EXPECT_TRUE(ScreenHarness::findText(window->contentItem(),
                                        "Todos los productos tuvieron ventas en este período"));
}

TEST_F(ReportsScreensTest, TheDonutDrawsOnlyTheValuedPartAndTheDeadStockListStopsAtTen) {
    // The ingredient holds all the value, 50, and the twelve products have no stock and so no
    // value. Padding their numbers to two digits makes p00 to p11 sort the same as text and as
    // numbers.
    addIngredient("leche", 50, 1);
    for (int i = 0; i < 12; ++i)
        addProduct(QString("p%1").arg(i, 2, 10, QChar('0')), 0);
    auto window = show("ReportsInventoryView");
    QQuickItem* donut = ScreenHarness::find(*window, "inventoryDonut");
    ASSERT_TRUE(donut);
    // A part worth 0 gets no slice, so the ring has a single title, but it keeps its line in the
    // legend.
    EXPECT_EQ(donut->property("sliceTitles").toStringList(), QStringList{"100%"});
    QStringList shares;
    // The body runs at most once and takes the first share found. If there is none, the list stays
    // empty and the comparison below fails.
    for (QQuickItem* item = ScreenHarness::findNamed(donut, "donutLegendShare"); item; item = nullptr)
        shares.append(textOf(item));
    EXPECT_EQ(shares, QStringList{"0.0%"}); // the products' line comes first

    ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "deadStockCount")) == "12"; }));
    QStringList lines;
    for (QQuickItem* line : allShown(*window, "deadStockLine"))
        lines.append(ScreenHarness::texts(line).join(' '));
    // The size is asserted before first() and last(), which need a list that is not empty.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.first().contains("p00")) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().contains("p09"));
    // Ten of the twelve are listed, and the rest are given as a number: 12 - 10 = 2.
    EXPECT_EQ(textOf(shown(*window, "deadStockMore")), "+ 2 productos más…");

    // Exactly ten products fit the list, so the line for the remaining ones has to disappear
    // instead of reading 0.
    db.execute("DELETE FROM products WHERE id IN ('p10', 'p11')");
    ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "deadStockCount")) == "10"; }));
    EXPECT_FALSE(shown(*window, "deadStockMore"));
}

TEST_F(ReportsScreensTest, APaymentKeyShowsItsMethodOrItselfInGrey) {
    // The method is stored with plain SQL so that its key, label and colour are known here. The
    // colour is one integer that holds alpha, red, green and blue, and the tile is compared with
    // the same number below.
    db.execute(
        "INSERT INTO payment_methods (id, label, icon_code, color_value, requires_evidence, is_built_in, "
        "active, sort_order, created_at) VALUES ('vales', 'Vales', 61578, 4279858898, 0, 0, 1, 9, 1)");
    addSale("s1", noonOf(3, 2), 30, {}, {}, "vales");
    addSale("s2", noonOf(3, 3), 10, {}, {}, "gone"); // a method deleted since
    auto window = show(salesView);
    // Both tiles are awaited, since the item pointers collected next are kept for the rest of the
    // test.
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "methodTile").size() == 2; }));

    const QList<QQuickItem*> tiles = allShown(*window, "methodTile");
    QStringList titles;
    for (QQuickItem* tile : tiles)
        titles.append(textOf(ScreenHarness::findNamed(tile, "kpiTitle")));
    // "gone" with 10 stands before "Vales" with 30, so the tiles are not ordered by amount. The
    // assertion also guards the indexes 0 and 1 used below.
    ASSERT_EQ(titles, (QStringList{"gone", "Vales"}));
    // The deleted method: its key, the generic icon, grey.
    EXPECT_EQ(textOf(ScreenHarness::findNamed(tiles[0], "kpiValue")), "$10.00");
    EXPECT_TRUE(ScreenHarness::findNamed(tiles[0], "kpiIcon")->isVisible());
    EXPECT_EQ(ScreenHarness::findNamed(tiles[0], "kpiIcon")->property("color").value<QColor>(),
              QColor(0x9E, 0x9E, 0x9E));
    // The known method: its own icon in its colour instead of the generic one.
    EXPECT_EQ(textOf(ScreenHarness::findNamed(tiles[1], "kpiValue")), "$30.00");
    // findNamed also returns hidden items, so the generic icon is found here and its visibility is
    // what tells the two tiles apart.
    EXPECT_FALSE(ScreenHarness::findNamed(tiles[1], "kpiIcon")->isVisible());
    EXPECT_EQ(tiles[1]->property("color").value<QColor>(), QColor::fromRgba(4279858898u));

    QQuickItem* donut = ScreenHarness::find(*window, "paymentDonut");
    ASSERT_TRUE(donut);
    // Of 40 in all, 10 is 25% and 30 is 75%, in the same order as the tiles.
    EXPECT_EQ(donut->property("sliceTitles").toStringList(), (QStringList{"25%", "75%"}));
    QStringList legend;
    for (QQuickItem* item : allShown(*window, "donutLegendItem"))
        legend.append(ScreenHarness::texts(item).join(' '));
    ASSERT_EQ(legend.size(), 2);
    // Only the start of each legend line is checked, which is where the name stands; the texts
    // after it are left open.
    EXPECT_TRUE(legend[0].startsWith("gone")) << legend[0].toStdString();
    EXPECT_TRUE(legend[1].startsWith("Vales")) << legend[1].toStdString();
}

TEST_F(ReportsScreensTest, TheDonutSplitsTheSalesByMethod) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, double>> sales;
        QStringList titles;
        QStringList shares;
    };
    // Sales of one method are added up before the ring is split: 12 and 8 in cash make one slice,
    // not two. The titles in the ring are whole percentages, while the legend has one decimal.
    const std::vector<Case> cases{
        {"one method fills the ring", {{"cash", 12}, {"cash", 8}}, {"100%"}, {"100.0%"}},
        {"two equal amounts halve it", {{"cash", 5}, {"card", 5}}, {"50%", "50%"}, {"50.0%", "50.0%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These sales are stored without lines, so emptying this one table is enough to use s1 and
        // s2 again.
        db.execute("DELETE FROM sales");
        int n = 0;
        for (const auto& [method, total] : c.sales)
            addSale(QString("s%1").arg(++n), noonOf(3, 2), total, {}, {}, method);
        auto window = show(salesView);
        QQuickItem* donut = nullptr;
        // The condition stores the donut it finds, so the pointer is ready once the wait succeeds.
        // It is null until then, which the assertion catches on a timeout.
        ASSERT_TRUE(waitFor([&] { return (donut = shown(*window, "paymentDonut")) != nullptr; }));
        EXPECT_EQ(donut->property("sliceTitles").toStringList(), c.titles);
        QStringList shares;
        for (QQuickItem* item : allShown(*window, "donutLegendShare"))
            shares.append(textOf(item));
        EXPECT_EQ(shares, c.shares);
    }
}

TEST_F(ReportsScreensTest, ARangeWithoutSalesHasNoTilesAndAnEmptyDonut) {
    auto window = show(salesView);
    // The empty text is awaited first. Without it, the two checks for absence could pass merely
    // because nothing had loaded yet.
    ASSERT_TRUE(
        waitFor([&] { return ScreenHarness::findText(window->contentItem(), "Sin ventas en el rango"); }));
    EXPECT_TRUE(allShown(*window, "methodTile").isEmpty());
    EXPECT_FALSE(shown(*window, "paymentDonut"));
}

TEST_F(ReportsScreensTest, TheDailyChartDrawsOneEntryPerDayWithSalesOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> sales; // day of March, total
        int points;                                // 0: the box's text instead
        const char* text;
    };
    // Days without any sale and days whose totals are all 0 both leave the chart out, each with a
    // text of its own. Sales of one day share a point: 20 and 5 on the 5th and 3 on the 7th make
    // 2.
    const std::vector<Case> cases{
        {"no rows", {}, 0, "Sin datos en el rango seleccionado"},
        {"only totals of 0", {{4, 0}, {5, 0}}, 0, "No hay ventas en el rango"},
        {"one day", {{5, 20}}, 1, ""},
        {"two sales of one day and another day", {{5, 20}, {5, 5}, {7, 3}}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sales");
        int n = 0;
        for (const auto& [day, total] : c.sales)
            addSale(QString("s%1").arg(++n), noonOf(3, day), total);
        auto window =
            show("ReportSalesTrendChart { objectName: \"trend\"; width: 600; providers: testReports }");
        // With no points expected there is no chart to wait for, so the case ends once its text is
        // there and the chart is confirmed absent.
        if (c.points == 0) {
            EXPECT_TRUE(
                waitFor([&] { return ScreenHarness::findText(window->contentItem(), c.text) != nullptr; }));
            EXPECT_FALSE(shown(*window, "salesTrendChart"));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return shown(*window, "salesTrendChart") != nullptr; }));
        // The trend item's own count is compared, which is a number of days and not of sales.
        EXPECT_EQ(ScreenHarness::find(*window, "trend")->property("points").toInt(), c.points);
    }
}

TEST_F(ReportsScreensTest, TheDailyTooltipReadsTheDayAndItsTotal) {
    addSale("s1", noonOf(3, 5), 1234.5);
    addSale("s2", noonOf(3, 6), 10);
    auto window = show("ReportSalesTrendChart { objectName: \"trend\"; width: 600; providers: testReports }");
    QQuickItem* trend = ScreenHarness::find(*window, "trend");
    ASSERT_TRUE(trend);
    ASSERT_TRUE(waitFor([&] { return shown(*window, "salesTrendChart") != nullptr; }));
    QVariant text;
    // Functions written in QML take and return QVariant unless typed, so the argument and the
    // result are passed as such for the call to match. Index 0 is the earlier day.
    QMetaObject::invokeMethod(trend, "tooltipText", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, 0));
    // The date reads day before month, so 5/3 is 5 March, and the total has a thousands separator.
    EXPECT_EQ(text.toString(), "5/3\n$1,234.50");
    const QStringList labels{textOf(shown(*window, "salesTrendBottomLabel"))};
    EXPECT_EQ(labels, QStringList{"5/3"});
    // Within 10 px of the first point, and well between the two.
    QVariant x0;
    // The first point's position is asked of the chart, so the offsets below hold whatever margins
    // it draws with.
    QMetaObject::invokeMethod(trend, "xOf", Q_RETURN_ARG(QVariant, x0), Q_ARG(QVariant, 0));
    // Nine pixels to the right still finds point 0; at 100 no point is close enough and the result
    // is -1.
    for (const auto& [offset, index] : std::vector<std::pair<double, int>>{{9, 0}, {100, -1}}) {
        QVariant found;
        QMetaObject::invokeMethod(trend, "nearestIndex", Q_RETURN_ARG(QVariant, found),
                                  Q_ARG(QVariant, x0.toDouble() + offset));
        EXPECT_EQ(found.toInt(), index) << offset;
    }
}

TEST_F(ReportsScreensTest, BothTabsDrawAtThreeWidthsInBothThemes) {
    // The rows cover the different stock states: above the minimum, below it (2 of 5), at 0 and
    // inactive, with ingredients on both sides of their minimum. The screenshots thus show the
    // badges and colours side by side.
    addProduct("pan", 40, 5, 0.5, 1.2);
    addProduct("cafe molido", 2, 5, 6, 9);
    addProduct("jugo", 0, 3, 1, 2);
    addProduct("galletas", 12, 4, 0.8, 1.5, false);
    addIngredient("leche", 2.5, 3);
    addIngredient("harina", 25, 5);
    addSale("s1", noonOf(3, 2), 24, {{"pan", 20, 24}});
    addSale("s2", noonOf(3, 3), 18, {{"cafe molido", 2, 18}});
    for (const char* mode : {"light", "dark"})
        for (const int width : {400, 900, 1280})
            for (const char* view : {"ReportsSummaryView", "ReportsInventoryView", "ReportsSalesView"}) {
                // View, theme and width together make the name unique, so no screenshot takes the
                // place of another one.
                const QString name = QString("%1_%2_%3").arg(view).arg(mode).arg(width);
                SCOPED_TRACE(name.toStdString());
                // Tall enough to hold the whole inventory tab.
                auto window = show(view, width, mode, 2000);
                // Each view has content of its own, so the item to find before the screenshot
                // depends on the view.
                const QString last = QString(view) == "ReportsSummaryView"     ? "growthCard"
                                     : QString(view) == "ReportsInventoryView" ? "deadStockList"
                                                                               : "paymentDonut";
                ASSERT_TRUE(ScreenHarness::find(*window, last));
                // An item can be found before it has been painted, so the window gets some time to
                // process events first.
                QTest::qWait(200);
                EXPECT_TRUE(ScreenHarness::screenshot(*window, name));
            }
}

// The stock table alone, the given width wide.
class StockTableScreenTest : public ReportsScreensTest {
protected:
    // The window is as wide as the card but never under 400, while the card keeps the width asked
    // for.
    std::unique_ptr<QQuickWindow> showTable(int width = 900) {
        return show("InventoryStockTable { objectName: \"stockCard\"; width: " + QByteArray::number(width) +
                        "; providers: testReports }",
                    std::max(width, 400));
    }
    // The search field's text, the two drop-downs' choices and whether the clear-filters button shows.
    static std::tuple<QString, int, int, bool> filterBar(QQuickWindow& window) {
        // The whole bar is one tuple, so a test compares all four parts at once. In both
        // drop-downs index 0 is the choice that filters nothing.
        return {
            ScreenHarness::findNamed(window.contentItem(), "stockSearch")->property("text").toString(),
            ScreenHarness::findNamed(window.contentItem(), "stockType")->property("currentIndex").toInt(),
            ScreenHarness::findNamed(window.contentItem(), "stockStatus")->property("currentIndex").toInt(),
            shown(window, "stockClearFilters") != nullptr};
    }
    // Setting the text from code does not emit textEdited, which Qt Quick keeps for edits by the
    // user, so the signal is invoked by hand after the new text is in place.
    static void type(QQuickItem* field, const QString& text) {
        field->setProperty("text", text);
        QMetaObject::invokeMethod(field, "textEdited");
    }
};

TEST_F(StockTableScreenTest, BlanksAreNoFilterAndClearingResetsTheWholeBar) {
    addProduct("pan", 0, 2);
    addIngredient("leche", 4, 1);
    auto window = showTable();
    ASSERT_TRUE(ScreenHarness::find(*window, "stockTable"));
    QQuickItem* search = ScreenHarness::findNamed(window->contentItem(), "stockSearch");
    type(search, "   ");
    // The spaces are kept as typed and not trimmed in the state. The field is not empty, so its
    // own clear button shows, yet no filter is active and both items are still counted.
    EXPECT_EQ(reports.stockFilter()->searchQuery(), "   ");
    EXPECT_TRUE(shown(*window, "stockClearSearch"));
    EXPECT_EQ(filterBar(*window), std::tuple(QString("   "), 0, 0, false));
    EXPECT_EQ(textOf(shown(*window, "stockCount")), "2 artículos");

    type(search, "");
    // The status is set on the shared filter and not in the bar, which has to follow: its
    // drop-down moves to index 3. Of the two items only pan, with 0, is left.
    reports.stockFilter()->setStatus(InventoryStockStatusFilter::outOfStock);
    EXPECT_TRUE(waitFor([&] { return textOf(shown(*window, "stockCount")) == "1 artículo"; }));
    EXPECT_EQ(filterBar(*window), std::tuple(QString(), 0, 3, true));
    // A query joins the status before the click, so that the button has two different filters to
    // clear.
    type(search, "pan");
    ASSERT_TRUE(ScreenHarness::click(*window, shown(*window, "stockClearFilters")));
    EXPECT_EQ(filterBar(*window), std::tuple(QString(), 0, 0, false));
    // The state itself must equal a default one, beyond what the fields of the bar show.
    EXPECT_EQ(reports.stockFilter()->state(), InventoryStockFilterState{});
}

TEST_F(StockTableScreenTest, ANewTableShowsTheQueryKeptFromTheLastOne) {
    addIngredient("leche", 4, 1);
    addProduct("pan", 3);
    {
        // This window is destroyed at the end of the block, before the second one opens. What
        // remains of the query is held by the fixture's filter.
        auto window = showTable();
        ASSERT_TRUE(ScreenHarness::find(*window, "stockTable"));
        type(ScreenHarness::findNamed(window->contentItem(), "stockSearch"), "leche");
    }
    auto window = showTable();
    ASSERT_TRUE(ScreenHarness::find(*window, "stockTable"));
    EXPECT_EQ(std::get<0>(filterBar(*window)), "leche");
    // One of the two items is counted, so the kept query filters the new rows and does not merely
    // fill the field.
    EXPECT_EQ(textOf(shown(*window, "stockCount")), "1 artículo");
}

TEST_F(StockTableScreenTest, StockFiguresTakeTheirStatusColours) {
    addIngredient("leche", 2.5, 3);
    addProduct("agotado", 0, 1);
    // Inactive and at 0 at once: the badge reads "Inactivo", so being inactive goes before being
    // out of stock.
    addProduct("inactivo", 0, 1, 0, 0, false);
    auto window = showTable(1280);
    ASSERT_TRUE(ScreenHarness::find(*window, "stockTable"));
    QColor error;
    QStringList badges;
    // The error colour is taken from the "Sin stock" badge, so the cells can be compared with it
    // without naming a theme colour here.
    for (QQuickItem* badge : allShown(*window, "stockBadgeText")) {
        badges.append(textOf(badge));
        if (textOf(badge) == "Sin stock")
            error = badge->property("color").value<QColor>();
    }
    EXPECT_TRUE(badges.contains("Stock bajo") && badges.contains("Sin stock") && badges.contains("Inactivo"))
        << badges.join(',').toStdString();
    // The stock column, ascending: the two products at 0 (out of stock, inactive), then the ingredient.
    QStringList stock;
    QList<QColor> colours;
    QColor normal;
    // Several columns share this objectName, and bold type marks the stock figures. The other
    // cells supply the normal text colour.
    for (QQuickItem* cell : allShown(*window, "stockCell")) {
        if (!cell->property("font").value<QFont>().bold()) {
            normal = cell->property("color").value<QColor>();
            continue;
        }
        stock.append(textOf(cell));
        colours.append(cell->property("color").value<QColor>());
    }
    ASSERT_EQ(stock, (QStringList{"0", "0", "2.50"}));
    // The two products tie at 0, so either may come first and their colours are looked up anywhere
    // in the list. The ingredient, with 2.50 under its minimum of 3, is surely third.
    EXPECT_TRUE(colours.contains(error));
    EXPECT_TRUE(colours.contains(normal)); // the inactive product's
    EXPECT_EQ(colours[2], QColor(0xEF, 0x6C, 0x00));
}

TEST_F(StockTableScreenTest, TheBarStacksBelow800AndTheTableGrowsBelow600) {
    addProduct("pan", 3);
    // The bar gets the card's width less its 16 px insets.
    const struct {
        int width;
        int columns;
        double height;
    } cases[] = {{599, 2, 620}, {600, 2, 560}, {831, 2, 560}, {832, 4, 560}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto window = showTable(c.width);
        QQuickItem* card = ScreenHarness::find(*window, "stockCard");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->height(), c.height);
        EXPECT_EQ(ScreenHarness::findNamed(card, "stockFilters")->property("columns").toInt(), c.columns);
    }
}

// The count pill holds its whole text inside the card, at the count the rows first bring and at later ones.
TEST_F(StockTableScreenTest, TheCountPillHoldsItsText) {
    // Stocks run from 0 to 11, so only p00 is out of stock and the count can switch between 1 and
    // 12.
    for (int i = 0; i < 12; ++i)
        addProduct(QString("p%1").arg(i, 2, 10, QChar('0')), i);
    for (const int width : {400, 1280}) {
        SCOPED_TRACE(width);
        auto window = show("ReportsInventoryView", width);
        QQuickItem* card = nullptr;
        ASSERT_TRUE(
            waitFor([&] { return (card = ScreenHarness::find(*window, "inventoryStockTable")) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "stockCount")) == "12 artículos"; }));
        // The text shrinks to "1 artículo" and then grows back to "12 artículos", so a pill that
        // kept the smaller width would fail. Ending on all also resets the shared filter for the
        // next width.
        for (const auto status : {InventoryStockStatusFilter::outOfStock, InventoryStockStatusFilter::all}) {
            reports.stockFilter()->setStatus(status);
            QTest::qWait(100);
            QQuickItem* count = shown(*window, "stockCount");
            QQuickItem* pill = shown(*window, "stockCountPill");
            ASSERT_TRUE(pill);
            // The pill's rectangle is moved into the card's coordinates, since its own x is
            // relative to its parent.
            const QRectF box = pill->mapRectToItem(card, QRectF(0, 0, pill->width(), pill->height()));
            // implicitWidth is what the text needs in full, even when it is given less room, so a
            // shortened text cannot pass. The 20 px are the room beside it.
            EXPECT_GE(pill->width(), count->implicitWidth() + 20) << textOf(count).toStdString();
            EXPECT_LE(box.right(), card->width() - 16) << textOf(count).toStdString();
        }
    }
}

// A section's icon stands out from its tile in both themes (3:1, as any meaningful graphic).
TEST_F(ReportsScreensTest, SectionIconsStandOutFromTheirTiles) {
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        auto window = show("ReportsInventoryView", 900, mode);
        QQuickItem* icon = nullptr;
        ASSERT_TRUE(waitFor([&] { return (icon = shown(*window, "sectionIcon")) != nullptr; }));
        const QColor tile = icon->parentItem()->property("color").value<QColor>();
        // The surface is read after show, which sets the theme's mode and with it this colour.
        const QColor surface = BrixoTheme::instance()->surface();
        // A translucent tile is seen mixed with the surface behind it, weighted by its alpha. At
        // an alpha of 0.2, a channel of 1 over 0.5 gives 0.2 + 0.4 = 0.6.
        const auto blend = [&](double a, double b) { return a * tile.alphaF() + b * (1 - tile.alphaF()); };
        // From here on this name hides the fixture's function shown, so the icon has to be looked
        // up before.
        const QColor shown = QColor::fromRgbF(float(blend(tile.redF(), surface.redF())),
                                              float(blend(tile.greenF(), surface.greenF())),
                                              float(blend(tile.blueF(), surface.blueF())));
        EXPECT_GE(ScreenHarness::contrastRatio(icon->property("color").value<QColor>(), shown), 3.0);
    }
    // The theme is one instance for the whole process, so the dark mode of the last pass would
    // otherwise outlive this test.
    BrixoTheme::instance()->setMode("light");
}

} // namespace
} // namespace brixo::test
