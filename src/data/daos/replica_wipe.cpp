#include "data/daos/replica_wipe.h"

#include "data/database/connection.h"

#include <array>

namespace brixo {

namespace {

// Each table before the tables it refers to.
constexpr std::array childrenFirst{
    "comanda_items", "comandas",       "pre_sales",         "cart_items",    "cart_instances",
    "product_ingredients", "user_areas", "audit_logs",       "exchange_rates", "stock_movements",
    "mermas",        "sale_return_items", "sale_returns",    "purchase_items", "purchases",
    "sale_items",    "sales",          "expenses",          "suppliers",     "customers",
    "ingredients",   "currencies",     "products",          "product_categories", "working_turns",
    "areas",         "permissions",    "users"};

constexpr std::array unreferenced{"expense_categories", "fixed_expenses", "taxes", "payment_methods"};

} // namespace

void clearReplicatedTables(Connection& connection, const QStringList& keptSettings) {
    for (const char* table : childrenFirst)
        connection.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    QString keep;
    std::vector<SqlValue> keys;
    for (const QString& key : keptSettings) {
        keep += keep.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        keys.emplace_back(key);
    }
    connection.execute(keep.isEmpty() ? QStringLiteral("DELETE FROM app_settings")
                                      : QStringLiteral("DELETE FROM app_settings WHERE key NOT IN (") + keep +
                                            QLatin1Char(')'),
                       keys);
    for (const char* table : unreferenced)
        connection.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

} // namespace brixo
