#include "data/migrations/file_check.h"

#include "data/database/connection.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"
#include "data/tables/table_info.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace brixo {

namespace {

// The tables every version of the file had.
const QStringList kAlwaysPresent = {QStringLiteral("products"), QStringLiteral("sales"),
                                    QStringLiteral("users"), QStringLiteral("app_settings")};

// Every table name our versions made: today's tables and the copies the upgrade steps rebuild through.
QSet<QString> ownTableNames() {
    QSet<QString> names;
    for (const TableInfo* table : allTables()) {
        const QString name = QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()));
        names << name << name + QStringLiteral("_new");
    }
    return names;
}

} // namespace

QStringList fileProblems(Connection& connection, FileCheck check) {
    const QString pragma =
        check == FileCheck::quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check");
    QStringList problems;
    for (const auto& row : connection.select(pragma))
        problems << sqlText(row.value(0));
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems;
}

bool endsInsideAPage(Connection& connection) {
    const qint64 pageSize = sqlInteger(connection.select(QStringLiteral("PRAGMA page_size")).front().value(0));
    const qint64 fileSize = QFileInfo(connection.filePath()).size();
    return pageSize > 0 && fileSize % pageSize != 0;
}

bool holdsAnotherApplicationsSchema(Connection& connection) {
    QSet<QString> tables;
    for (const auto& row : connection.select(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                            "ESCAPE '\\'")))
        tables << sqlText(row.value(0));
    // A file of ours that lost a few of its tables gets them back empty; only one with none of them is
    // another application's.
    const bool holdsNoneOfOurs = std::none_of(kAlwaysPresent.begin(), kAlwaysPresent.end(),
                                              [&](const QString& table) { return tables.contains(table); });
    return holdsNoneOfOurs && !(tables - ownTableNames()).isEmpty();
}

} // namespace brixo
