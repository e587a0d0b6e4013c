/*
 * Opens the QML search screens in windows and checks what they draw and how they answer to keys
 * and clicks. Each test fills the fixture's database, builds a window through show, finds items by
 * object name or by walking the visual tree, and reads their properties. The model behind a screen
 * is reached through its "search" property, so a test can compare the drawn state with the
 * model's. Delegates, animations and loads take turns of the event loop, so many checks poll until
 * a value holds. Tests close with a check that no warnings were collected, and the shared
 * language, currency and theme are set by the test class.
 */
#include "catalogue_search_fixture.h"
#include "core/components/currency_context.h"
#include "core/components/memory_images.h"
#include "core/export/save_file_requests.h"
#include "core/icons/app_icons.h"
#include "core/icons/icon_search.h"
#include "core/icons/icon_table.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/theme/brixo_theme.h"
#include "data/repositories/product_repository.h"
#include "features/catalogue_search/product_search_model.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QFont>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QtQml/qqml.h>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

// Static QML plugins are linked in only when something refers to them. Without these lines the
// imports in the windows' QML would not find their modules.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CatalogueSearchPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

// Every item under `item` in the visual tree, delegates included, that passes `keep`.
template <class Keep> QList<QQuickItem*> itemsUnder(QQuickItem* item, Keep keep) {
    // The item itself is tested first and then its children, depth first, so parents come before
    // what they contain. The item must not be null.
    QList<QQuickItem*> found;
    if (keep(item))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found.append(itemsUnder(child, keep));
    return found;
}

// Opacity is not inherited as a property value: a child of a fully transparent parent still
// reports 1. The walk therefore goes up to the root. Items that are clipped or scrolled out of
// sight still count as shown.
bool isShown(const QQuickItem* item) {
    for (auto* up = item; up; up = up->parentItem())
        if (!up->isVisible() || up->opacity() == 0)
            return false;
    return true;
}

// A C++ class it derives from, or the QML file it was made from.
bool isType(const QQuickItem* item, const char* type) {
    // QML gives a component class names such as BrixoButton_QMLTYPE_12. The underscore in the
    // prefix keeps a longer name that merely begins with the type from matching.
    return item->inherits(type) ||
           QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type) + u'_');
}

// The glyph texts the shown icons under `item` draw, in tree order.
QStringList shownGlyphs(QQuickItem* item) {
    // The icon font's family is what tells an icon from an ordinary label, since both are text
    // items.
    QStringList glyphs;
    const auto texts = itemsUnder(item, [](QQuickItem* each) {
        return isType(each, "QQuickText") && isShown(each) &&
               each->property("font").value<QFont>().family() == iconFontFamily();
    });
    for (const auto* text : texts)
        glyphs.append(text->property("text").toString());
    return glyphs;
}

