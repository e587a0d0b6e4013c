/*
 * Checks what a successful open of the app database leaves in the file: schema, default rows and
 * the repairs made on existing files. Most tests follow the same path: a first open creates the
 * file, a plain connection alters it into an older or faulty state, another open runs the
 * maintenance, and a fresh connection reads the result. Defaults and repairs must not repeat
 * themselves, so several tests open the file once more and expect no change.
 */
#include "data/app_database/app_database.h"
#include "data/migrations/open_maintenance.h"
#include "migration_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo::testing {
namespace {

// Neither the file nor its folder may appear while the object lives, and the folder is looked for
// again after the destructor has run. Only the first use of the database creates them.
TEST(AppDatabaseTest, MakingTheObjectCreatesNoFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("support"));
    {
        AppDatabase database(folder);
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QLatin1String(AppDatabase::fileName))));
    }
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(AppDatabaseTest, FirstOpenCreatesTheCurrentSchemaAndDefaults) {
    QTemporaryDir dir;
    // The folder does not exist yet, so this open also has to create it.
    openAppDatabase(dir.filePath(QStringLiteral("support")));

    // The path is spelled out instead of using AppDatabase::fileName, so a change to that constant
    // fails here. Existing installations would no longer find their file under a new name.
    auto db = Connection::open(dir.filePath(QStringLiteral("support/my_database.sqlite")));
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    // WAL mode is stored in the file itself, which is why a new connection that did not set it
    // still reports it.
    EXPECT_EQ(text(*db, QStringLiteral("PRAGMA journal_mode")), "wal");
    QStringList declared;
    for (const TableInfo* table : AppDatabase::allTables())
        declared << QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()));
    // The count and both ends of the list pin the declaration itself. The comparison with the file
    // then requires the same tables in the same order, so a new table changes the 35 and possibly
    // the last name.
    ASSERT_EQ(declared.size(), 35);
    EXPECT_EQ(declared.front(), "areas");
    EXPECT_EQ(declared.back(), "command_results");
    EXPECT_EQ(userTableNames(*db), declared);
    for (const QString& table : declared)
        EXPECT_EQ(columnShapes(*db, table), expectedColumnShapes(table)) << table.toStdString();
    EXPECT_EQ(namedIndexes(*db), expectedNamedIndexes());

    EXPECT_EQ(texts(*db, QStringLiteral(
                             "SELECT name || ':' || icon_code || ':' || color_value FROM expense_categories "
                             "ORDER BY rowid"))
                  .size(),
              16);
    // The count above rules out extra rows, and this loop finds each default by name and colour
    // and compares its icon. Together they show that exactly the declared categories were seeded.
    for (const auto& category : defaultExpenseCategories) {
        EXPECT_EQ(integer(*db,
                          QStringLiteral(
                              "SELECT icon_code FROM expense_categories WHERE name = ? AND color_value = ?"),
                          {QString::fromUtf8(category.name), category.defaults.colorValue}),
                  category.defaults.iconCode)
            << category.name;
    }
    // In SQL || joins text, so the last part is three digits: requires_evidence, is_built_in and
    // active. "011" for Efectivo means that it needs no evidence, is built in and is active.
    EXPECT_EQ(
        texts(*db,
              QStringLiteral(
                  "SELECT label || ':' || icon_code || ':' || color_value || ':' || "
                  "requires_evidence || is_built_in || active FROM payment_methods ORDER BY sort_order")),
        QStringList({"Efectivo:62054:4283215696:011", "Tarjeta:61327:4280391411:111",
                     "Transferencia:60978:4294940672:111"}));
    // A new file is marked as repaired from the start, because its icons are already right. Later
    // opens then leave the user's own icon choices alone.
    EXPECT_EQ(
        text(*db, QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {expenseIconRepairFlag}),
        "true");
    EXPECT_EQ(rowCount(*db, QStringLiteral("permissions")), 0);
}

// The query collects row ids, setting keys and the names of all schema objects. UNION ALL keeps
// duplicates, so rows seeded a second time would lengthen the list, and replaced rows would show
// different ids.
TEST(AppDatabaseTest, SecondOpenAddsNothing) {
    QTemporaryDir dir;
    const QString rows =
        QStringLiteral("SELECT id FROM expense_categories UNION ALL SELECT id FROM payment_methods "
                       "UNION ALL SELECT key FROM app_settings UNION ALL SELECT name FROM sqlite_master");
    openAppDatabase(dir.path());
    const QStringList before = texts(*openFile(dir.path()), rows);
    openAppDatabase(dir.path());
    EXPECT_EQ(texts(*openFile(dir.path()), rows), before);
}

// Administrators without any module get all seven when an existing file opens.
struct AdminRepairCase {
    const char* name;
    int storedVersion;
};

void PrintTo(const AdminRepairCase& repair, std::ostream* out) {
    *out << repair.name;
}

class AdminRepairTest : public ::testing::TestWithParam<AdminRepairCase> {};

