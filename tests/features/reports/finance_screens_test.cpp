/*
 * Shows the finance tab, its charts and the returns card in real windows over a test database and
 * checks what a user would see. A test writes sales, expenses or returns, opens a window through
 * the fixture, waits until the expected item or text appears, and reads texts, colours and series
 * points back from the QML items. Providers, database and harness are shared by the whole fixture,
 * so loops over cases empty the tables first. The language is global and is put back at the end,
 * when QML warnings are checked too.
 */
#include "features/reports/report_fixture.h"
#include "screen_harness.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QQuickItem>
#include <QQuickWindow>
#include <QXYSeries>

namespace brixo::test {
namespace {

// The finance tab and its charts over the fixture's report providers, in a window of their own.
class FinanceScreensTest : public ReportTest {
protected:
    // The product that sell() puts on its sales. Its buying price is set there anew for each sale.
    FinanceScreensTest() { addProduct("p", 0, 0, 0); }
    // Runs after the test body, when the windows it held are gone, so warnings from closing them
    // count as well. The language goes back to Spanish because it outlives the fixture, and the
    // list of warnings is emptied so that they do not fail the next test too.
    ~FinanceScreensTest() override {
        setCurrentLanguage(AppLanguage::es);
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
        ScreenHarness::warnings().clear();
    }

    // Wraps a snippet of QML in a window with the theme's background and makes the fixture's
    // providers known to it as testReports. Tests pass the item alone.
    std::unique_ptr<QQuickWindow> show(const QByteArray& item, int width = 900, const char* mode = "light",
                                       int height = 900) {
        // The theme's mode is set from inside the QML, on completion, followed by a rectangle in
        // the surface colour behind the item.
        const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                                "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\n" + item;
        return harness.show("import Brixo.Reports\nimport Brixo.Theme", body,
                            {{"testReports", QVariant::fromValue(&reports)}}, {width, height});
    }
    // The whole finance tab, filling the window.
    std::unique_ptr<QQuickWindow> showView(int width = 900, const char* mode = "light", int height = 900) {
        return show(
            "ReportsFinanceView { objectName: \"view\"; anchors.fill: parent; providers: testReports }",
            width, mode, height);
    }
    // One chart or card by its QML type name, 600 px wide and named chart so that tests can reach
    // it.
    std::unique_ptr<QQuickWindow> showChart(const char* type) {
        return show(QByteArray(type) + " { objectName: \"chart\"; width: 600; providers: testReports }");
    }
    // Finds the first item of that name that is on show. Null means that it is absent or hidden,
    // which many tests expect.
    static QQuickItem* shown(QQuickWindow& window, const QString& name) {
        return ScreenHarness::findShown(window.contentItem(),
                                        [&](QQuickItem* item) { return item->objectName() == name; });
    }
    // Collects every shown item of that name, in the order in which the search meets them.
    static QList<QQuickItem*> allShown(QQuickWindow& window, const QString& name) {
        QList<QQuickItem*> items;
        (void)ScreenHarness::findShown(window.contentItem(), [&](QQuickItem* item) {
            if (item->objectName() == name)
                items.append(item);
            // Answering false makes the search go on to the end instead of stopping at the first
            // match.
            return false;
        });
        return items;
    }
    // Null gives an empty text, so an item that is not there fails a comparison instead of
    // crashing the test.
    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // Keeps the event loop running until the condition holds, for at most five seconds. Providers
    // answer later, so checks of content go through here.
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    static bool waitForText(QQuickWindow& window, const QString& text) {
        return waitFor([&] { return ScreenHarness::findText(window.contentItem(), text) != nullptr; });
    }
    // A tile's value and icon colour.
    static std::pair<QString, QColor> tile(QQuickWindow& window, const QString& name) {
        // An absent tile gives an empty pair, which lets callers poll until the tile is there.
        QQuickItem* card = ScreenHarness::find(window, name);
        if (!card)
            return {};
        return {textOf(ScreenHarness::findNamed(card, "kpiValue")),
                ScreenHarness::findNamed(card, "kpiIcon")->property("color").value<QColor>()};
    }
    // The chart's lines in their order, the y values of each.
    static std::vector<std::vector<double>> lineValues(QQuickItem* chart) {
        // Both charts hold three series named line. The break-even chart orders them revenue,
        // total costs, fixed costs; the profit chart revenue, costs, profit.
        std::vector<std::vector<double>> values;
        for (int i = 0; i < 3; ++i) {
            values.emplace_back();
            for (const QPointF& point : series<QXYSeries>(chart, "line", i)->points())
                values.back().push_back(point.y());
        }
        return values;
    }
    // A series of the chart by its name, as the chart gives it.
    template <class Series> static Series* series(QQuickItem* chart, const QString& name, int index = 0) {
        // Asks the chart's own QML function for the series, with QVariant for arguments and result
        // as QML functions need. A series that is absent or of another type gives null.
        QVariant found;
        QMetaObject::invokeMethod(chart, "series", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, name),
                                  Q_ARG(QVariant, index));
        return qobject_cast<Series*>(found.value<QObject*>());
    }
    static QString tooltipOf(QQuickItem* chart, int index) {
        // The text for the day at that index, taken without moving the mouse.
        QVariant text;
        QMetaObject::invokeMethod(chart, "tooltipText", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, index));
        return text.toString();
    }
    // A sale at noon of that March day of one line of the product "p", bought at buy each.
    void sell(const QString& id, int day, double total, double buy = 0) {
        // Changes the price of the one shared product, so this suits tests with a single cost.
        // Where sales have different costs, sellAt() is used.
        db.execute("UPDATE products SET unitary_price_buy = ? WHERE id = 'p'", {buy});
        addSale(id, noonOf(3, day), total, {{"p", 1, total}});
    }
    // A product of its own per cost, so that each sale keeps its buying price.
    void sellAt(const QString& id, int day, double total, double cost) {
        // Deletes the product first because loops over cases use the same ids again. The sale has
        // one piece, so its cost is the product's buying price.
        db.execute("DELETE FROM products WHERE id = ?", {id + "-p"});
        addProduct(id + "-p", 0, 0, cost);
        addSale(id, noonOf(3, day), total, {{id + "-p", 1, total}});
    }

