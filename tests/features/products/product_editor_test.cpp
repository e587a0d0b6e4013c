/*
 * Drives the product editor from opening to saving against the fixture's services and
 * repositories. A test opens an editor as new, from a view model or from a stored id, changes
 * controls or recipe lines, and reads back the derived prices, the dirty tracker or the saved
 * rows. Saving is asynchronous, so signal spies are attached before submit and the stored row is
 * read after the outcome is known. Services must be set before a test submits or loads a stored
 * product; tests that stay within the form leave them out.
 */
#include "catalogue_fixture.h"
#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "features/products/product_editor.h"
#include "signal_waits.h"

namespace brixo::products {
namespace {

bool hasValueOf(const FormControl* control) {
    return control->value().isValid() && !control->value().isNull();
}

class ProductEditorTest : public test::CatalogueFixture {
protected:
    // Creates the row through the commands and then looks it up by code, so the returned view
    // model carries the stored id that recipe links need. The code must be unique within a test,
    // since the first match wins. If no row matches, the test is marked failed and an empty view
    // model is returned, so the caller keeps running.
    IngredientViewModel addIngredient(const QString& code, double price, UnitType unit = UnitType::kg) {
        IngredientForm form;
        form.code = code;
        form.name = code;
        form.unitaryPriceBuy = price;
        form.unit = unit;
        form.stock = 100;
        test::resultOf(commands.createIngredient(form));
        for (const Ingredient& row : test::resultOf(repositories.ingredientRepository()->getAll()))
            if (row.code == code)
                return IngredientViewModel::fromIngredient(row);
        ADD_FAILURE() << "no ingredient " << code.toStdString();
        return {};
    }
    // Reads the repository again on each call, so it shows what was written and not what the
    // editor still holds. A missing code marks the test failed and returns an empty product
    // without stopping the caller.
    Product storedProduct(const QString& code) {
        for (const Product& row : test::resultOf(repositories.productRepository()->getAll()))
            if (row.code == code)
                return row;
        ADD_FAILURE() << "no product " << code.toStdString();
        return {};
    }
    // A new product "P1" with the recipe, saved through the editor.
    Product createProduct(const QList<std::pair<IngredientViewModel, double>>& recipe, qint64 stock = 10) {
        ProductEditor editor;
        editor.setServices(&services);
        editor.startNew(QStringLiteral("P1"));
        ProductForm& form = *editor.productForm();
        form.nameControl()->setValue(QStringLiteral("Pan"));
        form.priceBuyControl()->setValue(1.0);
        form.priceSellControl()->setValue(3.0);
        form.stockControl()->setValue(stock);
        // The lines go in after the typed buy price of 1.0. With a non-empty recipe the production
        // cost replaces that price; with an empty one the 1.0 is what gets saved.
        for (const auto& [ingredient, quantity] : recipe)
            form.addIngredientsItem({ingredient, quantity});
        // Both spies have to exist before submit, or a signal emitted early would be lost and the
        // outcome could not be told.
        QSignalSpy saved(&editor, &ProductEditor::saved);
        QSignalSpy failed(&editor, &ProductEditor::failed);
        editor.submit();
        EXPECT_TRUE(outcome(saved, failed));
        return storedProduct(QStringLiteral("P1"));
    }
    // Gives the ingredient id and quantity of one recipe line as a pair, so that a single
    // comparison covers both. The index must be an existing line.
    static std::pair<QString, double> line(const ProductEditor& editor, int index) {
        const auto model =
            editor.productForm()->ingredientsProductIngredientFormModelForm()[index].rawModel();
        return {model.ingredient.id, model.quantity};
    }
};

TEST_F(ProductEditorTest, ModesPrefillAndCleanClose) {
    ProductEditor editor;
    editor.setServices(&services);
    editor.startNew(QStringLiteral("7501"));
    EXPECT_EQ(editor.title(), QStringLiteral("Agregar Producto"));
    EXPECT_EQ(editor.saveLabel(), QStringLiteral("Crear Producto"));
    EXPECT_EQ(editor.productForm()->codeControl()->value().toString(), QStringLiteral("7501"));
    EXPECT_TRUE(editor.productForm()->activeControl()->value().toBool());
    // The prefilled code and the active flag belong to the starting state and do not count as
    // changes.
    EXPECT_FALSE(editor.tracker()->isDirty()) << "closing at once asks nothing";

    // The same editor is opened a second time without closing, so startEdit has to replace the
    // title, the label and the clean state left by startNew.
    ProductViewModel product;
    product.id = QStringLiteral("p9");
    product.name = QStringLiteral("Té");
    editor.startEdit(QVariant::fromValue(product));
    EXPECT_EQ(editor.title(), QStringLiteral("Editar Producto"));
    EXPECT_EQ(editor.saveLabel(), QStringLiteral("Guardar Cambios"));
    EXPECT_FALSE(editor.tracker()->isDirty());
}

TEST_F(ProductEditorTest, RecipeMakesTheProductionCost) {
    const IngredientViewModel flour = addIngredient("flour", 1.5);
    const IngredientViewModel milk = addIngredient("milk", 4.0);
    ProductEditor editor;
    editor.setServices(&services);
    editor.startNew();
    ProductForm& form = *editor.productForm();
    EXPECT_EQ(editor.buyPriceLabel(), QStringLiteral("Purchase Price"));

    editor.addIngredient(flour);
    // Picking an ingredient that already has a quantity changes nothing: the line stays single and
    // its quantity stays 1, not 2.
    editor.addIngredient(flour);
    EXPECT_EQ(form.ingredientsControl()->count(), 1) << "one line per ingredient";
    EXPECT_EQ(line(editor, 0).second, 1.0);
    form.ingredientsProductIngredientFormModelForm()[0].quantityControl()->setValue(2.0);
    editor.addIngredient(milk);
    form.ingredientsProductIngredientFormModelForm()[1].quantityControl()->setValue(0.25);
    // The cost is the sum of price times quantity: 1.5 * 2 + 4.0 * 0.25 = 4.0.
    EXPECT_DOUBLE_EQ(form.priceBuyControl()->value().toDouble(), 4.0);
    EXPECT_TRUE(editor.hasIngredients());
    EXPECT_EQ(editor.buyPriceLabel(), QStringLiteral("Production Cost"));

    // A typed buy price overrides the computed 4.0, but only until a line changes. Emptying the
    // milk quantity below recomputes it as 1.5 * 2 + 0 = 3.0, and the 9.0 is gone.
    form.priceBuyControl()->setValue(9.0);
    EXPECT_DOUBLE_EQ(form.priceBuyControl()->value().toDouble(), 9.0)
        << "typed: kept until the recipe changes";
    form.ingredientsProductIngredientFormModelForm()[1].quantityControl()->setValue(QVariant());
    EXPECT_DOUBLE_EQ(form.priceBuyControl()->value().toDouble(), 3.0) << "an empty quantity counts 0";
    // Milk still has its line, so the pick fills the empty quantity with 1 and adds no third line.
    // The cost becomes 3.0 + 4.0 * 1 = 7.0.
    editor.addIngredient(milk);
    EXPECT_EQ(line(editor, 1).second, 1.0) << "a pick on an empty quantity sets 1";
    EXPECT_DOUBLE_EQ(form.priceBuyControl()->value().toDouble(), 7.0);

    // Index 0 is removed twice because milk moves up once flour is gone. After the first removal
    // the cost is milk alone, 4.0, and emptying the recipe does not reset it to 0.
    editor.removeLine(0);
    editor.removeLine(0);
    EXPECT_FALSE(editor.hasIngredients());
    EXPECT_EQ(editor.buyPriceLabel(), QStringLiteral("Purchase Price"));
    EXPECT_DOUBLE_EQ(form.priceBuyControl()->value().toDouble(), 4.0) << "the last cost stays";
}

TEST_F(ProductEditorTest, RemovingTheMiddleLineKeepsTheOrderAndUnitsStayStoredNames) {
    ProductEditor editor;
    editor.startNew();
    const IngredientViewModel a = addIngredient("a", 1, UnitType::piece);
    const IngredientViewModel b = addIngredient("b", 1);
    const IngredientViewModel c = addIngredient("c", 1, UnitType::ml);
    // The lines are a = 1, b = 3 and c = 3. As b and c share a quantity, the id is what proves
    // that b was the one removed.
    for (const auto* item : {&a, &b, &c})
        editor.productForm()->addIngredientsItem({*item, item == &a ? 1.0 : 3.0});
    editor.removeLine(1);
    EXPECT_EQ(line(editor, 0), std::make_pair(a.id, 1.0));
    EXPECT_EQ(line(editor, 1), std::make_pair(c.id, 3.0));
    // The unit in recipeLines is the stored name and must not follow the interface language; a
    // translated name here would break whatever matches on it.
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::es, AppLanguage::ja}) {
        setCurrentLanguage(language);
        EXPECT_EQ(editor.recipeLines().first().toMap().value("unit").toString(), QStringLiteral("piece"));
    }
}

