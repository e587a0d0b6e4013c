/*
 * Writes sales into the fixture's database, shows a card or the whole sales tab in a window, and
 * checks the texts, colours and sizes of the items it finds by object name. The cards load
 * asynchronously, so a test waits for an expected item before it reads properties from it. Tests
 * that loop over cases share one database and clear the rows of the case before, while each case
 * gets a new window. The interface language is shared too, and tests that change it set Spanish
 * again at the end. The last test draws the full tab in several sizes and saves pictures.
 */
#include "core/theme/brixo_theme.h"
#include "reports_screen_fixture.h"

namespace brixo::test {
namespace {

// The sales tab's cards one by one, over sales of March 2026 (2 March is a Monday).
class SalesTabScreensTest : public ReportsScreensTest {
protected:
    // Wraps one component in a QML snippet. The object name "card" lets a test reach the component
    // itself, and testReports is what it takes its data from.
    std::unique_ptr<QQuickWindow> showCard(const QByteArray& type, int width = 600) {
        return show(type + " { objectName: \"card\"; width: " + QByteArray::number(width) +
                    "; providers: testReports }");
    }
    // Sales of these totals, one a day from 2 March on.
    void sellDaily(const std::vector<double>& totals) {
        // The index gives both the id and the day: totals[0] becomes d0 on 2 March, totals[2]
        // becomes d2 on 4 March. A second call needs the earlier sales deleted first, or the ids
        // repeat.
        for (std::size_t i = 0; i < totals.size(); ++i)
            addSale(QString("d%1").arg(i), noonOf(3, 2 + int(i)), totals[i]);
    }
    // A missing item gives an invalid colour, so the comparison fails with a message where a null
    // pointer would crash the run.
    static QColor colorOf(QQuickItem* item) { return item ? item->property("color").value<QColor>() : QColor(); }
    // The fill of each shown bar of that name, 0 to 1, against its track.
    static std::vector<double> fills(QQuickWindow& window, const QString& name) {
        std::vector<double> values;
        // Values come in the order allShown returns the bars, and the expected lists rely on that
        // order being the ranking on screen.
        for (QQuickItem* bar : allShown(window, name))
            values.push_back(bar->property("fill").toDouble());
        return values;
    }
    static QColor primary() { return BrixoTheme::instance()->primary(); }
};

TEST_F(SalesTabScreensTest, OneDayOfSalesIsNoProjection) {
    sellDaily({20});
    auto window = show(salesView);
    // The three charts share the view; once the 30-day one is shown, the loop can look inside each
    // of them.
    ASSERT_TRUE(waitFor([&] { return shown(*window, "projection30") != nullptr; }));
    for (const char* chart : {"projection1", "projection7", "projection30"}) {
        QQuickItem* item = shown(*window, chart);
        ASSERT_TRUE(waitFor([&] { return ScreenHarness::findText(item, "Se necesitan al menos 2 días de datos"); }))
            << chart;
        // The lines item still exists when there is too little data and is merely hidden, so it is
        // looked up with findNamed and not with shown.
        EXPECT_FALSE(ScreenHarness::findNamed(item, "projectionLines")->isVisible()) << chart;
    }
}

TEST_F(SalesTabScreensTest, TheTrendChipFollowsTheSlope) {
    const QColor muted = BrixoTheme::instance()->onSurfaceVariant();
    // Entries are the days sold plus the days projected: 3 + 7 = 10, 3 + 1 = 4 and 2 + 30 = 32.
    // The pill shows the last projected value. Rising by 10 from 30 gives $40.00 after one day;
    // falling by 10 from 10 would reach -60 after seven and is held at $0.00. Equal totals have no
    // variation to explain, hence R² 0.00.
    const struct {
        const char* name;
        std::vector<double> totals;
        int days;
        int entries;
        QString text;
        QColor color;
        QString icon;
        QString pill;
    } cases[] = {
        {"falling", {30, 20, 10}, 7, 10, "Tendencia decreciente · R² = 1.00", red, "trending_down", "$0.00"},
        {"rising", {10, 20, 30}, 1, 4, "Tendencia creciente · R² = 1.00", green, "trending_up", "$40.00"},
        {"flat", {25, 25}, 30, 32, "Tendencia estable · R² = 0.00", muted, "trending_flat", "$25.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the ids d0, d1 and so on, and leftover days would also change the fitted
        // line.
        db.execute("DELETE FROM sales");
        sellDaily(c.totals);
        auto window = show("ProjectionChart { objectName: \"card\"; width: 600; providers: testReports; days: " +
                           QByteArray::number(c.days) + " }");
        ASSERT_TRUE(waitFor([&] { return shown(*window, "projectionTrendText") != nullptr; }));
        QQuickItem* text = shown(*window, "projectionTrendText");
        EXPECT_EQ(textOf(text), c.text);
        EXPECT_EQ(colorOf(text), c.color);
        EXPECT_EQ(shown(*window, "projectionTrendIcon")->property("name").toString(), c.icon);
        EXPECT_EQ(textOf(shown(*window, "projectionLastValue")), c.pill);
        // The numbers behind the chart live in a separate object held by the card's series
        // property. It is read through the meta-object system, so its C++ type is not needed here.
        auto* series = ScreenHarness::find(*window, "card")->property("series").value<QObject*>();
        EXPECT_EQ(series->property("entryCount").toInt(), c.entries);
        EXPECT_EQ(series->property("history").toInt(), int(c.totals.size()));
    }
}

TEST_F(SalesTabScreensTest, ProjectionTooltipsKeepTheirSpanishWordsInEveryLanguage) {
    sellDaily({10, 20, 30});
    auto window = show("ProjectionChart { objectName: \"card\"; width: 600; providers: testReports; days: 1 }");
    ASSERT_TRUE(waitFor([&] { return shown(*window, "projectionTrendText") != nullptr; }));
    auto* series = ScreenHarness::find(*window, "card")->property("series").value<QObject*>();
    // Calls the method by name, with the index counted over history and projection together. With
    // three days sold, 0 to 2 are real and 3 is the first projected day. If the call fails, the
    // text stays empty and the comparison shows it.
    const auto tooltip = [&](int index, bool projected) {
        QString text;
        QMetaObject::invokeMethod(series, "tooltipText", Q_RETURN_ARG(QString, text), Q_ARG(int, index),
                                  Q_ARG(bool, projected));
        return text;
    };
    for (const AppLanguage language : supportedLanguages) {
        setCurrentLanguage(language);
        EXPECT_EQ(tooltip(2, false), "4/3\nReal: $30.00");
        EXPECT_EQ(tooltip(3, true), "5/3\nProyectado: $40.00");
    }
    setCurrentLanguage(AppLanguage::en);
    // Here the first word follows the language while "creciente" stays Spanish. The open chart
    // updates by itself, so the new text is waited for.
    EXPECT_TRUE(waitFor([&] { return textOf(shown(*window, "projectionTrendText")) == "Trend creciente · R² = 1.00"; }))
        << textOf(shown(*window, "projectionTrendText")).toStdString();
    setCurrentLanguage(AppLanguage::es);
}

TEST_F(SalesTabScreensTest, TopProductsRankWithMedalsAgainstTheBest) {
    for (const char* id : {"pan", "cafe", "te", "jugo"})
        addProduct(id, 100);
    // Quantity and amount rank the products alike but give different fills. By units, 10, 5, 4 and
    // 2 against 10 make 1, 0.5, 0.4 and 0.2; by money, 30 against 50 would make 0.6 for the second
    // bar.
    addSale("s1", noonOf(3, 2), 100, {{"pan", 10, 50}, {"cafe", 5, 30}, {"te", 4, 12}, {"jugo", 2, 8}});
    auto window = showCard("TopProductsBarChart");
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "topProductBar").size() == 4; }));
    EXPECT_EQ(fills(*window, "topProductBar"), (std::vector<double>{1, 0.5, 0.4, 0.2}));
    QList<QColor> colours;
    for (QQuickItem* bar : allShown(*window, "topProductBar"))
        colours.append(colorOf(bar));
    // Gold, silver and bronze go to the first three places; from the fourth on, the bar takes the
    // theme's primary colour.
    EXPECT_EQ(colours, (QList<QColor>{QColor(0xFF, 0xD7, 0x00), QColor(0xC0, 0xC0, 0xC0), QColor(0xCD, 0x7F, 0x32),
                                      primary()}));
    EXPECT_TRUE(ScreenHarness::findText(window->contentItem(), "10 u."));
}

