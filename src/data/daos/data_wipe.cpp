/*
 * Clears the database by walking one constant list of table names, which wipedTables also hands
 * out, so readers of the list see the names and order the wipe uses.
 */
#include "data/daos/data_wipe.h"

#include "data/database/connection.h"

#include <QString>
#include <array>

namespace brixo {

namespace {

// Each table before the tables it refers to; the users' two tables come last.
constexpr std::array wipeOrder{
    "comanda_items", "comandas",        "pre_sales",          "sale_return_items",  "sale_returns",
    "sale_items",    "sales",           "purchase_items",     "purchases",          "stock_movements",
    "mermas",        "expenses",        "fixed_expenses",     "expense_categories", "audit_logs",
    "sync_logs",     "command_results", "cart_items",         "cart_instances",     "product_ingredients",
    "user_areas",    "payment_methods", "working_turns",      "customers",          "suppliers",
    "app_settings",  "products",        "product_categories", "ingredients",        "areas",
    "taxes",         "exchange_rates",  "currencies",         "permissions",        "users",
};
// Length of the tail that preserveUsers cuts off, so permissions and users must stay the last two
// entries of wipeOrder.
constexpr std::size_t usersTables = 2;

} // namespace

std::span<const char* const> wipedTables() {
    return wipeOrder;
}

void deleteAll(Connection& connection, bool preserveUsers) {
    // All 35 tables, or 33 with preserveUsers, which ends the loop after currencies.
    const std::size_t count = wipeOrder.size() - (preserveUsers ? usersTables : 0);
    for (std::size_t i = 0; i < count; ++i)
        connection.execute(QStringLiteral("DELETE FROM ") + QLatin1String(wipeOrder[i]));
    // SQLite keeps this counter when rows are deleted. Left at 41, the next row would take 42;
    // raised to 42, it takes 43, and the unused 42 is the gap.
    connection.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'sync_logs'"));
}

} // namespace brixo
