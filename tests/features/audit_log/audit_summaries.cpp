/*
 * Reads the audit rows of one entity type in rowid order and turns each into text with the
 * application's own auditLogSummary, so tests can compare what was audited as plain strings in the
 * current language.
 */
#include "audit_summaries.h"

#include "data/daos/dao_support.h"
#include "data/daos/dao_test_database.h"
#include "features/audit_log/audit_log_summary.h"

namespace brixo::test {

QStringList auditSummaries(DaoTestDatabase& db, const QString& entityType) {
    const std::vector<AuditLog> rows = db.run([&entityType](Connection& connection) {
        return dao::selectRecords<AuditLogsTable>(
            connection, QStringLiteral("SELECT * FROM audit_logs WHERE entity_type = ? ORDER BY rowid"),
            {entityType});
    });
    QStringList summaries;
    for (const AuditLog& row : rows)
        summaries.append(auditLogSummary(row));
    return summaries;
}

} // namespace brixo::test
