#include "data/migrations/open_maintenance.h"

#include "core/logging/app_logger.h"
#include "data/converters/uuid.h"
#include "data/daos/app_settings_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/database/connection.h"

namespace brixo {

namespace {

constexpr std::array indexStatements{
    "CREATE INDEX IF NOT EXISTS idx_sales_created_at ON sales (created_at)",
    "CREATE INDEX IF NOT EXISTS idx_sales_currency_id ON sales (currency_id)",
    "CREATE INDEX IF NOT EXISTS idx_sales_payment_method ON sales (payment_method)",
    "CREATE INDEX IF NOT EXISTS idx_sales_working_turn_id ON sales (working_turn_id)",
    "CREATE INDEX IF NOT EXISTS idx_sale_items_sale_id ON sale_items (sale_id)",
    // The dashboard's and the reports' daily series group every sale by its day (and payment method): read
    // in day order from this narrow index, they need neither the wide rows nor a sort.
    "CREATE INDEX IF NOT EXISTS idx_sales_day_method ON sales (DATE(created_at, 'unixepoch'), "
    "payment_method, "
    "total)",
    // A purchase's lines are read, taken back and deleted by their purchase.
    "CREATE INDEX IF NOT EXISTS idx_purchase_items_purchase_id ON purchase_items (purchase_id)",
    "CREATE INDEX IF NOT EXISTS idx_working_turns_opened_by_user_id ON working_turns (opened_by_user_id)",
    "CREATE INDEX IF NOT EXISTS idx_comandas_area_id ON comandas (area_id)",
    "CREATE INDEX IF NOT EXISTS idx_comandas_area_priority ON comandas (area_id, priority)",
    // A board's drop reads the comandas still shown, among an area's whole history.
    "CREATE INDEX IF NOT EXISTS idx_comandas_area_shown ON comandas (area_id, priority) WHERE status NOT IN "
    "('entregado', 'cancelado')",
    "CREATE INDEX IF NOT EXISTS idx_comandas_working_turn_id ON comandas (working_turn_id)",
    "CREATE INDEX IF NOT EXISTS idx_comandas_pre_sale_id ON comandas (pre_sale_id)",
    "CREATE INDEX IF NOT EXISTS idx_audit_logs_created_at ON audit_logs (created_at)",
    "CREATE INDEX IF NOT EXISTS idx_audit_logs_user_id ON audit_logs (user_id)",
    // The audit list filtered by a user reads that user's newest rows first and stops at its limit.
    "CREATE INDEX IF NOT EXISTS idx_audit_logs_user_created_at ON audit_logs (user_id, created_at)",
    "CREATE INDEX IF NOT EXISTS idx_cart_items_cart_instance_id ON cart_items (cart_instance_id)",
    "CREATE INDEX IF NOT EXISTS idx_products_area_id ON products (area_id)",
    // The catalogue list reads every column but the pictures, newest first. The pictures sit before the
    // later columns in a row, so reading those from the table walks each row's pictures page by page; this
    // index holds the listed columns (and the pictures' size) so that the list is read from it alone.
    "CREATE INDEX IF NOT EXISTS idx_products_listed ON products (created_at DESC, id, name, code, "
    "unitary_price_buy, unitary_price_sell, stock, stock_min, description, area_id, tax_id, category_id, "
    "active, updated_at, length(images))",
};

// Rows that already repeat a pair keep these indexes away; the open goes on and the next one tries again.
constexpr std::array optionalUniqueIndexStatements{
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_cart_items_instance_product ON cart_items (cart_instance_id, "
    "product_id)",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_comanda_items_comanda_product ON comanda_items (comanda_id, "
    "product_id)",
};

void createIndexes(Connection& db) {
    for (const char* statement : indexStatements)
        db.execute(QLatin1String(statement));
    if (db.columnExists(QStringLiteral("products"), QStringLiteral("category_id")))
        db.execute(
            QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_category_id ON products (category_id)"));
    for (const char* statement : optionalUniqueIndexStatements) {
        try {
            db.transaction([&] { db.execute(QLatin1String(statement)); });
        } catch (const std::exception&) {
        }
    }
}

// Earlier releases stored other icons for the default categories; this runs once per file.
void repairExpenseIcons(Connection& db) {
    try {
        db.transaction([&] {
            const AppSettingsDao settings;
            if (settings.getBool(db, expenseIconRepairFlag).value_or(false))
                return;
            for (const auto& category : defaultExpenseCategories) {
                db.execute(QStringLiteral("UPDATE expense_categories SET icon_code = ?, color_value = ? "
                                          "WHERE name = ? AND icon_code != ?"),
                           {category.defaults.iconCode, category.defaults.colorValue,
                            QString::fromUtf8(category.name), category.defaults.iconCode});
            }
            settings.setBool(db, expenseIconRepairFlag, true);
        });
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Expense icon repair skipped (non-blocking): ") +
                           QString::fromUtf8(error.what()));
    }
}

void grantModulesToBareAdmins(Connection& db) {
    db.execute(QStringLiteral(
        "INSERT INTO permissions (id, user_id, module) SELECT lower(hex(randomblob(16))), u.id, m.module "
        "FROM users u CROSS JOIN (SELECT 'dashboard' AS module UNION ALL SELECT 'pos' UNION ALL SELECT "
        "'inventory' "
        "UNION ALL SELECT 'reports' UNION ALL SELECT 'management' UNION ALL SELECT 'settings' "
        "UNION ALL SELECT 'comandas') m "
        "WHERE u.role = 'admin' AND NOT EXISTS (SELECT 1 FROM permissions p WHERE p.user_id = u.id)"));
}

} // namespace

void seedDefaultExpenseCategories(Connection& connection) {
    for (const auto& category : defaultExpenseCategories) {
        const QString name = QString::fromUtf8(category.name);
        connection.execute(
            QStringLiteral("INSERT INTO expense_categories (id, name, icon_code, color_value) "
                           "SELECT ?, ?, ?, ? WHERE NOT EXISTS (  SELECT 1 FROM "
                           "expense_categories WHERE name = ?)"),
            {generateUuid(), name, category.defaults.iconCode, category.defaults.colorValue, name});
    }
}

void runOpenMaintenance(Connection& connection, std::optional<int> previousVersion) {
    createIndexes(connection);
    seedDefaultExpenseCategories(connection);
    repairExpenseIcons(connection);
    PaymentMethodsDao().seedDefaults(connection);
    if (previousVersion)
        grantModulesToBareAdmins(connection);
}

} // namespace brixo
