/*
 * Shows the product and ingredient editor dialogs in real Qt Quick windows and compares what the
 * fields show, what the form's controls hold and what the repositories store. The fixture's
 * services go into the QML as testServices, so the dialogs and the tests work on one database. A
 * test shows a window, opens the dialog by invoking its QML functions by name, lets the event loop
 * run, and then reads the items or rows back. Where input is not typed as keys, it goes straight
 * to the editor object taken from the dialog's editor property.
 */
#include "catalogue_fixture.h"
#include "core/forms/form_control.h"
#include "core/theme/brixo_theme.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "features/products/product_editor.h"
#include "screen_harness.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <limits>

// The QML snippets import these modules by name. A statically linked plugin is only registered
// when something refers to it, and the macro has to stand outside every namespace or it would name
// a different symbol.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ProductsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_IngredientsPlugin)

namespace brixo {
namespace {

// Long enough that the recipe does not fit the 800 pixel high window: the scrolling tests rely on
// the last and the middle line starting out unbuilt.
constexpr int longRecipe = 20;

class EditorDialogsTest : public test::CatalogueFixture {
protected:
    // Stored ingredients "i00", "i01", ... of 1.25 a kilogram.
    QList<IngredientViewModel> addIngredients(int count) {
        // The number is padded to two digits so that codes sort as text in the order they were
        // made: "i02" comes before "i10". This holds up to 100 ingredients, since "i100" would
        // sort before "i11".
        for (int i = 0; i < count; ++i) {
            IngredientForm form;
            form.code = QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'));
            form.name = QStringLiteral("Ingredient %1").arg(i);
            form.unitaryPriceBuy = 1.25;
            form.unit = UnitType::kg;
            form.stock = 100;
            test::resultOf(commands.createIngredient(form));
        }
        // The forms carry no id, so the stored rows are read back to get the ids that recipes
        // refer to. All rows are read: a second call in one test would also return the first
        // call's ingredients.
        QList<IngredientViewModel> ingredients;
        for (const Ingredient& row : test::resultOf(repositories.ingredientRepository()->getAll()))
            ingredients.append(IngredientViewModel::fromIngredient(row));
        // Sorting by code makes position i hold ingredient i whatever order the repository
        // returns, which tests that index the list depend on.
        std::sort(ingredients.begin(), ingredients.end(),
                  [](const auto& a, const auto& b) { return a.code < b.code; });
        return ingredients;
    }
    // Builds the product in memory only; nothing is stored under "p1". Every line has quantity 1,
    // so the cost is 1.25 a line: 20 ingredients give 25. It comes wrapped in a QVariant because
    // that is how arguments reach a QML function.
    static QVariant productWith(const QList<IngredientViewModel>& ingredients) {
        ProductViewModel product;
        product.id = QStringLiteral("p1");
        product.name = QStringLiteral("Pastel");
        product.code = QStringLiteral("7501");
        product.unitaryPriceBuy = 1.25 * double(ingredients.size());
        product.unitaryPriceSell = 40;
        QList<ProductIngredientsModel> recipe;
        for (const IngredientViewModel& ingredient : ingredients)
            recipe.append({ingredient, 1});
        product.ingredients = recipe;
        return QVariant::fromValue(product);
    }
    // The dialog is only declared here, so the caller still has to invoke one of its opening
    // functions. The caller owns the window and must keep it for as long as it uses items or the
    // editor from it.
    std::unique_ptr<QQuickWindow> showProductEditor() {
        return harness.show("import Brixo.Products",
                            "SnackbarHost { id: bars }\n"
                            "ProductEditorDialog { services: testServices; snackbars: bars }",
                            {{"testServices", QVariant::fromValue(&services)}}, QSize(1280, 800));
    }
    static QObject* dialogOf(QQuickWindow& window) {
        return window.findChild<QObject*>(QStringLiteral("productEditorDialog"));
    }
    // The dialog must exist in the window, so tests call this only after asserting that the window
    // was shown.
    static products::ProductEditor* editorOf(QQuickWindow& window) {
        return dialogOf(window)->property("editor").value<products::ProductEditor*>();
    }
    // The recipe lines built so far, by index.
    static QMap<int, QQuickItem*> builtLines(QQuickItem* item) {
        // Walks the tree of drawn items rather than QObject children, because items made on the
        // fly need not be QObject descendants of the window. The map is keyed by line index, so
        // its size counts distinct lines; a null item gives an empty map.
        QMap<int, QQuickItem*> built;
        if (!item)
            return built;
        if (item->objectName() == QLatin1String("recipeLine"))
            built.insert(item->property("index").toInt(), item);
        for (QQuickItem* child : item->childItems())
            built.insert(builtLines(child));
        return built;
    }
    // Climbs from the item itself to the nearest flickable, and gives null when there is none
    // above it.
    static QQuickItem* scrollAreaAround(QQuickItem* item) {
        while (item && !item->inherits("QQuickFlickable"))
            item = item->parentItem();
        return item;
    }

