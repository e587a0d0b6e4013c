/*
 * Checks erasing at two levels: deleteAll on a connection inside the caller's transaction, and the
 * whole brixo::deleteAllData task, which wipes the database, leaves the default rows, removes the
 * persisted entries and clears the preferences. Outcomes are compared as row counts of the whole
 * schema, so a row left in an unexpected table fails the case. The second fixture points the task
 * at a temporary folder through PersistedState, whose function members a case may replace before
 * the call to make one step fail. A failed wipe reaches the caller as an exception, while trouble
 * with files or preferences is only logged.
 */
#include "core/exceptions/app_exception.h"
#include "data/app_database/data_deletion.h"
#include "data/daos/dao_support.h"
#include "data/daos/dao_test_database.h"
#include "data/daos/data_wipe.h"
#include "data/daos/every_table_rows.h"
#include "data/database/wait_for_task.h"
#include "data/migrations/migration_test_support.h"
#include "data/migrations/open_maintenance.h"
#include "data/tables/schema_tables.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo::test {
namespace {

using Counts = std::map<QString, qint64>;

// Every table at zero but the ones named.
Counts emptyBut(const Counts& kept) {
    Counts counts;
    // The schema supplies the names, so a table added to allTables is expected to be empty without
    // a change here.
    for (const TableInfo* table : allTables())
        counts[QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()))] = 0;
    // Replaces the zero of a known table. A misspelt name would add a key instead, and the
    // comparison with the real counts would fail.
    for (const auto& [table, count] : kept)
        counts[table] = count;
    return counts;
}

// The parameter is preserveUsers: true keeps the users, false removes them.
class DataWipeTest : public ::testing::TestWithParam<bool> {
protected:
    DaoTestDatabase db;
};

// The wipe empties all 35 tables in an order the foreign keys accept; keeping the users keeps their modules
// but not their areas. The journal's counter ends one above the wipe's, so the next entry leaves a gap.
TEST_P(DataWipeTest, EmptiesEveryTableAndLeavesAGapInTheJournal) {
    const bool preserveUsers = GetParam();
    db.run([](Connection& c) { fillEveryTable(c, 7); });
    // A table with no row at the start would pass the later check for zero without having been
    // wiped, so each must hold at least one row first.
    const Counts before = db.run([](Connection& c) { return tableCounts(c); });
    ASSERT_EQ(before.size(), 35u);
    for (const auto& [table, count] : before)
        ASSERT_GE(count, 1) << table.toStdString();

    db.run([&](Connection& c) { c.transaction([&] { deleteAll(c, preserveUsers); }); });
    EXPECT_EQ(db.run([](Connection& c) { return tableCounts(c); }),
              preserveUsers ? emptyBut({{QStringLiteral("users"), 1}, {QStringLiteral("permissions"), 1}})
                            : emptyBut({}));

    // The journal is empty by now, so only the id given to a new row can show where its counter
    // stands.
    const qint64 next = db.run([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO sync_logs (command_type, entity_type, payload) "
                                 "VALUES ('create', 'product', '{}')"));
        // Read in the same run as the insert, before another statement on the connection can
        // change the value.
        return c.lastInsertRowId();
    });
    // A lower bound is enough: the numbering must continue above the ids already used and not
    // start again at 1.
    EXPECT_GE(next, 9);
}

// Bool() yields false and true; the last argument makes the cases end in "Removed" and "Kept"
// instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Users, DataWipeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kept" : "Removed"; });

// The data folder and preference store of one case, with the entries the deletion looks at.
class DataDeletionTest : public ::testing::Test {
protected:
    DataDeletionTest() {
        state.appDataFolder = m_folder.path();
        // Opens a new store on each call, and its destruction writes pending changes to the file.
        // The lambda holds this, so state must not be used after the fixture is gone.
        state.openPreferences = [this] {
            return std::make_unique<QSettings>(preferencesFile(), QSettings::IniFormat);
        };
        // The application's own removal is kept, so the cases delete real files; only the folder
        // and the store are redirected.
        state.removeEntry = applicationPersistedState().removeEntry;
    }

