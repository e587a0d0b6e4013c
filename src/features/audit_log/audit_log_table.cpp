/*
 * Turns audit records into rows of ready-made texts and sets up the sortable table that shows
 * them. User names are first gathered into a lookup by id, which auditTableRows uses to fill each
 * row. The finished rows then serve both the sort keys of auditLogTable and the texts of
 * auditLogCellText, so neither looks up names or labels again. The counters are taken from the
 * records directly.
 */
#include "features/audit_log/audit_log_table.h"

#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"
#include "features/audit_log/audit_log_summary.h"

namespace brixo {
namespace {

// The values are positions in the column list of auditLogTable, from 0 for date to 5 for details,
// so both must keep the same order.
enum Column { date, id, action, user, role, details };

} // namespace

QHash<QString, QString> userNamesById(const std::vector<User>& users) {
    QHash<QString, QString> names;
    names.reserve(qsizetype(users.size()));
    for (const User& user : users)
        names.insert(user.id, user.name);
    return names;
}

QString auditRowUserName(const AuditLog& row, const QHash<QString, QString>& names) {
    if (row.userName && !row.userName->isEmpty())
        return *row.userName;
    if (row.userId) {
        const auto found = names.constFind(*row.userId);
        if (found != names.constEnd())
            return *found;
    }
    return QStringLiteral("-");
}

std::vector<AuditTableRow> auditTableRows(const std::vector<AuditLog>& logs,
                                          const QHash<QString, QString>& names) {
    std::vector<AuditTableRow> rows;
    rows.reserve(logs.size());
    for (const AuditLog& log : logs)
        rows.push_back({log, label(log.action), auditRowUserName(log, names),
                        log.userRole ? label(*log.userRole) : QString(), auditLogSummary(log)});
    return rows;
}

// Dates sort by their value, not by the cell text: as text, 02/01/2025 would come before
// 31/12/2024.
SortableTable<AuditTableRow> auditLogTable(const AppLocalizations& texts) {
    using Row = AuditTableRow;
    std::vector<SortableColumn<Row>> columns{
        {texts.sFecha(), [](const Row& r) { return SortValue(r.log.createdAt); }},
        {QStringLiteral("ID"), [](const Row& r) { return SortValue(r.log.id); }, false, 200},
        {texts.sAccion(), [](const Row& r) { return SortValue(r.actionLabel); }},
        {texts.sUsuario(), [](const Row& r) { return SortValue(r.userName); }},
        {texts.sRol(), [](const Row& r) { return SortValue(r.roleLabel); }},
        {texts.sDetalles(), [](const Row& r) { return SortValue(r.summary); }},
    };
    return SortableTable<Row>(std::move(columns), date, false);
}

QString auditLogCellText(const AuditTableRow& row, int column) {
    switch (Column(column)) {
    case date:
        return row.log.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case id:
        return row.log.id;
    case action:
        return row.actionLabel;
    case user:
        return row.userName;
    case role:
        // The dash is added here and not in the row, so a row without a role sorts by an empty
        // text.
        return row.roleLabel.isEmpty() ? QStringLiteral("-") : row.roleLabel;
    case details:
        return row.summary;
    }
    return {};
}

AuditActionCounts auditActionCounts(const std::vector<AuditLog>& logs) {
    AuditActionCounts counts;
    counts.total = int(logs.size());
    for (const AuditLog& log : logs) {
        switch (log.action) {
        case AuditAction::create:
            ++counts.created;
            break;
        case AuditAction::update:
            ++counts.updated;
            break;
        case AuditAction::delete_:
            ++counts.deleted;
            break;
        case AuditAction::sale:
            ++counts.sales;
            break;
        case AuditAction::return_:
            ++counts.returns;
            break;
        // Other actions, such as login, count in the total alone: a create, a login and a sale
        // give total 3, created 1 and sales 1.
        default:
            break;
        }
    }
    return counts;
}

} // namespace brixo