    // Names and prices the open product and saves it; true once it is stored.
    static bool saveProduct(products::ProductEditor& editor, const char* name, double price) {
        products::ProductForm& form = *editor.productForm();
        form.nameControl()->setValue(QString::fromLatin1(name));
        form.priceSellControl()->setValue(price);
        // Both spies exist before the submit, so a signal sent during the call itself is still
        // counted. Watching for failure as well ends the wait at once instead of after the full
        // five seconds.
        QSignalSpy saved(&editor, &products::ProductEditor::saved);
        QSignalSpy failed(&editor, &products::ProductEditor::failed);
        QMetaObject::invokeMethod(&editor, "submit");
        return outcome(saved, failed);
    }

    // The text a number field of the open editor shows.
    static QString fieldText(QQuickWindow& window, const char* name) {
        QQuickItem* input = test::ScreenHarness::find(window, QString::fromLatin1(name));
        // A field that is not found gives "?" rather than an empty text, since an empty text is
        // what a new product is expected to show and a missing field would pass for it.
        return input ? input->property("field").value<QObject*>()->property("text").toString()
                     : QStringLiteral("?");
    }
    // An unstored product whose id serves as its code too, so "a" is named "Product a".
    static ProductViewModel storedLike(const char* id, double buy, double sell, double stock) {
        ProductViewModel product;
        product.id = QString::fromLatin1(id);
        product.name = QStringLiteral("Product ") + product.id;
        product.code = product.id;
        product.unitaryPriceBuy = buy;
        product.unitaryPriceSell = sell;
        product.stock = stock;
        return product;
    }

    // The room between a number field's text box and its first step button: the box fills its row.
    static double gapBeforeSteps(QQuickWindow& window, const char* name) {
        QQuickItem* input = test::ScreenHarness::find(window, QString::fromLatin1(name));
        auto* field = input->property("field").value<QQuickItem*>();
        // Starts at the largest double, so when no step button is visible the gap comes out huge
        // and an upper limit on it fails. The buttons are siblings of the field, so their x
        // positions compare directly: a field from 0 to 200 and a button at 206 leave 6.
        double firstStep = std::numeric_limits<double>::max();
        for (QQuickItem* item : field->parentItem()->childItems())
            if (item->isVisible() && item->inherits("QQuickToolButton"))
                firstStep = std::min(firstStep, item->x());
        return firstStep - (field->x() + field->width());
    }

    // The narrowest room between the ingredient search's text box and its card's border.
    static double searchInsetInCard(QQuickWindow& window) {
        QQuickItem* card = test::ScreenHarness::find(window, QStringLiteral("ingredientSearchCard"));
        QQuickItem* search = test::ScreenHarness::find(window, QStringLiteral("ingredientSearch"));
        auto* field = search ? search->property("field").value<QQuickItem*>() : nullptr;
        // A negative inset cannot be mistaken for a measured margin, so a missing card or field
        // fails the comparison.
        if (!card || !field)
            return -1;
        // The field may sit several items deep, so its box is first mapped into the card's
        // coordinates. In a card 300 wide, a box from 16 to 284 leaves 16 on either side; the
        // smallest of the four sides is returned.
        const QRectF box = field->mapRectToItem(card, QRectF(0, 0, field->width(), field->height()));
        return std::min({box.left(), box.top(), card->width() - box.right(), card->height() - box.bottom()});
    }

