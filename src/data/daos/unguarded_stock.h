#pragma once

#include <QString>

namespace brixo {

class Connection;

// Unguarded signed stock changes that also stamp updated_at: giving back what a document took, or taking
// out again what it gave, where stock may end below zero. Guarded changes are ProductsDao's and
// IngredientsDao's applyStockDelta.
void addProductStock(Connection& connection, const QString& productId, qint64 delta);
void addIngredientStock(Connection& connection, const QString& ingredientId, double delta);

} // namespace brixo