    ScreenHarness harness;
    // The two colours the tests expect for good and bad figures in tiles and chips.
    const QColor green{0x4C, 0xAF, 0x50};
    const QColor red{0xF4, 0x43, 0x36};
};

TEST_F(FinanceScreensTest, TheTilesShowRevenueCostProfitAndMarginInTheirColours) {
    // Zero counts as good: nothing sold and sold at cost are both green. The loss is 10 - 20 =
    // -10, and over a revenue of 10 that is -100.0%. The minus stands after the dollar sign.
    const struct {
        const char* name;
        double total; // of one sale on 2 March, if above -1
        double cost;
        QString profit;
        QColor profitColor;
        QString margin;
        QColor marginColor;
    } cases[] = {
        {"nothing sold", -1, 0, "$0.00", green, "0.0%", green},
        {"a profit", 100, 40, "$60.00", green, "60.0%", green},
        {"sold at cost", 25, 25, "$0.00", green, "0.0%", green},
        {"a loss", 10, 20, "$-10.00", red, "-100.0%", red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines go before the sales they belong to. The product p stays for the next case.
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        if (c.total >= 0)
            sell("s", 2, c.total, c.cost);
        auto window = showView();
        // The window opens before the report is there, so the profit is waited for; the other
        // tiles are read after it.
        ASSERT_TRUE(waitFor([&] { return tile(*window, "kpiFinanceProfit").first == c.profit; }))
            << tile(*window, "kpiFinanceProfit").first.toStdString();
        EXPECT_EQ(tile(*window, "kpiRevenue").second, green);
        // The cost tile is red and the revenue tile green whatever the amounts, while profit and
        // margin change colour.
        EXPECT_EQ(tile(*window, "kpiCost").second, red);
        EXPECT_EQ(tile(*window, "kpiFinanceProfit").second, c.profitColor);
        EXPECT_EQ(tile(*window, "kpiFinanceMargin"), std::pair(c.margin, c.marginColor));
    }
}

// The tiles count no expenses, which the break-even chart beside them takes off: they say so.
TEST_F(FinanceScreensTest, TheProfitAndMarginTilesAreGross) {
    const struct {
        AppLanguage language;
        const char* profit;
        const char* margin;
    } cases[] = {{AppLanguage::es, "Ganancia bruta", "Margen bruto"},
                 {AppLanguage::en, "Gross profit", "Gross margin"}};
    for (const auto& c : cases) {
        // Set before the view is made, which must then pick up the titles in that language.
        setCurrentLanguage(c.language);
        auto window = showView();
        ASSERT_TRUE(waitFor([&] { return ScreenHarness::find(*window, "kpiFinanceMargin") != nullptr; }));
        QQuickItem* profit = ScreenHarness::find(*window, "kpiFinanceProfit");
        QQuickItem* margin = ScreenHarness::find(*window, "kpiFinanceMargin");
        EXPECT_EQ(textOf(ScreenHarness::findNamed(profit, "kpiTitle")), c.profit);
        EXPECT_EQ(textOf(ScreenHarness::findNamed(margin, "kpiTitle")), c.margin);
    }
}

TEST_F(FinanceScreensTest, AFailingProfitReportReplacesTheContent) {
    // The profit report reads the sale lines, so taking their table away makes it fail.
    db.execute("ALTER TABLE sale_items RENAME TO sale_items_away");
    auto window = showView();
    QQuickItem* error = ScreenHarness::find(*window, "reportError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("title").toString(), "Error en reporte de ganancias");
    EXPECT_FALSE(shown(*window, "financeTiles"));
    // The filters stay when the content is replaced, so that the user can still pick another
    // range.
    EXPECT_TRUE(ScreenHarness::find(*window, "reportFiltersBar"));
}

TEST_F(FinanceScreensTest, EachChartShowsItsOwnFailureInItsBox) {
    // Each row takes away a table that its chart reads. The text must appear and the item that the
    // chart normally draws must not.
    const struct {
        const char* chart;
        const char* table; // taken away, so that the chart's figure fails
        const char* text;
        const char* drawn; // what the chart draws when it does not fail
    } cases[] = {
        {"ProfitTrendChart", "sale_items", "Error al cargar datos", "profitTrendChart"},
        {"BreakEvenChart", "expenses", "Error al cargar datos", "breakEvenChart"},
        {"ExpensesByCategoryChart", "expenses", "Error al cargar gastos", "expenseRow"},
    };
    // Gives each chart something to draw, so an empty box cannot be mistaken for the failure.
    sellAt("s1", 2, 40, 10);
    addExpense(noonOf(3, 2), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        db.execute(QString("ALTER TABLE %1 RENAME TO away").arg(c.table));
        auto window = showChart(c.chart);
        EXPECT_TRUE(waitForText(*window, c.text));
        EXPECT_FALSE(shown(*window, c.drawn));
        // The window goes before the table comes back, so the next case starts with a new one. The
        // name away is used for one table at a time and has to be free again by then.
        window.reset();
        db.execute(QString("ALTER TABLE away RENAME TO %1").arg(c.table));
    }
}

TEST_F(FinanceScreensTest, TheBreakEvenChipAndChartFollowTheDays) {
    // One case: what is sold and spent in March, and what the box then shows. Points and level
    // matter just where a chart is drawn.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, double, double>> sales; // day of March, total, buying price
        std::vector<std::pair<int, double>> expenses;       // day of March, amount
        const char* text;                                   // the box's text, or the chip's
        bool chart;                                         // whether the chart is drawn
        QColor tone;
        int points = 0;
        double level = 0;
    };
    // Total costs are the buying price plus the day's expenses. In the second case 150 + 20 and 50
    // + 30 give a mean of 125 against a revenue of 100. In the fourth the 500 of 3 March falls on
    // a day without sales and is left out: means of 60 against 80 give -33.3%, and the level is
    // (90 + 30) / 2 = 60. Two texts tell days of nothing from no days at all.
    const std::vector<Case> cases{
        {"revenue equal to the costs",
         {{2, 100, 60}},
         {{2, 40}},
         "Sobre el punto de equilibrio (0.0% margen)",
         true,
         green,
         1,
         40},
        {"a mean of 100 against 125",
         {{2, 150, 150}, {3, 50, 50}},
         {{2, 20}, {3, 30}},
         "Bajo el punto de equilibrio (-25.0% déficit)",
         true,
         red,
         2,
         25},
        {"sales of nothing that carry expenses",
         {{2, 0, 0}},
         {{2, 30}},
         "Bajo el punto de equilibrio (0.0% déficit)",
         true,
         red,
         1,
         30},
        {"expenses of a day without sales stay out",
         {{2, 90, 30}, {4, 30, 10}},
         {{2, 90}, {3, 500}, {4, 30}},
         "Bajo el punto de equilibrio (-33.3% déficit)",
         true,
         red,
         2,
         60},
        {"every revenue and cost 0", {{2, 0, 0}}, {}, "No hay datos", false, {}},
        {"no day", {}, {{3, 50}}, "Sin datos suficientes", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        db.execute("DELETE FROM expenses");
        // Numbers the sales s1, s2 and so on, starting again with each case.
        int n = 0;
        for (const auto& [day, total, cost] : c.sales)
            sellAt(QString("s%1").arg(++n), day, total, cost);
        for (const auto& [day, amount] : c.expenses)
            addExpense(noonOf(3, day), amount);
        auto window = showChart("BreakEvenChart");
        // Without a chart the text is all there is to check, and the case ends here.
        if (!c.chart) {
            EXPECT_TRUE(waitForText(*window, c.text));
            EXPECT_FALSE(shown(*window, "breakEvenChart"));
            continue;
        }
        QQuickItem* chart = nullptr;
        // The condition assigns the chart while it waits, so afterwards the pointer is set or the
        // test has stopped.
        ASSERT_TRUE(waitFor([&] { return (chart = shown(*window, "breakEvenChart")) != nullptr; }));
        EXPECT_EQ(textOf(shown(*window, "breakEvenChipText")), c.text);
        EXPECT_EQ(shown(*window, "breakEvenChipText")->property("color").value<QColor>(), c.tone);
        // The icon has to say the same as the colour, for those who cannot tell the colours apart.
        EXPECT_EQ(shown(*window, "breakEvenChipIcon")->property("name").toString(),
                  c.tone == green ? "check_circle" : "warning");
        const auto values = lineValues(chart);
        ASSERT_EQ(values.size(), 3u);
        // One point for each day with sales; days with expenses alone add none.
        EXPECT_EQ(int(values[0].size()), c.points);
        // The level at the mean of the days' expenses, labelled the same in every language.
        EXPECT_DOUBLE_EQ(chart->property("level").toDouble(), c.level);
        const auto* level = series<QXYSeries>(chart, "level");
        // The level is a straight line, so two points at the same height draw it.
        ASSERT_TRUE(level && level->count() == 2);
        EXPECT_DOUBLE_EQ(level->at(0).y(), c.level);
        EXPECT_EQ(textOf(shown(*window, "financeLevelLabel")), "Costos Fijos");
    }
}

TEST_F(FinanceScreensTest, TheBreakEvenLinesAndTooltipsReadTheSameInEveryLanguage) {
    // Day one costs 200 + 34.5 = 234.5, and day two costs 20 with no expense, so its fixed cost is
    // 0.
    sellAt("s1", 2, 1234.5, 200);
    sellAt("s2", 5, 100, 20);
    addExpense(noonOf(3, 2), 34.5);
    // The chart's words and number format stay Spanish in each supported language, so the expected
    // texts do not change within the loop.
    for (const AppLanguage language : supportedLanguages) {
        SCOPED_TRACE(int(language));
        setCurrentLanguage(language);
        auto window = showChart("BreakEvenChart");
        QQuickItem* chart = nullptr;
        ASSERT_TRUE(waitFor([&] { return (chart = shown(*window, "breakEvenChart")) != nullptr; }));
        EXPECT_EQ(lineValues(chart),
                  (std::vector<std::vector<double>>{{1234.5, 100}, {234.5, 20}, {34.5, 0}}));
        EXPECT_EQ(tooltipOf(chart, 0), "Ingresos\n$1,234.50\nCostos Totales\n$234.50\nCostos Fijos\n$34.50");
        EXPECT_EQ(textOf(shown(*window, "financeLevelLabel")), "Costos Fijos");
        const QString chip = textOf(shown(*window, "breakEvenChipText"));
        EXPECT_TRUE(chip.startsWith("Sobre el punto de equilibrio (")) << chip.toStdString();
    }
}

TEST_F(FinanceScreensTest, TheProfitChartLeavesRoomForLossesOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, double, double>> sales; // day, total, cost
        const char* text;
    };
    // No day in the range and days that add up to nothing get different texts, and neither draws a
    // chart.
    const std::vector<Case> cases{
        {"no day", {}, "Sin datos en el rango seleccionado"},
        {"days of nothing", {{2, 0, 0}, {3, 0, 0}}, "No hay datos de ganancias"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        int n = 0;
        for (const auto& [day, total, cost] : c.sales)
            sellAt(QString("s%1").arg(++n), day, total, cost);
        auto window = showChart("ProfitTrendChart");
        EXPECT_TRUE(waitForText(*window, c.text));
        EXPECT_FALSE(shown(*window, "profitTrendChart"));
    }

    // Largest 200: a day with a loss of 150 and one with revenue 200.
    db.execute("DELETE FROM sale_items");
    db.execute("DELETE FROM sales");
    // Profits of 50 - 200 = -150 and 200 - 20 = 180. The largest magnitude is 200, which sets the
    // axis from -220 to 230 in steps of 66.67.
    sellAt("s1", 2, 50, 200);
    sellAt("s2", 3, 200, 20);
    auto window = showChart("ProfitTrendChart");
    QQuickItem* chart = nullptr;
    ASSERT_TRUE(waitFor([&] { return (chart = shown(*window, "profitTrendChart")) != nullptr; }));
    EXPECT_DOUBLE_EQ(chart->property("yMin").toDouble(), -220);
    EXPECT_DOUBLE_EQ(chart->property("yMax").toDouble(), 230);
    EXPECT_NEAR(chart->property("yInterval").toDouble(), 66.67, 0.005);
    EXPECT_EQ(lineValues(chart), (std::vector<std::vector<double>>{{50, 200}, {200, 20}, {-150, 180}}));
    // The profit's area runs between the line and zero, below zero on the day of the loss.
    const auto* area = series<QAreaSeries>(chart, "area");
    ASSERT_TRUE(area);
    // The x values are positions in the list of days and not dates, so the first day is 0 and the
    // next is 1.
    EXPECT_EQ(area->upperSeries()->points(), (QList<QPointF>{{0, -150}, {1, 180}}));
    EXPECT_EQ(area->lowerSeries()->points(), (QList<QPointF>{{0, 0}, {1, 0}}));
    // The loss must lie above the lower end of the axis, or the line would be cut off.
    EXPECT_GT(-150, chart->property("yMin").toDouble());
    QStringList bottom;
    for (QQuickItem* label : allShown(*window, "financeBottomLabel"))
        bottom.append(textOf(label));
    // The labels read day/month without leading zeros.
    EXPECT_EQ(bottom, (QStringList{"2/3", "3/3"}));
    // The level line belongs to the break-even chart and stays hidden here.
    EXPECT_FALSE(series<QXYSeries>(chart, "level")->isVisible());
}

TEST_F(FinanceScreensTest, TheProfitTooltipsReadTheSameInEveryLanguage) {
    // Sold at 80 with a cost of 100, so that the tooltip also shows a negative profit, $-20.00.
    sellAt("s1", 2, 80, 100);
    for (const AppLanguage language : supportedLanguages) {
        SCOPED_TRACE(int(language));
        setCurrentLanguage(language);
        auto window = showChart("ProfitTrendChart");
        QQuickItem* chart = nullptr;
        ASSERT_TRUE(waitFor([&] { return (chart = shown(*window, "profitTrendChart")) != nullptr; }));
        EXPECT_EQ(tooltipOf(chart, 0), "Ingresos\n$80.00\nCostos\n$100.00\nGanancia\n$-20.00");
        // Within 10 px of the day, the single day standing in the middle.
        QVariant x;
        QMetaObject::invokeMethod(chart, "xOf", Q_RETURN_ARG(QVariant, x), Q_ARG(QVariant, 0));
        // Ten pixels on either side still find the day; at eleven the answer is -1, for no day.
        for (const auto& [offset, index] : std::vector<std::pair<double, int>>{{-10, 0}, {10, 0}, {11, -1}}) {
            QVariant found;
            QMetaObject::invokeMethod(chart, "nearestIndex", Q_RETURN_ARG(QVariant, found),
                                      Q_ARG(QVariant, x.toDouble() + offset));
            EXPECT_EQ(found.toInt(), index) << offset;
        }
    }

    // A press on the day shows the tooltip there.
    auto window = showChart("ProfitTrendChart");
    QQuickItem* chart = nullptr;
    ASSERT_TRUE(waitFor([&] { return (chart = shown(*window, "profitTrendChart")) != nullptr; }));
    QVariant x;
    QMetaObject::invokeMethod(chart, "xOf", Q_RETURN_ARG(QVariant, x), Q_ARG(QVariant, 0));
    const QRectF plot = chart->property("plotArea").toRectF();
    // The press needs window coordinates, so the point is mapped from the chart's own. Five pixels
    // off the day is well within the ten.
    const QPointF at = chart->mapToScene(QPointF(x.toDouble() + 5, plot.center().y()));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at.toPoint());
    QQuickItem* tooltip = nullptr;
    // Checked while the button is still down, before the release below.
    ASSERT_TRUE(waitFor([&] { return (tooltip = shown(*window, "financeTooltip")) != nullptr; }));
    EXPECT_EQ(ScreenHarness::texts(tooltip),
              QStringList{"Ingresos\n$80.00\nCostos\n$100.00\nGanancia\n$-20.00"});
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at.toPoint());
}

