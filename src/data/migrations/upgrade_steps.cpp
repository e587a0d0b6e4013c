/*
 * Holds the upgrade steps as plain functions and lists them in a table by the version each starts
 * from. The steps reach the file through a SchemaEditor, whose checks let those that only add
 * tables or columns pass over what is already there. Others rebuild a table with a fixed column
 * list or convert stored values. The order matters: several rebuilds copy columns that an earlier
 * step added, and some tables get further columns only in a later step.
 */
#include "data/migrations/upgrade_steps.h"

#include "data/daos/payment_methods_dao.h"
#include "data/database/connection.h"
#include "data/migrations/schema_editor.h"
#include "data/tables/schema_tables.h"

#include <array>

namespace brixo {

namespace {

const QString comandas = QStringLiteral("comandas");

// SQLite cannot add a NOT NULL column without a default, so the tighter form needs the rebuild in
// step 31. Comandas already in the file get NULL here.
void step24(SchemaEditor& editor) {
    // Nullable for now: existing comandas have no turn, and step 31 tightens the column.
    editor.addColumnIfMissing(
        tables::comandas, QStringLiteral("working_turn_id"),
        QStringLiteral("\"working_turn_id\" TEXT NULL REFERENCES working_turns (id) ON DELETE CASCADE"));
    editor.addColumnIfMissing(tables::comandas, "turn_number");
}

// Comandas of the old shape hang off sales; the rebuilt table hangs them off pre-sales.
void rebuildComandasOnPreSales(SchemaEditor& editor) {
    // The INSERT below reads sales, so an interrupted rebuild of that table has to be completed
    // first.
    editor.ensureTable(tables::sales);
    Connection& db = editor.connection();
    // Gives each sale without a pre-sale one of its own, so that the join below finds a parent for
    // its comandas. The id is 16 random bytes written as 32 hex digits. Sales that already have a
    // pre-sale are passed over, so a second run adds no duplicates.
    db.execute(QStringLiteral(
        "INSERT INTO pre_sales (id, sale_id, status, created_at) SELECT lower(hex(randomblob(16))), s.id, "
        "'paid', "
        "s.created_at FROM sales s WHERE NOT EXISTS (SELECT 1 FROM pre_sales p WHERE p.sale_id = s.id)"));
    // Because pre_sale_id is NOT NULL and the join is an inner one, a comanda without a sale_id,
    // or whose sale_id matches no pre-sale, is not carried over; rebuild then repairs the rows
    // that referred to it. MIN(id) compares ids as text: with pre-sales "a1" and "b2" for one
    // sale, its comandas go to "a1". There is no priority column yet, as step 26 adds it.
    editor.rebuild(
        comandas,
        QStringLiteral(
            "CREATE TABLE comandas_new (id TEXT NOT NULL PRIMARY KEY, "
            "area_id TEXT NOT NULL REFERENCES areas(id) ON DELETE CASCADE, "
            "pre_sale_id TEXT NOT NULL REFERENCES pre_sales(id) ON DELETE CASCADE, "
            "sale_id TEXT NULL REFERENCES sales(id) ON DELETE SET NULL, "
            "working_turn_id TEXT NULL REFERENCES working_turns(id) ON DELETE CASCADE, status TEXT NOT NULL, "
            "depends_on_product_id TEXT NULL REFERENCES products(id), cancellation_reason TEXT NULL, "
            "turn_number INTEGER NULL, "
            "created_at INTEGER NOT NULL DEFAULT (cast(strftime('%s', 'now') as integer)), updated_at "
            "INTEGER NULL)"),
        // A sale may already have several pre-sales; its comandas join the first of them only.
        QStringLiteral(
            "INSERT INTO comandas_new (id, area_id, pre_sale_id, sale_id, working_turn_id, status, "
            "turn_number, created_at, updated_at) "
            "SELECT c.id, c.area_id, p.id, c.sale_id, c.working_turn_id, c.status, c.turn_number, "
            "c.created_at, c.updated_at FROM comandas c "
            "JOIN (SELECT sale_id, MIN(id) AS id FROM pre_sales WHERE sale_id IS NOT NULL "
            "GROUP BY sale_id) p ON p.sale_id = c.sale_id"));
}

// pre_sales comes first because the rebuild inserts into it. The presence of pre_sale_id tells the
// new shape from the old, so comandas already converted, or just created with that column, are not
// rebuilt.
void step25(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::preSales);
    editor.ensureTable(tables::comandas);
    if (!editor.columnNames(comandas).contains(QStringLiteral("pre_sale_id")))
        rebuildComandasOnPreSales(editor);
    editor.addColumnIfMissing(tables::cartItems, "send_strategy");
    editor.addColumnIfMissing(tables::cartItems, "depends_on_product_id");
}

// Step 31 copies priority by name, so this has to run before it.
void step26(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::comandas, "priority");
}
void step27(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::auditLogs, "user_name");
}
void step28(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::auditLogs, "user_role");
}
// Step 38 selects returned_quantity from the old sale_items and would fail without this column.
void step29(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::saleItems, "returned_quantity");
}
void step30(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::sales, "returned_total");
}

