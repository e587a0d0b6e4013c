#pragma once

#include "data/daos/dao_support.h"
#include "data/daos/stock_item_name.h"
#include "data/records/ingredient.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Ingredient stock is real, so a guarded change accepts a result down to this much below zero (the
// rounding of 0.1 × 3) and stores it as 0.
inline constexpr double ingredientStockTolerance = 1e-9;

// The raw materials that recipes consume, with real stock in their own unit. Runs on the database worker.
class IngredientsDao {
public:
    QString createIngredient(Connection& connection, const IngredientsCompanion& companion) const;
    bool updateIngredient(Connection& connection, const IngredientsCompanion& companion) const;
    int deleteById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<Ingredient> getById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<Ingredient> getByCode(Connection& connection, const QString& code) const;
    // Newest first.
    [[nodiscard]] std::vector<Ingredient> getAll(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Ingredient>> watchAll() const;
    // Every ingredient's id, name and unit, pictures left out.
    [[nodiscard]] std::vector<StockItemName> getNames(Connection& connection) const;
    // The query folded by TextNormalizer; the stored name only lower-cased by the database.
    [[nodiscard]] std::vector<Ingredient> filterByName(Connection& connection, const QString& query) const;

    // Guarded signed change (within the tolerance); false when short or unknown, nothing changed then.
    [[nodiscard]] bool applyStockDelta(Connection& connection, const QString& id, double delta) const;
    // Unguarded; neither touches updated_at.
    void increaseStock(Connection& connection, const QString& id, double amount) const;
    void decreaseStock(Connection& connection, const QString& id, double amount) const;
    [[nodiscard]] bool isStockNonNegative(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<QString> getIngredientInUseReason(Connection& connection,
                                                                  const QString& id) const;
};

} // namespace brixo
