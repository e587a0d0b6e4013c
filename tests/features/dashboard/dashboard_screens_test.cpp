/*
 * Renders the dashboard and its cards in QML windows over a seeded database and checks what a user
 * would see: layout by width, amounts, stock alerts, thumbnails, tooltips and both themes. A
 * dashboard test usually seeds rows, opens a window through showView, waits until the loaded data
 * have reached the items, and then reads properties or sends clicks. Items are looked up by
 * objectName, so renaming one in the QML breaks these tests. Waits on a condition cover things
 * that must appear; fixed pauses cover things that must stay absent or settle before a picture.
 */
#include "core/components/memory_images.h"
#include "core/theme/brixo_theme.h"
#include "dashboard_fixture.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>

namespace brixo {
namespace {

using test::ScreenHarness;

// The base fixture supplies the database, the current day and the two providers; this class adds
// the QML engine that shows them. Its helpers walk the item tree afresh at each call, since the
// set of cards can change as data arrive.
class DashboardScreensTest : public test::DashboardTest {
protected:
    // Wraps a DashboardView in generated QML and hands it the fixture's providers as testDashboard
    // and testMethods. The theme mode is set by the QML itself, so a mode left behind by an
    // earlier window does not carry over. The height is fixed at 900; width is what the layout
    // tests vary. The caller owns the window and must keep it alive while using item pointers
    // taken from it.
    std::unique_ptr<QQuickWindow> showView(int width, const char* mode = "light") {
        const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                                "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\n"
                                "DashboardView { objectName: \"dashboardView\"; anchors.fill: parent; "
                                "providers: testDashboard; paymentMethods: testMethods }";
        auto window = harness.show("import Brixo.Dashboard\nimport Brixo.Theme", body,
                                   {{"testDashboard", QVariant::fromValue(&dashboard)},
                                    {"testMethods", QVariant::fromValue(&methods)}},
                                   {width, 900});
        // The window can be up before its data are, so wait until the total card is visible. A
        // timeout is recorded as a failure but the window is still returned; callers therefore
        // check just for null.
        if (window && !QTest::qWaitFor(
                          [&] {
                              QQuickItem* total =
                                  ScreenHarness::findNamed(window->contentItem(), "totalCard");
                              return total && total->isVisible();
                          },
                          5000))
            ADD_FAILURE() << "no key figures";
        return window;
    }
    // Returns the visible key figure cards in reading order, top to bottom and then left to right.
    // Tree order is not relied on, so the first entry is the top left card and the last one ends
    // the bottom row.
    static QList<QQuickItem*> cards(QQuickWindow& window) {
        QList<QQuickItem*> found;
        collect(window.contentItem(), found);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            // Scene coordinates make cards with different parents comparable; plain x and y are
            // relative to each parent.
            const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return found;
    }
    // Depth-first search that appends to found. A hidden item is left out, and its descendants
    // drop out too, because isVisible() in Qt Quick is false below a hidden parent.
    static void collect(QQuickItem* item, QList<QQuickItem*>& found) {
        const QString name = item->objectName();
        if (item->isVisible() && (name == "totalCard" || name.startsWith("methodCard_")))
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collect(child, found);
    }
    // Adds methods m0, m1, ... with i as the sort position. The table has three kinds, so count
    // must be 0 to 3; a larger value would read past its end. The second method, m1, is stored as
    // inactive.
    void seedMethods(int count) {
        const struct {
            const char* label;
            qint64 icon;
            qint64 colour;
        } kinds[] = {
            {"Efectivo", 0xF266, 0xFF4CAF50}, {"Tarjeta", 0xEF8F, 0xFF2196F3}, {"Vales", 0xEE32, 0xFFFF9800}};
        for (int i = 0; i < count; ++i)
            addMethod(QString("m%1").arg(i), kinds[i].label, i != 1, i, kinds[i].icon, kinds[i].colour);
    }
    // A small but valid PNG built in memory, so that the thumbnail test has one picture that
    // decodes without needing a file on disk.
    static QByteArray png() {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        // The buffer writes straight into bytes, which must therefore outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // One data set that reaches the different states of the dashboard: latte is out of stock (0 of
    // 5), tea is low (3 of 4), mocha is well stocked (20 of 5), and the ingredient milk is low
    // with a fraction (1.5 of 2). Latte has a good picture, tea an undecodable one and mocha none.
    void seedData() {
        seedMethods(3);
        addProduct("latte", 0, 5);
        addProduct("mocha", 20, 5);
        addProduct("tea", 3, 4);
        addIngredient("milk", 1.5, 2);
        setImages("products", "latte", {png()});
        setImages("products", "tea", {QByteArray("not a picture")});
        // Twelve earlier days give the charts a history: d = 0 is yesterday with 20, d = 11 is
        // twelve days ago with 53. Odd d goes to m0 and even d to m2, so the inactive m1 has no
        // sales.
        for (int d = 0; d < 12; ++d)
            addPaidSale(QString("old%1").arg(d), QDateTime(now.date().addDays(-d - 1), QTime(12, 0)),
                        20 + d * 3, d % 2 ? "m0" : "m2");
        // Today's sales: latte sells 5 units, mocha 3 and tea 1, which fixes the order expected in
        // the top products list.
        addPaidSale("s1", QDateTime(now.date(), QTime(9, 0)), 987.5, "m0",
                    {{"mocha", 3, 30}, {"latte", 5, 25}});
        addPaidSale("s2", QDateTime(now.date(), QTime(10, 0)), 12, "m2", {{"tea", 1, 12}});
    }
    // Collects the non-empty "text" properties below item in tree order, so neighbouring entries
    // can be compared by index. The item must not be null, as it is dereferenced at once.
    static QStringList shownTexts(QQuickItem* item) {
        QStringList texts;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            // Stopping here skips the whole branch, so texts of hidden parts are not reported as
            // shown.
            if (!i->isVisible())
                return;
            const QVariant text = i->property("text");
            if (text.isValid() && !text.toString().isEmpty())
                texts.append(text.toString());
            for (QQuickItem* child : i->childItems())
                walk(child);
        };
        walk(item);
        return texts;
    }

