/*
 * Value types for the stock items the screens show: an ingredient, a product, and the recipe lines
 * that link a product to ingredients. They are built from stored records by the static factories
 * and compare by value, member by member. A variant of product and ingredient lets one list hold
 * both kinds. The matching qHash overloads let them serve as keys in Qt's hash containers.
 */
#pragma once

#include "core/components/platform_image.h"
#include "data/enums/unit_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace brixo {

// Forward declarations are enough here because the factories take the records by reference; their
// full definitions are needed where the factories are implemented.
struct Product;
struct Ingredient;
struct ProductIngredientsModel;

struct IngredientViewModel {
    QString id;
    QString name;
    QString code;
    double unitaryPriceBuy = 0;
    UnitType unit = UnitType::piece;
    double stock = 0;
    double stockMin = 0;
    std::optional<QString> description;
    // Absent and empty are different values for the equality operator, although hasImages()
    // answers false for both.
    std::optional<QList<PlatformImage>> images;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    [[nodiscard]] static IngredientViewModel fromIngredient(const Ingredient& ingredient);
    // Strictly below the minimum: with a minimum of 5, a stock of 5 is not low and 4.99 is.
    [[nodiscard]] bool isStockMin() const { return stock < stockMin; }
    [[nodiscard]] bool hasImages() const { return images && !images->isEmpty(); }
    bool operator==(const IngredientViewModel&) const = default;
};

// One recipe line: how much of the ingredient, in its unit, one unit of the product uses.
struct ProductIngredientsModel {
    IngredientViewModel ingredient;
    double quantity = 0;

    [[nodiscard]] static ProductIngredientsModel fromProductIngredient(const Ingredient& ingredient,
                                                                       double quantity);
    bool operator==(const ProductIngredientsModel&) const = default;
};

struct ProductViewModel {
    QString id;
    QString name;
    QString code;
    double unitaryPriceBuy = 0;
    double unitaryPriceSell = 0;
    // Products are counted in whole units, unlike the double used for ingredients, so code that
    // handles both has to convert or branch.
    qint64 stock = 0;
    qint64 stockMin = 0;
    std::optional<QString> description;
    std::optional<QList<PlatformImage>> images;
    std::optional<QString> areaId;
    std::optional<QString> categoryId;
    bool active = true;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    // Present only when the recipe was loaded with the product.
    std::optional<QList<ProductIngredientsModel>> ingredients;

    [[nodiscard]] static ProductViewModel
    fromProduct(const Product& product, std::optional<QList<ProductIngredientsModel>> ingredients);
    // Leaves the recipe absent, which is not the same as a product loaded with an empty recipe.
    [[nodiscard]] static ProductViewModel fromEntity(const Product& product) {
        return fromProduct(product, {});
    }
    [[nodiscard]] bool isStockMin() const { return stock < stockMin; }
    [[nodiscard]] bool hasImages() const { return images && !images->isEmpty(); }
    bool operator==(const ProductViewModel&) const = default;
};

// A stock item of either kind; code tells the kinds apart by the alternative held.
using InventoryItemViewModel = std::variant<ProductViewModel, IngredientViewModel>;

// Declared in the namespace of the types so that Qt's containers find them by argument-dependent
// lookup.
[[nodiscard]] size_t qHash(const IngredientViewModel& item, size_t seed = 0);
[[nodiscard]] size_t qHash(const ProductIngredientsModel& line, size_t seed = 0);
[[nodiscard]] size_t qHash(const ProductViewModel& item, size_t seed = 0);

} // namespace brixo