// The text the font's own ligature for the name draws: the glyph the icon is meant to be.
quint32 ligatureGlyph(const QString& name) {
    // Shapes the name as text. When the font has a ligature for it, the four letters of "apps"
    // come out as a single glyph; more than one glyph, or more than one run, means there is none
    // and gives 0.
    QFont font(iconFontFamily());
    font.setPixelSize(24);
    QTextLayout layout(name, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    return runs.size() == 1 && runs.first().glyphIndexes().size() == 1 ? runs.first().glyphIndexes().first()
                                                                       : 0;
}

// Maps characters to glyphs without shaping, so ligatures do not take part: one character gives
// its index, while a name spelled out gives several and ends as 0. The indexes come from the same
// font as those of ligatureGlyph, so the two can be compared.
quint32 drawnGlyph(const QString& text) {
    QFont font(iconFontFamily());
    font.setPixelSize(24);
    const auto indexes = QRawFont::fromFont(font).glyphIndexesForString(text);
    return indexes.size() == 1 ? indexes.first() : 0;
}

class CatalogueSearchViewsTest : public testing::Test {
protected:
    // Language and currency live in process-wide objects, so they are set for each test. A base
    // and list of one currency keep prices independent of what ran before.
    CatalogueSearchViewsTest() {
        setCurrentLanguage(AppLanguage::en);
        const CurrencyViewModel usd{"usd", "USD", "US Dollar", 1.0, "$", true};
        CurrencyContext::instance()->setBase(usd);
        CurrencyContext::instance()->setCurrencies({usd});
    }
    // Some tests end on the dark theme. Resetting it in the destructor also covers a test that an
    // ASSERT ended early.
    ~CatalogueSearchViewsTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // One search in a window of its own, over the fixture's catalogue; `settings` are more of its
    // properties.
    [[nodiscard]] std::unique_ptr<QQuickWindow> show(const QByteArray& type, int width,
                                                     const QByteArray& settings = {}) {
        // The settings are pasted into the QML object, so they must be QML bindings separated by
        // semicolons and must not repeat a property already set here. The snackbar host sits in
        // the same document so that its id can be handed to the search.
        auto window = harness.show(
            "import Brixo.CatalogueSearch\nimport Brixo.Theme",
            "Rectangle { anchors.fill: parent; color: BrixoTheme.surface }\n"
            "SnackbarHost { id: bars; objectName: \"snackbars\" }\n" +
                type +
                " { objectName: \"catalogueSearch\"; anchors.fill: parent; repositories: testRepositories; "
                "saveFiles: testSaveFiles; snackbars: bars; " +
                settings + " }",
            {{"testRepositories", QVariant::fromValue(&f.repositories)},
             {"testSaveFiles", QVariant::fromValue(&saveFiles)}},
            {width, 700});
        // Brings in the first lists, so a test starts with a loaded screen.
        f.settle();
        return window;
    }
    static QQuickItem* searchOf(QQuickWindow& window) {
        return window.findChild<QQuickItem*>(QStringLiteral("catalogueSearch"));
    }
    static ProductSearchModel* productsOf(QQuickWindow& window) {
        // Gives null when the search holds another model, as the ingredient screen does; tests for
        // both screens cast to the common base class instead.
        return qvariant_cast<ProductSearchModel*>(searchOf(window)->property("search"));
    }
    // Sends real key presses, so the field's own handlers run. Characters go through Latin-1, so
    // queries should stay within it. The ASSERT leaves this helper only, not the calling test.
    static void typeQuery(QQuickWindow& window, const QString& text) {
        auto* field = window.findChild<QQuickItem*>(QStringLiteral("catalogueSearchField"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar character : text)
            QTest::keyClick(&window, character.toLatin1());
    }
    // Clicks the centre of the item in scene coordinates, so the item must be laid out and nothing
    // may lie on top of it there.
    static void click(QQuickWindow& window, QQuickItem* item) {
        ASSERT_TRUE(item);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The shown delegates under `view` that have the role, in row order.
    static QList<QQuickItem*> delegatesOf(QQuickItem* view, const char* role) {
        // Asks whether the property exists, not what it holds. The index is required too, which
        // drops inner items that happen to share the role's name.
        auto items = itemsUnder(view, [role](QQuickItem* each) {
            return each->property(role).isValid() && each->property("index").isValid() && isShown(each);
        });
        // The visual tree need not follow row order once a view reuses or adds delegates, so the
        // order is taken from their index.
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return items;
    }
    // The cards of the grid: name and active flag.
    static QList<std::pair<QString, bool>> cardsOf(QQuickWindow& window) {
        // isProduct marks the grid's cells by its presence, whatever its value, so this also finds
        // the cards of the ingredient search.
        QList<std::pair<QString, bool>> cards;
        for (const auto* cell : delegatesOf(window.contentItem(), "isProduct"))
            cards.append({cell->property("name").toString(), cell->property("active").toBool()});
        return cards;
    }
    // The labels of the navigator's entries under `navigator`.
    static QStringList entriesOf(QQuickItem* navigator) {
        // Works for the side panel and the chip strip alike, as the entries of both carry
        // "selected" and "label". A hidden navigator gives an empty list.
        QStringList labels;
        for (const auto* entry : delegatesOf(navigator, "selected"))
            labels.append(entry->property("label").toString());
        return labels;
    }
    // Does not ask whether a bar is shown, so one that is still fading in counts as well.
    static QStringList snackbarTexts(QQuickWindow& window) {
        QStringList texts;
        auto* host = window.findChild<QQuickItem*>(QStringLiteral("snackbars"));
        for (const auto* bar :
             itemsUnder(host, [](QQuickItem* each) { return each->property("message").isValid(); }))
            texts.append(bar->property("message").toString());
        return texts;
    }
    // A broken binding in QML logs a warning and the screen carries on. Without this check such a
    // screen could pass.
    static void expectNoWarnings() {
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
    }

    // Members are destroyed in reverse order, so the harness goes before the repositories and save
    // requests that its QML was given.
    test::CatalogueSearchFixture f;
    SaveFileRequests saveFiles;
    ScreenHarness harness;
};

TEST_F(CatalogueSearchViewsTest, TheCategoriesAreASidePanelFromSixHundredPixelsAndAStripBelow) {
    f.addCategory("c-food", "Comida");
    f.addCategory("c-drink", "Bebidas");
    f.addProducts({{"p1", "Pan", "P1", true, QString("c-food")},
                   {"p2", "Jugo de naranja", "P2", true, QString("c-drink")},
                   {"p3", "Vela", "P3"}});
    // Opens at the smallest width that still has the side panel, so the first checks sit right on
    // the limit.
    auto window = show("ProductsSearch", 600);
    ASSERT_TRUE(window);
    QQuickItem* panel = ScreenHarness::find(*window, "categorySidePanel");
    auto* strip = window->findChild<QQuickItem*>(QStringLiteral("categoryChipStrip"));
    ASSERT_TRUE(panel && strip);
    const QStringList entries{"All", "No category", "Bebidas", "Comida"};

    // Polled rather than read once, since the panel may need some frames to reach its width. The
    // same goes for the collapse to 72 below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() == 220; }, test::loadedWaitMs)) << panel->width();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(entriesOf(panel), entries);
    auto* toggle = window->findChild<QQuickItem*>(QStringLiteral("categoryPanelToggle"));
    click(*window, toggle);
    EXPECT_TRUE(productsOf(*window)->panelCollapsed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() == 72; }, test::loadedWaitMs)) << panel->width();
    // Away from the cards, so no hover tooltip covers the shots.
    QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
    QTest::qWait(300);
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        EXPECT_TRUE(
            ScreenHarness::screenshot(*window, QStringLiteral("product_search_600_collapsed_") + theme));
    }
    click(*window, toggle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() == 220; }, test::loadedWaitMs)) << panel->width();

    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        // The second theme begins by going back from 599 to 600, so the limit is crossed in both
        // directions.
        for (const int width : {600, 599}) {
            window->resize(width, 700);
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() == (width >= 600); }, test::loadedWaitMs));
            QTest::mouseMove(window.get(), QPoint(width - 2, 698));
            // Exactly one of the two navigators may be visible: neither would leave no way to
            // filter, both would repeat it.
            EXPECT_NE(strip->isVisible(), panel->isVisible()) << width;
            EXPECT_TRUE(ScreenHarness::screenshot(
                *window, QStringLiteral("product_search_%1_%2").arg(width).arg(theme)));
        }
    }
    // The last width was 599, so the strip is the one on show and its entries can be read; at 600
    // the same call would find none.
    EXPECT_EQ(strip->height(), 40);
    EXPECT_EQ(entriesOf(strip), entries);
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, InactiveProductsShowOnlyOnTheProductsScreenForm) {
    f.addProducts({{"p1", "Café", "C1"}, {"p2", "Cafecito", "C2", false}, {"p3", "Té", "T3"}});
    // The first form hides inactive products. The second has the settings of the products screen,
    // where Cafecito appears between the others with its inactive flag.
    const struct {
        const char* form;
        QList<std::pair<QString, bool>> cards;
    } cases[] = {
        {"showInactive: false", {{"Té", true}, {"Café", true}}},
        {"showInactive: true; showExport: true; canEdit: true; allowDelete: true",
         {{"Té", true}, {"Cafecito", false}, {"Café", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto window = show("ProductsSearch", 1280, c.form);
        ASSERT_TRUE(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cardsOf(*window) == c.cards; }, test::loadedWaitMs))
            << cardsOf(*window).size();
        // "cafe" drops Té alone in both forms: two cards become one, three become two. That is why
        // a count of one less is enough below.
        typeQuery(*window, "cafe");
        EXPECT_TRUE(QTest::qWaitFor([&] { return cardsOf(*window).size() == c.cards.size() - 1; }, test::loadedWaitMs));
    }
    expectNoWarnings();
}

// Compares the delegates' addresses before and after the change. A list shown by a reset would
// build new cards, losing their state, and fail here even with the right texts.
TEST_F(CatalogueSearchViewsTest, AChangedProductKeepsEveryCardAndShowsItsNewPicture) {
    f.addProducts({{"p1", "Pan", "P1"}, {"p2", "Vela", "V2"}, {"p3", "Torta", "T3"}});
    auto window = show("ProductsSearch", 1024);
    ASSERT_TRUE(window);
    // Installed before a picture is stored, as the cards' images are loaded by this engine.
    MemoryImages::install(*qmlEngine(window->contentItem()));
    const auto cells = [&window] {
        QHash<QString, QQuickItem*> byName;
        for (QQuickItem* cell : delegatesOf(window->contentItem(), "isProduct"))
            byName.insert(cell->property("name").toString(), cell);
        return byName;
    };
    const QHash<QString, QQuickItem*> before = cells();
    // The cells are keyed by name, so two cards of one name would fall together; three entries
    // prove that each card is there.
    ASSERT_EQ(before.size(), 3);
    const QString stockBefore = before.value("Vela")->property("stockChip").toString();

    const QByteArray picture = test::pictureOf(Qt::darkGreen);
    f.setPicture("p2", picture);
    // Takes 6 of the 10 in stock, so the picture and the stock text change in one go before the
    // settle.
    EXPECT_TRUE(test::resultOf(f.repositories.productRepository()->reserveStock("p2", 6)));
    f.settle();
    EXPECT_EQ(cells(), before);
    QQuickItem* vela = before.value("Vela");
    EXPECT_NE(vela->property("stockChip").toString(), stockBefore);
    EXPECT_EQ(vela->property("imageSource").toUrl(), MemoryImages::sourceFor(picture));
    // Looks past the card's property to the image item inside it, which has to have received the
    // source.
    const auto images = itemsUnder(vela, [&picture](QQuickItem* each) {
        return isType(each, "QQuickImage") &&
               each->property("source").toUrl() == MemoryImages::sourceFor(picture);
    });
    ASSERT_EQ(images.size(), 1);
    // 1 is Image.Ready: the bytes were decoded, which a matching source alone would not show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return images.first()->property("status").toInt() == 1; }, test::loadedWaitMs));
    EXPECT_TRUE(isShown(images.first()));
    EXPECT_EQ(before.value("Pan")->property("imageSource").toUrl(), QUrl());
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, AnEmptyResultOffersToCreateOnlyForATypedQuery) {
    f.addIngredient("i1", "Harina", "HAR-2");
    // "HAR-2" is the code of a stored ingredient, but ingredients are found by name only, so the
    // offer still appears. The action texts are expected in Spanish although the language is
    // English.
    const struct {
        QByteArray type;
        QString query;
        QString action; // empty: none offered
    } cases[] = {
        {"ProductsSearch", "", ""},
        {"ProductsSearch", "X-1", "Crear producto"},
        {"IngredientsSearch", "zz", "Crear ingrediente"},
        {"IngredientsSearch", "HAR-2", "Crear ingrediente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.query.toStdString());
        auto window = show(c.type, 800);
        ASSERT_TRUE(window);
        typeQuery(*window, c.query);
        // Read right after the last key without waiting, so the filter has to act on the key press
        // itself.
        QQuickItem* empty = ScreenHarness::find(*window, "catalogueEmptyInfo");
        ASSERT_TRUE(empty && empty->isVisible());
        const auto buttons =
            itemsUnder(empty, [](QQuickItem* each) { return isType(each, "BrixoButton") && isShown(each); });
        if (c.action.isEmpty()) {
            EXPECT_TRUE(buttons.isEmpty());
            continue;
        }
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.first()->property("text").toString(), c.action);
        // createRequested is declared in QML and has no C++ member to point to, so the spy needs
        // the signature as text.
        QSignalSpy requested(searchOf(*window), SIGNAL(createRequested(QString)));
        click(*window, buttons.first());
        ASSERT_EQ(requested.size(), 1);
        // The request carries the typed text on, so the form that opens can start from it.
        EXPECT_EQ(requested.first().first().toString(), c.query);
    }
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, TheNavigatorDrawsEachEntrysIconAndATapFilters) {
    f.addCategory("c1", "Comida");
    f.addCategory("c2", "Bebidas frías");
    f.addCategory("c3", "Marca", -5);
    f.addProducts({{"p1", "Pan", "P1", true, QString("c1")}, {"p2", "Vela", "V2"}});
    auto window = show("ProductsSearch", 1280);
    ASSERT_TRUE(window);
    QQuickItem* panel = ScreenHarness::find(*window, "categorySidePanel");
    ASSERT_TRUE(panel);
    // Two fixed entries and three categories; the drawn tiles are collected only when all of them
    // exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entriesOf(panel).size() == 5; }, test::loadedWaitMs));
    EXPECT_EQ(entriesOf(panel), QStringList({"All", "No category", "Bebidas frías", "Comida", "Marca"}));

    const auto tiles =
        itemsUnder(panel, [](QQuickItem* each) { return each->property("selected").isValid(); });
    // In the navigator's order: the two fixed entries, then the categories by name. Marca has a
    // code outside the icon table and so falls back to the first app icon.
    const QList<quint32> expected{ligatureGlyph("apps"), ligatureGlyph("label_off"),
                                  ligatureGlyph(iconGlyph(productCategoryIconForName("bebidas frías"))->name),
                                  ligatureGlyph(iconGlyph(productCategoryIconForName("comida"))->name),
                                  ligatureGlyph(iconGlyph(appIcons().first().icon)->name)};
    // The sizes must agree before the loop, which indexes both lists by row. The tiles come in
    // tree order here, not sorted.
    ASSERT_EQ(tiles.size(), expected.size());
    for (int row = 0; row < tiles.size(); ++row) {
        const QStringList glyphs = shownGlyphs(tiles[row]);
        ASSERT_EQ(glyphs.size(), 1) << row;
        EXPECT_EQ(drawnGlyph(glyphs.first()), expected[row]) << row;
        // Both glyph helpers give 0 when they find nothing, so without this line a missing
        // ligature and a missing glyph would count as equal.
        EXPECT_NE(expected[row], 0u) << row;
    }

    // Every icon the search draws is a real one, not the stand-in for a missing name.
    EXPECT_FALSE(shownGlyphs(window->contentItem()).contains(helpOutlineIcon().text()));

    click(*window, tiles[1]);
    EXPECT_EQ(productsOf(*window)->selection(), ProductCategorySelection::uncategorized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardsOf(*window).size() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(cardsOf(*window).first().first, "Vela");
    // Reads the tiles collected before the tap, so the navigator must have kept its items and only
    // moved the highlight.
    EXPECT_TRUE(tiles[1]->property("selected").toBool());
    EXPECT_FALSE(tiles[0]->property("selected").toBool());
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, AnEmptyResultDrawsTheSearchOffIcon) {
    auto window = show("ProductsSearch", 800);
    ASSERT_TRUE(window);
    QQuickItem* empty = ScreenHarness::find(*window, "catalogueEmptyInfo");
    ASSERT_TRUE(empty);
    const QStringList glyphs = shownGlyphs(empty);
    ASSERT_FALSE(glyphs.isEmpty());
    // Compares glyphs, not texts: the icon's text is a single character and the name is what the
    // font draws as a ligature.
    EXPECT_EQ(drawnGlyph(glyphs.first()), ligatureGlyph("search_off"));
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, AScannedCodeOnlyFiltersAndClearingEmptiesFieldAndQuery) {
    f.addProducts({{"p1", "Pan", "PAN-1"}, {"p2", "Vela", "VEL-2"}});
    auto window = show("ProductsSearch", 800);
    ASSERT_TRUE(window);
    QQuickItem* search = searchOf(*window);
    auto* field = window->findChild<QQuickItem*>(QStringLiteral("catalogueSearchField"));
    // Must stay empty to the end: a code with a single hit filters the list but does not open the
    // product.
    QSignalSpy taps(search, SIGNAL(productTapped(int)));
    QSignalSpy scans(search, SIGNAL(scanRequested()));
    click(*window, window->findChild<QQuickItem*>(QStringLiteral("scanButton")));
    EXPECT_EQ(scans.size(), 1);
    // The page hands the dialog's answer back; an empty one changes nothing.
    for (const auto& [code, query] :
         std::vector<std::pair<QString, QString>>{{"VEL-2", "VEL-2"}, {"", "VEL-2"}}) {
        // An untyped parameter of a QML function is passed as a QVariant, so the argument has to
        // be wrapped to match.
        QMetaObject::invokeMethod(search, "applyCode", Q_ARG(QVariant, code));
        // Field and model are checked separately, since the code could reach one without the
        // other. The empty answer must leave "VEL-2" in both.
        EXPECT_EQ(field->property("text").toString(), query);
        EXPECT_EQ(productsOf(*window)->query(), query);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardsOf(*window).size() == 1; }, test::loadedWaitMs));
    EXPECT_TRUE(taps.isEmpty());
    click(*window, window->findChild<QQuickItem*>(QStringLiteral("clearSearchButton")));
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(productsOf(*window)->query(), "");
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, ASearchShownAgainStartsWithEmptyFilters) {
    f.addCategory("c1", "Comida");
    f.addProducts({{"p1", "Pan", "P1", true, QString("c1")}});
    {
        // Lives in its own block, so this window is destroyed before the second one opens. Query,
        // category and panel are all changed first, to show that none of them is carried over.
        auto window = show("ProductsSearch", 1280);
        ASSERT_TRUE(window);
        ProductSearchModel* model = productsOf(*window);
        typeQuery(*window, "pan");
        model->select(ProductCategorySelection::byCategory("c1"));
        model->togglePanel();
    }
    auto window = show("ProductsSearch", 1280);
    ASSERT_TRUE(window);
    ProductSearchModel* model = productsOf(*window);
    EXPECT_EQ(model->query(), "");
    EXPECT_EQ(model->selection(), ProductCategorySelection::all());
    EXPECT_FALSE(model->panelCollapsed());
    EXPECT_EQ(
        window->findChild<QQuickItem*>(QStringLiteral("catalogueSearchField"))->property("text").toString(),
        "");
    expectNoWarnings();
}

