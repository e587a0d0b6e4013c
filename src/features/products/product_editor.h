#pragma once

#include "features/catalogue_editing/catalogue_editor.h"
#include "features/products/product_form.h"
#include "features/products/suggested_price.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brixo {
class InventoryItemListModel;
} // namespace brixo

namespace brixo::products {

// One opening of the product editor: its form, the recipe lines, the production cost, the suggested sale
// price of a new product and the save. Start it with startNew, startEdit or startStored (a
// ProductViewModel for startEdit, whose recipe the editor shows and keeps) before binding.
class ProductEditor : public CatalogueEditor {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/components/inventory_item_list_model.h")
    Q_PROPERTY(bool hasIngredients READ hasIngredients NOTIFY recipeChanged)
    Q_PROPERTY(QString buyPriceLabel READ buyPriceLabel NOTIFY recipeChanged)
    Q_PROPERTY(QString buyPriceInfo READ buyPriceInfo NOTIFY recipeChanged)
    Q_PROPERTY(QVariantList recipeLines READ recipeLines NOTIFY recipeChanged)
    Q_PROPERTY(brixo::InventoryItemListModel* ingredientChoices READ ingredientChoices CONSTANT)
    Q_PROPERTY(bool ingredientsLoading READ ingredientsLoading NOTIFY ingredientsLoadingChanged)
    Q_PROPERTY(QVariantList areaChoices READ areaChoices NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY choicesChanged)

public:
    explicit ProductEditor(QObject* parent = nullptr);
    ~ProductEditor() override;

    [[nodiscard]] FormGroup* form() const override;
    [[nodiscard]] bool hasIngredients() const { return m_hasIngredients; }
    [[nodiscard]] QString buyPriceLabel() const;
    [[nodiscard]] QString buyPriceInfo() const;
    [[nodiscard]] QVariantList recipeLines() const;
    [[nodiscard]] InventoryItemListModel* ingredientChoices() const { return m_ingredientChoices; }
    [[nodiscard]] bool ingredientsLoading() const { return m_ingredientsLoading; }
    [[nodiscard]] QVariantList areaChoices() const { return m_areaChoices; }
    [[nodiscard]] QVariantList categoryChoices() const { return m_categoryChoices; }
    [[nodiscard]] ProductForm* productForm() const;

    // A new product is active from the start.
    void startNew(const QString& prefillCode = {}) override;
    void startEdit(const QVariant& product) override;
    void start(std::optional<UpsertProductParam> param, const QString& prefillCode = {});

    // The picked row of ingredientChoices.
    Q_INVOKABLE void pickIngredient(int row);
    // A second pick of one ingredient adds 1 to its line instead of making another.
    void addIngredient(const IngredientViewModel& ingredient);
    Q_INVOKABLE void removeLine(int index);
    // The figures of the suggested sale price, once read; a new product's price follows them from now on.
    void setSuggestedPriceData(SuggestedPriceData data);

signals:
    void recipeChanged();
    void ingredientsLoadingChanged();
    void choicesChanged();

protected:
    [[nodiscard]] Texts texts() const override;
    // The row and its recipe, each line's ingredient as stored now.
    [[nodiscard]] QCoro::Task<bool> startStoredItem(QString id) override;
    [[nodiscard]] SaveCommand saveCommand() const override;

private:
    void connectForm();
    // Each recipe line's quantity control, which stays the line's while it exists.
    [[nodiscard]] QList<const QObject*> lineQuantities() const;
    void onIngredientsChanged();
    void recalculateProductionCost();
    void recalculateSuggestedPrice();
    [[nodiscard]] QCoro::Task<> loadIngredients();
    [[nodiscard]] QCoro::Task<> loadChoices();
    [[nodiscard]] QCoro::Task<> loadSuggestedPrice();

    std::unique_ptr<ProductFormBuilder> m_builder;
    std::optional<UpsertProductParam> m_param;
    InventoryItemListModel* m_ingredientChoices;
    QVariantList m_areaChoices;
    QVariantList m_categoryChoices;
    std::optional<SuggestedPriceData> m_suggested;
    QList<const QObject*> m_shownLines;
    bool m_hasIngredients = false;
    bool m_userEditedPriceSell = false;
    bool m_writingPriceSell = false;
    bool m_ingredientsLoading = true;
};

} // namespace brixo::products