    ScreenHarness harness;
    // The comma expression runs the install as part of member initialisation, before a test body
    // can open a window. It uses the harness's engine, so it must stay declared after harness.
    bool imagesInstalled = (MemoryImages::install(harness.engine()), true);
};

// Pins both sides of the breakpoint. At 1023 the four cards take two rows and the product list
// starts at the left edge; at 1024 they fit in one row and the list moves to the right of
// something else.
TEST_F(DashboardScreensTest, WideFrom1024PxOfTheDashboardsOwnWidth) {
    seedMethods(3);
    const struct {
        int width;
        int rows;
        bool sideBySide;
    } cases[] = {{1023, 2, false}, {1024, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto window = showView(c.width);
        ASSERT_TRUE(window);
        // Three methods plus the total card make four; measuring earlier would count the rows of a
        // half-filled layout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cards(*window).size() == 4; }, test::loadedWaitMs));
        const auto shown = cards(*window);
        // Cards in one row share the same y, so the number of distinct tops is the number of rows.
        QSet<qreal> tops;
        for (QQuickItem* card : shown)
            tops.insert(card->mapToScene({0, 0}).y());
        EXPECT_EQ(tops.size(), c.rows);
        QQuickItem* rates = ScreenHarness::findNamed(window->contentItem(), "topProductsList");
        ASSERT_TRUE(rates);
        QQuickItem* content = ScreenHarness::findNamed(window->contentItem(), "dashboardContent");
        // Measured against the content item, so x is 0 when the list is stacked and positive when
        // it has a neighbour on its left.
        EXPECT_EQ(rates->mapToItem(content, {0, 0}).x() > 0, c.sideBySide);
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The expected number of cards is the methods plus the total. With 3 cards the last one sits alone
// in its row, and it must keep the left position and the half width instead of stretching.
TEST_F(DashboardScreensTest, NarrowCardsGoInPairsWithAnOddOneInTheLeftHalf) {
    const struct {
        int methods;
        int cards;
    } cases[] = {{3, 4}, {2, 3}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.methods);
        // The cases share one database and reuse the ids m0 to m2, so the methods of the case
        // before have to go first.
        db.execute("DELETE FROM payment_methods");
        seedMethods(c.methods);
        auto window = showView(900);
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cards(*window).size() == c.cards; }, test::loadedWaitMs));
        const auto shown = cards(*window);
        // The first card gives the reference width; being below 450 in a 900 window shows that
        // even a lone total card does not fill the row.
        const qreal half = shown[0]->width();
        EXPECT_LT(half, 450);
        QQuickItem* last = shown.back();
        if (c.cards % 2 == 1) {
            EXPECT_EQ(last->mapToScene({0, 0}).x(), shown[0]->mapToScene({0, 0}).x());
        }
        EXPECT_EQ(last->width(), half);
    }
}

// An inactive method keeps its card and shows $0.00 rather than vanishing. The single sale of 40
// on m0 must appear both on that method's card and in the total.
TEST_F(DashboardScreensTest, MethodCardsShowTodaysAmountInactiveOnesToo) {
    seedMethods(3); // "Tarjeta" is inactive
    addPaidSale("s", QDateTime(now.date(), QTime(9, 0)), 40, "m0");
    auto window = showView(1280);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards(*window).size() == 4; }, test::loadedWaitMs));
    QQuickItem* inactive = ScreenHarness::findNamed(window->contentItem(), "methodCard_m1");
    ASSERT_TRUE(inactive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTexts(inactive).contains("$0.00"); }, test::loadedWaitMs))
        << shownTexts(inactive).join('|').toStdString();
    EXPECT_TRUE(
        shownTexts(ScreenHarness::findNamed(window->contentItem(), "methodCard_m0")).contains("$40.00"));
    EXPECT_TRUE(shownTexts(ScreenHarness::findNamed(window->contentItem(), "totalCard")).contains("$40.00"));
}

