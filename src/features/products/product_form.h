#pragma once

#include "core/forms/form_group.h"
#include "features/products/product_form_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

namespace brixo::products {

// One recipe line of a product form: the line group "ingredients.<index>".
class ProductIngredientFormModelForm {
public:
    ProductIngredientFormModelForm(FormGroup* form, int index);

    [[nodiscard]] QString path() const;
    [[nodiscard]] FormGroup* currentForm() const;
    [[nodiscard]] FormControl* ingredientControl() const;
    [[nodiscard]] FormControl* quantityControl() const;
    // Logs a warning first when the line is invalid; an empty quantity reads 0.
    [[nodiscard]] ProductIngredientFormModel model() const;
    [[nodiscard]] ProductIngredientFormModel rawModel() const;

private:
    QPointer<FormGroup> m_form;
    int m_index;
};

// The typed view of a product form group: one control per field of ProductFormModel, keyed by the field's
// name, and the recipe as the array "ingredients" of line groups ("ingredient", "quantity").
class ProductForm {
public:
    ProductForm(FormGroup* form, std::optional<ProductFormModel> initial);

    // The controls of a model, or all empty without one; the validators are those of creation.
    static void formElements(FormGroup& form, const std::optional<ProductFormModel>& model);

    [[nodiscard]] FormGroup* form() const { return m_form; }
    [[nodiscard]] FormControl* nameControl() const;
    [[nodiscard]] FormControl* codeControl() const;
    [[nodiscard]] FormControl* priceBuyControl() const;
    [[nodiscard]] FormControl* priceSellControl() const;
    [[nodiscard]] FormControl* stockControl() const;
    [[nodiscard]] FormControl* stockMinControl() const;
    [[nodiscard]] FormControl* descriptionControl() const;
    [[nodiscard]] FormControl* imagesControl() const;
    [[nodiscard]] FormControl* areaIdControl() const;
    [[nodiscard]] FormControl* categoryIdControl() const;
    [[nodiscard]] FormControl* activeControl() const;
    [[nodiscard]] FormArray* ingredientsControl() const;
    [[nodiscard]] bool containsDescription() const;
    [[nodiscard]] bool containsImages() const;
    [[nodiscard]] bool containsAreaId() const;
    [[nodiscard]] bool containsCategoryId() const;
    [[nodiscard]] QList<ProductIngredientFormModelForm> ingredientsProductIngredientFormModelForm() const;

    // The values as a model: an empty stock or minimum reads 0, an empty "active" true. Logs a warning first
    // when the form is invalid, since required fields then read as defaults.
    [[nodiscard]] ProductFormModel model() const;
    [[nodiscard]] ProductFormModel rawModel() const;
    // Writes every value of the model, the recipe lines included, emitting the changes.
    void updateValue(const ProductFormModel& model);
    void commitInitial(std::optional<ProductFormModel> model = std::nullopt);
    [[nodiscard]] const std::optional<ProductFormModel>& initial() const { return m_initial; }
    void addIngredientsItem(const ProductIngredientFormModel& line);

private:
    [[nodiscard]] FormControl* control(const char* name) const;

    QPointer<FormGroup> m_form;
    std::optional<ProductFormModel> m_initial;
};

// Owns the form group of one opening of the product editor. A new model that differs from the last one
// is written into the form and becomes its initial model; an equal one keeps what the user typed.
class ProductFormBuilder {
public:
    // The group is owner's child, so that QML never takes it over; the builder deletes it.
    ProductFormBuilder(std::optional<ProductFormModel> model, QObject* owner);
    ~ProductFormBuilder();
    ProductFormBuilder(const ProductFormBuilder&) = delete;
    ProductFormBuilder& operator=(const ProductFormBuilder&) = delete;

    void rebuild(const std::optional<ProductFormModel>& model);
    [[nodiscard]] ProductForm& form() { return m_productForm; }
    [[nodiscard]] FormGroup* group() const { return m_group; }

private:
    QPointer<FormGroup> m_group;
    std::optional<ProductFormModel> m_model;
    ProductForm m_productForm;
};

} // namespace brixo::products