TEST_F(CatalogueSearchViewsTest, AFailedProductListShowsItsErrorAndTheFieldAndNavigatorStayUsable) {
    f.addCategory("c1", "Comida");
    // Renamed before the window opens, so the first product load fails while the categories can
    // still be read.
    f.scope.db.execute("ALTER TABLE products RENAME TO gone");
    QStringList logged;
    // Set before the window opens, so that the record of the failed load is caught.
    AppLogger::setSink([&logged](const LogRecord& record) { logged.append(record.message); });
    auto window = show("ProductsSearch", 1280);
    ASSERT_TRUE(window);
    ProductSearchModel* model = productsOf(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->errorText().isEmpty(); }, test::loadedWaitMs));
    const auto errorLabels = itemsUnder(window->contentItem(), [&](QQuickItem* each) {
        return isType(each, "QQuickText") && isShown(each) && each->property("text") == model->errorText();
    });
    // One label and no more, with exactly the model's text.
    EXPECT_EQ(errorLabels.size(), 1);
    // A failed load must not look like an empty result, so both the grid and the empty page with
    // its create offer stay hidden.
    EXPECT_FALSE(window->findChild<QQuickItem*>(QStringLiteral("catalogueGrid"))->isVisible());
    EXPECT_FALSE(window->findChild<QQuickItem*>(QStringLiteral("catalogueEmptyInfo"))->isVisible());
    EXPECT_TRUE(std::any_of(logged.cbegin(), logged.cend(),
                            [&](const QString& line) { return line.contains(model->errorText()); }));
    // The sink refers to the local list, so it is removed while that list still exists.
    AppLogger::setSink({});

    QQuickItem* panel = ScreenHarness::find(*window, "categorySidePanel");
    ASSERT_TRUE(panel);
    // Three entries: the two fixed ones and Comida, so the navigator does not depend on the
    // product list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entriesOf(panel).size() == 3; }, test::loadedWaitMs));
    typeQuery(*window, "pan");
    EXPECT_EQ(model->query(), "pan");
    expectNoWarnings();
}