// Walks through one filled dashboard: the alert figures, the top products, the picture fallbacks
// and the dialog a thumbnail opens. The steps build on each other, since the frame found through
// the tea dialog is searched again for mocha.
TEST_F(DashboardScreensTest, TablesBadgesAndFallbacks) {
    seedData();
    auto window = showView(1280);
    ASSERT_TRUE(window);
    QQuickItem* banner = ScreenHarness::find(*window, "stockAlertsBanner");
    ASSERT_TRUE(banner);
    // Milk's stock is the marker to wait for: 1.5 is shown with two decimals, while whole figures
    // such as 3 have none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(banner).contains("1.50"); }, test::loadedWaitMs));
    const QStringList alertTexts = shownTexts(banner);
    // Latte and tea are the two low products, so the third "Producto" is not an alert row of its
    // own. The ingredient comes after the products, hence the last text.
    EXPECT_EQ(alertTexts.count("Producto"), 3) << alertTexts.join('|').toStdString();
    EXPECT_EQ(alertTexts.last(), "Ingrediente");
    EXPECT_TRUE(alertTexts.contains("3"));
    // Looks for the exact text "0", which is latte's stock; the entry after it is latte's minimum
    // of 5. The assertion stops a missing "0" (index -1) from being used as a position.
    const int zero = alertTexts.indexOf("0");
    ASSERT_GE(zero, 0);
    EXPECT_EQ(alertTexts[zero + 1], "5");
    // Several rows have an alertCurrent item, so the text picks the one with no stock, which must
    // be drawn in the theme's error colour.
    QQuickItem* current = ScreenHarness::findShown(banner, [](QQuickItem* i) {
        return i->objectName() == "alertCurrent" && i->property("text").toString() == "0";
    });
    ASSERT_TRUE(current);
    EXPECT_EQ(current->property("color").value<QColor>(), BrixoTheme::instance()->error());
    EXPECT_TRUE(alertTexts.contains("2"));

    QQuickItem* top = ScreenHarness::find(*window, "topProductsList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(top).contains("5 u"); }, test::loadedWaitMs));
    const QStringList topTexts = shownTexts(top);
    // Units sold carry a "u", as in "5 u", so the bare "3" is not mocha's quantity; it matches the
    // three products sold today.
    EXPECT_TRUE(topTexts.contains("3"));
    EXPECT_LT(topTexts.indexOf("latte"), topTexts.indexOf("mocha"));

    // The tea's picture cannot be decoded: the fallback box, and the broken-image area in its dialog.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return ScreenHarness::findShown(
                       banner, [](QQuickItem* i) { return i->objectName() == "thumbnailImage"; }) != nullptr;
        }, test::loadedWaitMs));
    // Gives the remaining thumbnails time to settle before the picture and before the fallback
    // check below.
    QTest::qWait(200);
    EXPECT_TRUE(ScreenHarness::screenshot(*window, "dashboard_tables"));
    QQuickItem* tea = ScreenHarness::findNamed(banner, "thumbnail_tea");
    ASSERT_TRUE(tea);
    EXPECT_TRUE(
        ScreenHarness::findShown(tea, [](QQuickItem* i) { return i->objectName() == "thumbnailFallback"; }));
    ASSERT_TRUE(ScreenHarness::click(*window, tea));
    QQuickItem* broken = nullptr;
    // The click opens the dialog asynchronously, so broken is filled in by the polling lambda once
    // the item is visible.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            broken = ScreenHarness::findShown(window->contentItem(),
                                              [](QQuickItem* i) { return i->objectName() == "brokenImage"; });
            return broken != nullptr;
        }, test::loadedWaitMs));
    // The height is polled as well, because the item can be visible before its layout has reached
    // 120.
    EXPECT_TRUE(QTest::qWaitFor([&] { return broken->height() == 120; }, test::loadedWaitMs)) << broken->height();
    EXPECT_TRUE(ScreenHarness::screenshot(*window, "dashboard_broken_image"));
    // Climbs until the parent is the topmost item, which leaves frame on a subtree wide enough to
    // hold the dialog's close button as well as the image.
    QQuickItem* frame = broken;
    while (frame->parentItem() && frame->parentItem()->parentItem())
        frame = frame->parentItem();
    QQuickItem* close =
        ScreenHarness::findShown(frame, [](QQuickItem* i) { return i->inherits("QQuickToolButton"); });
    ASSERT_TRUE(close);
    // Emits the button's clicked signal directly, so the step does not depend on where the button
    // lies.
    QMetaObject::invokeMethod(close, "clicked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !broken->isVisible(); }, test::loadedWaitMs));

    // A product without pictures opens nothing.
    QQuickItem* mocha = ScreenHarness::findNamed(top, "thumbnail_mocha");
    ASSERT_TRUE(mocha);
    ASSERT_TRUE(ScreenHarness::click(*window, mocha));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly opened dialog time to appear.
    QTest::qWait(300);
    EXPECT_FALSE(
        ScreenHarness::findShown(frame, [](QQuickItem* i) { return i->inherits("QQuickToolButton"); }));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// With stock 50 against a minimum of 5 and no sales there is nothing to report. The banner still
// exists in the tree, so it is found by name and must be both invisible and of height 0, leaving
// no gap above the rest.
TEST_F(DashboardScreensTest, EmptyDayHidesTheBannerAndSaysNoSales) {
    addProduct("plenty", 50, 5);
    auto window = showView(1280);
    ASSERT_TRUE(window);
    QQuickItem* top = ScreenHarness::find(*window, "topProductsList");
    ASSERT_TRUE(top);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ScreenHarness::findText(top, "Sin ventas hoy") != nullptr; }, test::loadedWaitMs));
    EXPECT_FALSE(
        ScreenHarness::findShown(top, [](QQuickItem* i) { return i->objectName() == "countBadge"; }));
    QQuickItem* banner = ScreenHarness::findNamed(window->contentItem(), "stockAlertsBanner");
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->height(), 0);
    EXPECT_FALSE(ScreenHarness::findShown(window->contentItem(),
                                          [](QQuickItem* i) { return i->objectName() == "trendChartView"; }));
}