TEST_F(ProductEditorTest, SuggestedSalePrice) {
    ProductEditor editor;
    editor.startNew();
    ProductForm& form = *editor.productForm();
    // These figures give a fixed cost of 1201.5 / 300 = 4.005 per sale and a margin of 3000 /
    // 10000 = 0.30. A buy price of 2.0 then suggests (2.0 + 4.005) / 0.70 = 8.5786, rounded to
    // 8.58.
    editor.setSuggestedPriceData(suggestedPriceData(1201.5, 300, 10000, 3000));
    EXPECT_FALSE(hasValueOf(form.priceSellControl())) << "no suggestion without a buy price";
    form.priceBuyControl()->setValue(2.0);
    EXPECT_DOUBLE_EQ(form.priceSellControl()->value().toDouble(), 8.58);
    form.priceBuyControl()->setValue(0.0);
    EXPECT_DOUBLE_EQ(form.priceSellControl()->value().toDouble(), 8.58) << "a buy price of 0 leaves it";

    ProductEditor typed;
    typed.startNew();
    // No fixed cost and a margin of 0.30, so a buy price of 7.0 would suggest 7.0 / 0.70 = 10.0 if
    // nothing had been typed.
    typed.setSuggestedPriceData({0, 0.30});
    typed.productForm()->priceSellControl()->setValue(5.0);
    // Emptying the field does not hand it back to the suggestion. Once the user has changed the
    // sale price, later buy prices leave it alone.
    typed.productForm()->priceSellControl()->setValue(QVariant());
    typed.productForm()->priceBuyControl()->setValue(7.0);
    EXPECT_FALSE(hasValueOf(typed.productForm()->priceSellControl())) << "typed, even emptied";

    // A product opened for editing keeps its stored sale price of 3, even though the buy price
    // changes and a suggestion is available.
    ProductViewModel stored;
    stored.id = QStringLiteral("p");
    stored.unitaryPriceSell = 3;
    ProductEditor editing;
    editing.startEdit(QVariant::fromValue(stored));
    editing.setSuggestedPriceData({0, 0.30});
    editing.productForm()->priceBuyControl()->setValue(7.0);
    EXPECT_DOUBLE_EQ(editing.productForm()->priceSellControl()->value().toDouble(), 3.0);
}

