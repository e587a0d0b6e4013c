/*
 * Empties the replicated tables with one DELETE each: first those that refer to one another, then
 * the settings that are not to be kept, and last the tables that need no order.
 */
#include "data/daos/replica_wipe.h"

#include "data/database/connection.h"

namespace brixo {

namespace {

// Each table before the tables it refers to.
const char* const childrenFirst =
    "comanda_items comandas pre_sales cart_items cart_instances product_ingredients user_areas audit_logs "
    "exchange_rates stock_movements mermas sale_return_items sale_returns purchase_items purchases "
    "sale_items "
    "sales expenses suppliers customers ingredients currencies products product_categories working_turns "
    "areas "
    "permissions users";

const char* const unreferenced = "expense_categories fixed_expenses taxes payment_methods";

// The lists must have exactly one space between names; a doubled space would yield an empty name
// and an invalid DELETE.
void clearTables(Connection& connection, const char* tables) {
    for (const QString& table : QString::fromLatin1(tables).split(QLatin1Char(' ')))
        connection.execute(QStringLiteral("DELETE FROM ") + table);
}

} // namespace

void clearReplicatedTables(Connection& connection, const QStringList& keptSettings) {
    clearTables(connection, childrenFirst);
    QStringList placeholders;
    std::vector<SqlValue> keys;
    for (const QString& key : keptSettings) {
        placeholders.append(QStringLiteral("?"));
        keys.emplace_back(key);
    }
    // Two kept keys give NOT IN (?, ?), with each key bound as a value.
    connection.execute(keys.empty() ? QStringLiteral("DELETE FROM app_settings")
                                    : QStringLiteral("DELETE FROM app_settings WHERE key NOT IN (%1)")
                                          .arg(placeholders.join(QStringLiteral(", "))),
                       keys);
    clearTables(connection, unreferenced);
}

} // namespace brixo
