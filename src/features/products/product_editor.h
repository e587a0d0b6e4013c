#pragma once

#include "data/providers/catalogue_editing.h"
#include "features/products/product_form.h"
#include "features/products/suggested_price.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brixo {
class DirtyTracker;
class InventoryItemListModel;
struct Product;
} // namespace brixo

namespace brixo::products {

// One opening of the product editor: its form, the recipe lines, the production cost, the suggested sale
// price of a new product and the save. Start it with startNew, startEdit or startStored before binding.
class ProductEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("data/providers/catalogue_editing.h")
    Q_MOC_INCLUDE("core/forms/form_group.h")
    Q_MOC_INCLUDE("core/components/dirty_tracker.h")
    Q_MOC_INCLUDE("core/components/inventory_item_list_model.h")
    Q_PROPERTY(brixo::CatalogueEditing* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(brixo::FormGroup* form READ form NOTIFY formChanged)
    Q_PROPERTY(brixo::DirtyTracker* tracker READ tracker NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString title READ title NOTIFY formChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY formChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY formChanged)
    Q_PROPERTY(bool hasIngredients READ hasIngredients NOTIFY recipeChanged)
    Q_PROPERTY(QString buyPriceLabel READ buyPriceLabel NOTIFY recipeChanged)
    Q_PROPERTY(QString buyPriceInfo READ buyPriceInfo NOTIFY recipeChanged)
    Q_PROPERTY(QVariantList recipeLines READ recipeLines NOTIFY recipeChanged)
    Q_PROPERTY(brixo::InventoryItemListModel* ingredientChoices READ ingredientChoices CONSTANT)
    Q_PROPERTY(bool ingredientsLoading READ ingredientsLoading NOTIFY ingredientsLoadingChanged)
    Q_PROPERTY(QVariantList areaChoices READ areaChoices NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY choicesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ProductEditor(QObject* parent = nullptr);
    ~ProductEditor() override;

    [[nodiscard]] CatalogueEditing* services() const { return m_services; }
    void setServices(CatalogueEditing* services);
    [[nodiscard]] FormGroup* form() const;
    [[nodiscard]] DirtyTracker* tracker() const;
    [[nodiscard]] bool editing() const { return m_param.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString saveLabel() const;
    [[nodiscard]] bool hasIngredients() const { return m_hasIngredients; }
    [[nodiscard]] QString buyPriceLabel() const;
    [[nodiscard]] QString buyPriceInfo() const;
    [[nodiscard]] QVariantList recipeLines() const;
    [[nodiscard]] InventoryItemListModel* ingredientChoices() const { return m_ingredientChoices; }
    [[nodiscard]] bool ingredientsLoading() const { return m_ingredientsLoading; }
    [[nodiscard]] QVariantList areaChoices() const { return m_areaChoices; }
    [[nodiscard]] QVariantList categoryChoices() const { return m_categoryChoices; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] ProductForm* productForm() const;

    // A new product, active, with the code when one is given (a scan or a search text).
    Q_INVOKABLE void startNew(const QString& prefillCode = {});
    // A product of the lists: a ProductViewModel, whose recipe the editor shows and keeps.
    Q_INVOKABLE void startEdit(const QVariant& product);
    // A stored product by id: its row and its recipe are read first, then the editor starts; ready() tells
    // when. An id that matches nothing starts a new product.
    Q_INVOKABLE void startStored(const QString& productId);
    void start(std::optional<UpsertProductParam> param, const QString& prefillCode = {});

    // The picked row of ingredientChoices.
    Q_INVOKABLE void pickIngredient(int row);
    // A second pick of one ingredient adds 1 to its line instead of making another.
    void addIngredient(const IngredientViewModel& ingredient);
    Q_INVOKABLE void removeLine(int index);
    // saved() on success; failed(message) otherwise, the values kept. An invalid form shows its errors.
    Q_INVOKABLE void submit();
    // The figures of the suggested sale price, once read; a new product's price follows them from now on.
    void setSuggestedPriceData(SuggestedPriceData data);

signals:
    void servicesChanged();
    void formChanged();
    void recipeChanged();
    void ingredientsLoadingChanged();
    void choicesChanged();
    void busyChanged();
    void ready();
    void saved();
    void failed(const QString& message);

private:
    void connectForm();
    // Each recipe line's quantity control, which stays the line's while it exists.
    [[nodiscard]] QList<const QObject*> lineQuantities() const;
    void onIngredientsChanged();
    void recalculateProductionCost();
    void recalculateSuggestedPrice();
    void setBusy(bool busy);
    [[nodiscard]] QCoro::Task<> loadIngredients();
    [[nodiscard]] QCoro::Task<> loadChoices();
    [[nodiscard]] QCoro::Task<> loadSuggestedPrice();
    [[nodiscard]] QCoro::Task<> openStored(QString productId);
    [[nodiscard]] QCoro::Task<> save(ProductFormModel values);

    QPointer<CatalogueEditing> m_services;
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
    bool m_busy = false;
    int m_generation = 0;
};

} // namespace brixo::products