TEST_F(ProductEditorTest, ASuggestionLeavesACleanFormCleanAndFollowsTheRecipe) {
    ProductEditor editor;
    editor.startNew();
    editor.productForm()->priceBuyControl()->setValue(7.0);
    // The reset makes the typed 7.0 part of the clean state, so any dirtiness seen afterwards
    // could only come from the suggestion that arrives next.
    editor.tracker()->reset();
    editor.setSuggestedPriceData({0, 0.30});
    EXPECT_DOUBLE_EQ(editor.productForm()->priceSellControl()->value().toDouble(), 10.0);
    EXPECT_FALSE(editor.tracker()->isDirty());

    editor.addIngredient(addIngredient("flour", 2.0));
    // The recipe sets the buy price to 2.0 * 1.4 = 2.8, and the suggestion follows with 2.8 / 0.70
    // = 4.0 in place of the earlier 10.0. This works because the sale price was never typed.
    editor.productForm()->ingredientsProductIngredientFormModelForm()[0].quantityControl()->setValue(1.4);
    EXPECT_DOUBLE_EQ(editor.productForm()->priceSellControl()->value().toDouble(), 4.0)
        << "the production cost moves the suggestion";
}

TEST_F(ProductEditorTest, SaveKeepsTheRecipeAndMovesStockByTheDifference) {
    const IngredientViewModel flour = addIngredient("flour", 1.5);
    const IngredientViewModel milk = addIngredient("milk", 4.0);
    const Product created = createProduct({{flour, 2}, {milk, 0.25}});
    EXPECT_EQ(created.stock, 10);
    EXPECT_DOUBLE_EQ(created.unitaryPriceBuy, 4.0) << "the production cost is what is stored";

    // The editor opens with a stock of 10 while the stored stock drops to 7 behind it. An
    // untouched field must leave 7. Typing 12 means a change of 12 - 10 = +2, so 7 + 2 = 9 is
    // stored; writing the field's value directly would undo the reservation.
    const struct {
        const char* what;
        std::optional<qint64> typed;
        qint64 expected;
    } cases[] = {{"only the name changed", std::nullopt, 7}, {"set to 12", 12, 9}};
    for (const auto& c : cases) {
        ProductEditor editor;
        editor.setServices(&services);
        // The spy is attached before startStored because the product and its recipe are loaded
        // asynchronously, and the controls must not be read before ready.
        QSignalSpy ready(&editor, &ProductEditor::ready);
        editor.startStored(created.id);
        ASSERT_TRUE(test::waitForSignals(ready)) << c.what;
        EXPECT_EQ(editor.productForm()->ingredientsControl()->count(), 2)
            << "a stored product opens with its recipe";
        EXPECT_EQ(editor.productForm()->stockControl()->value().toLongLong(), 10);
        // Three units reserved meanwhile.
        test::resultOf(repositories.productRepository()->applyStockDelta(created.id, -3));
        editor.productForm()->nameControl()->setValue(QStringLiteral("Pan grande"));
        if (c.typed)
            editor.productForm()->stockControl()->setValue(*c.typed);
        QSignalSpy saved(&editor, &ProductEditor::saved);
        QSignalSpy failed(&editor, &ProductEditor::failed);
        editor.submit();
        ASSERT_TRUE(outcome(saved, failed)) << c.what;
        EXPECT_EQ(storedProduct("P1").stock, c.expected) << c.what;
        // Saving without touching the recipe must neither drop nor duplicate its two links.
        EXPECT_EQ(
            test::resultOf(repositories.productRepository()->getIngredientsForProduct(created.id)).size(),
            2u);
        // Back to 10 for the next case.
        test::resultOf(repositories.productRepository()->applyStockDelta(created.id, 10 - c.expected));
    }
}

