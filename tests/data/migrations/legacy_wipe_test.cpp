/*
 * Checks what opening the app database does to a version-23 file: the rows go to a JSON backup and
 * the known tables are rebuilt empty. Each test plants the file with writeVersion23 in its own
 * temporary directory, runs openAppDatabase on it, then inspects the backup and the database
 * through a plain connection. The other cases are backup names already taken and a table that
 * can't be read, where the open must throw and leave the old rows in place.
 */
#include "data/app_database/app_database.h"
#include "migration_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::testing {
namespace {

using Json = nlohmann::ordered_json;

const QString backupName = QStringLiteral("brixo_legacy_v23_backup.json");

// A version-23 file: two current tables with rows (one of them with an image and an empty column), a
// table the current schema does not know, and no payment methods.
void writeVersion23(const QString& directory) {
    auto db = openFile(directory);
    db->executeScript(QStringLiteral(
        "CREATE TABLE sales (id TEXT PRIMARY KEY, total REAL, payment_method TEXT, created_at INTEGER);"
        "INSERT INTO sales VALUES ('s1', 10.5, 'cash', 1700000000), ('s2', 3.0, NULL, 1700000100);"
        "CREATE TABLE products (id TEXT PRIMARY KEY, name TEXT, images BLOB, description TEXT);"
        "INSERT INTO products VALUES ('p1', 'Café', x'00ff10', NULL);"
        "CREATE TABLE old_notes (text TEXT); INSERT INTO old_notes VALUES ('stays');"));
    // A new SQLite file has user version 0, so the number must be set by hand for the file to pass
    // as version 23.
    db->setUserVersion(23);
}

// An unreadable file gives a null value, whose looked-up members have size 0, so a size check
// fails instead of crashing. Malformed text throws.
Json readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Json::parse(file.readAll().toStdString());
}

// The pattern stops before the extension so that it also finds numbered backups and leftovers with
// a longer ending.
QStringList backupFiles(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({QStringLiteral("brixo_legacy_v23_backup*")}, QDir::Files, QDir::Name);
}

TEST(LegacyWipeTest, SavesTheOldRowsThenRebuildsEmpty) {
    QTemporaryDir dir;
    writeVersion23(dir.path());
    openAppDatabase(dir.path());

    QFile file(dir.filePath(backupName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const Json backup = Json::parse(text);
    // The ordered JSON type keeps keys as read, so dumping again reproduces the text only if the
    // file uses two-space indentation, plain UTF-8 and one final newline.
    EXPECT_EQ(text, backup.dump(2) + "\n");
    EXPECT_EQ(backup["formatVersion"], 1);
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(backup["exportedAt"].get<std::string>()),
                                      Qt::ISODateWithMs)
                    .isValid());
    // Key order counts in this comparison, for tables as well as columns. The image bytes 00 ff 10
    // become "AP8Q" in Base64, NULL stays null, and old_notes must be absent.
    EXPECT_EQ(
        backup["tables"],
        Json::parse(R"({"products": [{"id": "p1", "name": "Café", "images": "AP8Q", "description": null}],
                              "sales": [{"id": "s1", "total": 10.5, "payment_method": "cash", "created_at": 1700000000},
                                        {"id": "s2", "total": 3.0, "payment_method": null, "created_at": 1700000100}]})"));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    auto db = openFile(dir.path());
    EXPECT_EQ(db->userVersion(), AppDatabase::schemaVersion);
    EXPECT_EQ(rowCount(*db, QStringLiteral("sales")), 0);
    EXPECT_EQ(rowCount(*db, QStringLiteral("products")), 0);
    // Matching shapes show that the four-column table was replaced, not just emptied.
    EXPECT_EQ(columnShapes(*db, QStringLiteral("sales")), expectedColumnShapes(QStringLiteral("sales")));
    EXPECT_EQ(rowCount(*db, QStringLiteral("old_notes")), 1);
    // The old file had none of these tables, so the rows counted here were put in by the open.
    EXPECT_EQ(rowCount(*db, QStringLiteral("expense_categories")), 16);
    EXPECT_EQ(rowCount(*db, QStringLiteral("payment_methods")), 3);
    EXPECT_EQ(rowCount(*db, QStringLiteral("app_settings")), 1);
    EXPECT_EQ(rowCount(*db, QStringLiteral("permissions")), 0);
}

TEST(LegacyWipeTest, EarlierBackupsAreNeverReplaced) {
    QTemporaryDir dir;
    // With the plain name and number 1 both taken, the new backup has to move on to number 2.
    for (const QString& name : {backupName, QStringLiteral("brixo_legacy_v23_backup.1.json")}) {
        QFile earlier(dir.filePath(name));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    writeVersion23(dir.path());
    openAppDatabase(dir.path());

    EXPECT_EQ(backupFiles(dir),
              QStringList({"brixo_legacy_v23_backup.1.json", "brixo_legacy_v23_backup.2.json",
                           "brixo_legacy_v23_backup.json"}));
    for (const QString& name : {backupName, QStringLiteral("brixo_legacy_v23_backup.1.json")}) {
        QFile earlier(dir.filePath(name));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "earlier");
    }
    EXPECT_EQ(
        readJson(dir.filePath(QStringLiteral("brixo_legacy_v23_backup.2.json")))["tables"]["sales"].size(),
        2u);
}

TEST(LegacyWipeTest, UnreadableTableStopsTheOpenAndKeepsTheData) {
    QTemporaryDir dir;
    writeVersion23(dir.path());
    {
        // A table whose module this build lacks: listed in the schema, but every read of it fails.
        auto db = openFile(dir.path());
        // CREATE VIRTUAL TABLE would itself fail without the module, so the row is written
        // straight into the schema table.
        db->executeScript(QStringLiteral(
            "PRAGMA writable_schema = ON;"
            "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', 'customers', "
            "'customers', 0, 'CREATE VIRTUAL TABLE customers USING missing_module()');"
            "PRAGMA writable_schema = OFF;"));
    }
    EXPECT_ANY_THROW(openAppDatabase(dir.path()));

    EXPECT_TRUE(backupFiles(dir).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    auto db = openFile(dir.path());
    // The version must stay 23 along with the rows, or a later open would no longer see an old
    // file.
    EXPECT_EQ(db->userVersion(), 23);
    EXPECT_EQ(rowCount(*db, QStringLiteral("sales")), 2);
    EXPECT_EQ(rowCount(*db, QStringLiteral("products")), 1);
}

} // namespace
} // namespace brixo::testing