    [[nodiscard]] QString preferencesFile() const { return m_folder.filePath(QStringLiteral("prefs.ini")); }
    [[nodiscard]] QString entry(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    // Opening creates the file but not its parent folders, so callers run mkpath first. A failed
    // ASSERT leaves this helper only, not the test that called it.
    void writeFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
    // Writes three keys, the number the failing wipe expects to find again. The local store is
    // destroyed on return, so the file is written before the deletion opens it.
    void storePreferences() {
        QSettings store(preferencesFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("sync_device_id"), QStringLiteral("d-1"));
        store.setValue(QStringLiteral("sync_client_name"), QStringLiteral("Caja"));
        store.setValue(QStringLiteral("sync_mode_name"), QStringLiteral("server"));
    }
    [[nodiscard]] QStringList preferenceKeys() const {
        return QSettings(preferencesFile(), QSettings::IniFormat).allKeys();
    }
    // Blocks until the task ends and lets its failure through as an exception. The brixo:: prefix
    // is needed because the method's own name hides the free function.
    void deleteAllData() { waitForTask(brixo::deleteAllData(db.app(), state)); }

    // Declared first, so it is destroyed last, after the state that refers to its path.
    QTemporaryDir m_folder;
    DaoTestDatabase db;
    PersistedState state;
};

struct PaymentRow {
    QString label;
    qint64 iconCode;
    // Opaque colours do not fit a signed 32-bit integer: 0xFF4CAF50 is 4283215696, above
    // 2147483647.
    qint64 colorValue;
    bool requiresEvidence;
    qint64 sortOrder;
    friend bool operator==(const PaymentRow&, const PaymentRow&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PaymentRow; otherwise a mismatch is printed as raw bytes.
void PrintTo(const PaymentRow& row, std::ostream* out) {
    *out << row.label.toStdString() << " " << row.iconCode << " " << row.colorValue << " "
         << row.requiresEvidence << " " << row.sortOrder;
}

// Empty or full, the file ends with the defaults alone: 16 expense categories and the 3 payment methods.
TEST_F(DataDeletionTest, LeavesOnlyTheDefaultsOnAnEmptyAndOnAFilledFile) {
    // Both passes share one database. The second fills it on top of the 19 default rows left by
    // the first, so the deletion has to replace the defaults too and still end with 16 and 3, not
    // 32 and 6.
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "empty");
        if (filled)
            db.run([](Connection& c) { fillEveryTable(c); });
        deleteAllData();
        EXPECT_EQ(
            db.run([](Connection& c) { return tableCounts(c); }),
            emptyBut({{QStringLiteral("expense_categories"), 16}, {QStringLiteral("payment_methods"), 3}}));
        QStringList expectedNames;
        for (const auto& category : defaultExpenseCategories)
            expectedNames.append(QString::fromUtf8(category.name));
        // Goes by code unit without locale rules, so accented initials come after z, as they do in
        // SQLite's default byte order.
        expectedNames.sort();
        const QStringList names = db.run([](Connection& c) {
            QStringList found;
            for (const SqlRow& row :
                 c.select(QStringLiteral("SELECT name FROM expense_categories ORDER BY name")))
                found.append(dao::textValue(row.value(0)));
            return found;
        });
        EXPECT_EQ(names, expectedNames);
        const std::vector<PaymentRow> methods = db.run([](Connection& c) {
            std::vector<PaymentRow> rows;
            for (const SqlRow& row :
                 c.select(QStringLiteral("SELECT label, icon_code, color_value, requires_evidence, "
                                         "sort_order FROM payment_methods "
                                         "ORDER BY sort_order")))
                rows.push_back({dao::textValue(row.value(0)), dao::integerValue(row.value(1)),
                                dao::integerValue(row.value(2)), dao::integerValue(row.value(3)) != 0,
                                dao::integerValue(row.value(4))});
            return rows;
        });
        // Written out here, unlike the category names, which come from the defaults themselves: a
        // changed label, icon, colour or order fails this case.
        EXPECT_EQ(methods, (std::vector<PaymentRow>{{"Efectivo", 0xF266, 0xFF4CAF50, false, 0},
                                                    {"Tarjeta", 0xEF8F, 0xFF2196F3, true, 1},
                                                    {"Transferencia", 0xEE32, 0xFFFF9800, true, 2}}));
    }
}

// "avatars" and "image_cache" go, as folders or files, or are not there; everything else stays, and the
// preference store ends without a key.
TEST_F(DataDeletionTest, RemovesThePersistedEntriesAndClearsThePreferences) {
    enum class Avatars { folder, file, none };
    const struct {
        const char* name;
        Avatars avatars;
        bool imageCache;
    } cases[] = {
        {"avatars folder with files and a cache", Avatars::folder, true},
        {"avatars as a file, no cache", Avatars::file, false},
        {"neither", Avatars::none, false},
    };
    // The cases share one folder, so each relies on the removal before it: the second could not
    // create "avatars" as a file if the folder of the first were still there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.avatars == Avatars::folder) {
            // Creates both levels; a removal that does not descend into subfolders would fail on
            // this case.
            ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("avatars/sub")));
            writeFile(entry("avatars/user_u1.jpg"));
            writeFile(entry("avatars/sub/x.jpg"));
        } else if (c.avatars == Avatars::file) {
            writeFile(entry("avatars"));
        }
        if (c.imageCache) {
            ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("image_cache")));
            writeFile(entry("image_cache/a.png"));
        }
        writeFile(entry("notes.txt"));
        storePreferences();
        deleteAllData();
        EXPECT_FALSE(QFileInfo::exists(entry("avatars")));
        EXPECT_FALSE(QFileInfo::exists(entry("image_cache")));
        EXPECT_TRUE(QFileInfo::exists(entry("notes.txt")));
        // The database is emptied in place; its file must remain.
        EXPECT_TRUE(QFileInfo::exists(db.app().filePath()));
        EXPECT_EQ(preferenceKeys(), QStringList());
    }
}