// Takes six pictures, named by mode and width as in dashboard_light_400, and also fails if QML
// logged a warning on the way.
TEST_F(DashboardScreensTest, ScreenshotsWithDataAndEmptyAtThreeWidthsInBothThemes) {
    seedData();
    for (const char* mode : {"light", "dark"})
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(width));
            auto window = showView(width, mode);
            ASSERT_TRUE(window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return cards(*window).size() == 4; }, test::loadedWaitMs));
            // The cards exist by now, but their contents may still be moving; the pause lets the
            // picture show the final state.
            QTest::qWait(400);
            EXPECT_TRUE(ScreenHarness::screenshot(*window, QString("dashboard_%1_%2").arg(mode).arg(width)));
        }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The same six combinations without seeded rows, saved under dashboard_empty names so that they do
// not overwrite the filled ones.
TEST_F(DashboardScreensTest, EmptyScreenshots) {
    for (const char* mode : {"light", "dark"})
        for (const int width : {400, 900, 1280}) {
            auto window = showView(width, mode);
            ASSERT_TRUE(window);
            QTest::qWait(300);
            EXPECT_TRUE(
                ScreenHarness::screenshot(*window, QString("dashboard_empty_%1_%2").arg(mode).arg(width)));
        }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// A key figure without a colour of its own shows its icon readably on its card in both themes (3:1).
TEST_F(DashboardScreensTest, AKpiCardsDefaultIconReadsInBothThemes) {
    for (const char* mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        // This QML does not set the theme, so the mode is set on the shared instance before the
        // card is created, and put back to light at the end for the tests that follow.
        BrixoTheme::instance()->setMode(mode);
        auto window = harness.show(
            "import Brixo.Components",
            R"(KpiCard { objectName: "plain"; width: 300; title: "B"; value: "7"; icon: "payment" })", {},
            {400, 300});
        ASSERT_TRUE(window);
        QQuickItem* icon = ScreenHarness::findNamed(window->contentItem(), "kpiIcon");
        ASSERT_TRUE(icon);
        // The card's own surface (its "color" property is the accent).
        const BrixoTheme* theme = BrixoTheme::instance();
        // The two modes use different surface roles for the card, so the contrast has to be
        // measured against the matching one.
        const QColor surface = theme->dark() ? theme->surfaceContainer() : theme->surfaceContainerLowest();
        EXPECT_GE(ScreenHarness::contrastRatio(icon->property("color").value<QColor>(), surface), 3.0);
    }
    BrixoTheme::instance()->setMode("light");
}

// Shows five cards at once, each with a different set of properties. An amount replaces the value
// text, infoText brings the info icon, and iconWidget takes the place of the default icon. A
// chart's height depends on the card's width.
TEST_F(DashboardScreensTest, KpiCardShowsTheAmountOverTheValueAndOnlyWhatItIsGiven) {
    const QByteArray body = R"(
        Column {
            width: 600
            KpiCard { objectName: "withAmount"; width: 300; title: "A"; value: "ignored"; icon: "payment"
                      amount: 12.5; infoText: "why" }
            KpiCard { objectName: "plain"; width: 300; title: "B"; value: "7 items"; icon: "payment" }
            KpiCard { objectName: "ownIcon"; width: 300; title: "C"; value: "1"; icon: "payment"
                      iconWidget: Component { Rectangle { objectName: "customIcon"; width: 24; height: 24 } } }
            KpiCard { objectName: "wideChart"; width: 200; title: "D"; value: "1"; icon: "payment"
                      chart: Component { Item { objectName: "chart200" } } }
            KpiCard { objectName: "narrowChart"; width: 199; title: "E"; value: "1"; icon: "payment"
                      chart: Component { Item { objectName: "chart199" } } }
        })";
    auto window = harness.show("import Brixo.Components", body, {}, {600, 1400});
    ASSERT_TRUE(window);
    QQuickItem* root = window->contentItem();
    QQuickItem* withAmount = ScreenHarness::findNamed(root, "withAmount");
    QQuickItem* plain = ScreenHarness::findNamed(root, "plain");
    QQuickItem* ownIcon = ScreenHarness::findNamed(root, "ownIcon");
    ASSERT_TRUE(withAmount && plain && ownIcon);
    EXPECT_TRUE(shownTexts(withAmount).contains("$12.50"));
    EXPECT_FALSE(shownTexts(withAmount).contains("ignored"));
    EXPECT_TRUE(shownTexts(plain).contains("7 items"));
    // Compares just the start of the class name, because Qt appends a generated suffix to the
    // names of types defined in QML.
    const auto infoIcon = [](QQuickItem* i) {
        return QString(i->metaObject()->className()).startsWith("InfoIcon");
    };
    EXPECT_TRUE(ScreenHarness::findShown(withAmount, infoIcon));
    EXPECT_FALSE(ScreenHarness::findShown(plain, infoIcon));
    EXPECT_TRUE(
        ScreenHarness::findShown(ownIcon, [](QQuickItem* i) { return i->objectName() == "customIcon"; }));
    EXPECT_FALSE(
        ScreenHarness::findShown(ownIcon, [](QQuickItem* i) { return i->objectName() == "kpiIcon"; }));
    EXPECT_TRUE(ScreenHarness::findShown(plain, [](QQuickItem* i) { return i->objectName() == "kpiIcon"; }));
    QQuickItem* chart200 = ScreenHarness::findNamed(root, "chart200");
    QQuickItem* chart199 = ScreenHarness::findNamed(root, "chart199");
    ASSERT_TRUE(chart200 && chart199);
    // The chart items set no size, so the height is read from the parent that holds them: 240 from
    // a card width of 200, 180 one pixel below it.
    EXPECT_EQ(chart200->parentItem()->height(), 240);
    EXPECT_EQ(chart199->parentItem()->height(), 180);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// A day with a total of 0 is a history with nothing to draw. The second sale is added while the
// window is open, so the chart must also appear without reopening the view.
TEST_F(DashboardScreensTest, AHistoryOfZeroTotalsDrawsNoChartAndOthersDrawOne) {
    addPaidSale("zero", QDateTime(now.date().addDays(-1), QTime(12, 0)), 0, "cash");
    auto window = showView(1280);
    ASSERT_TRUE(window);
    const auto chartShown = [&] {
        return ScreenHarness::findShown(window->contentItem(), [](QQuickItem* i) {
                   return i->objectName() == "trendZoomable";
               }) != nullptr;
    };
    // Lets the data load first; otherwise the absence of a chart would prove nothing.
    QTest::qWait(300);
    EXPECT_FALSE(chartShown());
    addPaidSale("some", QDateTime(now.date(), QTime(12, 0)), 5, "cash");
    EXPECT_TRUE(QTest::qWaitFor(chartShown, test::loadedWaitMs));
}

// The pointer over a method's chart, as a mouse moves it: the tooltip follows the day nearest to it, whether
// the history has one day (a line of no width) or several.
TEST_F(DashboardScreensTest, ThePointerOverAMethodsChartShowsTheNearestDaysTooltip) {
    // The numbers in hovered are indexes into totals, and tooltips has one entry for each. The
    // five-day case moves forward and then back, so a tooltip stuck on an earlier day is noticed.
    const struct {
        const char* name;
        std::vector<double> totals; // of the days up to today, oldest first
        std::vector<int> hovered;   // the days the pointer goes to, in turn
        std::vector<QString> tooltips;
    } cases[] = {
        {"one day", {987.5}, {0}, {"5/3/2026\n$987.50"}},
        {"five days",
         {100, 200, 300, 400, 987.5},
         {1, 4, 0},
         {"2/3/2026\n$200.00", "5/3/2026\n$987.50", "1/3/2026\n$100.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write ids s0 and m0, so the rows of the case before are removed first.
        db.execute("DELETE FROM sales");
        db.execute("DELETE FROM payment_methods");
        seedMethods(1);
        const int days = int(c.totals.size());
        // The last total falls on today: with five days, d = 0 is four days ago (1/3) and d = 4 is
        // today (5/3).
        for (int d = 0; d < days; ++d)
            addPaidSale(QString("s%1").arg(d), QDateTime(now.date().addDays(d - days + 1), QTime(9, 0)),
                        c.totals[d], "m0");
        auto window = showView(1280);
        ASSERT_TRUE(window);
        QQuickItem* card = ScreenHarness::findNamed(window->contentItem(), "methodCard_m0");
        ASSERT_TRUE(card);
        QQuickItem* chart = nullptr;
        // The plot area has no width until the chart has been laid out, and the pointer position
        // is worked out from it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                chart = ScreenHarness::findShown(
                    card, [](QQuickItem* i) { return i->objectName() == "trendChartView"; });
                return chart && chart->property("plotArea").toRectF().width() > 0;
            }, test::loadedWaitMs));
        QTest::qWait(300); // the series' animation
        QQuickItem* zoomable = ScreenHarness::findNamed(card, "trendZoomable");
        const QObject* zoom = zoomable->property("zoom").value<QObject*>();
        const QRectF plot = chart->property("plotArea").toRectF();
        const double minX = zoom->property("minX").toDouble(), endX = zoom->property("endX").toDouble();
        // The horizontal axis counts days from 0, so the position is the day's share of the
        // visible range. Day 1 of five, on an axis from 0 to 4, lies at a quarter of the plot
        // width; a single day lies at its left edge. Three pixels are then added.
        for (size_t i = 0; i < c.hovered.size(); ++i) {
            // A little beside the point and below the line, where a hand lands.
            const double x = plot.x() + (c.hovered[i] - minX) / (endX - minX) * plot.width() + 3;
            const QPointF at = chart->mapToScene(QPointF(x, plot.bottom() - 4));
            QTest::mouseMove(window.get(), at.toPoint());
            QQuickItem* tooltip = ScreenHarness::findNamed(card, "trendTooltip");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return tooltip->isVisible() && tooltip->property("text").toString() == c.tooltips[i]; }, test::loadedWaitMs))
                << "at day " << c.hovered[i] << ": " << tooltip->isVisible() << " "
                << tooltip->property("text").toString().toStdString();
        }
        // Moves to the top middle of the card, outside the plot, where the tooltip must go away.
        QTest::mouseMove(window.get(), card->mapToScene(QPointF(card->width() / 2, 4)).toPoint());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !ScreenHarness::findNamed(card, "trendTooltip")->isVisible(); }, test::loadedWaitMs));
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
