#pragma once

#include "core/components/sortable_table.h"
#include "data/records/audit_log.h"
#include "data/records/user.h"

#include <QHash>
#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;

// An audit row with the texts its cells show, made once per delivered list.
struct AuditTableRow {
    AuditLog log;
    QString actionLabel;
    QString userName;
    QString roleLabel; // empty without a role
    QString summary;

    friend bool operator==(const AuditTableRow&, const AuditTableRow&) = default;
};

// The name of every user by id.
[[nodiscard]] QHash<QString, QString> userNamesById(const std::vector<User>& users);
// The stored name; when that is empty, the current name of the row's user; else "-".
[[nodiscard]] QString auditRowUserName(const AuditLog& row, const QHash<QString, QString>& names);
[[nodiscard]] std::vector<AuditTableRow> auditTableRows(const std::vector<AuditLog>& logs,
                                                        const QHash<QString, QString>& names);

// Date (newest first at the start), id, action, user, role and summary.
[[nodiscard]] SortableTable<AuditTableRow> auditLogTable(const AppLocalizations& texts);
[[nodiscard]] QString auditLogCellText(const AuditTableRow& row, int column);

// The counters above the table: every shown row, then those of five actions.
struct AuditActionCounts {
    int total = 0;
    int created = 0;
    int updated = 0;
    int deleted = 0;
    int sales = 0;
    int returns = 0;

    friend bool operator==(const AuditActionCounts&, const AuditActionCounts&) = default;
};
[[nodiscard]] AuditActionCounts auditActionCounts(const std::vector<AuditLog>& logs);

} // namespace brixo