    // As a member of the derived class it is destroyed before the services and the database in the
    // base fixture.
    test::ScreenHarness harness;
};

// Both editors open without a QML warning, narrow and wide, and draw.
TEST_F(EditorDialogsTest, EditorsLoadWithoutWarnings) {
    const struct {
        const char* dialog;
        const char* name;
    } dialogs[] = {{"ProductEditorDialog", "productEditorDialog"},
                   {"IngredientEditorDialog", "ingredientEditorDialog"}};
    for (const auto& d : dialogs) {
        for (const int width : {400, 1280}) {
            // The list of warnings is static and shared by all windows; clearing it here ties each
            // failure to one dialog at one width.
            test::ScreenHarness::warnings().clear();
            // The dialog opens itself as soon as it is loaded, so warnings from loading and from
            // opening are both caught.
            const QByteArray body = "SnackbarHost { id: bars }\n" + QByteArray(d.dialog) +
                                    " { id: editor; services: testServices; snackbars: bars; "
                                    "Component.onCompleted: openNew(\"7501\") }";
            auto window = harness.show("import Brixo.Products\nimport Brixo.Ingredients", body,
                                       {{"testServices", QVariant::fromValue(&services)}}, QSize(width, 800));
            ASSERT_TRUE(window) << d.dialog;
            QTest::qWait(300);
            EXPECT_TRUE(
                test::ScreenHarness::screenshot(*window, QStringLiteral("%1_%2").arg(d.name).arg(width)));
            EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
                << d.dialog << "\n"
                << test::ScreenHarness::warnings().join('\n').toStdString();
        }
    }
}

// One dialog serves every opening: each shows the values it was opened with, never the previous opening's
// figures, search text or scroll position.
TEST_F(EditorDialogsTest, EachOpeningShowsItsOwnValues) {
    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QObject* dialog = dialogOf(*window);
    // The order matters: the new product follows an edit, so leftover figures would show in fields
    // that must be empty, and "a" comes back after "b" to show that its own values return.
    const struct {
        const char* opening;
        std::optional<ProductViewModel> product;
        const char* buy;
        const char* sell;
        const char* stock;
    } openings[] = {
        {"edit a", storedLike("a", 3, 40, 7), "3", "40", "7"},
        {"new after a", std::nullopt, "", "", ""},
        {"edit b", storedLike("b", 1.5, 9, 2), "1.5", "9", "2"},
        {"edit a again", storedLike("a", 3, 40, 7), "3", "40", "7"},
    };
    for (const auto& o : openings) {
        if (o.product)
            QMetaObject::invokeMethod(dialog, "openEdit", Q_ARG(QVariant, QVariant::fromValue(*o.product)));
        else
            QMetaObject::invokeMethod(dialog, "openNew", Q_ARG(QVariant, QString()));
        QTest::qWait(100);
        EXPECT_EQ(fieldText(*window, "priceBuyField"), QLatin1String(o.buy)) << o.opening;
        EXPECT_EQ(fieldText(*window, "priceSellField"), QLatin1String(o.sell)) << o.opening;
        EXPECT_EQ(fieldText(*window, "stockField"), QLatin1String(o.stock)) << o.opening;
        QQuickItem* search = test::ScreenHarness::find(*window, QStringLiteral("ingredientSearch"));
        ASSERT_TRUE(search);
        EXPECT_EQ(search->property("text").toString(), QString()) << o.opening;
        QQuickItem* area = scrollAreaAround(search);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->property("contentY").toDouble(), 0) << o.opening;

        // What this opening leaves behind for the next one.
        search->setProperty("text", QStringLiteral("flour"));
        area->setProperty("contentY", 150);
        QMetaObject::invokeMethod(dialog, "finish", Q_ARG(QVariant, QVariant()));
        QTest::qWait(50);
    }
}

// A new product's suggested sale price is selected when the field takes the focus, so typing replaces it;
// from then on a change of the cost leaves the typed price alone.
// The area and category lists arrive after the product's values: each opening still shows the stored ones,
// the first one too.
TEST_F(EditorDialogsTest, TheStoredAreaAndCategoryShowOnEveryOpening) {
    // The area and the category are stored before the window exists, and the product refers to
    // them by id, while the dialog has to show their names.
    scope.db.addArea(QStringLiteral("ar1"), QStringLiteral("Cocina"));
    scope.db.execute(QStringLiteral("INSERT INTO product_categories (id, name) VALUES ('k1', 'Bebidas')"));
    // This is the input of the create command, a different type from the products::ProductForm
    // that the open editor holds.
    ProductForm form;
    form.areaId = QStringLiteral("ar1");
    form.categoryId = QStringLiteral("k1");
    form.code = QStringLiteral("7501");
    form.name = QStringLiteral("Café");
    test::resultOf(commands.createProduct(form));
    const std::vector<Product> rows = test::resultOf(repositories.productRepository()->getAll());
    ASSERT_EQ(rows.size(), 1U);
    const QString id = rows.front().id;

    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QObject* dialog = dialogOf(*window);
    // Looks the combo box up afresh at each call and gives an empty text while it is not there
    // yet, so it can be polled while the lists are still arriving.
    const auto shown = [&](const char* field) {
        QQuickItem* choice =
            test::ScreenHarness::findNamed(window->contentItem(), QString::fromLatin1(field));
        QQuickItem* box = choice
                              ? test::ScreenHarness::findShown(
                                    choice, [](QQuickItem* item) { return item->inherits("QQuickComboBox"); })
                              : nullptr;
        return box ? box->property("displayText").toString() : QString();
    };
    // Only the id is handed over, so the values shown have to be read from the database.
    const auto stored = [&] { QMetaObject::invokeMethod(dialog, "openStored", Q_ARG(QVariant, id)); };
    // The new product between the two stored openings puts the "no area" and "no category" labels
    // in the boxes, so the third opening cannot pass on what the first one left.
    const struct {
        const char* opening;
        std::function<void()> open;
        QString area;
        QString category;
    } openings[] = {
        {"stored", stored, QStringLiteral("Cocina"), QStringLiteral("Bebidas")},
        {"new", [&] { QMetaObject::invokeMethod(dialog, "openNew", Q_ARG(QVariant, QString())); },
         currentL10n().sSinArea(), currentL10n().sSinCategoria()},
        {"stored again", stored, QStringLiteral("Cocina"), QStringLiteral("Bebidas")},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.opening);
        o.open();
        EXPECT_TRUE(waitUntil([&] { return shown("areaChoice") == o.area; }))
            << shown("areaChoice").toStdString();
        EXPECT_TRUE(waitUntil([&] { return shown("categoryChoice") == o.category; }))
            << shown("categoryChoice").toStdString();
        QMetaObject::invokeMethod(dialog, "finish", Q_ARG(QVariant, QVariant()));
        QTest::qWait(50);
    }
}

