#pragma once

#include "data/enums/stock_entity_type.h"
#include "data/enums/unit_type.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace brixo {

// Declaration order is the order of the status filter's values after "all".
enum class InventoryStockStatus { inStock, lowStock, outOfStock, inactive };
enum class InventoryStockStatusFilter { all, inStock, lowStock, outOfStock, inactive };
enum class InventoryStockTypeFilter { all, product, ingredient };

// In the language current at the call.
[[nodiscard]] QString label(InventoryStockStatus value);
[[nodiscard]] QString label(InventoryStockStatusFilter value);
[[nodiscard]] QString label(InventoryStockTypeFilter value);

// A product or an ingredient as a row of the stock report.
struct InventoryStockItem {
    QString id;
    StockEntityType entityType = StockEntityType::product;
    QString name;
    QString code;
    double stock = 0.0; // whole for products
    double stockMin = 0.0;
    double unitCost = 0.0;
    bool isActive = true;         // ingredients are always active
    std::optional<UnitType> unit; // none for products

    [[nodiscard]] static InventoryStockItem fromProduct(const Product& product);
    [[nodiscard]] static InventoryStockItem fromIngredient(const Ingredient& ingredient);

    [[nodiscard]] double stockValue() const { return stock * unitCost; }
    // The unit's label; "Unidad" for a product.
    [[nodiscard]] QString unitLabel() const;
    // Inactive first, then out of stock at 0 or below, then low stock at or below the minimum.
    [[nodiscard]] InventoryStockStatus status() const;

    friend bool operator==(const InventoryStockItem&, const InventoryStockItem&) = default;
};

[[nodiscard]] size_t qHash(const InventoryStockItem& item, size_t seed = 0);

// The products, then the ingredients, each in the order given.
[[nodiscard]] std::vector<InventoryStockItem> joinStockItems(const std::vector<Product>& products,
                                                             const std::vector<Ingredient>& ingredients);

struct InventoryStockFilterState {
    QString searchQuery; // as typed; the test trims it
    InventoryStockStatusFilter status = InventoryStockStatusFilter::all;
    InventoryStockTypeFilter type = InventoryStockTypeFilter::all;

    friend bool operator==(const InventoryStockFilterState&, const InventoryStockFilterState&) = default;
};

// What the search looks in, accents and case folded: the name, the code, the type label, the unit label
// and the status label, in the language current at the call. Kept per item, so a keystroke only compares.
struct StockSearchTexts {
    std::array<QString, 5> texts;
};
[[nodiscard]] StockSearchTexts stockSearchTexts(const InventoryStockItem& item);

// The type, the status and the search.
[[nodiscard]] bool passesFilter(const InventoryStockItem& item, const InventoryStockFilterState& filter);
[[nodiscard]] std::vector<InventoryStockItem> filterStockItems(const std::vector<InventoryStockItem>& items,
                                                               const InventoryStockFilterState& filter);
// The same over texts made for the items, one per item in their order.
[[nodiscard]] std::vector<InventoryStockItem> filterStockItems(const std::vector<InventoryStockItem>& items,
                                                               const std::vector<StockSearchTexts>& texts,
                                                               const InventoryStockFilterState& filter);

} // namespace brixo
