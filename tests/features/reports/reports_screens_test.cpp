#include "features/reports/report_fixture.h"
#include "screen_harness.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace brixo::test {
namespace {

// The report views over the fixture's report providers, in a window of their own.
class ReportsScreensTest : public ReportTest {
protected:
    ~ReportsScreensTest() override {
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
        ScreenHarness::warnings().clear();
    }

    // A view of that type over the whole window, or any snippet that reads testReports.
    std::unique_ptr<QQuickWindow> show(const QByteArray& view, int width = 900, const char* mode = "light") {
        const QByteArray item = view.contains('{')
                                    ? view
                                    : view + " { objectName: \"view\"; anchors.fill: parent; providers: testReports }";
        const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                                "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\n" + item;
        return harness.show("import Brixo.Reports\nimport Brixo.Theme", body,
                            {{"testReports", QVariant::fromValue(&reports)}}, {width, 900});
    }
    // The shown text item of that objectName.
    static QQuickItem* shown(QQuickWindow& window, const QString& name) {
        return ScreenHarness::findShown(window.contentItem(),
                                        [&](QQuickItem* item) { return item->objectName() == name; });
    }
    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // A KPI tile's value and icon colour.
    static std::pair<QString, QColor> tile(QQuickWindow& window, const QString& name) {
        QQuickItem* card = ScreenHarness::find(window, name);
        if (!card)
            return {};
        return {textOf(ScreenHarness::findNamed(card, "kpiValue")),
                ScreenHarness::findNamed(card, "kpiIcon")->property("color").value<QColor>()};
    }
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    ScreenHarness harness;
    const QColor green{0x4C, 0xAF, 0x50};
    const QColor red{0xF4, 0x43, 0x36};
    const QColor orange{0xFF, 0x98, 0x00};
};

TEST_F(ReportsScreensTest, TheSummaryShowsProfitOrLossInItsColours) {
    const struct {
        const char* name;
        double buyPrice; // of the one product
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
        {"sold for nothing at a cost", 2, 0.0,
         "$-2.00", red, "0.0%", green, "Tu negocio opera con pérdida. Revisa tus costos y precios para mejorar.",
         "warning"},
        {"a loss", 20, 10.0,
         "$-10.00", red, "-100.0%", red,
         "Tu negocio opera con pérdida. Revisa tus costos y precios para mejorar.", "warning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("DELETE FROM sale_items");
        db.execute("DELETE FROM sales");
        db.execute("DELETE FROM products");
        addProduct("p", 5, 0, c.buyPrice);
        if (c.saleTotal)
            addSale("s", noonOf(3, 2), *c.saleTotal, {{"p", 1, *c.saleTotal}});
        auto window = show("ReportsSummaryView");
        ASSERT_TRUE(ScreenHarness::find(*window, "profitBanner"));
        ASSERT_TRUE(waitFor([&] { return tile(*window, "kpiProfit").first == c.profit; }))
            << tile(*window, "kpiProfit").first.toStdString();
        if (QString(c.name) == "no sales") {
            EXPECT_EQ(tile(*window, "kpiTotalSales").first, "$0.00");
            EXPECT_EQ(tile(*window, "kpiSalesCount").first, "0");
            EXPECT_EQ(tile(*window, "kpiAverageTicket").first, "$0.00");
        }
        EXPECT_EQ(tile(*window, "kpiProfit").second, c.profitColor);
        EXPECT_EQ(tile(*window, "kpiMargin"), std::pair(c.margin, c.marginColor));
        QQuickItem* banner = shown(*window, "profitBannerText");
        EXPECT_EQ(textOf(banner), c.banner);
        EXPECT_EQ(banner->property("color").value<QColor>(), c.profitColor);
        EXPECT_EQ(shown(*window, "profitBannerIcon")->property("name").toString(), c.bannerIcon);
    }
}

TEST_F(ReportsScreensTest, AFailingProfitReportReplacesTheContentAndLeavesTheFilterBar) {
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
    QMetaObject::invokeMethod(bar, "rangeChosen", Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 1), QTime(0, 0))),
                              Q_ARG(QDateTime, QDateTime(QDate(2026, 3, 31), QTime(0, 0))));
    EXPECT_TRUE(ScreenHarness::find(*window, "profitBanner"));
}

TEST_F(ReportsScreensTest, GrowthAndConcentrationTakeTheirColoursAtTheirThresholds) {
    // The range 11 to 20 March; the window before it runs from 1 to 10 March.
    reports.range()->setRange(std::optional(QDateTime(QDate(2026, 3, 11), QTime(0, 0))),
                              std::optional(QDateTime(QDate(2026, 3, 20), QTime(0, 0))));
    addProduct("p", 5);
    auto window = show("Column { spacing: 8\n"
                       "GrowthCard { width: 600; providers: testReports }\n"
                       "ConcentrationCard { width: 600; providers: testReports } }");
    const struct {
        double before;
        double now;     // one sale, whose single line brings linePart of it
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
        ASSERT_TRUE(waitFor([&] { return textOf(shown(*window, "concentrationFigure")) == c.concentration; }))
            << textOf(shown(*window, "concentrationFigure")).toStdString();
        EXPECT_EQ(shown(*window, "concentrationFigure")->property("color").value<QColor>(), c.concentrationColor);
        EXPECT_EQ(shown(*window, "concentrationWarning") != nullptr, c.warning);
    }
}

} // namespace
} // namespace brixo::test
