#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/components/platform_image.h"

#include <QList>
#include <QString>
#include <optional>

namespace brixo {
struct Product;
}

namespace brixo::products {

// One recipe line: how much of the ingredient, in its own unit, one unit of the product uses.
struct ProductIngredientFormModel {
    IngredientViewModel ingredient;
    double quantity = 0;

    [[nodiscard]] QString toString() const;
    friend bool operator==(const ProductIngredientFormModel&, const ProductIngredientFormModel&) = default;
};

// The product editor's values.
struct ProductFormModel {
    QString name;
    QString code;
    double priceBuy = 0;
    double priceSell = 0;
    qint64 stock = 0;
    qint64 stockMin = 0;
    std::optional<QString> description;
    std::optional<QList<PlatformImage>> images;
    std::optional<QString> areaId;
    std::optional<QString> categoryId;
    bool active = true;
    QList<ProductIngredientFormModel> ingredients;

    // A stored row carries no recipe: the model's is empty.
    [[nodiscard]] static ProductFormModel fromProduct(const Product& product);
    // With the view model's recipe, in order, when it was loaded with it.
    [[nodiscard]] static ProductFormModel fromProductViewModel(const ProductViewModel& product);
    [[nodiscard]] QString toString() const;
    friend bool operator==(const ProductFormModel&, const ProductFormModel&) = default;
};

// The product editor's argument for a stored product.
struct UpsertProductParam {
    QString id;
    ProductFormModel product;

    [[nodiscard]] static UpsertProductParam fromProduct(const Product& product);
    [[nodiscard]] static UpsertProductParam fromProductViewModel(const ProductViewModel& product);
    [[nodiscard]] QString toString() const;
    friend bool operator==(const UpsertProductParam&, const UpsertProductParam&) = default;
};

[[nodiscard]] size_t qHash(const ProductIngredientFormModel& line, size_t seed = 0);
[[nodiscard]] size_t qHash(const ProductFormModel& model, size_t seed = 0);
[[nodiscard]] size_t qHash(const UpsertProductParam& param, size_t seed = 0);

} // namespace brixo::products