// The suggestion is filled in first, then replaced by real key presses, and last the cost changes
// again to see that the typed price stays.
TEST_F(EditorDialogsTest, TypingReplacesTheSuggestedSalePrice) {
    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(dialogOf(*window), "openNew", Q_ARG(QVariant, QString()));
    products::ProductEditor* editor = editorOf(*window);
    editor->setSuggestedPriceData({0, 0.3});
    products::ProductForm& form = *editor->productForm();
    // With 0.3 in the price data, 2.71 is 1.9 / (1 - 0.3) = 2.714 at two decimals.
    form.priceBuyControl()->setValue(1.9);
    QTest::qWait(50);
    ASSERT_EQ(fieldText(*window, "priceSellField"), QStringLiteral("2.71"));

    QQuickItem* sell = test::ScreenHarness::find(*window, QStringLiteral("priceSellField"));
    ASSERT_TRUE(test::ScreenHarness::click(*window, sell->property("field").value<QQuickItem*>()));
    QTest::qWait(50);
    // The old text is not cleared first: "2.50" can only result if the click left "2.71" selected,
    // otherwise the keys would be added to it.
    for (const char key : {'2', '.', '5', '0'})
        QTest::keyClick(window.get(), key);
    EXPECT_EQ(fieldText(*window, "priceSellField"), QStringLiteral("2.50"));
    EXPECT_DOUBLE_EQ(form.priceSellControl()->value().toDouble(), 2.5);

    // By the same arithmetic a cost of 4.0 would suggest 5.71, so a price that is still 2.5 shows
    // that the suggestion no longer applies.
    form.priceBuyControl()->setValue(4.0);
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(form.priceSellControl()->value().toDouble(), 2.5);
    EXPECT_EQ(fieldText(*window, "priceSellField"), QStringLiteral("2.50"));
}

