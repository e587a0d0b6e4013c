#pragma once

#include <QString>

namespace brixo {

class CustomActionTable;
struct CustomActionCall;
struct CustomActionOutcome;

// The product and every ingredient of its recipe, whose stock moves with it, to be re-read.
void addProductAndRecipe(const CustomActionCall& call, const QString& productId,
                         CustomActionOutcome& outcome);
// Reserves the product's units, failing "Stock insuficiente para " + id when they are not there, and re-reads
// the product and its recipe.
void reserveProductUnits(const CustomActionCall& call, const QString& productId, qint64 quantity,
                         CustomActionOutcome& outcome);

// Stock and recipe of products ("product") and the stock of ingredients ("ingredient").
void addProductActions(CustomActionTable& table);
void addIngredientActions(CustomActionTable& table);
// The documents that move stock: manual movements, waste records, returns and purchases.
void addStockMovementActions(CustomActionTable& table);
void addMermaActions(CustomActionTable& table);
void addReturnActions(CustomActionTable& table);
void addPurchaseActions(CustomActionTable& table);

// All of the above.
void addStockActions(CustomActionTable& table);

} // namespace brixo