TEST_F(FinanceScreensTest, ExpenseBarsKeepTheProvidersOrderAndShareTheTotal) {
    // The expected lists are in the order of the rows on screen. An empty list of categories
    // stands for the text Sin gastos.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, double>> expenses;
        QStringList categories; // empty: "Sin gastos"
        QStringList shares;
        QStringList totals;
        std::vector<double> fills;
        QString sum;
    };
    // Two expenses for Renta join into 450. The three categories go in as Agua, Renta, Luz and
    // come out from the largest down. Fills are taken against the largest, 66.5 / 200 = 0.3325,
    // and shares against the sum of 300. Rows that add up to 0 are treated like no rows.
    const std::vector<Case> cases{
        {"no rows", {}, {}, {}, {}, {}, ""},
        {"every total 0", {{"Renta", 0}, {"Luz", 0}}, {}, {}, {}, {}, ""},
        {"one category",
         {{"Renta", 300}, {"Renta", 150}},
         {"Renta"},
         {"100%"},
         {"$450.00"},
         {1.0},
         "$450.00"},
        {"three categories",
         {{"Agua", 33.5}, {"Renta", 200}, {"Luz", 66.5}},
         {"Renta", "Luz", "Agua"},
         {"67%", "22%", "11%"},
         {"$200.00", "$66.50", "$33.50"},
         {1.0, 0.3325, 0.1675},
         "$300.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM expenses");
        for (const auto& [category, amount] : c.expenses)
            addExpense(noonOf(3, 4), amount, category);
        auto window = showChart("ExpensesByCategoryChart");
        if (c.categories.isEmpty()) {
            EXPECT_TRUE(waitForText(*window, "Sin gastos"));
            EXPECT_TRUE(allShown(*window, "expenseRow").isEmpty());
            continue;
        }
        // Waits for the full number of rows, because reading earlier could catch the list half
        // built.
        ASSERT_TRUE(waitFor([&] { return allShown(*window, "expenseRow").size() == c.categories.size(); }));
        QStringList categories, shares, totals;
        std::vector<double> fills;
        for (QQuickItem* row : allShown(*window, "expenseRow")) {
            categories.append(textOf(ScreenHarness::findNamed(row, "expenseCategory")));
            shares.append(textOf(ScreenHarness::findNamed(row, "expenseShare")));
            totals.append(textOf(ScreenHarness::findNamed(row, "expenseTotal")));
            // The fill is read as the property the bar is drawn from, a part of 1, and not
            // measured in pixels.
            fills.push_back(ScreenHarness::findNamed(row, "expenseBar")->property("fill").toDouble());
        }
        EXPECT_EQ(categories, c.categories);
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(totals, c.totals);
        ASSERT_EQ(fills.size(), c.fills.size());
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_DOUBLE_EQ(fills[i], c.fills[i]) << i;
        EXPECT_EQ(textOf(shown(*window, "expensesSum")), c.sum);
    }
}