// Recipes and ingredient stocks measure in thousandths of their unit: 18 g of coffee is 0.018 kg. What is
// typed reaches the form and the stored recipe whole, and a stored quantity is shown whole again.
TEST_F(EditorDialogsTest, RecipeQuantitiesAndIngredientStocksKeepThreeDecimals) {
    // The recipe may lie below the dialog's fold: the field takes the focus as a tab to it would give it.
    const auto typeInto = [](QQuickWindow& window, QQuickItem* input, const char* typed) {
        auto* field = input->property("field").value<QQuickItem*>();
        field->forceActiveFocus(Qt::TabFocusReason);
        // Selecting everything lets the keys replace the previous case's text instead of adding to
        // it.
        QMetaObject::invokeMethod(field, "selectAll");
        for (const char* key = typed; *key; ++key)
            QTest::keyClick(&window, *key);
    };
    // Reads the form's control, while textOf reads the text on screen; checking both catches a
    // field that shows one number and holds another.
    const auto valueOf = [](QQuickItem* input) {
        return input->property("control").value<FormControl*>()->value().toDouble();
    };
    const auto textOf = [](QQuickItem* input) {
        return input->property("field").value<QObject*>()->property("text").toString();
    };
    // Recipe lines are made on the fly inside their slots: they are found through the drawn items.
    const auto recipeQuantity = [](QQuickWindow& window) {
        return test::ScreenHarness::findNamed(window.contentItem(), QStringLiteral("recipeQuantityField"));
    };
    // The second case types a decimal comma and a fourth decimal: the comma stays in the text, and
    // the last digit is dropped, not rounded, so 0,0185 becomes 0.018 and not 0.019.
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {{"0.018", "0.018", 0.018}, {"0,0185", "0,018", 0.018}, {"2.5", "2.5", 2.5}};

    const QList<IngredientViewModel> ingredients = addIngredients(1);
    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(dialogOf(*window), "openNew", Q_ARG(QVariant, QStringLiteral("P1")));
    products::ProductEditor* editor = editorOf(*window);
    editor->addIngredient(ingredients.front());
    QTest::qWait(100);
    QQuickItem* quantity = recipeQuantity(*window);
    ASSERT_TRUE(quantity);
    for (const auto& c : cases) {
        typeInto(*window, quantity, c.typed);
        EXPECT_EQ(textOf(quantity), QLatin1String(c.shown)) << c.typed;
        EXPECT_DOUBLE_EQ(valueOf(quantity), c.value) << c.typed;
    }
    // The last case left 2.5 in the field, so the small quantity is typed again before saving.
    typeInto(*window, quantity, "0.018");
    ASSERT_TRUE(saveProduct(*editor, "Espresso", 2.0));
    const std::vector<Product> products = test::resultOf(repositories.productRepository()->getAll());
    ASSERT_EQ(products.size(), 1u);
    const auto recipe =
        test::resultOf(repositories.productRepository()->getIngredientsForProduct(products[0].id));
    ASSERT_EQ(recipe.size(), 1u);
    // Compared exactly: the quantity has to come back from the database as the very same double.
    EXPECT_EQ(recipe[0].quantity, 0.018);

    ProductViewModel espresso = productWith(ingredients).value<ProductViewModel>();
    espresso.ingredients = {{ingredients.front(), 0.018}};
    QMetaObject::invokeMethod(dialogOf(*window), "openEdit", Q_ARG(QVariant, QVariant::fromValue(espresso)));
    QTest::qWait(100);
    // The line is looked up again because the one from the previous opening need not outlive it.
    quantity = recipeQuantity(*window);
    ASSERT_TRUE(quantity);
    EXPECT_EQ(textOf(quantity), QStringLiteral("0.018")) << "a stored quantity, whole";

    const QByteArray body = "SnackbarHost { id: bars }\nIngredientEditorDialog { services: testServices; "
                            "snackbars: bars; Component.onCompleted: openNew(\"7502\") }";
    auto ingredientWindow =
        harness.show("import Brixo.Ingredients", body, {{"testServices", QVariant::fromValue(&services)}},
                     QSize(1280, 800));
    ASSERT_TRUE(ingredientWindow);
    QTest::qWait(100);
    for (const char* name : {"stockField", "stockMinField"}) {
        QQuickItem* input = test::ScreenHarness::find(*ingredientWindow, QString::fromLatin1(name));
        ASSERT_TRUE(input) << name;
        for (const auto& c : cases) {
            typeInto(*ingredientWindow, input, c.typed);
            EXPECT_EQ(fieldText(*ingredientWindow, name), QLatin1String(c.shown)) << name << " " << c.typed;
            EXPECT_DOUBLE_EQ(valueOf(input), c.value) << name << " " << c.typed;
        }
    }
}