// A removal that fails is logged and ends the step: the cache stays, yet the preferences are cleared.
TEST_F(DataDeletionTest, AFailedRemovalIsLoggedAndThePreferencesAreStillCleared) {
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("avatars")));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("image_cache")));
    storePreferences();
    // Throws for whichever entry comes first and deletes nothing itself.
    state.removeEntry = [](const QFileInfo&) { throw std::runtime_error("file in use"); };
    testing::LogCapture log;
    deleteAllData();
    // The list holds a single line: the failure is reported once, with the exception's text at the
    // end.
    EXPECT_EQ(log.messages(LogLevel::Debug, QStringLiteral("deleteAllData: ")),
              QStringList{"deleteAllData: no se pudieron borrar archivos: file in use"});
    EXPECT_TRUE(QFileInfo::exists(entry("image_cache")));
    EXPECT_EQ(preferenceKeys(), QStringList());
}

// A preference store that cannot be had is logged; the deletion still succeeds.
TEST_F(DataDeletionTest, AnUnavailablePreferenceStoreIsLogged) {
    // The factory can fail in two ways, by throwing or by returning a null pointer, and both must
    // end in the same log line.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QSettings>()> open;
    } cases[] = {
        {"throws", []() -> std::unique_ptr<QSettings> { throw std::runtime_error("no store"); }},
        {"none", [] { return std::unique_ptr<QSettings>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.openPreferences = c.open;
        // A fresh capture for each case, so the count below covers one deletion only.
        testing::LogCapture log;
        EXPECT_NO_THROW(deleteAllData());
        const QStringList lines = log.messages(LogLevel::Debug, QStringLiteral("deleteAllData: "));
        // Must be an ASSERT, since front() may not be called on an empty list.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(
            lines.front().startsWith(QStringLiteral("deleteAllData: preference store not available: ")))
            << lines.front().toStdString();
    }
}

// A wipe that fails undoes itself and touches neither the files nor the preferences.
TEST_F(DataDeletionTest, AFailingWipeChangesNothingAndRaisesTheGeneralFailure) {
    // The rows must come before the trigger: SQLite fires it per deleted row, so on an empty
    // currencies table it would never abort.
    db.run([](Connection& c) { fillEveryTable(c); });
    // ABORT undoes only the statement that failed. Deletions already made in other tables come
    // back only if the whole transaction is rolled back, which the equal counts below prove.
    db.execute(QStringLiteral("CREATE TRIGGER keep_currencies BEFORE DELETE ON currencies "
                              "BEGIN SELECT RAISE(ABORT, 'currencies are kept'); END"));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("avatars")));
    storePreferences();
    const Counts before = db.run([](Connection& c) { return tableCounts(c); });
    try {
        deleteAllData();
        // Reached only when nothing was thrown; an exception of another type passes the catch and
        // fails the test as well.
        FAIL() << "no failure raised";
    } catch (const AppException& error) {
        EXPECT_EQ(error.kind(), AppException::Kind::Unknown);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("currencies are kept")))
            << error.detail().toStdString();
    }
    EXPECT_EQ(db.run([](Connection& c) { return tableCounts(c); }), before);
    EXPECT_TRUE(QFileInfo::exists(entry("avatars")));
    EXPECT_EQ(preferenceKeys().size(), 3);
}

} // namespace
} // namespace brixo::test
