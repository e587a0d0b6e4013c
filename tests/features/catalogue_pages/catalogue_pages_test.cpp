/*
 * Shows the products and ingredients pages in windows over a seeded database and drives them with
 * typed codes, clicks and the signals of their search component. `PageScope` hands the pages the
 * repositories and services that the fixture owns, so a test can act on the screen and then read
 * the same repositories to see what was stored. `showPage` has to come before the helpers that
 * look into a window, because they need the loaded page and its search model. Saves, deletes and
 * openings finish through the event loop, which is why the tests wait for a visible effect before
 * checking results.
 */
#include "core/components/dirty_tracker.h"
#include "core/export/save_file_requests.h"
#include "core/forms/form_group.h"
#include "core/router/route_names.h"
#include "core/router/route_pages.h"
#include "core/theme/brixo_theme.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "features/catalogue_search/catalogue_item_actions.h"
#include "features/ingredients/ingredient_editor.h"
#include "features/products/catalogue_fixture.h"
#include "features/products/product_editor.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins have to be named in the program; without these lines the linker
// may drop them and the pages' imports would fail at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_BarcodePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ProductsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_IngredientsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CatalogueSearchPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CataloguePagesPlugin)

namespace brixo::test {

// What the two pages read of the application facade.
class PageScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* repositories MEMBER m_repositories CONSTANT)
    Q_PROPERTY(QObject* saveFiles MEMBER m_saveFiles CONSTANT)
    Q_PROPERTY(QObject* catalogueEditing MEMBER m_editing CONSTANT)
    Q_PROPERTY(QObject* catalogueItemActions MEMBER m_itemActions CONSTANT)
    Q_PROPERTY(QObject* barcodeActions MEMBER m_barcodeActions CONSTANT)

public:
    // The properties are CONSTANT and have no change signal, so all five pointers have to be set
    // here, before a page binds to them.
    PageScope(QObject* repositories, QObject* saveFiles, QObject* editing, QObject* itemActions,
              QObject* barcodeActions)
        : m_repositories(repositories)
        , m_saveFiles(saveFiles)
        , m_editing(editing)
        , m_itemActions(itemActions)
        , m_barcodeActions(barcodeActions) {}

private:
    // Plain pointers without ownership: the objects have to outlive this scope and any page that
    // reads it.
    QObject* m_repositories;
    QObject* m_saveFiles;
    QObject* m_editing;
    QObject* m_itemActions;
    QObject* m_barcodeActions;
};