// The product editor, new and editing a stored product with a recipe, draws without a QML warning at the
// three widths in both themes.
TEST_F(EditorDialogsTest, ProductEditorAtEveryWidthInBothThemes) {
    // Made once before the loops, because each call would add its ingredients to the database
    // again.
    const QVariant stored = productWith(addIngredients(2));
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            auto window = harness.show("import Brixo.Products",
                                       "SnackbarHost { id: bars }\n"
                                       "ProductEditorDialog { services: testServices; snackbars: bars }",
                                       {{"testServices", QVariant::fromValue(&services)}}, QSize(width, 800));
            ASSERT_TRUE(window);
            QMetaObject::invokeMethod(dialogOf(*window), "openNew", Q_ARG(QVariant, QStringLiteral("7501")));
            QTest::qWait(300);
            for (const char* name : {"priceBuyField", "priceSellField", "stockField", "stockMinField"})
                EXPECT_LE(gapBeforeSteps(*window, name), 8) << name << " at " << width;
            EXPECT_NEAR(searchInsetInCard(*window), 16, 0.01) << width;
            EXPECT_TRUE(test::ScreenHarness::screenshot(
                *window, QStringLiteral("product_new_%1_%2").arg(width).arg(QLatin1String(theme))));
            // The same window goes on to edit the stored product, so the new product's opening is
            // ended first.
            QMetaObject::invokeMethod(dialogOf(*window), "finish", Q_ARG(QVariant, QVariant()));
            QMetaObject::invokeMethod(dialogOf(*window), "openEdit", Q_ARG(QVariant, stored));
            QTest::qWait(300);
            EXPECT_TRUE(test::ScreenHarness::screenshot(
                *window, QStringLiteral("product_edit_%1_%2").arg(width).arg(QLatin1String(theme))));
        }
    }
    // The theme object is shared and outlives the windows, so the mode is set back for whatever
    // runs next.
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