// The save dialog is the export module's; here the test's chooser answers in its place.
TEST_F(CatalogueSearchViewsTest, AFailedExportShowsTheErrorSnackbarAndACancelledOneNothing) {
    f.addProducts({{"p1", "Pan", "P1"}});
    f.addIngredient("i1", "Harina", "H1");
    // The folder does not exist, so the file cannot be opened for writing and the export fails
    // after the dialog was answered.
    const QString unwritable = f.folder.filePath(QStringLiteral("missing/export.xlsx"));
    // The ingredient search always offers its export.
    const struct {
        QByteArray type;
        QByteArray settings;
        // Without a value the dialog counts as cancelled, which is different from choosing a path
        // that fails.
        std::optional<QString> answer;
    } cases[] = {{"ProductsSearch", "showExport: true", unwritable},
                 {"IngredientsSearch", "", unwritable},
                 {"ProductsSearch", "showExport: true", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + (c.answer ? " failed" : " cancelled"));
        auto window = show(c.type, 1280, c.settings);
        ASSERT_TRUE(window);
        auto* model = qvariant_cast<CatalogueItemsModel*>(searchOf(*window)->property("search"));
        // Has to come after the window is built, since that is when the model exists, and before
        // the export that asks it.
        model->setChooser(&f.chooser);
        f.chooser.path = c.answer;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cardsOf(*window).isEmpty(); }, test::loadedWaitMs));
        click(*window, ScreenHarness::find(*window, "exportMenuButton"));
        // The menu's entries appear some time after the click, so they are polled for. The first
        // one shown is taken as Excel, which the dialog title further down confirms.
        QQuickItem* excel = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto entries = itemsUnder(window->contentItem(), [](QQuickItem* each) {
                    return isType(each, "QQuickMenuItem") && isShown(each);
                });
                excel = entries.isEmpty() ? nullptr : entries.first();
                return excel != nullptr;
            }, test::loadedWaitMs));
        QSignalSpy ended(model, &CatalogueItemsModel::exportingChanged);
        click(*window, excel);
        // The state changes once at the start and once at the end. Waiting for exporting to be
        // false alone would already hold before the export began.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() >= 2 && !model->exporting(); }, test::loadedWaitMs));
        EXPECT_EQ(f.chooser.lastTitle, currentL10n().saveExcelDialogTitle());
        const QStringList texts = snackbarTexts(*window);
        // Cancelling is the user's own choice, so it ends without a message.
        if (!c.answer) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.first().startsWith(currentL10n().sErrorErr("cannot write")))
            << texts.first().toStdString();
    }
    expectNoWarnings();
}

} // namespace
} // namespace brixo