TEST_F(ProductEditorTest, AnEmptiedRecipeRemovesEveryLink) {
    const IngredientViewModel flour = addIngredient("flour", 1.5);
    const Product created = createProduct({{flour, 2}});
    ProductEditor editor;
    editor.setServices(&services);
    QSignalSpy ready(&editor, &ProductEditor::ready);
    editor.startStored(created.id);
    ASSERT_TRUE(test::waitForSignals(ready));
    // The stored product has a single link, so this leaves an empty recipe. Saving has to write
    // that emptiness and not treat it as no change to the recipe.
    editor.removeLine(0);
    QSignalSpy saved(&editor, &ProductEditor::saved);
    QSignalSpy failed(&editor, &ProductEditor::failed);
    editor.submit();
    ASSERT_TRUE(outcome(saved, failed));
    EXPECT_TRUE(
        test::resultOf(repositories.productRepository()->getIngredientsForProduct(created.id)).empty());
}

TEST_F(ProductEditorTest, FailuresKeepTheValues) {
    // Takes the code P1, so that the second submit below meets a duplicate.
    createProduct({});
    ProductEditor editor;
    editor.setServices(&services);
    editor.startNew(QStringLiteral("P1"));
    QSignalSpy saved(&editor, &ProductEditor::saved);
    QSignalSpy failed(&editor, &ProductEditor::failed);
    // The name is still empty, so validation stops this submit. Neither signal is emitted, which
    // also leaves both spies empty for the second attempt.
    editor.submit();
    EXPECT_TRUE(editor.productForm()->nameControl()->touched()) << "an invalid form shows its errors";
    EXPECT_TRUE(saved.isEmpty() && failed.isEmpty());

    editor.productForm()->nameControl()->setValue(QStringLiteral("Otro"));
    editor.productForm()->priceBuyControl()->setValue(1.0);
    editor.productForm()->priceSellControl()->setValue(2.0);
    // The form is now valid and the refusal comes from the save itself. The failed signal carries
    // the message as its first argument, and the typed values stay unsaved, so the tracker must
    // remain dirty.
    editor.submit();
    ASSERT_FALSE(outcome(saved, failed)) << "the code is taken";
    EXPECT_TRUE(failed.takeFirst().value(0).toString().startsWith(QStringLiteral("Error")));
    EXPECT_EQ(editor.productForm()->nameControl()->value().toString(), QStringLiteral("Otro"));
    EXPECT_TRUE(editor.tracker()->isDirty());
}

TEST_F(ProductEditorTest, ANegativeRecipeQuantityBlocksSaving) {
    const IngredientViewModel flour = addIngredient("flour", 1.5);
    ProductEditor editor;
    editor.setServices(&services);
    editor.startNew(QStringLiteral("P2"));
    editor.productForm()->nameControl()->setValue(QStringLiteral("Pan"));
    editor.productForm()->priceSellControl()->setValue(2.0);
    editor.addIngredient(flour);
    editor.productForm()->ingredientsProductIngredientFormModelForm()[0].quantityControl()->setValue(-1.0);
    QSignalSpy saved(&editor, &ProductEditor::saved);
    editor.submit();
    // Saving is asynchronous, so an empty spy right after submit would prove nothing. The event
    // loop runs for 50 ms to give an unwanted save time to show up.
    QTest::qWait(50);
    EXPECT_TRUE(saved.isEmpty());
    // The refused submit has to reach down into the recipe lines and mark the quantity as touched,
    // not just the top-level controls.
    EXPECT_TRUE(
        editor.productForm()->ingredientsProductIngredientFormModelForm()[0].quantityControl()->touched());
}

} // namespace
} // namespace brixo::products