// In the editor's scroll area, a line far below what it shows waits in a slot of its height: the first
// line is built at once, the last only once scrolled near; scrolling down builds every line, and nothing
// moves as they come.
TEST_F(EditorDialogsTest, ALongRecipeIsBuiltAsItIsScrolledTo) {
    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(dialogOf(*window), "openEdit",
                              Q_ARG(QVariant, productWith(addIngredients(longRecipe))));
    // The search above the lines takes the place of a busy indicator once the ingredients are read.
    ASSERT_TRUE(waitUntil([&] { return !editorOf(*window)->ingredientsLoading(); }));
    QTest::qWait(100);
    QQuickItem* root = window->contentItem();
    QMap<int, QQuickItem*> built = builtLines(root);
    ASSERT_TRUE(built.contains(0));
    EXPECT_FALSE(built.contains(longRecipe - 1)) << "the last line waits below the fold";

    QQuickItem* area = scrollAreaAround(built.value(0));
    ASSERT_TRUE(area);
    // Measured while most lines are still empty slots, to be compared with the height once all are
    // built.
    const double contentHeight = area->property("contentHeight").toDouble();
    const double end = contentHeight - area->height();
    ASSERT_GT(end, 0) << "the recipe needs scrolling";
    // Steps of half the visible height bring every line into view, and the clamp makes the last
    // steps land on the end. With a height of 600 and content of 1500, contentY goes 0, 300, 600,
    // 900, 900.
    for (double y = 0; y < end + area->height(); y += area->height() / 2) {
        area->setProperty("contentY", std::min(y, end));
        QTest::qWait(20);
    }
    built = builtLines(root);
    // Counted after the scrolling, so lines built near the top must still exist once they are out
    // of view.
    EXPECT_EQ(built.size(), longRecipe);
    EXPECT_DOUBLE_EQ(area->property("contentHeight").toDouble(), contentHeight)
        << "a line as tall as its slot";
    QQuickItem* last = built.value(longRecipe - 1);
    ASSERT_TRUE(last);
    // Positions inside the content item do not shift with scrolling, so the line's bottom edge can
    // be compared with the content height.
    const auto* content = area->property("contentItem").value<QQuickItem*>();
    EXPECT_LE(last->mapToItem(content, QPointF(0, last->height())).y(), contentHeight)
        << "the last line is within reach of the scrolling";
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

// Without a scroll area around it, the recipe editor builds every line.
TEST_F(EditorDialogsTest, WithoutAScrollAreaEveryLineIsBuilt) {
    auto window = harness.show("import Brixo.Products",
                               "ProductEditor { id: lineEditor; objectName: \"lineEditor\" }\n"
                               "RecipeEditor { width: 600; editor: lineEditor }",
                               {}, QSize(600, 400));
    ASSERT_TRUE(window);
    auto* editor = window->findChild<products::ProductEditor*>(QStringLiteral("lineEditor"));
    ASSERT_TRUE(editor);
    // There is no dialog here, so the editing starts directly on the editor that the QML declares.
    editor->startEdit(productWith(addIngredients(longRecipe)));
    QTest::qWait(100);
    EXPECT_EQ(builtLines(window->contentItem()).size(), longRecipe);
}

// The form holds the lines, built or not: a 20-line recipe saves every line, with a quantity typed into a
// line never built and without the middle line removed while it waited.
TEST_F(EditorDialogsTest, ALongRecipeSavesEveryLineBuiltOrNot) {
    // One ingredient more than the recipe keeps, since one line is removed below: 21 added, 20
    // saved.
    const QList<IngredientViewModel> ingredients = addIngredients(longRecipe + 1);
    auto window = showProductEditor();
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(dialogOf(*window), "openNew", Q_ARG(QVariant, QStringLiteral("P1")));
    products::ProductEditor* editor = editorOf(*window);
    for (const IngredientViewModel& ingredient : ingredients)
        editor->addIngredient(ingredient);
    QTest::qWait(100);
    ASSERT_FALSE(builtLines(window->contentItem()).contains(longRecipe / 2));
    editor->removeLine(longRecipe / 2);
    QTest::qWait(50);
    // Checked again after the removal, because the lines behind the removed one have moved up a
    // place.
    ASSERT_FALSE(builtLines(window->contentItem()).contains(longRecipe - 1));
    products::ProductForm& form = *editor->productForm();
    form.ingredientsProductIngredientFormModelForm()[longRecipe - 1].quantityControl()->setValue(2.5);
    ASSERT_TRUE(saveProduct(*editor, "Pastel", 40.0));

    QString productId;
    // Only one product was stored in this test, so the last row read is the one just saved.
    for (const Product& row : test::resultOf(repositories.productRepository()->getAll()))
        productId = row.id;
    QMap<QString, double> stored;
    for (const ProductIngredient& link :
         test::resultOf(repositories.productRepository()->getIngredientsForProduct(productId)))
        stored.insert(link.ingredientId, link.quantity);
    // Every ingredient but number 10 is expected, with 2.5 for number 20 and 0 for those whose
    // quantity was never set. Comparing whole maps catches a missing line as well as one too many.
    QMap<QString, double> expected;
    for (int i = 0; i <= longRecipe; ++i)
        if (i != longRecipe / 2)
            expected.insert(ingredients[i].id, i == longRecipe ? 2.5 : 0.0);
    EXPECT_EQ(stored, expected);
}

} // namespace
} // namespace brixo