TEST_F(SalesTabScreensTest, TopProductsSayWhyThereAreNoBars) {
    addProduct("pan", 100);
    // The order matters, since nothing is deleted between the cases: the first needs a database
    // without sale lines, and the second adds one. A line of 0 units counts as data but gives no
    // largest quantity to measure bars against, so the message differs.
    const struct {
        const char* name;
        bool sold;
        const char* text;
    } cases[] = {{"no lines", false, "Sin productos vendidos"}, {"only 0 units", true, "No hay datos"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sold) {
            addSale("s1", noonOf(3, 2), 0);
            db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                       "VALUES ('i1', 's1', 'pan', 0, 1, 0)");
        }
        auto window = showCard("TopProductsBarChart");
        EXPECT_TRUE(waitFor([&] { return ScreenHarness::findText(window->contentItem(), c.text) != nullptr; }));
        EXPECT_TRUE(allShown(*window, "topProductBar").isEmpty());
    }
}

TEST_F(SalesTabScreensTest, TopCustomersShowTrophiesPlacesAndPurchases) {
    // Fills are measured against the biggest spender: 200, 100, 50 and 20 make 1, 0.5, 0.25 and
    // 0.1. When the largest amount is 0, the entries stay listed with empty bars.
    const struct {
        const char* name;
        std::vector<std::pair<double, int>> customers; // spent, in so many sales
        std::vector<double> fills;
    } cases[] = {
        {"the first spent most", {{200, 2}, {100, 1}, {50, 1}, {20, 3}}, {1, 0.5, 0.25, 0.1}},
        {"nobody spent anything", {{0, 1}, {0, 2}}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sales refer to customers, so they are deleted first. Both must go, because each case
        // starts again at s1 and c0.
        db.execute("DELETE FROM sales");
        db.execute("DELETE FROM customers");
        int sale = 0;
        for (std::size_t i = 0; i < c.customers.size(); ++i) {
            const QString id = QString("c%1").arg(i);
            db.execute("INSERT INTO customers (id, name) VALUES (?, ?)", {id, "Cliente " + id});
            // Splits the amount over the sales: 200 in 2 sales becomes 100 each. This keeps the
            // spending, which sets the fill, apart from the number of purchases.
            for (int n = 0; n < c.customers[i].second; ++n)
                addSale(QString("s%1").arg(++sale), noonOf(3, 2), c.customers[i].first / c.customers[i].second, {}, id);
        }
        auto window = showCard("TopCustomersList");
        ASSERT_TRUE(waitFor([&] { return allShown(*window, "topCustomerEntry").size() == int(c.customers.size()); }));
        EXPECT_EQ(fills(*window, "topCustomerBar"), c.fills);
        const QList<QQuickItem*> entries = allShown(*window, "topCustomerEntry");
        EXPECT_TRUE(ScreenHarness::findNamed(entries[0], "topCustomerTrophy")->isVisible());
        // In the second case both customers spent 0, and the first entry must be the one with a
        // single purchase: the number of purchases does not break the tie.
        EXPECT_EQ(textOf(ScreenHarness::findNamed(entries[0], "topCustomerPurchases")),
                  c.customers[0].second == 1 ? "1 compra" : "2 compras");
        // The checks below need a fourth place, which the case with two customers does not have.
        if (entries.size() < 4)
            continue;
        EXPECT_FALSE(ScreenHarness::findNamed(entries[3], "topCustomerTrophy")->isVisible());
        EXPECT_EQ(textOf(ScreenHarness::findNamed(entries[3], "topCustomerPlace")), "4.");
        EXPECT_EQ(colorOf(ScreenHarness::findNamed(entries[3], "topCustomerBar")), primary());
        EXPECT_EQ(textOf(ScreenHarness::findNamed(entries[1], "topCustomerPurchases")), "1 compra");
        EXPECT_EQ(textOf(shown(*window, "topCustomersCount")), "4");
    }
}

TEST_F(SalesTabScreensTest, CustomerStatsColourTheAssignmentRate) {
    db.execute("INSERT INTO customers (id, name) VALUES ('c1', 'Carla')");
    const QColor amber{0xFF, 0xC1, 0x07};
    // One sale with a customer out of 2, 3, 4 and 5 gives 50, 33.3, 25 and 20 percent. The first
    // and third sit right on the limits and take the better colour.
    const struct {
        int withCustomer;
        int without;
        QString text;
        QColor color;
    } cases[] = {
        {1, 1, "50.0% de las ventas tienen cliente asociado", green},
        {1, 2, "33.3% de las ventas tienen cliente asociado", amber},
        {1, 3, "25.0% de las ventas tienen cliente asociado", amber},
        {1, 4, "20.0% de las ventas tienen cliente asociado", BrixoTheme::instance()->error()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        db.execute("DELETE FROM sales");
        // The counter runs on through both loops, so that sales with and without a customer get
        // different ids.
        int n = 0;
        for (int i = 0; i < c.withCustomer; ++i)
            addSale(QString("s%1").arg(++n), noonOf(3, 2), 10, {}, "c1");
        for (int i = 0; i < c.without; ++i)
            addSale(QString("s%1").arg(++n), noonOf(3, 2), 10);
        auto window = showCard("CustomerStatsCard");
        ASSERT_TRUE(waitFor([&] { return shown(*window, "customerStatsRate") != nullptr; }));
        EXPECT_EQ(textOf(shown(*window, "customerStatsRate")), c.text);
        EXPECT_EQ(colorOf(shown(*window, "customerStatsBar")), c.color);
    }
}

TEST_F(SalesTabScreensTest, CustomerStatsTakeNoSpaceWithoutSalesOrWhenFailing) {
    // The empty case goes first, while the table can still be read. Renaming it then makes the
    // queries on sales fail.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing" : "no sales");
        if (failing)
            db.execute("ALTER TABLE sales RENAME TO sales_away");
        auto window = showCard("CustomerStatsCard");
        // The card is fetched with find because shown is expected to return nothing for a hidden
        // item. Its implicit height must drop to 0, or a layout based on it would keep a gap.
        QQuickItem* card = ScreenHarness::find(*window, "card");
        ASSERT_TRUE(waitFor([&] { return !card->property("implicitHeight").toDouble(); }));
        EXPECT_FALSE(shown(*window, "customerStatsCard"));
        EXPECT_FALSE(card->isVisible());
    }
    // Gives the table its name back, so that whatever uses the database next finds it.
    db.execute("ALTER TABLE sales_away RENAME TO sales");
}

TEST_F(SalesTabScreensTest, WeekdayColumnsRunMondayToSunday) {
    struct Sale {
        int day; // of March
        double total;
    };
    // The best weekday gets 120 and the others their share, so Tuesday's 50 against Monday's 100
    // makes 60. Both Saturdays add up to one column. The Wednesdays 4 and 11 sold for 0: the bar
    // stays at the minimum of 2, but the label still counts two sales.
    const struct {
        const char* name;
        std::vector<Sale> sales;
        std::vector<double> heights;
        QStringList counts; // "" for no count label
    } cases[] = {
        {"only Saturdays", {{7, 30}, {14, 20}}, {2, 2, 2, 2, 2, 120, 2}, {"", "", "", "", "", "2v", ""}},
        {"Monday and Tuesday", {{2, 100}, {3, 50}}, {120, 60, 2, 2, 2, 2, 2}, {"1v", "1v", "", "", "", "", ""}},
        {"Sunday first, a count without a total", {{8, 80}, {4, 0}, {11, 0}}, {2, 2, 2, 2, 2, 2, 120},
         {"", "", "2v", "", "", "", "1v"}},
    };
    QColor faded = primary();
    // Saturday and Sunday, columns 5 and 6, use the primary colour at 60 percent opacity, whether
    // or not they have sales.
    faded.setAlphaF(0.6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sales");
        int n = 0;
        for (const Sale& sale : c.sales)
            addSale(QString("s%1").arg(++n), noonOf(3, sale.day), sale.total);
        auto window = showCard("WeekdayBarChart");
        // Seven bars are expected even when one weekday has sales, because days without any keep a
        // minimal bar.
        ASSERT_TRUE(waitFor([&] { return allShown(*window, "weekdayBar").size() == 7; }));
        std::vector<double> heights;
        QList<QColor> colours;
        for (QQuickItem* bar : allShown(*window, "weekdayBar")) {
            heights.push_back(bar->height());
            colours.append(colorOf(bar));
        }
        EXPECT_EQ(heights, c.heights);
        EXPECT_EQ(colours[0], primary());
        EXPECT_EQ(colours[5], faded);
        EXPECT_EQ(colours[6], faded);
        QStringList counts;
        for (QQuickItem* column : allShown(*window, "weekdayColumn")) {
            QQuickItem* count = ScreenHarness::findNamed(column, "weekdayCount");
            // A hidden label is recorded as an empty string, which matches the "" in the table
            // whatever text the label still holds.
            counts.append(count->isVisible() ? textOf(count) : QString());
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(SalesTabScreensTest, WeekdayChartSaysWhyThereAreNoBarsAndSpeaksEnglish) {
    auto window = showCard("WeekdayBarChart");
    EXPECT_TRUE(waitFor([&] { return ScreenHarness::findText(window->contentItem(), "Sin datos") != nullptr; }));
    // The window stays open while the sale is added, so the message must change through the live
    // data. One sale of 0 is data, yet it leaves no total to draw.
    addSale("zero", noonOf(3, 2), 0);
    EXPECT_TRUE(waitFor([&] { return ScreenHarness::findText(window->contentItem(), "Sin ventas") != nullptr; }));
    EXPECT_TRUE(allShown(*window, "weekdayBar").isEmpty());

    db.execute("DELETE FROM sales");
    // 9 March is a Monday too, so three sales of 50, 30 and 20 land in the first column and make
    // the $100.00 of the tooltip.
    for (const double total : {50.0, 30.0, 20.0})
        addSale(QString("m%1").arg(total), noonOf(3, 9), total);
    setCurrentLanguage(AppLanguage::en);
    ASSERT_TRUE(waitFor([&] { return allShown(*window, "weekdayBar").size() == 7; }));
    QStringList labels;
    for (QQuickItem* label : allShown(*window, "weekdayLabel"))
        labels.append(textOf(label));
    EXPECT_EQ(labels, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_EQ(allShown(*window, "weekdayBar")[0]->property("tooltip").toString(), "Mon: $100.00 (3 sales)");
    setCurrentLanguage(AppLanguage::es);
    // Looks the bar up again on each try, so the check does not hold on to an item that the
    // language change may replace.
    EXPECT_TRUE(waitFor([&] {
        return allShown(*window, "weekdayBar")[0]->property("tooltip").toString() == "Lun: $100.00 (3 ventas)";
    }));
}

TEST_F(SalesTabScreensTest, SellerBarsStandAgainstTheBestSeller) {
    // The best seller fills the track: 150 of 300 makes 0.5, and a seller whose sales total 0 is
    // still listed with an empty bar.
    const struct {
        const char* name;
        std::vector<std::pair<QString, double>> sellers;
        std::vector<double> fills;
        bool elided; // the first name
    } cases[] = {
        {"three sellers", {{"Berta", 300}, {"Carlos", 150}, {"Dora", 0}}, {1, 0.5, 0}, false},
        {"one seller", {{"Berta", 80}}, {1}, false},
        {"a long name", {{"Maximiliano Bartolomé de la Concepción", 10}}, {1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sales");
        // The admin user is kept. Sales go before the users they refer to.
        db.execute("DELETE FROM users WHERE id <> 'admin'");
        int n = 0;
        for (const auto& [name, total] : c.sellers) {
            // The case name is part of the user id, so ids differ between cases even though the
            // numbers restart.
            const QString user = QString("%1 %2").arg(c.name).arg(++n);
            db.addUser(user, name);
            addSale(QString("s%1").arg(n), noonOf(3, 2), total);
            // The chart groups by this column. The call to addSale names no seller, so it is set
            // afterwards.
            db.execute("UPDATE sales SET served_by_user_id = ? WHERE id = ?", {user, QString("s%1").arg(n)});
        }
        auto window = showCard("SalesByTurnChart");
        ASSERT_TRUE(waitFor([&] { return allShown(*window, "sellerBar").size() == int(c.sellers.size()); }));
        EXPECT_EQ(fills(*window, "sellerBar"), c.fills);
        QQuickItem* name = shown(*window, "sellerName");
        // The name column is 100 wide for short and long names alike, which lets the bars start at
        // the same place; a longer name is cut.
        EXPECT_EQ(name->width(), 100);
        EXPECT_EQ(name->property("truncated").toBool(), c.elided);
    }
}

TEST_F(SalesTabScreensTest, TheWholeTabDrawsAtThreeWidthsInBothThemesWithAYearOfSalesAndWithNone) {
    // The pass with sales goes first and deletes them at its end, which leaves the second pass the
    // empty tab. Customers and products remain, so that pass shows a shop that has them but sold
    // nothing.
    for (const bool sold : {true, false}) {
        if (sold) {
            db.execute("INSERT INTO customers (id, name) VALUES ('c1', 'Carla Ruiz'), ('c2', 'Dario Pérez')");
            db.addUser("u2", "Beatriz");
            for (const char* id : {"pan", "cafe molido", "jugo de naranja", "galletas", "té"})
                addProduct(id, 100);
            const char* products[] = {"pan", "cafe molido", "jugo de naranja", "galletas", "té"};
            const char* methods[] = {"cash", "card", "transfer"};
            // Starts 200 days before 1 January and runs for 365, so the sales fall on both sides
            // of the new year.
            const QDateTime first = noonOf(1, 1).addDays(-200);
            for (int day = 0; day < 365; ++day) {
                // A weekly wave on a slow rise: day 0 gives 80, day 6 gives 80 + 90 + 2.4 = 172.4,
                // and day 364 gives 225.6.
                const double total = 80 + (day % 7) * 15 + day * 0.4;
                const QString id = QString("y%1").arg(day);
                // Every third sale has a customer, c1 on even days and c2 on odd ones: day 0 goes
                // to c1 and day 3 to c2. Methods follow the same cycle of three, so these are the
                // cash sales.
                addSale(id, first.addDays(day), total, {{products[day % 5], 1 + day % 4, total}},
                        day % 3 == 0 ? QString("c%1").arg(1 + day % 2) : QString(), methods[day % 3]);
                if (day % 4 == 0)
                    db.execute("UPDATE sales SET served_by_user_id = 'u2' WHERE id = ?", {id});
            }
        }
        for (const char* mode : {"light", "dark"})
            for (const int width : {400, 900, 1280}) {
                const QString name = QString("sales_tab_%1_%2_%3").arg(sold ? "year" : "none").arg(mode).arg(width);
                SCOPED_TRACE(name.toStdString());
                // Tall enough to hold the whole tab.
                auto window = show(salesView, width, mode, 5200);
                ASSERT_TRUE(waitFor([&] { return shown(*window, "salesConcentration") != nullptr; }));
                // The concentration card can be there before the data is, so a text that depends
                // on the sales is waited for as well.
                ASSERT_TRUE(waitFor([&] {
                    return ScreenHarness::findText(window->contentItem(), sold ? "Carla Ruiz" : "Sin ventas en el rango");
                }));
                // The text found above does not prove that the charts have finished drawing, so
                // they get another 300 ms before the picture is taken.
                QTest::qWait(300);
                EXPECT_TRUE(ScreenHarness::screenshot(*window, name));
            }
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
    }
}

} // namespace
} // namespace brixo::test
