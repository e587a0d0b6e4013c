/*
 * Builds database files as older versions left them, for tests that upgrade them. Everything
 * starts from writeVersion24, which creates the tables, fills in a small set of linked rows and
 * stamps the file. From there a file can move on in two ways: writeByHand replays the fixed
 * scripts in releaseHistory, while advanceTo runs the program's own upgrade steps. Both work on
 * the one connection the builder holds. The version stored in the file links the calls, since
 * advanceTo reads its starting point from it, so one of the two writing methods has to come first.
 */
#include "old_file_builder.h"

#include "data/app_database/app_database.h"
#include "data/migrations/migration_strategy.h"
#include "data/tables/schema_tables.h"

#include <QDir>

namespace brixo::testing {

namespace {

// Tables whose version-24 shape differs from the current declaration.
constexpr auto version24Tables = R"sql(
CREATE TABLE areas (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, description TEXT NULL,
  icon_code INTEGER NULL, active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
CREATE TABLE products (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, code TEXT NOT NULL UNIQUE,
  unitary_price_buy REAL NOT NULL DEFAULT 0.0, unitary_price_sell REAL NOT NULL DEFAULT 0.0,
  stock INTEGER NOT NULL DEFAULT 0, stock_min INTEGER NOT NULL DEFAULT 0, description TEXT NULL, images BLOB NULL,
  area_id TEXT NULL REFERENCES areas (id) ON DELETE SET NULL,
  active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
CREATE TABLE users (id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL UNIQUE, password TEXT NOT NULL,
  pin TEXT NULL UNIQUE, role TEXT NOT NULL DEFAULT 'cashier', avatar_path TEXT NULL,
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
CREATE TABLE sales (id TEXT NOT NULL PRIMARY KEY, subtotal REAL NOT NULL DEFAULT 0.0, discount REAL NOT NULL DEFAULT 0.0,
  discount_type TEXT NULL, discount_value REAL NOT NULL DEFAULT 0.0, tax_rate REAL NOT NULL DEFAULT 0.0,
  tax_amount REAL NOT NULL DEFAULT 0.0, total REAL NOT NULL, payment_method TEXT NOT NULL DEFAULT '',
  amount_paid REAL NOT NULL, change REAL NOT NULL, evidence TEXT NULL,
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)),
  working_turn_id TEXT NOT NULL REFERENCES working_turns (id), currency_id TEXT NULL REFERENCES currencies (id),
  exchange_rate REAL NOT NULL DEFAULT 1.0, customer_id TEXT NULL REFERENCES customers (id) ON DELETE SET NULL,
  served_by_user_id TEXT NULL REFERENCES users (id));
CREATE TABLE sale_items (id TEXT NOT NULL PRIMARY KEY, sale_id TEXT NOT NULL REFERENCES sales (id),
  product_id TEXT NOT NULL REFERENCES products (id), quantity INTEGER NOT NULL, price REAL NOT NULL,
  total REAL NOT NULL, discount_type TEXT NULL, discount_value REAL NOT NULL DEFAULT 0.0,
  discount_amount REAL NOT NULL DEFAULT 0.0);
CREATE TABLE cart_items (id TEXT NOT NULL PRIMARY KEY,
  cart_instance_id TEXT NOT NULL REFERENCES cart_instances (id) ON DELETE CASCADE,
  product_id TEXT NOT NULL REFERENCES products (id), quantity INTEGER NOT NULL, discount_type TEXT NULL,
  discount_value REAL NOT NULL DEFAULT 0.0);
CREATE TABLE purchase_items (id TEXT NOT NULL PRIMARY KEY,
  purchase_id TEXT NOT NULL REFERENCES purchases (id) ON DELETE CASCADE,
  ingredient_id TEXT NOT NULL REFERENCES ingredients (id), quantity REAL NOT NULL,
  unitary_price_buy REAL NOT NULL, total REAL NOT NULL);
CREATE TABLE audit_logs (id TEXT NOT NULL PRIMARY KEY, action TEXT NOT NULL, entity_type TEXT NOT NULL,
  entity_id TEXT NULL, details TEXT NULL, user_id TEXT NULL REFERENCES users (id),
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
CREATE TABLE sync_logs (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, command_type TEXT NOT NULL,
  entity_type TEXT NOT NULL, entity_id TEXT NULL, payload TEXT NOT NULL, user_id TEXT NULL,
  connection_id TEXT NULL, created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
CREATE TABLE comandas (id TEXT NOT NULL PRIMARY KEY, area_id TEXT NOT NULL REFERENCES areas (id) ON DELETE CASCADE,
  sale_id TEXT NULL REFERENCES sales (id) ON DELETE SET NULL, status TEXT NOT NULL,
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
)sql";

// Tables that no step touches keep their current declaration.
const TableInfo* const unchangedTables[] = {
    &tables::ingredients,  &tables::productIngredients, &tables::permissions,       &tables::workingTurns,
    &tables::currencies,   &tables::customers,          &tables::cartInstances,     &tables::stockMovements,
    &tables::appSettings,  &tables::purchases,          &tables::saleReturns,       &tables::saleReturnItems,
    &tables::suppliers,    &tables::expenses,           &tables::expenseCategories, &tables::exchangeRates,
    &tables::comandaItems, &tables::userAreas,
};

// Parents come before the rows that refer to them, so the script works with foreign keys on or
// off. The later scripts name some of these ids (wt1, c1, s1, s2), so a renamed row has to be
// changed there too. The two comandas differ on purpose: c1 belongs to sale s1 and c2 to none, so
// c1 survives the rebuild for version 26, while c2 and its item ci-2 do not. Columns left out take
// their defaults or NULL.
constexpr auto version24Rows = R"sql(
INSERT INTO areas (id, name) VALUES ('a1', 'Cocina');
INSERT INTO users (id, name, password, pin, role) VALUES ('u1', 'ana', 'pbkdf2:1:aa:bb', '1234', 'admin');
INSERT INTO users (id, name, password, pin, role) VALUES ('u2', 'beto', 'pbkdf2:1:cc:dd', NULL, 'cashier');
INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES ('wt1', 'u1', 1000, 50.0);
INSERT INTO products (id, name, code, area_id, images) VALUES ('p1', 'Cafe', 'C1', 'a1', x'0102');
INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit)
  VALUES ('i1', 'Leche', 'L1', 1.5, 10.0, 1.0, 'liter');
INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id, created_at)
  VALUES ('s1', 10.0, 'cash', 10.0, 0.0, 'wt1', 2000);
INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id, created_at)
  VALUES ('s2', 5.0, 'card', 5.0, 0.0, 'wt1', 3000);
INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES ('si1', 's1', 'p1', 2, 5.0, 10.0);
INSERT INTO cart_instances (id, user_id, name) VALUES ('ci1', 'u1', 'Caja 1');
INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES ('cl1', 'ci1', 'p1', 3);
INSERT INTO purchases (id, total, user_id) VALUES ('pu1', 15.0, 'u1');
INSERT INTO purchase_items (id, purchase_id, ingredient_id, quantity, unitary_price_buy, total)
  VALUES ('pi1', 'pu1', 'i1', 10.0, 1.5, 15.0);
INSERT INTO audit_logs (id, action, entity_type, entity_id, user_id) VALUES ('al1', 'create', 'sale', 's1', 'u1');
INSERT INTO sync_logs (command_type, entity_type, entity_id, payload) VALUES ('create', 'sale', 's1', '{}');
INSERT INTO sync_logs (command_type, entity_type, entity_id, payload) VALUES ('custom', 'sale', 's1', '{}');
INSERT INTO comandas (id, area_id, sale_id, status) VALUES ('c1', 'a1', 's1', 'pendiente');
INSERT INTO comandas (id, area_id, sale_id, status) VALUES ('c2', 'a1', NULL, 'pendiente');
INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('ci-1', 'c1', 'p1', 1);
INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('ci-2', 'c2', 'p1', 1);
)sql";

// What older releases did to a version-24 file on their way to later versions, written out by hand as their
// own SQL (not the upgrade steps of this code): each entry brings the file to `version`.
struct ShapeChange {
    // The version the file has reached once the script has run. Numbers may be skipped: 33 has no
    // entry, so a file written by hand for 33 has the tables of 32.
    int version;
    // One or more statements, run together as a single script. It points at a string literal, so
    // nothing has to free it.
    const char* sql;
};

// Entries must stay in ascending order, because writeByHand runs them as listed and each relies on
// those before it. Version 27 adds priority to the comandas table rebuilt in 26, 32 copies that
// column, and 35 drops the table made in 34. The rebuilds in 32 and 37 insert without a column
// list, so their SELECT must follow the column order of the new table exactly. Columns added as
// NOT NULL carry a default, since SQLite refuses to add them otherwise.
constexpr ShapeChange releaseHistory[] = {
    {25, R"sql(
ALTER TABLE comandas ADD COLUMN working_turn_id TEXT NULL REFERENCES working_turns (id) ON DELETE CASCADE;
ALTER TABLE comandas ADD COLUMN turn_number INTEGER NULL;
UPDATE comandas SET working_turn_id = 'wt1', turn_number = 1 WHERE id = 'c1';
)sql"},
    {26, R"sql(
CREATE TABLE pre_sales (id TEXT NOT NULL PRIMARY KEY,
  cart_instance_id TEXT NULL REFERENCES cart_instances (id) ON DELETE SET NULL,
  sale_id TEXT NULL REFERENCES sales (id) ON DELETE SET NULL, status TEXT NOT NULL,
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
INSERT INTO pre_sales (id, sale_id, status, created_at) VALUES ('ps1', 's1', 'paid', 2000), ('ps2', 's2', 'paid', 3000);
CREATE TABLE comandas_v26 (id TEXT NOT NULL PRIMARY KEY, area_id TEXT NOT NULL REFERENCES areas(id) ON DELETE CASCADE,
  pre_sale_id TEXT NOT NULL REFERENCES pre_sales(id) ON DELETE CASCADE,
  sale_id TEXT NULL REFERENCES sales(id) ON DELETE SET NULL,
  working_turn_id TEXT NULL REFERENCES working_turns(id) ON DELETE CASCADE, status TEXT NOT NULL,
  depends_on_product_id TEXT NULL REFERENCES products(id), cancellation_reason TEXT NULL, turn_number INTEGER NULL,
  created_at INTEGER NOT NULL DEFAULT (cast(strftime('%s', 'now') as integer)), updated_at INTEGER NULL);
INSERT INTO comandas_v26 (id, area_id, pre_sale_id, sale_id, working_turn_id, status, turn_number, created_at, updated_at)
  SELECT c.id, c.area_id, p.id, c.sale_id, c.working_turn_id, c.status, c.turn_number, c.created_at, c.updated_at
  FROM comandas c JOIN pre_sales p ON p.sale_id = c.sale_id;
DROP TABLE comandas;
ALTER TABLE comandas_v26 RENAME TO comandas;
DELETE FROM comanda_items WHERE comanda_id NOT IN (SELECT id FROM comandas);
ALTER TABLE cart_items ADD COLUMN send_strategy TEXT NULL;
ALTER TABLE cart_items ADD COLUMN depends_on_product_id TEXT NULL REFERENCES products (id);
)sql"},
    {27, "ALTER TABLE comandas ADD COLUMN priority INTEGER NOT NULL DEFAULT 0;"},
    {28, "ALTER TABLE audit_logs ADD COLUMN user_name TEXT NULL;"},
    {29, "ALTER TABLE audit_logs ADD COLUMN user_role TEXT NULL;"},
    {30, "ALTER TABLE sale_items ADD COLUMN returned_quantity INTEGER NOT NULL DEFAULT 0;"},
    {31, "ALTER TABLE sales ADD COLUMN returned_total REAL NOT NULL DEFAULT 0.0;"},
    {32, R"sql(
CREATE TABLE mermas (id TEXT NOT NULL PRIMARY KEY, entity_type TEXT NOT NULL, entity_id TEXT NOT NULL,
  reason TEXT NOT NULL, quantity REAL NOT NULL, description TEXT NULL, user_id TEXT NOT NULL REFERENCES users (id),
  working_turn_id TEXT NULL REFERENCES working_turns (id),
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
DELETE FROM comandas WHERE working_turn_id IS NULL;
CREATE TABLE comandas_v32 (id TEXT NOT NULL PRIMARY KEY, area_id TEXT NOT NULL REFERENCES areas(id) ON DELETE CASCADE,
  pre_sale_id TEXT NOT NULL REFERENCES pre_sales(id) ON DELETE CASCADE,
  sale_id TEXT NULL REFERENCES sales(id) ON DELETE SET NULL,
  working_turn_id TEXT NOT NULL REFERENCES working_turns(id) ON DELETE CASCADE, status TEXT NOT NULL,
  depends_on_product_id TEXT NULL REFERENCES products(id), cancellation_reason TEXT NULL, turn_number INTEGER NULL,
  priority INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT (cast(strftime('%s', 'now') as integer)), updated_at INTEGER NULL);
INSERT INTO comandas_v32 SELECT id, area_id, pre_sale_id, sale_id, working_turn_id, status, depends_on_product_id,
  cancellation_reason, turn_number, priority, created_at, updated_at FROM comandas;
DROP TABLE comandas;
ALTER TABLE comandas_v32 RENAME TO comandas;
)sql"},
    {34, "CREATE TABLE fixed_expenses (id TEXT NOT NULL PRIMARY KEY, description TEXT NOT NULL, amount REAL "
         "NOT NULL);"},
    {35, R"sql(
DROP TABLE fixed_expenses;
CREATE TABLE fixed_expenses (id TEXT NOT NULL PRIMARY KEY, category TEXT NOT NULL, description TEXT NOT NULL,
  amount REAL NOT NULL, user_id TEXT NOT NULL REFERENCES users (id), frequency TEXT NOT NULL,
  frequency_interval INTEGER NOT NULL DEFAULT 1, schedule_data TEXT NOT NULL, last_generated_date INTEGER NULL,
  end_date INTEGER NULL, active INTEGER NOT NULL DEFAULT 1 CHECK (active IN (0, 1)),
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
)sql"},
    {36, R"sql(
CREATE TABLE payment_methods (id TEXT NOT NULL PRIMARY KEY, key TEXT NOT NULL UNIQUE, label TEXT NOT NULL,
  icon_code INTEGER NOT NULL DEFAULT 59209, color_value INTEGER NOT NULL DEFAULT 10132110,
  requires_evidence INTEGER NOT NULL DEFAULT 0, is_built_in INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1, sort_order INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), updated_at INTEGER NULL);
INSERT INTO payment_methods (id, key, label, requires_evidence, is_built_in, sort_order)
  VALUES ('pm-cash', 'cash', 'Efectivo', 0, 1, 0), ('pm-card', 'card', 'Tarjeta', 1, 1, 1),
         ('pm-transfer', 'transfer', 'Transferencia', 1, 1, 2);
)sql"},
    {37, R"sql(
UPDATE sales SET payment_method = (SELECT pm.id FROM payment_methods pm WHERE pm.key = sales.payment_method);
CREATE TABLE payment_methods_v37 (id TEXT NOT NULL PRIMARY KEY, label TEXT NOT NULL,
  icon_code INTEGER NOT NULL DEFAULT 59209, color_value INTEGER NOT NULL DEFAULT 10132110,
  requires_evidence INTEGER NOT NULL DEFAULT 0, is_built_in INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1, sort_order INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT (cast(strftime('%s', 'now') as integer)), updated_at INTEGER NULL);
INSERT INTO payment_methods_v37 SELECT id, label, icon_code, color_value, requires_evidence, is_built_in, active,
  sort_order, created_at, updated_at FROM payment_methods;
DROP TABLE payment_methods;
ALTER TABLE payment_methods_v37 RENAME TO payment_methods;
)sql"},
    {38, "ALTER TABLE areas ADD COLUMN color_value INTEGER NULL;"},
};

} // namespace

// Uses the app's own file name, so openAppDatabase on the same directory finds this file. The
// connection stays open as long as the builder holds it, and no table is written until one of the
// methods is called.
OldFileBuilder::OldFileBuilder(const QString& directory)
    : m_connection(Connection::open(QDir(directory).filePath(QLatin1String(AppDatabase::fileName)))) {}

// Needs a database without these tables: the CREATE statements have no IF NOT EXISTS, so a second
// call on the same file fails. That also rules out calling writeByHand after this method, as it
// starts here itself.
void OldFileBuilder::writeVersion24() {
    // These tables refer to some that don't exist yet, such as sales to working_turns. SQLite
    // accepts that, because it looks up the referenced table only when rows are changed.
    m_connection->executeScript(QString::fromUtf8(version24Tables));
    // These are made from the current declarations, so the list holds only while those still match
    // version 24. When an upgrade step starts changing one of them, its old shape has to move into
    // version24Tables; otherwise the old file would already have the new columns.
    for (const TableInfo* table : unchangedTables)
        m_connection->createTable(*table);
    // The rows need both groups of tables: areas and sales come from the script, working_turns and
    // purchases from the list above.
    m_connection->executeScript(QString::fromUtf8(version24Rows));
    setVersion(24);
}

// Calling it with 28 runs the scripts for 25, 26, 27 and 28 and leaves out the rest; with 24 none
// runs and the file stays as writeVersion24 made it. The scripts depend on the rows as well as the
// tables. At version 37 each sale's payment method changes from a key to an id, "cash" to
// "pm-cash" for s1 and "card" to "pm-card" for s2. A sale with a key other than cash, card or
// transfer would get NULL there, which the NOT NULL column refuses.
void OldFileBuilder::writeByHand(int version) {
    writeVersion24();
    // For comandas the scripts work together. Version 25 gives only c1 a working turn, 26 keeps
    // only comandas whose sale has a pre-sale, and 32 deletes those without a turn. A new comanda
    // for s2 would therefore get through 26 by way of ps2 but be gone at 32, unless the script for
    // 25 gave it a turn too.
    for (const ShapeChange& change : releaseHistory) {
        if (change.version <= version)
            m_connection->executeScript(QString::fromUtf8(change.sql));
    }
    // The number asked for is stored, not that of the last script run. The file carries 24 until
    // this point, so an error in a script leaves it marked as version 24 with some of the changes
    // possibly made.
    setVersion(version);
}

void OldFileBuilder::advanceTo(int version) {
    // The starting point is read from the file: after writeVersion24, advancing to 30 covers the
    // steps from 24 to 30, and a second call with 38 goes on from 30. The file must therefore
    // already have its tables and a matching version.
    runUpgradeSteps(*m_connection, m_connection->userVersion(), version);
    // Storing the version reached lets the next call continue from here.
    setVersion(version);
    // The steps leave foreign keys on; fixtures plant broken references on purpose.
    m_connection->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

// Changes the number only. Tables and rows stay as they are, so the caller has to bring the file
// into the matching shape first.
void OldFileBuilder::setVersion(int version) {
    m_connection->setUserVersion(version);
}

} // namespace brixo::testing
