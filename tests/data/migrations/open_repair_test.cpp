/*
 * Builds database files in old or damaged shapes, opens them with openAppDatabase and reads the
 * outcome over a fresh connection. The connection that prepared a file is always gone before that
 * open, because it lives in an inner scope or in a helper. The tests cover missing tables, rows
 * whose parent row is gone, a maintenance pass that fails halfway, and a column drop that needs a
 * table rebuild. Shape is compared with the declared schema, rows with counts or values known
 * beforehand.
 */
#include "data/app_database/app_database.h"
#include "migration_test_support.h"
#include "old_file_builder.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace brixo::testing {
namespace {

using RowCounts = std::map<QString, qint64>;

// Tables in `except` are left out of the map instead of being counted as zero, so two results are
// equal only if they cover the same tables with the same counts.
RowCounts rowCounts(Connection& db, const QStringList& except) {
    RowCounts counts;
    for (const QString& table : userTableNames(db)) {
        if (!except.contains(table))
            counts[table] = rowCount(db, table);
    }
    return counts;
}

// A file the upgrade steps brought from the version-24 shape to `version`, then bent by `script`.
void writeUpgradedFile(const QString& directory, int version, const QString& script = {}) {
    // The builder owns the connection, so returning from here closes the file for the open that
    // follows.
    OldFileBuilder builder(directory);
    builder.writeVersion24();
    builder.advanceTo(version);
    // Runs after the version is reached, so only the later steps and the maintenance meet the bent
    // shape.
    if (!script.isEmpty())
        builder.connection().executeScript(script);
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// A file lacking tables: each is created from its declaration, the others keep every row.
struct MissingTablesCase {
    const char* name;
    int version;
    QStringList dropped; // in declaration order
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const MissingTablesCase& missing, std::ostream* out) {
    *out << missing.name;
}

const MissingTablesCase missingTablesCases[] = {
    {"Version47WithoutUserAreasAndExchangeRates", 47, {"exchange_rates", "user_areas"}},
    {"Version49WithoutSuppliers", 49, {"suppliers"}},
    {"Version49WithoutSalesAndExpenseCategories", 49, {"sales", "expense_categories"}},
};

class MissingTablesTest : public ::testing::TestWithParam<MissingTablesCase> {};

TEST_P(MissingTablesTest, AreCreatedAndTheRestKept) {
    const MissingTablesCase& missing = GetParam();
    QTemporaryDir dir;
    writeUpgradedFile(dir.path(), 47);
    // These cases lose their tables only after a complete open, so the second open starts from a
    // file already at the current version.
    if (missing.version == 49)
        openAppDatabase(dir.path());
    // The maintenance adds default rows to these; every other table must come out as it went in.
    const QStringList seeded{"expense_categories", "payment_methods", "app_settings", "permissions"};
    RowCounts before;
    {
        auto db = openFile(dir.path());
        for (const QString& table : missing.dropped)
            db->execute(QStringLiteral("DROP TABLE %1").arg(table));
        // Counted after the drops: the dropped tables are not in this map, which the comparison at
        // the end relies on.
        before = rowCounts(*db, seeded);
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    EXPECT_EQ(sorted(userTableNames(*db)), sorted(declaredTableNames()));
    // Filtering keeps the order in which the names were listed, so the next check also covers the
    // order of creation, such as exchange_rates before user_areas.
    QStringList created = userTableNames(*db);
    created.removeIf([&](const QString& table) { return !missing.dropped.contains(table); });
    EXPECT_EQ(created, missing.dropped) << "created in declaration order";
    for (const QString& table : missing.dropped)
        EXPECT_EQ(columnShapes(*db, table), expectedColumnShapes(table)) << table.toStdString();
    RowCounts after = rowCounts(*db, seeded);
    for (const QString& table : missing.dropped) {
        // The map never held seeded tables. Of the pair sales and expense_categories, only sales
        // is taken out here and must be empty; the other gets default rows.
        if (!seeded.contains(table)) {
            EXPECT_EQ(after.extract(table).mapped(), 0) << table.toStdString();
        }
    }
    // The tables that the upgrade itself adds come out empty.
    for (auto it = after.begin(); it != after.end();) {
        if (before.contains(it->first)) {
            ++it;
            continue;
        }
        EXPECT_EQ(it->second, 0) << it->first.toStdString();
        // erase returns the next iterator, so the loop moves on by hand only in the branch that
        // keeps an entry.
        it = after.erase(it);
    }
    // Only tables that existed before the open are left in the map, so equality means that none of
    // them gained or lost a row.
    EXPECT_EQ(after, before);
    EXPECT_EQ(namedIndexes(*db), expectedNamedIndexes());
    EXPECT_EQ(rowCount(*db, QStringLiteral("expense_categories")), 16);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the case names must
// do without spaces.
INSTANTIATE_TEST_SUITE_P(OldFiles, MissingTablesTest, ::testing::ValuesIn(missingTablesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Written with foreign keys off: a sale line whose sale is gone, and a returned line that names it.
TEST(ForeignKeyRepairTest, RemovedRowsTakeTheirChildrenWithThem) {
    QTemporaryDir dir;
    {
        OldFileBuilder builder(dir.path());
        builder.writeVersion24();
        // Line ri1 is still valid here because si9 exists. It loses its parent only when the
        // repair removes si9, so looking once at the initial state would miss it; ri2 names si1
        // and must stay.
        builder.connection().executeScript(
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                           "VALUES ('si9', 'gone', 'p1', 1, 1.0, 1.0);"
                           "INSERT INTO sale_returns (id, sale_id, reason, user_id, total) VALUES ('r1', "
                           "'s1', 'defective', 'u1', 6.0);"
                           "INSERT INTO sale_return_items (id, return_id, sale_item_id, quantity) "
                           "VALUES ('ri1', 'r1', 'si9', 1), ('ri2', 'r1', 'si1', 1);"));
    }
    const LogCapture log;
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    EXPECT_TRUE(db->select(QStringLiteral("PRAGMA foreign_key_check")).empty());
    EXPECT_EQ(texts(*db, QStringLiteral("SELECT id FROM sale_items")), QStringList({"si1"}));
    EXPECT_EQ(texts(*db, QStringLiteral("SELECT id FROM sale_return_items")), QStringList({"ri2"}));
    // The return itself stays although one of its lines went, since its own sale s1 exists.
    EXPECT_EQ(texts(*db, QStringLiteral("SELECT id FROM sale_returns")), QStringList({"r1"}));
    EXPECT_EQ(texts(*db, QStringLiteral("SELECT id FROM sales ORDER BY id")), QStringList({"s1", "s2"}));
    EXPECT_EQ(rowCount(*db, QStringLiteral("products")), 1);
    // The comanda lines went with the comandas steps 25 and 31 dropped.
    EXPECT_EQ(
        sorted(log.messages(LogLevel::Warning, QStringLiteral("row removed"))),
        QStringList({
            "Upgrade: comanda_items row ci-1 named a missing comandas in comanda_id; row removed",
            "Upgrade: comanda_items row ci-2 named a missing comandas in comanda_id; row removed",
            "Upgrade: sale_items row si9 named a missing sales in sale_id; row removed",
            "Upgrade: sale_return_items row ri1 named a missing sale_items in sale_item_id; row removed",
        }));
}

// The last step and the maintenance record the current version together, or not at all.
TEST(OpenMaintenanceTest, FailingMaintenanceLeavesTheFileBelowTheCurrentVersion) {
    QTemporaryDir dir;
    // A view takes no insert: the seeding of the default categories fails.
    writeUpgradedFile(dir.path(), 47,
                      QStringLiteral("ALTER TABLE expense_categories RENAME TO kept_categories;"
                                     "CREATE VIEW expense_categories AS SELECT * FROM kept_categories;"));
    EXPECT_ANY_THROW(openAppDatabase(dir.path()));
    {
        auto db = openFile(dir.path());
        // Earlier steps are stored one by one; only the last one shares its fate with the
        // maintenance, hence exactly one version short.
        EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion - 1);
        // A table or index left here would be work stored without the version number that belongs
        // to it.
        EXPECT_FALSE(userTableNames(*db).contains(QStringLiteral("command_results")));
        EXPECT_EQ(namedIndexes(*db), QStringList({"idx_products_category_id"}));
        // The view goes first, since its name must be free before the table can take it back with
        // its rows.
        db->executeScript(QStringLiteral(
            "DROP VIEW expense_categories; ALTER TABLE kept_categories RENAME TO expense_categories;"));
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    // The version number alone does not show that the work behind it was done, hence the look at a
    // column and at the seeded rows.
    EXPECT_TRUE(db->columnExists(QStringLiteral("sync_logs"), QStringLiteral("op_type")));
    EXPECT_EQ(rowCount(*db, QStringLiteral("expense_categories")), 16);
}

// SQLite refuses to drop the UNIQUE pin column, so the table is rebuilt; a column the declaration does not
// know (its name holding a double quote) comes through with its values and its index.
TEST(DropColumnTest, RebuildKeepsUndeclaredColumns) {
    QTemporaryDir dir;
    // A double quote inside a quoted SQL identifier is written twice, so the column is called
    // nick"name. SQLite adds a NOT NULL column only with a non-null default, which is what u2 ends
    // up with.
    writeUpgradedFile(
        dir.path(), 45,
        QStringLiteral("ALTER TABLE users ADD COLUMN \"nick\"\"name\" TEXT NOT NULL DEFAULT 'none';"
                       "UPDATE users SET \"nick\"\"name\" = 'Annie' WHERE id = 'u1';"
                       "CREATE INDEX \"idx_users_nick\"\"name\" ON users (\"nick\"\"name\");"));
    const LogCapture log;
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    // Exactly one such message shows that the rebuild path was taken, and taken once.
    EXPECT_EQ(log.messages(LogLevel::Info, QStringLiteral("Rebuilding users to drop pin")).size(), 1);
    EXPECT_FALSE(db->columnExists(QStringLiteral("users"), QStringLiteral("pin")));
    EXPECT_EQ(texts(*db, QStringLiteral(
                             "SELECT id || ':' || name || ':' || \"nick\"\"name\" FROM users ORDER BY id")),
              QStringList({"u1:ana:Annie", "u2:beto:none"}));
    // SQLite reports a default as SQL text, so the quotes around none belong to the expected
    // value. The bound name is plain text and holds its double quote once.
    EXPECT_EQ(text(*db, QStringLiteral("SELECT dflt_value FROM pragma_table_info('users') WHERE name = ?"),
                   {QStringLiteral("nick\"name")}),
              "'none'");
    EXPECT_EQ(integer(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"),
                      {QStringLiteral("idx_users_nick\"name")}),
              1);
    EXPECT_EQ(integer(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'users_new'")), 0);
}

} // namespace
} // namespace brixo::testing
