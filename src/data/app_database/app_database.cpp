/*
 * Connects the database to the migration strategy through two hooks given at construction, and
 * sends the seeding and the file check to it as requests.
 */
#include "data/app_database/app_database.h"

#include "data/database/connection.h"
#include "data/migrations/file_check.h"
#include "data/migrations/migration_strategy.h"
#include "data/migrations/open_maintenance.h"

namespace brixo {

AppDatabase::AppDatabase(const QString& directoryPath, BusyTimeouts busyTimeouts)
    : m_database(
          directoryPath, QLatin1String(fileName),
          [strategy = MigrationStrategy(schemaVersion, directoryPath)](Connection& connection) {
              strategy.onOpen(connection);
          },
          [this, strategy = MigrationStrategy(schemaVersion, directoryPath)](Connection& connection) {
              strategy.checkBeforeWrites(connection);
              // The hook writes a member of this object, hence the atomic flag. The flag is
              // declared before m_database and so outlives it.
              m_openedWithoutUpgrade.store(connection.userVersion() == schemaVersion);
          },
          busyTimeouts) {}

QCoro::Task<> AppDatabase::seedDefaultExpenseCategories() {
    co_await m_database.run([](Connection& connection) { brixo::seedDefaultExpenseCategories(connection); });
}

void AppDatabase::seedDefaultExpenseCategories(Connection& connection) {
    // The qualified name picks the free function; unqualified, it would find this member and
    // recurse.
    brixo::seedDefaultExpenseCategories(connection);
}

QCoro::Task<QStringList> AppDatabase::quickCheck() {
    co_return co_await m_database.run(
        [](Connection& connection) { return fileProblems(connection, FileCheck::quick); });
}

} // namespace brixo
