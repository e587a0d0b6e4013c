/*
 * Shows the recommendations view in a window over the feeds of a test database and inspects the
 * items a user would see. A test first inserts the rows that decide which cards exist, then opens
 * the window and waits for the cards to be computed. Items are found by their object name, and one
 * that exists but is hidden counts as absent. Colours, texts, card counts and vertical positions
 * are then read from the live items.
 */
#include "features/reports/report_fixture.h"
#include "screen_harness.h"

#include <QQuickItem>

namespace brixo {
namespace {

using test::ScreenHarness;

class RecommendationsViewTest : public test::ReportTest {
protected:
    // Opens the view and returns once the cards have arrived, so rows must be inserted before the
    // call. A null window is handed back as it is, which is why callers assert on it first.
    std::unique_ptr<QQuickWindow> showView(int width = 900, const char* mode = "light") {
        // The mode is pasted between quotes into QML source, so it has to be a plain word such as
        // light or dark.
        const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                                "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\n"
                                "RecommendationsView { anchors.fill: parent; reports: testReports }";
        auto window = harness.show("import Brixo.Reports\nimport Brixo.Theme", body,
                                   {{"testReports", QVariant::fromValue(&reports)}}, {width, 800});
        // ASSERT can't be used in a function that returns a value, so a timeout after 5 seconds is
        // recorded as a failure and the window is returned all the same.
        if (window && !QTest::qWaitFor([&] { return reports.recommendationsProvider.hasValue(); }, 5000))
            ADD_FAILURE() << "no recommendations";
        // Lets the event loop run a little longer, so that bindings and layout can follow the new
        // value before the items are inspected.
        QTest::qWait(50);
        return window;
    }
    // Gives null both for a missing item and for a hidden one. An item inside a hidden parent also
    // reports itself as not visible.
    static QQuickItem* shown(QQuickWindow& window, const char* name) {
        QQuickItem* item = ScreenHarness::findNamed(window.contentItem(), QString::fromLatin1(name));
        return item && item->isVisible() ? item : nullptr;
    }
    // Walks all the descendants, so a card is found however deeply the section nests it. The
    // section must not be null.
    static int cardsIn(QQuickItem* section) {
        int count = 0;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == "recommendationCard" && item->isVisible())
                ++count;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(section);
        return count;
    }
    // The ids start from 0 at each call, so a second call in the same test would insert the same
    // ids again.
    void addCustomers(int count) {
        for (int i = 0; i < count; ++i)
            db.execute("INSERT INTO customers (id, name) VALUES (?, ?)", {QString::number(i), QString::number(i)});
    }