namespace {

// The catalogue screens never add to a cart.
class NoCart : public CartAdder {
public:
    // Finishes without suspending, so a caller that awaits it goes straight on with "not added".
    QCoro::Task<bool> addToCart(ProductViewModel) override { co_return false; }
};

// A bar that flour and sugar make, a second inactive product, and the area the first one is sent to.
class CataloguePagesTest : public CatalogueFixture {
protected:
    // Everything is stored before a window exists, so a page finds the rows on its first load. The
    // area, ingredients and products go in before the rows that name their ids.
    CataloguePagesTest() {
        scope.db.addArea(QStringLiteral("bar"), QStringLiteral("Barra"));
        scope.db.execute(QStringLiteral(
            "INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit, created_at) "
            "VALUES ('flour', 'Harina', '4401', 1.5, 10, 1, 'kg', 1700000001), "
            "('sugar', 'Azúcar', '4402', 4.0, 5, 1, 'kg', 1700000002)"));
        // The stored buy price of p1 matches its recipe below: 2 × 1.5 for flour plus 0.25 × 4.0
        // for sugar is 4.0. p2 has neither a recipe nor an area.
        scope.db.execute(QStringLiteral(
            "INSERT INTO products (id, name, code, stock, stock_min, unitary_price_buy, unitary_price_sell, "
            "active, area_id, created_at) VALUES "
            "('p1', 'Pan dulce', '7501', 10, 2, 4.0, 6.0, 1, 'bar', 1700000003), "
            "('p2', 'Té frío', '7502', 3, 5, 1.0, 2.5, 0, NULL, 1700000004)"));
        scope.db.addRecipeLine(QStringLiteral("p1"), QStringLiteral("flour"), 2);
        scope.db.addRecipeLine(QStringLiteral("p1"), QStringLiteral("sugar"), 0.25);
    }
    // The theme is one shared instance that outlasts the test. Resetting it here also covers a
    // test that an ASSERT left early while the dark mode was on.
    ~CataloguePagesTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // The page of the route as its section loads it, with the window's snackbars.
    std::unique_ptr<QQuickWindow> showPage(QLatin1String route, int width) {
        // `setSource` passes `scope` as an initial property, so the page's bindings have it from
        // creation on; the snackbar host is assigned only once the page has loaded.
        auto window = harness.show("",
                                   "Loader { objectName: 'pageLoader'; anchors.fill: parent\n"
                                   "  Component.onCompleted: setSource(pageUrl, { scope: testScope })\n"
                                   "  onLoaded: item.snackbars = bars }\n"
                                   "SnackbarHost { id: bars; objectName: 'bars' }",
                                   {{"pageUrl", RoutePages::pageUrl(route)},
                                    {"testScope", QVariant::fromValue<QObject*>(&pageScope)}},
                                   QSize(width, 800));
        // A null window is returned as it is, for the caller's ASSERT to report.
        if (window) {
            // The search is tested first because `count` reads through it. Waiting for more than
            // zero rows means that a page over an empty catalogue would fail here after the time
            // limit.
            EXPECT_TRUE(QTest::qWaitFor([&] { return searchOf(*window) && count(*window) > 0; }, test::loadedWaitMs))
                << ScreenHarness::warnings().join('\n').toStdString();
        }
        return window;
    }
    static QQuickItem* view(QQuickWindow& window) {
        // Null until the loader has created its page, which `searchOf` relies on while `showPage`
        // is still polling.
        auto* loader = window.findChild<QQuickItem*>(QStringLiteral("pageLoader"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    // The search component of the page, and its model.
    static QQuickItem* searchOf(QQuickWindow& window) {
        QQuickItem* page = view(window);
        return page ? page->property("search").value<QQuickItem*>() : nullptr;
    }
    static QObject* model(QQuickWindow& window) {
        // Needs a loaded page: `searchOf` must not be null here, which the wait in `showPage`
        // establishes.
        return searchOf(window)->property("search").value<QObject*>();
    }
    static int count(QQuickWindow& window) { return model(window)->property("count").toInt(); }
    // Looks the row up by id, so tests don't depend on how the list is sorted. Gives -1 when no
    // listed row has the id.
    static int rowOf(QQuickWindow& window, const QString& id) {
        for (int row = 0; row < count(window); ++row) {
            QString shown;
            // `idAt` is reached by name through the meta-object, so one helper serves the models
            // of both pages.
            QMetaObject::invokeMethod(model(window), "idAt", Q_RETURN_ARG(QString, shown), Q_ARG(int, row));
            if (shown == id)
                return row;
        }
        return -1;
    }
    // The page exposes its dialogs as properties; the name passed here picks one.
    static QObject* dialog(QQuickWindow& window, const char* property) {
        return view(window)->property(property).value<QObject*>();
    }
    static bool opened(QObject* dialog) { return dialog->property("opened").toBool(); }
    // There are two levels called "editor": the page's property is the dialog, and the dialog's
    // own property is the editor object. The cast gives null for another editor type, so a test's
    // null check also proves that the right kind was opened.
    template <class Editor> static Editor* editorOf(QQuickWindow& window) {
        return qobject_cast<Editor*>(dialog(window, "editor")->property("editor").value<QObject*>());
    }
    // The keys of a scanner: the code, then Enter, to whatever holds the focus.
    static void typeCode(QQuickWindow& window, const QString& code) {
        // `toLatin1` turns a character outside Latin-1 into 0, so codes used here have to stay
        // within it.
        for (const QChar c : code)
            QTest::keyClick(&window, c.toLatin1());
        QTest::keyClick(&window, Qt::Key_Return);
    }
    // A scan while the screen holds the focus; true once the editor opened.
    static bool scan(QQuickWindow& window, const QString& code) {
        // Keys go to the item with active focus, so typing before the page holds it would send the
        // first characters elsewhere. The code is typed even when this wait fails, and the result
        // then tells whether the editor opened.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == view(window); }, test::loadedWaitMs))
            << "the screen takes the focus after its first frame";
        typeCode(window, code);
        return QTest::qWaitFor([&] { return opened(dialog(window, "editor")); }, 5000);
    }
    // True when the dialog closes within three seconds with no further input. A dialog that stays
    // open, for instance to ask about unsaved changes, gives false.
    static bool closeAtOnce(QObject* dialog) {
        // An untyped parameter of a QML function is a QVariant to the meta-object, so even the
        // empty argument has to be passed as one.
        QMetaObject::invokeMethod(dialog, "requestClose", Q_ARG(QVariant, QVariant()));
        return QTest::qWaitFor([&] { return !opened(dialog); }, 3000);
    }
    static QStringList snackbarTexts(QQuickWindow& window) {
        // Finds the host by the object name that `showPage` gives it.
        return ScreenHarness::texts(window.findChild<QQuickItem*>(QStringLiteral("bars")));
    }
    static bool click(QQuickWindow& window, const QString& name) {
        return ScreenHarness::click(window, ScreenHarness::findNamed(window.contentItem(), name));
    }
    std::vector<std::pair<QString, double>> recipeOf(const QString& productId) {
        std::vector<std::pair<QString, double>> lines;
        for (const ProductIngredient& line :
             resultOf(repositories.productRepository()->getIngredientsForProduct(productId)))
            lines.emplace_back(line.ingredientId, line.quantity);
        // Sorted by ingredient id, then quantity, so a comparison doesn't depend on the order in
        // which the repository returns the lines.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Declaration order matters: the members below are built from the ones above them. They are
    // destroyed in reverse, so the harness goes first and the objects that the pages read go after
    // it.
    SaveFileRequests saveFiles;
    CatalogueItemActions itemActions{commands};
    NoCart cart;
    LogBarcodeFeedback feedback;
    BarcodeActionService barcodeActions{scope.db.app(), cart, feedback};
    PageScope pageScope{&repositories, &saveFiles, &services, &itemActions, &barcodeActions};
    ScreenHarness harness;
};

// Changes nothing but the name, so a recipe that was lost or rewritten on saving would show in the
// comparison at the end.
TEST_F(CataloguePagesTest, AStoredProductsCodeOpensItsEditorWithTheRecipeAndSavingKeepsIt) {
    auto window = showPage(routes::products, 1280);
    ASSERT_TRUE(window);
    ASSERT_TRUE(scan(*window, QStringLiteral("7501")));
    auto* editor = editorOf<products::ProductEditor>(*window);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->editing());
    EXPECT_EQ(editor->productForm()->codeControl()->value().toString(), QStringLiteral("7501"));
    ASSERT_EQ(editor->recipeLines().size(), 2);
    // With recipe lines present, the buy price is labelled as a production cost.
    EXPECT_EQ(editor->buyPriceLabel(), QStringLiteral("Production Cost"));

    editor->productForm()->nameControl()->setValue(QStringLiteral("Pan de leche"));
    editor->submit();
    // The dialog closing is the sign that the save went through; reading the repository earlier
    // could still find the old name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened(dialog(*window, "editor")); }, test::loadedWaitMs));
    EXPECT_EQ(resultOf(repositories.productRepository()->getById(QStringLiteral("p1")))->name,
              QStringLiteral("Pan de leche"));
    // Listed in id order, flour before sugar, to match the sorting in `recipeOf`.
    const std::vector<std::pair<QString, double>> kept{{QStringLiteral("flour"), 2.0},
                                                       {QStringLiteral("sugar"), 0.25}};
    EXPECT_EQ(recipeOf(QStringLiteral("p1")), kept);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(CataloguePagesTest, AnUnknownCodeOpensACleanNewEditorWithTheCode) {
    // Each pass shows its own window, and the trace adds the route to a failure message.
    for (const QLatin1String route : {routes::products, routes::ingredients}) {
        SCOPED_TRACE(route.data());
        auto window = showPage(route, 1280);
        ASSERT_TRUE(window);
        // No seeded item has this code. The hyphen also checks that a code need not be digits
        // only.
        ASSERT_TRUE(scan(*window, QStringLiteral("990-1")));
        // The two pages have different editor classes, so the editor is read through the
        // properties they share instead of a cast.
        QObject* editor = dialog(*window, "editor")->property("editor").value<QObject*>();
        EXPECT_FALSE(editor->property("editing").toBool());
        auto* form = editor->property("form").value<FormGroup*>();
        EXPECT_EQ(form->control(QStringLiteral("code"))->value().toString(), QStringLiteral("990-1"));
        // The code filled in from the scan must not count as an edit, or closing would not go
        // through at once.
        EXPECT_FALSE(editor->property("tracker").value<DirtyTracker*>()->isDirty());
        EXPECT_TRUE(closeAtOnce(dialog(*window, "editor"))) << "closing a clean editor asks nothing";
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(CataloguePagesTest, AStoredIngredientsCodeOpensItsEditorAndSavingKeepsIt) {
    auto window = showPage(routes::ingredients, 1280);
    ASSERT_TRUE(window);
    ASSERT_TRUE(scan(*window, QStringLiteral("4401")));
    auto* editor = editorOf<ingredients::IngredientEditor>(*window);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->editing());
    EXPECT_EQ(editor->ingredientForm()->nameControl()->value().toString(), QStringLiteral("Harina"));
    // The suffix comes from the unit stored with flour, 'kg'.
    EXPECT_EQ(editor->unitSuffix(), QStringLiteral("kg"));

    editor->ingredientForm()->nameControl()->setValue(QStringLiteral("Harina integral"));
    editor->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened(dialog(*window, "editor")); }, test::loadedWaitMs));
    const std::optional<Ingredient> stored =
        resultOf(repositories.ingredientRepository()->getById(QStringLiteral("flour")));
    ASSERT_TRUE(stored);
    // Only the name was edited: the new one must be stored, while the code and the stock of 10
    // must come through the save unchanged.
    EXPECT_EQ(stored->name, QStringLiteral("Harina integral"));
    EXPECT_EQ(stored->code, QStringLiteral("4401"));
    EXPECT_DOUBLE_EQ(stored->stock, 10.0);
}

TEST_F(CataloguePagesTest, TypingIntoTheSearchFieldTakesTheKeysFromTheListener) {
    auto window = showPage(routes::products, 1280);
    ASSERT_TRUE(window);
    auto* field = searchOf(*window)->property("field").value<QQuickItem*>();
    ASSERT_TRUE(field);
    // Moves the focus off the page itself, where `scan` would need it, so the same keys now land
    // in the text field.
    field->forceActiveFocus();
    typeCode(*window, QStringLiteral("7501"));
    // A fixed pause, because the next check is that something did not happen and there is no
    // condition to wait for. It also gives the filter time to apply.
    QTest::qWait(300);
    EXPECT_FALSE(opened(dialog(*window, "editor")));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("7501"));
    // Of the two seeded products only p1 has the code 7501.
    EXPECT_EQ(count(*window), 1) << "the typed code filters";
}

// The create button opens a new editor; a code another item has fails the save, which keeps the editor
// open with what was typed and shows the error as a snackbar.
TEST_F(CataloguePagesTest, AFailedSaveKeepsTheEditorAndItsValuesWithASnackbar) {
    // One row for each page: its button, a code that a seeded item already has, and a function
    // that fills the other fields through the page's own editor class.
    const struct {
        QLatin1String route;
        const char* createTag;
        const char* takenCode;
        std::function<void(QObject*)> fill;
    } cases[] = {
        {routes::products, "products_create", "7501",
         [](QObject* object) {
             // Sets a name and both prices, which leaves the taken code as the reason for the save
             // to fail.
             auto* editor = qobject_cast<products::ProductEditor*>(object);
             editor->productForm()->nameControl()->setValue(QStringLiteral("Otro pan"));
             editor->productForm()->priceBuyControl()->setValue(1.0);
             editor->productForm()->priceSellControl()->setValue(2.0);
         }},
        {routes::ingredients, "ingredients_create", "4401",
         [](QObject* object) {
             auto* editor = qobject_cast<ingredients::IngredientEditor*>(object);
             editor->ingredientForm()->nameControl()->setValue(QStringLiteral("Otra harina"));
             editor->ingredientForm()->unitaryPriceBuyControl()->setValue(2.0);
             editor->chooseUnit(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route.data());
        auto window = showPage(c.route, 1280);
        ASSERT_TRUE(window);
        ASSERT_TRUE(click(*window, QString::fromLatin1(c.createTag)));
        QObject* shown = dialog(*window, "editor");
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened(shown); }, test::loadedWaitMs));
        QObject* editor = shown->property("editor").value<QObject*>();
        auto* form = editor->property("form").value<FormGroup*>();
        // The code goes in through the generic form, by control name, so this step is the same for
        // both editors.
        form->control(QStringLiteral("code"))->setValue(QString::fromLatin1(c.takenCode));
        c.fill(editor);
        QMetaObject::invokeMethod(editor, "submit");
        // Waits for exactly one error text: none, or a second one for the same failure, would run
        // into the time limit.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return snackbarTexts(*window).filter(QStringLiteral("Error:")).size() == 1; }, test::loadedWaitMs));
        EXPECT_TRUE(opened(shown));
        EXPECT_EQ(form->control(QStringLiteral("code"))->value().toString(),
                  QString::fromLatin1(c.takenCode));
        // "Otr" is the common start of the two names typed above, "Otro pan" and "Otra harina".
        EXPECT_TRUE(
            form->control(QStringLiteral("name"))->value().toString().startsWith(QStringLiteral("Otr")));
        // A failed save has to end the busy state as well, or the editor would stay open but still
        // count as saving.
        EXPECT_FALSE(editor->property("busy").toBool());
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(CataloguePagesTest, EditAndDeleteFromTheGridAndTheDetailsOfATappedItem) {
    auto window = showPage(routes::products, 1280);
    ASSERT_TRUE(window);
    // p2 is stored with active = 0, so a list of active products alone would show one row.
    EXPECT_EQ(count(*window), 2) << "the products screen lists inactive products";
    QQuickItem* search = searchOf(*window);

    // The edit action hands the listed view model, which carries the recipe.
    QMetaObject::invokeMethod(search, "editRequested", Q_ARG(int, rowOf(*window, QStringLiteral("p1"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(dialog(*window, "editor")); }, test::loadedWaitMs));
    EXPECT_EQ(editorOf<products::ProductEditor>(*window)->recipeLines().size(), 2);
    // The editor is closed before the details are opened, so the two dialogs don't overlap.
    ASSERT_TRUE(closeAtOnce(dialog(*window, "editor")));

    // The details dialog is looked up by object name in the window, unlike the editor, which is a
    // property of the page.
    auto* details = window->findChild<QObject*>(QStringLiteral("catalogueDetailsDialog"));
    ASSERT_TRUE(details);
    QMetaObject::invokeMethod(search, "productTapped", Q_ARG(int, rowOf(*window, QStringLiteral("p1"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(details); }, test::loadedWaitMs));
    auto* shown = details->property("details").value<QObject*>();
    EXPECT_EQ(details->property("title").toString(), QStringLiteral("Product Information"));
    EXPECT_EQ(shown->property("name").toString(), QStringLiteral("Pan dulce"));
    // The product row stores only the area id 'bar'; the details have to show the area's name.
    EXPECT_EQ(shown->property("areaName").toString(), QStringLiteral("Barra"));
    EXPECT_EQ(shown->property("recipeRows").toList().size(), 2);
    ASSERT_TRUE(click(*window, QStringLiteral("closeDetails")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened(details); }, test::loadedWaitMs));

    // Deletes p2, which has no recipe lines, and leaves p1 as the single row.
    QMetaObject::invokeMethod(search, "deleteRequested", Q_ARG(QString, QStringLiteral("p2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(*window) == 1; }, test::loadedWaitMs));
    // The row leaving the list is not enough: the repository must no longer find the product
    // either.
    EXPECT_FALSE(resultOf(repositories.productRepository()->getById(QStringLiteral("p2"))));
}

TEST_F(CataloguePagesTest, TypingARecipeQuantityKeepsItsRowAndFocus) {
    auto window = showPage(routes::products, 1280);
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(searchOf(*window), "editRequested",
                              Q_ARG(int, rowOf(*window, QStringLiteral("p1"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened(dialog(*window, "editor")); }, test::loadedWaitMs));
    QTest::qWait(200);
    // A QPointer turns null when its item is destroyed, so a row that is rebuilt while typing can
    // be detected instead of leaving a dangling pointer.
    QPointer<QQuickItem> line = ScreenHarness::findNamed(window->contentItem(), QStringLiteral("recipeLine"));
    ASSERT_TRUE(line);
    QPointer<QQuickItem> field = ScreenHarness::firstTextInput(line);
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // Selecting the old quantity makes the first digit replace it; otherwise the digits would be
    // added to what was there.
    QMetaObject::invokeMethod(field, "selectAll");
    // Two digits on purpose: the first already changes the quantity to 3, and the second reaches
    // the field only if the row and its focus survived that change.
    QTest::keyClick(window.get(), '3');
    QTest::keyClick(window.get(), '5');
    ASSERT_TRUE(line && field) << "a typed quantity keeps its line's row";
    EXPECT_TRUE(field->hasActiveFocus());
    auto* editor = editorOf<products::ProductEditor>(*window);
    // The edited row may be flour or sugar, so the expected price follows the first recipe line:
    // 35 × 1.5 + 0.25 × 4.0 = 53.5 for flour, or 2 × 1.5 + 35 × 4.0 = 143 for sugar.
    const bool flourFirst = editor->recipeLines().front().toMap().value("name") == QStringLiteral("Harina");
    EXPECT_DOUBLE_EQ(editor->productForm()->priceBuyControl()->value().toDouble(),
                     flourFirst ? 35 * 1.5 + 0.25 * 4.0 : 2 * 1.5 + 35 * 4.0);
}

TEST_F(CataloguePagesTest, AnIngredientInARecipeStaysWhenDeleted) {
    QStringList notices;
    // Connected before the delete is requested, so its notice cannot be missed.
    QObject::connect(&notifications, &NotificationCenter::notice,
                     [&notices](const QString& message) { notices.append(message); });
    auto window = showPage(routes::ingredients, 1280);
    ASSERT_TRUE(window);
    // Flour is part of p1's recipe, which is what must keep it from being deleted.
    QMetaObject::invokeMethod(searchOf(*window), "deleteRequested", Q_ARG(QString, QStringLiteral("flour")));
    // The notice marks the end of the attempt. An unchanged row count alone could also mean that
    // the delete had not run yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(count(*window), 2);
    EXPECT_TRUE(resultOf(repositories.ingredientRepository()->getById(QStringLiteral("flour"))));
}

// Both screens, both editors and a details dialog, narrow and wide in both themes, without a QML warning.
TEST_F(CataloguePagesTest, ScreensEditorsAndDetailsDrawWithoutWarnings) {
    // The tap signal has a different name on each page, so it is kept in the table next to the
    // item to open.
    const struct {
        QLatin1String route;
        const char* name;
        const char* tapped;
        const char* itemId;
    } screens[] = {{routes::products, "products", "productTapped", "p1"},
                   {routes::ingredients, "ingredients", "ingredientTapped", "flour"}};
    // The mode is set before the window is created, so the page is drawn in that theme from the
    // start. Two themes, two pages and two widths make eight windows.
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const auto& s : screens) {
            for (const int width : {400, 1280}) {
                SCOPED_TRACE(testing::Message() << theme << " " << s.name << " " << width);
                // Keeps the picture names apart, for example "products_screen_400_light" and
                // "products_editor_1280_dark".
                const QString suffix = QStringLiteral("%1_%2").arg(width).arg(theme);
                auto window = showPage(s.route, width);
                ASSERT_TRUE(window);
                EXPECT_TRUE(
                    ScreenHarness::screenshot(*window, QStringLiteral("%1_screen_").arg(s.name) + suffix));

                // Looked up once and used for both the editor and the details: closing an unedited
                // editor leaves the list as it was.
                const int row = rowOf(*window, QString::fromLatin1(s.itemId));
                QMetaObject::invokeMethod(searchOf(*window), "editRequested", Q_ARG(int, row));
                QObject* editor = dialog(*window, "editor");
                ASSERT_TRUE(QTest::qWaitFor([&] { return opened(editor); }, test::loadedWaitMs));
                // `opened` is followed by a fixed pause, so the picture is taken after the dialog
                // has had time to draw.
                QTest::qWait(200);
                EXPECT_TRUE(
                    ScreenHarness::screenshot(*window, QStringLiteral("%1_editor_").arg(s.name) + suffix));
                ASSERT_TRUE(closeAtOnce(editor));

                auto* details = window->findChild<QObject*>(QStringLiteral("catalogueDetailsDialog"));
                QMetaObject::invokeMethod(searchOf(*window), s.tapped, Q_ARG(int, row));
                ASSERT_TRUE(QTest::qWaitFor([&] { return opened(details); }, test::loadedWaitMs));
                QTest::qWait(200);
                EXPECT_TRUE(
                    ScreenHarness::screenshot(*window, QStringLiteral("%1_details_").arg(s.name) + suffix));
            }
        }
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test

#include "catalogue_pages_test.moc"
