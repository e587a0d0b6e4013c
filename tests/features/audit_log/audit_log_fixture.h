#pragma once

#include "core/l10n/qstring_printer.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/audit_log/audit_log_filter.h"
#include "features/audit_log/audit_log_model.h"

#include <QDateTime>
#include <QStringList>

namespace brixo::test {

// A server PC's database with the users "admin" (Ana) and "u2" (Luis), and the audit model over the
// filter, the repositories and the users list.
struct AuditLogFixture {
    AuditLogFixture();

    // Before the table's column labels are made.
    struct SpanishInterface {
        SpanishInterface();
    } spanish;

    // One stored row; an empty user name or role is NULL.
    void addRow(const QString& id, AuditAction action, const QString& entityType, const QString& details,
                const QDateTime& createdAt, const QString& userId = QStringLiteral("admin"),
                const QString& userName = QStringLiteral("Ana"),
                const QString& role = QStringLiteral("admin"));
    // Lets the watches deliver what the writes so far caused.
    void settle();
    // The ids of the shown rows, newest first.
    [[nodiscard]] QStringList shownIds() const;
    // The column's cell texts in the table's order.
    [[nodiscard]] QStringList column(int column) const;

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    UserListState users{scope.db.app()};
    AuditLogFilter filter;
    AuditLogModel model;
};

} // namespace brixo::test