void step31(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::mermas);
    editor.ensureTable(tables::comandas);
    Connection& db = editor.connection();
    // The new table declares working_turn_id NOT NULL, so a single comanda without a turn would
    // make the whole copy fail. References to the deleted comandas are dealt with at the end of
    // the rebuild.
    db.execute(QStringLiteral("DELETE FROM comandas WHERE working_turn_id IS NULL"));
    // A rebuild that stopped before dropping comandas left only a copy behind.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS comandas_new"));
    // Only the columns listed here survive. Afterwards a comanda that names a missing turn, area,
    // pre-sale or product is removed, while one that names a missing sale stays with sale_id set
    // to NULL, following the ON DELETE clause of each reference.
    editor.rebuild(
        comandas,
        QStringLiteral(
            "CREATE TABLE comandas_new (id TEXT NOT NULL PRIMARY KEY, "
            "area_id TEXT NOT NULL REFERENCES areas(id) ON DELETE CASCADE, "
            "pre_sale_id TEXT NOT NULL REFERENCES pre_sales(id) ON DELETE CASCADE, "
            "sale_id TEXT NULL REFERENCES sales(id) ON DELETE SET NULL, "
            "working_turn_id TEXT NOT NULL REFERENCES working_turns(id) ON DELETE CASCADE, status TEXT NOT "
            "NULL, "
            "depends_on_product_id TEXT NULL REFERENCES products(id), cancellation_reason TEXT NULL, "
            "turn_number INTEGER NULL, priority INTEGER NOT NULL DEFAULT 0, "
            "created_at INTEGER NOT NULL DEFAULT (cast(strftime('%s', 'now') as integer)), updated_at "
            "INTEGER NULL)"),
        QStringLiteral(
            "INSERT INTO comandas_new (id, area_id, pre_sale_id, sale_id, working_turn_id, status, "
            "depends_on_product_id, cancellation_reason, turn_number, priority, created_at, updated_at) "
            "SELECT id, area_id, pre_sale_id, sale_id, working_turn_id, status, depends_on_product_id, "
            "cancellation_reason, turn_number, priority, created_at, updated_at FROM comandas"));
}

void step33(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::fixedExpenses);
}

// Replaces the table without copying, so rows in fixed_expenses are lost, and a table made by step
// 33 is simply created again. As this does not go through rebuild, no references are repaired.
void step34(SchemaEditor& editor) {
    editor.connection().execute(QStringLiteral("DROP TABLE IF EXISTS fixed_expenses"));
    editor.connection().createTable(tables::fixedExpenses);
}

// The defaults go in before step 36, which looks in this table for the ids to store in sales.
void step35(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::paymentMethods);
    PaymentMethodsDao().seedDefaults(editor.connection());
}