// Categories come and go in the shown range (another range picked, an expense added or removed): a row the
// Repeater has not dropped yet read a bar that was gone, a TypeError.
TEST_F(FinanceScreensTest, ExpenseBarsFollowCategoriesComingAndGoingInTheShownChart) {
    addExpense(noonOf(3, 4), 300, "Renta");
    // The same window stays open for the whole test: the chart has to follow the changes in the
    // table by itself.
    auto window = showChart("ExpensesByCategoryChart");
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "expenseRow").size() == 1; }));
    addExpense(noonOf(3, 4), 100, "Luz");
    addExpense(noonOf(3, 4), 50, "Agua");
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "expenseRow").size() == 3; }));
    QStringList shares;
    for (QQuickItem* row : allShown(*window, "expenseRow"))
        shares.append(textOf(ScreenHarness::findNamed(row, "expenseShare")));
    // 300, 100 and 50 of 450: the first row's share fell from 100% when the others came, so
    // existing rows are updated too.
    EXPECT_EQ(shares, QStringList({"67%", "22%", "11%"}));

    // Removes Luz and Agua, leaving Renta with its 300.
    db.execute("DELETE FROM expenses WHERE amount < 300");
    // The number of rows is half of the check. A TypeError while they go is a QML warning, which
    // the fixture's destructor turns into a failure.
    EXPECT_TRUE(waitFor([&] { return allShown(*window, "expenseRow").size() == 1; }));
}

