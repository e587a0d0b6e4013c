#pragma once

namespace brixo {

class CustomActionTable;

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