// Sales stored the method's key; they now store its id. Texts that name no method stay as they are.
void convertPaymentMethodKeys(SchemaEditor& editor) {
    Connection& db = editor.connection();
    // Must run before the rebuild, which leaves out the key column this lookup needs. A sale with
    // 'cash' gets the id of the method whose key is 'cash', the one with the lowest rowid if
    // several share it. Without the EXISTS test, a text that matches no key would be overwritten
    // with NULL.
    db.execute(QStringLiteral(
        "UPDATE sales SET payment_method = (SELECT pm.id FROM payment_methods pm WHERE pm.key = "
        "sales.payment_method "
        "ORDER BY pm.rowid LIMIT 1) "
        "WHERE EXISTS (SELECT 1 FROM payment_methods pm WHERE pm.key = sales.payment_method)"));
    // Brings loosely stored flags to 0 or 1: a 2 becomes 1, and NULL becomes 0 because CASE WHEN
    // treats it as not true.
    const auto asBool = [](const char* column) {
        return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QLatin1String(column));
    };
    // The new table comes from the current declaration and is filled without key. Once that column
    // is gone, step 36 takes its other branch if it runs again.
    editor.rebuild(
        QStringLiteral("payment_methods"),
        SchemaEditor::createStatementNamed(tables::paymentMethods, QStringLiteral("payment_methods_new")),
        QStringLiteral("INSERT INTO payment_methods_new (id, label, icon_code, color_value, "
                       "requires_evidence, is_built_in, active, sort_order, created_at, updated_at) "
                       "SELECT id, label, icon_code, color_value, %1, %2, %3, sort_order, created_at, "
                       "updated_at FROM payment_methods")
            .arg(asBool("requires_evidence"), asBool("is_built_in"), asBool("active")));
}

void step36(SchemaEditor& editor) {
    editor.ensureTable(tables::sales);
    editor.ensureTable(tables::paymentMethods);
    // With a key column the methods can be matched by name; without one, only their sort order is
    // left to go by.
    if (editor.columnNames(QStringLiteral("payment_methods")).contains(QStringLiteral("key"))) {
        convertPaymentMethodKeys(editor);
        return;
    }
    // Ties each old key to a position: 'card' gives 1, so the sale gets the id of the method with
    // sort_order 1, the lowest rowid first. The ELSE value is not reached, since the UPDATE takes
    // only the three keys listed. Sales that already hold an id fall outside that list, so a
    // second run leaves them alone.
    const QString sortOrder = QStringLiteral(
        "CASE sales.payment_method WHEN 'cash' THEN 0 WHEN 'card' THEN 1 WHEN 'transfer' THEN 2 ELSE -1 END");
    editor.connection().execute(
        QStringLiteral(
            "UPDATE sales SET payment_method = (SELECT pm.id FROM payment_methods pm WHERE pm.sort_order = "
            "%1 ORDER BY pm.rowid LIMIT 1) WHERE sales.payment_method IN ('cash','card','transfer') "
            "AND EXISTS (SELECT 1 FROM payment_methods pm WHERE pm.sort_order = %1)")
            .arg(sortOrder));
}

void step37(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::areas, "color_value");
}

void step38(SchemaEditor& editor) {
    editor.ensureTable(tables::saleItems);
    // product_id may be NULL here, so an item whose product is missing keeps its amounts and only
    // loses the reference. An item whose sale is missing is removed, as sale_id has no SET NULL.
    editor.rebuild(
        QStringLiteral("sale_items"),
        QStringLiteral("CREATE TABLE sale_items_new (id TEXT NOT NULL PRIMARY KEY, "
                       "sale_id TEXT NOT NULL REFERENCES sales(id), "
                       "product_id TEXT NULL REFERENCES products(id) ON DELETE SET NULL, "
                       "quantity INTEGER NOT NULL, price REAL NOT NULL, total REAL NOT NULL, "
                       "discount_type TEXT NULL, discount_value REAL NOT NULL DEFAULT 0.0, "
                       "discount_amount REAL NOT NULL DEFAULT 0.0, "
                       "returned_quantity INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("INSERT INTO sale_items_new (id, sale_id, product_id, quantity, price, total, "
                       "discount_type, discount_value, discount_amount, returned_quantity) "
                       "SELECT id, sale_id, product_id, quantity, price, total, discount_type, "
                       "discount_value, discount_amount, returned_quantity FROM sale_items"));
    editor.ensureTable(tables::purchaseItems);
    // The new table has no product_id; step 39 adds it. Running this rebuild after that step would
    // discard the column and its values.
    editor.rebuild(
        QStringLiteral("purchase_items"),
        QStringLiteral("CREATE TABLE purchase_items_new (id TEXT NOT NULL PRIMARY KEY, "
                       "purchase_id TEXT NOT NULL REFERENCES purchases(id) ON DELETE CASCADE, "
                       "ingredient_id TEXT NULL REFERENCES ingredients(id) ON DELETE SET NULL, "
                       "quantity REAL NOT NULL, unitary_price_buy REAL NOT NULL, total REAL NOT NULL)"),
        QStringLiteral("INSERT INTO purchase_items_new (id, purchase_id, ingredient_id, quantity, "
                       "unitary_price_buy, total) SELECT id, purchase_id, ingredient_id, quantity, "
                       "unitary_price_buy, total FROM purchase_items"));
}

void step39(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::purchaseItems, "product_id");
}