TEST_F(FinanceScreensTest, ReturnsListTheirReasonsOrSayThereAreNone) {
    // The sale that the returns below refer to.
    sell("s", 2, 100);
    auto window = showChart("ReturnsSummaryCard");
    ASSERT_TRUE(ScreenHarness::find(*window, "returnsNone"));
    EXPECT_TRUE(waitForText(*window, "Sin devoluciones en este período"));

    // A count of 0 means none came back, whatever reasons the summary carries.
    QQuickItem* card = ScreenHarness::find(*window, "chart");
    // Writes a summary straight into the card: a reason is listed, but with a count of 0.
    card->setProperty("summary",
                      QVariantMap{{"count", 0},
                                  {"totalReturns", 0},
                                  {"byReason", QVariantList{QVariantMap{
                                                   {"reason", "damaged"}, {"count", 0}, {"total", 0}}}}});
    EXPECT_TRUE(shown(*window, "returnsNone"));
    EXPECT_FALSE(shown(*window, "returnsSummary"));
    // Closes the card whose summary was overwritten, so that the next one takes its figures from
    // the database.
    window.reset();

    // Writes the row directly, with the time in seconds since the epoch, on the day after the
    // sale.
    const auto addReturn = [&](const QString& id, const char* reason, double total) {
        db.execute("INSERT INTO sale_returns (id, sale_id, reason, user_id, total, created_at) "
                   "VALUES (?, 's', ?, 'admin', ?, ?)",
                   {id, QString(reason), total, noonOf(3, 3).toSecsSinceEpoch()});
    };
    // Three returns for one reason make 10 + 15 + 20 = 45. With the 5 of the other reason the card
    // must show 4 returns and $50.00.
    const std::pair<const char*, double> damaged[] = {{"r1", 10}, {"r2", 15}, {"r3", 20}};
    for (const auto& [id, total] : damaged)
        addReturn(id, "damaged", total);
    addReturn("r4", "customerRequest", 5);
    window = showChart("ReturnsSummaryCard");
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "returnsReason").size() == 2; }));
    EXPECT_EQ(textOf(shown(*window, "returnsCount")), "4");
    EXPECT_EQ(textOf(shown(*window, "returnsTotal")), "$50.00");
    QStringList lines;
    for (QQuickItem* line : allShown(*window, "returnsReason"))
        lines.append(textOf(ScreenHarness::findNamed(line, "returnsReasonLabel")) + " " +
                     textOf(ScreenHarness::findNamed(line, "returnsReasonCount")) +
                     textOf(ScreenHarness::findNamed(line, "returnsReasonTotal")));
    // One line for each reason, with its count and its sum, the larger sum first.
    EXPECT_EQ(lines, (QStringList{"Producto dañado 3 · $45.00", "Solicitud del cliente 1 · $5.00"}));

    setCurrentLanguage(AppLanguage::en);
    // The open card must change its labels with the language. It is enough that the Spanish text
    // is gone, whatever the English one says.
    EXPECT_TRUE(waitFor([&] {
        return textOf(ScreenHarness::findNamed(allShown(*window, "returnsReason").value(0),
                                               "returnsReasonLabel")) != "Producto dañado";
    }));
    // Spanish again before the failing card, whose expected text is Spanish.
    setCurrentLanguage(AppLanguage::es);
    window.reset();

    db.execute("ALTER TABLE sale_returns RENAME TO sale_returns_away");
    window = showChart("ReturnsSummaryCard");
    EXPECT_TRUE(waitForText(*window, "Error al cargar devoluciones"));
    EXPECT_FALSE(shown(*window, "returnsSummary"));
}

