/*
 * Exercises the ingredient editor from its form down to the stored row. A case opens an editor
 * with startNew or start, fills the form's controls, picks a unit by index and submits. Saving is
 * asynchronous, so saveFailure waits for a signal before stored reads the row back through the
 * repository. Services are set before any case that saves, while the cases on messages and labels
 * do without them. The last case leaves the editor aside and checks the value behaviour of the
 * parameter type.
 */
#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "data/records/ingredient.h"
#include "data/repositories/ingredient_repository.h"
#include "features/ingredients/ingredient_editor.h"
#include "features/products/catalogue_fixture.h"

namespace brixo::ingredients {
namespace {

class IngredientEditorTest : public test::CatalogueFixture {
protected:
    // Reads the rows anew on each call, so it shows what the database holds and not what an editor
    // has in its form. An unknown code fails the test but still returns a default row, so the
    // caller runs on to its own checks.
    Ingredient stored(const QString& code) {
        for (const Ingredient& row : test::resultOf(repositories.ingredientRepository()->getAll()))
            if (row.code == code)
                return row;
        ADD_FAILURE() << "no ingredient " << code.toStdString();
        return {};
    }
    // Empty when the save succeeded, else its message.
    QString saveFailure(IngredientEditor& editor) {
        // The spies are attached before submit(), as a signal sent earlier than that would go
        // unnoticed.
        QSignalSpy saved(&editor, &IngredientEditor::saved);
        QSignalSpy failed(&editor, &IngredientEditor::failed);
        editor.submit();
        if (outcome(saved, failed))
            return {};
        // When neither signal came there is no message to return. The marker keeps that case apart
        // from the empty text that means success.
        return failed.isEmpty() ? QStringLiteral("<nothing>") : failed.first().value(0).toString();
    }
    // A new ingredient through the editor, in kg.
    Ingredient create(const QString& code, double price, std::optional<double> stock = {}) {
        // Returns the row as stored, with the id it was given, so that a caller can open it again
        // for editing.
        IngredientEditor editor;
        editor.setServices(&services);
        editor.startNew(code);
        IngredientForm& form = *editor.ingredientForm();
        form.nameControl()->setValue(QStringLiteral("Harina"));
        form.unitaryPriceBuyControl()->setValue(price);
        // Without a stock the control is left untouched, which is not the same as setting 0: one
        // case below checks what an untouched field stores.
        if (stock)
            form.stockControl()->setValue(*stock);
        editor.chooseUnit(1);
        EXPECT_EQ(saveFailure(editor).toStdString(), "");
        return stored(code);
    }
};

TEST_F(IngredientEditorTest, MessagesOfTouchedFields) {
    IngredientEditor editor;
    editor.startNew();
    IngredientForm& form = *editor.ingredientForm();
    // The values of a row are set one after another, so {2.0, QVariant()} stands for a number
    // typed and then cleared. The rows share one form and stock is used three times, so its
    // control goes through 2, empty, -1 and 0.
    const struct {
        const char* control;
        std::vector<QVariant> values;
        const char* message;
    } cases[] = {
        {"unitaryPriceBuy", {0.0}, "Must be greater than 0"},
        {"unitaryPriceBuy", {2.0, QVariant()}, "This field is required"},
        {"stock", {2.0, QVariant()}, "Cannot be negative"},
        {"stockMin", {2.0, QVariant()}, "Cannot be negative"},
        {"stock", {-1.0}, "Cannot be negative"},
        {"stock", {0.0}, ""},
    };
    for (const auto& c : cases) {
        FormControl* control = form.form()->control(QString::fromLatin1(c.control));
        for (const QVariant& value : c.values)
            control->setValue(value);
        control->setTouched(true);
        EXPECT_EQ(editor.errorTextOf(QString::fromLatin1(c.control)), QString::fromUtf8(c.message))
            << c.control;
    }
    // Submitting brings up the unit's message although the test never touched that control. The
    // price was left cleared, so the form is invalid for that reason too.
    editor.submit();
    EXPECT_EQ(editor.errorTextOf("unit"), QStringLiteral("Select a unit"));
}

TEST_F(IngredientEditorTest, UntouchedStoresAsZeroAndAStoredZeroPricePasses) {
    const Ingredient created = create("H1", 0.5);
    EXPECT_EQ(created.stock, 0);
    EXPECT_EQ(created.stockMin, 0);
    EXPECT_EQ(created.unit, UnitType::kg);

    // The zero price exists only in this copy, which opens the editor; the stored row keeps 0.5. A
    // 0 set in the control gives "Must be greater than 0", as the cases above show, but one the
    // form opens with does not.
    Ingredient free = created;
    free.unitaryPriceBuy = 0;
    IngredientEditor editor;
    editor.setServices(&services);
    editor.start(UpsertIngredientParam::fromIngredient(free));
    EXPECT_EQ(editor.title(), QStringLiteral("Editar Ingrediente"));
    EXPECT_TRUE(editor.form()->valid()) << "the price's minimum has not run";
}

TEST_F(IngredientEditorTest, AClearedStockBlocksSaving) {
    IngredientEditor editor;
    editor.setServices(&services);
    editor.startNew(QStringLiteral("H2"));
    EXPECT_FALSE(editor.tracker()->isDirty()) << "a prefilled code is clean";
    EXPECT_EQ(editor.saveLabel(), QStringLiteral("Crear Ingrediente"));
    IngredientForm& form = *editor.ingredientForm();
    form.nameControl()->setValue(QStringLiteral("Sal"));
    form.unitaryPriceBuyControl()->setValue(1.0);
    editor.chooseUnit(0);
    // The order matters: a stock never touched is stored as 0, while one filled in and then
    // cleared is an error.
    form.stockControl()->setValue(3.0);
    form.stockControl()->setValue(QVariant());
    editor.submit();
    // A blocked save has no signal to wait for here. The pause gives a write that should not
    // happen time to land before the table is read.
    QTest::qWait(50);
    EXPECT_EQ(editor.errorTextOf("stock"), QStringLiteral("Cannot be negative"));
    EXPECT_TRUE(test::resultOf(repositories.ingredientRepository()->getAll()).empty());
}

TEST_F(IngredientEditorTest, PriceLabelAndUnitSuffix) {
    setCurrentLanguage(AppLanguage::es);
    IngredientEditor editor;
    editor.startNew();
    EXPECT_EQ(editor.priceLabel(), QStringLiteral("Precio por Unidad"));
    EXPECT_EQ(editor.unitSuffix(), QString());
    editor.chooseUnit(1);
    EXPECT_EQ(editor.priceLabel(), QStringLiteral("Precio por kilogramo (kg)"));
    EXPECT_EQ(editor.unitSuffix(), QStringLiteral("kg"));

    // The order is that of the indexes chooseUnit takes, so the chooseUnit(1) of other cases means
    // kg. Moving a unit would change what those cases store.
    const QStringList abbreviations{"g", "kg", "lb", "ml", "l", "gal", "u"};
    for (int i = 0; i < abbreviations.size(); ++i) {
        editor.chooseUnit(i);
        EXPECT_EQ(editor.unitSuffix(), abbreviations[i]);
        EXPECT_EQ(editor.unitIndex(), i);
    }
}

TEST_F(IngredientEditorTest, ADuplicateCodeKeepsTheEditorOpen) {
    create("H3", 1);
    IngredientEditor editor;
    editor.setServices(&services);
    editor.startNew(QStringLiteral("H3"));
    editor.ingredientForm()->nameControl()->setValue(QStringLiteral("Otra"));
    editor.ingredientForm()->unitaryPriceBuyControl()->setValue(2.0);
    editor.chooseUnit(2);
    EXPECT_TRUE(saveFailure(editor).startsWith(QStringLiteral("Error")));
    // The failed save must leave the typed values in the form, so that the user can change the
    // code and try again.
    EXPECT_EQ(editor.ingredientForm()->nameControl()->value().toString(), QStringLiteral("Otra"));
}

// The editor never writes back the stock it opened with: a unit taken meanwhile stays taken.
TEST_F(IngredientEditorTest, SavingMovesTheStoredStockByTheDifference) {
    const Ingredient opened = create("H4", 1.0, 2.5);
    IngredientEditor editor;
    editor.setServices(&services);
    editor.start(UpsertIngredientParam::fromIngredient(opened));
    // Stock taken by someone else while the editor is open: the row drops from 2.5 to 1.5, and the
    // editor still shows 2.5.
    test::resultOf(repositories.ingredientRepository()->applyStockDelta(opened.id, -1.0));
    editor.ingredientForm()->stockControl()->setValue(3.0);
    EXPECT_EQ(saveFailure(editor).toStdString(), "");
    // The edit from 2.5 to 3.0 is a difference of +0.5, and 1.5 + 0.5 gives 2.0. Writing the
    // field's value itself would have given 3.0 and lost the unit taken meanwhile.
    EXPECT_DOUBLE_EQ(stored("H4").stock, 2.0);
}

// A new opening while a save runs: the write still lands and the busy state ends, but the new opening hears
// nothing of it and saves in turn.
TEST_F(IngredientEditorTest, ANewOpeningDuringASaveEndsItsBusyStateQuietly) {
    IngredientEditor editor;
    editor.setServices(&services);
    const auto open = [&editor](const char* code, const char* name) {
        editor.startNew(QString::fromLatin1(code));
        editor.ingredientForm()->nameControl()->setValue(QString::fromLatin1(name));
        editor.ingredientForm()->unitaryPriceBuyControl()->setValue(1.0);
        editor.chooseUnit(1);
    };
    open("H5", "Harina");
    QSignalSpy saved(&editor, &IngredientEditor::saved);
    QSignalSpy failed(&editor, &IngredientEditor::failed);
    editor.submit();
    // Without a save still running at this point, the second opening would prove nothing.
    ASSERT_TRUE(editor.busy());
    open("H6", "Sal");
    // The first save must send neither signal after the new opening, so the end of the busy state
    // is the only thing to wait for.
    EXPECT_TRUE(waitUntil([&] { return !editor.busy(); }));
    EXPECT_TRUE(saved.isEmpty() && failed.isEmpty());
    EXPECT_EQ(stored("H5").name, QStringLiteral("Harina"));
    EXPECT_EQ(saveFailure(editor).toStdString(), "");
    EXPECT_EQ(stored("H6").name, QStringLiteral("Sal"));
}

TEST(IngredientFormModelTest, ValueMembers) {
    IngredientFormModel model;
    model.name = QStringLiteral("Sal");
    model.stock = 1.5;
    // Two parameters built apart from equal parts must be equal and have the same hash. In the
    // text form an unset stockMin reads null, while the untouched price shows its default 0.0.
    const UpsertIngredientParam param{QStringLiteral("i1"), model};
    EXPECT_EQ(param, (UpsertIngredientParam{QStringLiteral("i1"), model}));
    EXPECT_EQ(qHash(param), qHash(UpsertIngredientParam{QStringLiteral("i1"), model}));
    EXPECT_TRUE(param.toString().startsWith(
        QStringLiteral("UpsertIngredientParam(id: i1, ingredient: IngredientFormModel(name: Sal, code: , "
                       "unitaryPriceBuy: 0.0, stock: 1.5, stockMin: null")))
        << param.toString().toStdString();
}

} // namespace
} // namespace brixo::ingredients
