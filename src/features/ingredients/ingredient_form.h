#pragma once

#include "core/forms/form_group.h"
#include "features/ingredients/ingredient_form_model.h"

#include <QObject>
#include <QPointer>
#include <optional>

namespace brixo::ingredients {

// The typed view of an ingredient form group: one control per field of IngredientFormModel, keyed by the
// field's name; "unit" holds the unit's stored name.
class IngredientForm {
public:
    IngredientForm(FormGroup* form, std::optional<IngredientFormModel> initial);

    // The controls of a model, or all empty without one; the validators are those of creation.
    static void formElements(FormGroup& form, const std::optional<IngredientFormModel>& model);

    [[nodiscard]] FormGroup* form() const { return m_form; }
    [[nodiscard]] FormControl* nameControl() const;
    [[nodiscard]] FormControl* codeControl() const;
    [[nodiscard]] FormControl* unitaryPriceBuyControl() const;
    [[nodiscard]] FormControl* stockControl() const;
    [[nodiscard]] FormControl* stockMinControl() const;
    [[nodiscard]] FormControl* unitControl() const;
    [[nodiscard]] FormControl* descriptionControl() const;
    [[nodiscard]] FormControl* imagesControl() const;
    [[nodiscard]] bool containsStock() const;
    [[nodiscard]] bool containsStockMin() const;
    [[nodiscard]] bool containsDescription() const;
    [[nodiscard]] bool containsImages() const;
    // The unit chosen, if any.
    [[nodiscard]] std::optional<UnitType> unit() const;

    // Logs a warning first when the form is invalid.
    [[nodiscard]] IngredientFormModel model() const;
    [[nodiscard]] IngredientFormModel rawModel() const;
    void updateValue(const IngredientFormModel& model);
    void commitInitial(std::optional<IngredientFormModel> model = std::nullopt);
    [[nodiscard]] const std::optional<IngredientFormModel>& initial() const { return m_initial; }

private:
    [[nodiscard]] FormControl* control(const char* name) const;

    QPointer<FormGroup> m_form;
    std::optional<IngredientFormModel> m_initial;
};

// Owns the form group of one opening of the ingredient editor; a different model overwrites the form and
// becomes its initial model, an equal one keeps what was typed.
class IngredientFormBuilder {
public:
    IngredientFormBuilder(std::optional<IngredientFormModel> model, QObject* owner);
    ~IngredientFormBuilder();
    IngredientFormBuilder(const IngredientFormBuilder&) = delete;
    IngredientFormBuilder& operator=(const IngredientFormBuilder&) = delete;

    void rebuild(const std::optional<IngredientFormModel>& model);
    [[nodiscard]] IngredientForm& form() { return m_ingredientForm; }
    [[nodiscard]] FormGroup* group() const { return m_group; }

private:
    QPointer<FormGroup> m_group;
    std::optional<IngredientFormModel> m_model;
    IngredientForm m_ingredientForm;
};

} // namespace brixo::ingredients