// taxes is created before products gets the tax_id column.
void step40(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::taxes);
    editor.addColumnIfMissing(tables::products, "tax_id");
}

void step41(SchemaEditor& editor) {
    editor.ensureTable(tables::taxes);
    // A column that SQLite will not drop directly makes the editor rebuild taxes from its current
    // declaration, which can bring in columns the calls below would add. Each of those calls reads
    // the columns afresh, so nothing is added twice.
    for (const char* column : {"mode", "type", "is_default", "sort_order"})
        editor.dropColumnIfPresent(tables::taxes, QLatin1String(column));
    editor.addColumnIfMissing(tables::taxes, QStringLiteral("start_date"),
                              QStringLiteral("start_date INTEGER"));
    editor.addColumnIfMissing(tables::taxes, QStringLiteral("end_date"), QStringLiteral("end_date INTEGER"));
    editor.addColumnIfMissing(tables::taxes, QStringLiteral("note"), QStringLiteral("note TEXT"));
}

// Both columns are nullable and have no default, so existing taxes read as NULL in them.
void step42(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::taxes, QStringLiteral("icon_code"),
                              QStringLiteral("icon_code INTEGER"));
    editor.addColumnIfMissing(tables::taxes, QStringLiteral("color_value"),
                              QStringLiteral("color_value INTEGER"));
}

void step43(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::sales, "tax_breakdown");
}

// The index needs category_id to exist, so it comes last. IF NOT EXISTS lets the step run again on
// a file that already has it.
void step44(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::productCategories);
    editor.addColumnIfMissing(tables::products, "category_id");
    editor.connection().execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_category_id ON products (category_id)"));
}

void step45(SchemaEditor& editor) {
    editor.dropColumnIfPresent(tables::users, QStringLiteral("pin"));
}
void step46(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::cartItems, "notes");
}

void step47(SchemaEditor& editor) {
    editor.addColumnIfMissing(tables::syncLogs, "op_type");
    // Fills the new column for existing entries: a command_type of 'update' gives op_type
    // 'update'. Entries with another command_type keep the op_type they have, and running this
    // twice gives the same result.
    editor.connection().execute(QStringLiteral(
        "UPDATE sync_logs SET op_type = command_type WHERE command_type IN ('create', 'update', 'delete')"));
}

// The server remembers its commands' results across restarts.
void step48(SchemaEditor& editor) {
    editor.createTableIfMissing(tables::commandResults);
}

// The number is the version a step starts from, so a file at 47 needs steps 47 and 48 and ends at
// 49. A new step belongs at the end, to keep the order ascending.
constexpr std::array steps{
    UpgradeStep{24, step24}, UpgradeStep{25, step25}, UpgradeStep{26, step26}, UpgradeStep{27, step27},
    UpgradeStep{28, step28}, UpgradeStep{29, step29}, UpgradeStep{30, step30}, UpgradeStep{31, step31},
    UpgradeStep{33, step33}, UpgradeStep{34, step34}, UpgradeStep{35, step35}, UpgradeStep{36, step36},
    UpgradeStep{37, step37}, UpgradeStep{38, step38}, UpgradeStep{39, step39}, UpgradeStep{40, step40},
    UpgradeStep{41, step41}, UpgradeStep{42, step42}, UpgradeStep{43, step43}, UpgradeStep{44, step44},
    UpgradeStep{45, step45}, UpgradeStep{46, step46}, UpgradeStep{47, step47}, UpgradeStep{48, step48},
};

} // namespace

// The span points into a constant with static storage, so callers may keep it for as long as the
// program runs.
std::span<const UpgradeStep> upgradeSteps() {
    return steps;
}

} // namespace brixo