// Takes twelve pictures of the tab: empty and with a month of data, light and dark, at three
// widths. The checks in the loop cover the returns card and the saving of each picture.
TEST_F(FinanceScreensTest, TheTabDrawsAtThreeWidthsInBothThemesWithAMonthAndWithNothing) {
    // Empty comes first, because the data written for the month stays in the database for the rest
    // of the test.
    for (const bool month : {false, true}) {
        if (month) {
            for (int day = 1; day <= 30; ++day) {
                // Gives uneven totals from 80 up to at most 139, the same on each run. On days 3,
                // 10, 17 and 24 the cost is 1.4 times the total, so the month also has losses: day
                // 3 sells 131 at a cost of 183.40.
                const double total = 80 + (day * 37 % 60);
                sellAt(QString("s%1").arg(day), day, total, total * (day % 7 == 3 ? 1.4 : 0.55));
                // An expense every fifth day, Renta on days 10, 20 and 30 and Servicios on 5, 15
                // and 25, so that the expenses chart has several categories.
                if (day % 5 == 0)
                    addExpense(noonOf(3, day), 25 + day, day % 10 == 0 ? "Renta" : "Servicios");
            }
            addExpense(noonOf(3, 12), 12, "Limpieza");
            // Refers to the sale s4, so it has to come after the loop that writes the sales.
            db.execute("INSERT INTO sale_returns (id, sale_id, reason, user_id, total, created_at) "
                       "VALUES ('r1', 's4', 'damaged', 'admin', 12.5, ?)",
                       {noonOf(3, 4).toSecsSinceEpoch()});
        }
        for (const char* mode : {"light", "dark"})
            for (const int width : {400, 900, 1280}) {
                const QString name = QString("ReportsFinanceView_%1_%2_%3")
                                         .arg(month ? "month" : "empty")
                                         .arg(mode)
                                         .arg(width);
                SCOPED_TRACE(name.toStdString());
                // The window is 2600 px high to bring the cards further down the tab into the
                // picture.
                auto window = showView(width, mode, 2600);
                ASSERT_TRUE(ScreenHarness::find(*window, month ? "returnsSummary" : "returnsNone"));
                // Gives the charts time to finish drawing before the picture is taken.
                QTest::qWait(200);
                EXPECT_TRUE(ScreenHarness::screenshot(*window, name));
            }
    }
}

} // namespace
} // namespace brixo::test