    // A member of the derived class, so it is destroyed before the feeds in the base class that
    // its windows were given.
    ScreenHarness harness;
};

// Needs no window: the fixture's constructor has made Spanish the current language. Each count
// picks its own form, and zero takes the plural, as in "0 recomendaciones".
TEST_F(RecommendationsViewTest, BannerTextsCountBothPrioritiesWithTheirPluralForms) {
    const AppLocalizations& texts = currentL10n();
    EXPECT_EQ(texts.recAlertsSummaryBoth(2, 3), "2 alertas prioritarias y 3 recomendaciones de atención media");
    EXPECT_EQ(texts.recAlertsSummaryBoth(1, 0), "1 alerta prioritaria y 0 recomendaciones de atención media");
    EXPECT_EQ(texts.recAlertsSummaryMedium(1), "1 recomendación de atención media");
}

// No supplier (high), no customer (medium), one user (low): the red banner, then the three sections.
TEST_F(RecommendationsViewTest, AHighCardGivesTheRedBannerAndEverySectionInPriorityOrder) {
    auto window = showView();
    ASSERT_TRUE(window);
    QQuickItem* banner = shown(*window, "recommendationsBanner");
    ASSERT_TRUE(banner);
    // The low card is on screen too but is left out of the banner's counts.
    EXPECT_EQ(ScreenHarness::findNamed(banner, "recommendationsBannerText")->property("text").toString(),
              "1 alerta prioritaria y 1 recomendación de atención media");
    // rgb() ignores the transparency, so only the hue of the banner is compared.
    EXPECT_EQ(banner->property("color").value<QColor>().rgb(), QColor("#F44336").rgb());
    QQuickItem* high = shown(*window, "highSection");
    QQuickItem* medium = shown(*window, "mediumSection");
    QQuickItem* low = shown(*window, "lowSection");
    // Asserted together, because the lines below dereference all three.
    ASSERT_TRUE(high && medium && low);
    EXPECT_EQ(cardsIn(high), 1);
    EXPECT_EQ(cardsIn(medium), 1);
    EXPECT_EQ(cardsIn(low), 1);
    EXPECT_TRUE(ScreenHarness::findText(high, "Alertas prioritarias"));
    EXPECT_TRUE(ScreenHarness::findText(medium, "Recomendaciones importantes"));
    EXPECT_TRUE(ScreenHarness::findText(low, "Información"));
    EXPECT_LT(high->y(), medium->y());
    EXPECT_LT(medium->y(), low->y());
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(RecommendationsViewTest, MediumCardsOnlyGiveTheOrangeBanner) {
    // One supplier turns the high card for having none into the medium card for having only one.
    // With the medium card for no customers that makes two.
    db.execute("INSERT INTO suppliers (id, name) VALUES ('s1', 'Sur')");
    auto window = showView();
    ASSERT_TRUE(window);
    QQuickItem* banner = shown(*window, "recommendationsBanner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(ScreenHarness::findNamed(banner, "recommendationsBannerText")->property("text").toString(),
              "2 recomendaciones de atención media");
    EXPECT_EQ(banner->property("color").value<QColor>().rgb(), QColor("#FF9800").rgb());
    EXPECT_FALSE(shown(*window, "highSection"));
    EXPECT_EQ(cardsIn(shown(*window, "mediumSection")), 2);
}

TEST_F(RecommendationsViewTest, OnlyTheAllGoodCardShowsTheInformationSectionWithoutBanner) {
    // With two suppliers, a second user and five customers, each of the three counts is just high
    // enough to raise no card.
    db.execute("INSERT INTO suppliers (id, name) VALUES ('s1', 'Sur'), ('s2', 'Norte')");
    db.addUser("u2", "Beto");
    addCustomers(5);
    auto window = showView();
    ASSERT_TRUE(window);
    EXPECT_FALSE(shown(*window, "recommendationsBanner"));
    EXPECT_FALSE(shown(*window, "highSection"));
    EXPECT_FALSE(shown(*window, "mediumSection"));
    QQuickItem* low = shown(*window, "lowSection");
    ASSERT_TRUE(low);
    EXPECT_EQ(cardsIn(low), 1);
    EXPECT_TRUE(ScreenHarness::findText(low, "Todo se ve bien"));
}

TEST_F(RecommendationsViewTest, LoadingShowsTheIndicatorOnly) {
    // An input that fails before any value keeps the list loading.
    db.execute("ALTER TABLE expenses RENAME TO expenses_away");
    const QByteArray body = "RecommendationsView { anchors.fill: parent; reports: testReports }";
    // Opened directly and not through showView, which would wait for a value that never comes here
    // and record a failure.
    auto window = harness.show("import Brixo.Reports", body, {{"testReports", QVariant::fromValue(&reports)}});
    ASSERT_TRUE(window);
    // Returns once the feed holds its error, so the checks below see the state after the failure
    // and not the one before the first query.
    settle(reports.expensesByCategoryProvider);
    EXPECT_TRUE(shown(*window, "recommendationsLoading"));
    EXPECT_FALSE(shown(*window, "lowSection"));
}

// Saves six pictures, with names such as recommendations_light_400, and checks that each could be
// saved. What they look like is not compared.
TEST_F(RecommendationsViewTest, ScreenshotsAtThreeWidthsInBothThemes) {
    // One unit against a minimum of 5, bought at 2 and sold at 1: both low in stock and sold at a
    // loss, so the pictures have more cards to show.
    addProduct("p", 1, 5, 2, 1);
    addSale("s", test::noonOf(6, 10), 3, {{"p", 1, 3}});
    for (const char* mode : {"light", "dark"})
        for (const int width : {400, 900, 1280}) {
            // Each round has its own window, which closes at the end of the round.
            auto window = showView(width, mode);
            ASSERT_TRUE(window);
            QTest::qWait(200);
            EXPECT_TRUE(
                ScreenHarness::screenshot(*window, QString("recommendations_%1_%2").arg(mode).arg(width)));
        }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
