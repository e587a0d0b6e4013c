#pragma once

#include "data/enums/brixo_modules.h"
#include "data/records/json_value.h"

#include <QList>
#include <QString>

namespace brixo {

struct AppSetting;
struct Area;
struct AuditLog;
struct CartInstance;
struct CartItem;
struct Comanda;
struct ComandaItem;
struct Currency;
struct Customer;
struct ExchangeRate;
struct Expense;
struct ExpenseCategory;
struct FixedExpense;
struct Ingredient;
struct Merma;
struct PaymentMethod;
struct PreSale;
struct Product;
struct ProductCategory;
struct ProductIngredient;
struct Purchase;
struct PurchaseItem;
struct Sale;
struct SaleItem;
struct SaleReturn;
struct SaleReturnItem;
struct StockMovement;
struct Supplier;
struct Tax;
struct User;
struct UserArea;
struct WorkingTurn;

// The entity JSON of one stored row as the sync protocol carries it: every key always present in a fixed
// order, dates as local ISO-8601 text, enumerations by name. Without includeImages the "images" key is
// left out altogether.
[[nodiscard]] Json productToJson(const Product& row, bool includeImages = true);
[[nodiscard]] Json currencyToJson(const Currency& row);
[[nodiscard]] Json ingredientToJson(const Ingredient& row, bool includeImages = true);
// Never carries the password. The modules are read apart, from the permission rows.
[[nodiscard]] Json userToJson(const User& row, const QList<BrixoModules>& modules);
[[nodiscard]] Json saleToJson(const Sale& row);
[[nodiscard]] Json saleItemToJson(const SaleItem& row);
[[nodiscard]] Json workingTurnToJson(const WorkingTurn& row);
[[nodiscard]] Json customerToJson(const Customer& row);
[[nodiscard]] Json supplierToJson(const Supplier& row);
[[nodiscard]] Json expenseToJson(const Expense& row);
[[nodiscard]] Json purchaseToJson(const Purchase& row);
[[nodiscard]] Json purchaseItemToJson(const PurchaseItem& row);
[[nodiscard]] Json saleReturnToJson(const SaleReturn& row);
[[nodiscard]] Json saleReturnItemToJson(const SaleReturnItem& row);
[[nodiscard]] Json stockMovementToJson(const StockMovement& row);
[[nodiscard]] Json appSettingToJson(const QString& key, const QString& value);
[[nodiscard]] Json areaToJson(const Area& row);
[[nodiscard]] Json comandaToJson(const Comanda& row);
[[nodiscard]] Json comandaItemToJson(const ComandaItem& row);
[[nodiscard]] Json userAreaToJson(const UserArea& row);
[[nodiscard]] Json preSaleToJson(const PreSale& row);
[[nodiscard]] Json mermaToJson(const Merma& row);
[[nodiscard]] Json expenseCategoryToJson(const ExpenseCategory& row);
[[nodiscard]] Json cartInstanceToJson(const CartInstance& row);
[[nodiscard]] Json cartItemToJson(const CartItem& row);
[[nodiscard]] Json fixedExpenseToJson(const FixedExpense& row);
[[nodiscard]] Json paymentMethodToJson(const PaymentMethod& row);
[[nodiscard]] Json taxToJson(const Tax& row);
// The same keys as an expense category.
[[nodiscard]] Json productCategoryToJson(const ProductCategory& row);
[[nodiscard]] Json exchangeRateToJson(const ExchangeRate& row);
[[nodiscard]] Json auditLogToJson(const AuditLog& row);
// No "id": the link is named by the product id, "|" and the ingredient id.
[[nodiscard]] Json productIngredientToJson(const ProductIngredient& row);

} // namespace brixo