// Three users mark the limits of the repair: u1 is an admin with no module and gets seven, u2 is
// an admin with one module and keeps just that, and u3 is a cashier without modules and gets none.
TEST_P(AdminRepairTest, GrantsModulesToBareAdmins) {
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    {
        auto db = openFile(dir.path());
        db->executeScript(
            QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('u1', 'ana', 'x', 'admin'), "
                           "('u2', 'eva', 'x', 'admin'), ('u3', 'leo', 'x', 'cashier');"
                           "INSERT INTO permissions (id, user_id, module) VALUES ('p1', 'u2', 'pos');"));
        // Stamping 47 sends the next open through the upgrade, while 49 leaves only the
        // maintenance of a current file. The grant must happen on both paths.
        db->setUserVersion(GetParam().storedVersion);
    }
    const QString adminModules = QStringLiteral("SELECT COUNT(*) FROM permissions WHERE user_id = 'u1'");
    openAppDatabase(dir.path());
    EXPECT_EQ(integer(*openFile(dir.path()), adminModules), 7);
    // By now u1 has modules, so this further open must add nothing: the count stays at 7 and does
    // not become 14.
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(integer(*db, adminModules), 7);
    EXPECT_EQ(texts(*db, QStringLiteral("SELECT module FROM permissions WHERE user_id = 'u2'")),
              QStringList({"pos"}));
    EXPECT_EQ(integer(*db, QStringLiteral("SELECT COUNT(*) FROM permissions WHERE user_id = 'u3'")), 0);
}

INSTANTIATE_TEST_SUITE_P(Opens, AdminRepairTest,
                         ::testing::Values(AdminRepairCase{"CurrentFile", 49},
                                           AdminRepairCase{"UpgradedFile", 47}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IconRepairCase {
    const char* name;
    const char* flag; // nullptr: absent
    // The test sets the icon to 1 beforehand, so an expected 1 means the repair was skipped and
    // any other value means it restored the default.
    qint64 expectedIcon;
};

void PrintTo(const IconRepairCase& repair, std::ostream* out) {
    *out << repair.name;
}

class IconRepairTest : public ::testing::TestWithParam<IconRepairCase> {};

// Whether the repair runs depends on its flag in app_settings and not on the icon's value: the
// same wrong icon is restored when the flag is absent and kept when it is set.
TEST_P(IconRepairTest, RunsOncePerFile) {
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    {
        auto db = openFile(dir.path());
        db->execute(QStringLiteral(
            "UPDATE expense_categories SET icon_code = 1, color_value = 2 WHERE name = 'Rent'"));
        // The first open has already stored the flag, so it is deleted before the case decides
        // whether to put it back.
        db->execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {expenseIconRepairFlag});
        if (GetParam().flag)
            db->execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES (?, ?)"),
                        {expenseIconRepairFlag, QString::fromUtf8(GetParam().flag)});
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    EXPECT_EQ(integer(*db, QStringLiteral("SELECT icon_code FROM expense_categories WHERE name = 'Rent'")),
              GetParam().expectedIcon);
    // The flag is expected in both cases: either it was there before, or the repair has written
    // it, which stops a second run.
    EXPECT_EQ(
        text(*db, QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {expenseIconRepairFlag}),
        "true");
}

INSTANTIATE_TEST_SUITE_P(Opens, IconRepairTest,
                         ::testing::Values(IconRepairCase{"FlagAbsent", nullptr, 0xF109},
                                           IconRepairCase{"FlagSet", "true", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two lines for the same product in the same cart break the unique index. The open must still
// succeed, leave that one index out and keep both lines, so no quantity is lost.
TEST(AppDatabaseTest, RepeatedCartLinesOpenWithoutTheirUniqueIndex) {
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    {
        auto db = openFile(dir.path());
        // The index is dropped first because it would reject the second line, l2, which repeats
        // the pair ci1 and p1.
        db->executeScript(
            QStringLiteral("DROP INDEX idx_cart_items_instance_product;"
                           "INSERT INTO users (id, name, password) VALUES ('u1', 'ana', 'x');"
                           "INSERT INTO products (id, name, code) VALUES ('p1', 'Cafe', 'C1');"
                           "INSERT INTO cart_instances (id, user_id, name) VALUES ('ci1', 'u1', 'Caja');"
                           "INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES "
                           "('l1', 'ci1', 'p1', 1), ('l2', 'ci1', 'p1', 2);"));
    }
    openAppDatabase(dir.path());

    auto db = openFile(dir.path());
    QStringList expected = expectedNamedIndexes();
    expected.removeOne(QStringLiteral("idx_cart_items_instance_product"));
    EXPECT_EQ(namedIndexes(*db), expected);
    EXPECT_EQ(rowCount(*db, QStringLiteral("cart_items")), 2);
}

// Names are matched with their case, so after the change to 'rent' the default 'Rent' counts as
// missing. Seeding adds that one back and leaves the other 15 alone: 16 rows become 17.
TEST(AppDatabaseTest, SeedingCategoriesAgainRestoresOnlyMissingNames) {
    QTemporaryDir dir;
    AppDatabase database(dir.path());
    database.database().runSync([](Connection& db) {
        db.execute(QStringLiteral("UPDATE expense_categories SET name = 'rent' WHERE name = 'Rent'"));
        AppDatabase::seedDefaultExpenseCategories(db);
        EXPECT_EQ(rowCount(db, QStringLiteral("expense_categories")), 17);
    });
}

} // namespace
} // namespace brixo::testing
