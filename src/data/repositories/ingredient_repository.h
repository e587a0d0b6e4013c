#pragma once

#include "data/daos/stock_item_name.h"
#include "data/records/ingredient.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// Edits leave the stock as stored: a form that changes the stock applies the difference through
// applyStockDelta, so a sale made while the form was open is not undone.
class IngredientRepository : public ReadOnlyRepository<Ingredient>,
                             public WatchableRepository<Ingredient>,
                             public WriteRepository<Ingredient> {
public:
    [[nodiscard]] virtual QCoro::Task<bool> isStockNonNegative(QString id) = 0;
    // Every ingredient's id, name and unit, for the lists of stock documents; no pictures are read.
    [[nodiscard]] virtual QCoro::Task<std::vector<StockItemName>> getNames() = 0;
    // Guarded signed change of the stock; a change that would take it below zero is refused with
    // "Stock insuficiente para el ingrediente " and the id, changing nothing.
    [[nodiscard]] virtual QCoro::Task<> applyStockDelta(QString id, double delta) = 0;
};

} // namespace brixo
