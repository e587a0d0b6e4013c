#pragma once

#include "core/components/sortable_table_model.h"
#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/records/audit_log.h"
#include "features/audit_log/audit_log_filter.h"
#include "features/audit_log/audit_log_table.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

// The audit rows of the filter, live: the repository's watch of the filter's fields, replaced whenever the
// filter or the mode changes; its counters and its six-column table with the user names of this PC.
class AuditLogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::AuditLogFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(brixo::UserListState* users READ users WRITE setUsers NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::SortableTableModel* table READ table CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY stateChanged)
    Q_PROPERTY(QVariantList userChoices READ userChoices NOTIFY usersChanged)
    Q_PROPERTY(bool usersLoading READ usersLoading NOTIFY usersChanged)
    Q_PROPERTY(bool usersFailed READ usersFailed NOTIFY usersChanged)
    Q_PROPERTY(QVariantList actionChoices READ actionChoices CONSTANT)

public:
    explicit AuditLogModel(QObject* parent = nullptr);
    ~AuditLogModel() override;

    [[nodiscard]] AuditLogFilter* filter() const { return m_filter; }
    void setFilter(AuditLogFilter* filter);
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] UserListState* users() const { return m_users; }
    void setUsers(UserListState* users);

    [[nodiscard]] SortableTableModel* table() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool empty() const;
    // total, created, updated, deleted, sales and returns of the shown rows.
    [[nodiscard]] QVariantMap counts() const;
    // {id, name} of every user of this PC.
    [[nodiscard]] QVariantList userChoices() const;
    [[nodiscard]] bool usersLoading() const;
    [[nodiscard]] bool usersFailed() const;
    // "All actions" (""), then every action in declaration order: {value, label}.
    [[nodiscard]] static QVariantList actionChoices();

    // The stored action name of the table's row, for its badge.
    Q_INVOKABLE [[nodiscard]] QString actionAt(int row) const;
    // The filter description that an export carries as its subtitle.
    [[nodiscard]] QString filterDescription() const;
    // The rows shown, newest first (before the table's sort).
    [[nodiscard]] const std::vector<AuditLog>& shown() const { return m_shown; }

signals:
    void dependenciesChanged();
    void stateChanged();
    void usersChanged();

private:
    void restartWatch();
    void show(std::vector<AuditLog> logs);
    void refreshRows();
    void onUsersChanged();
    void updateSubtitle();
    void setState(bool loading, QString errorText);

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<AuditLogFilter> m_filter;
    QPointer<RepositoryProviders> m_repositories;
    QPointer<UserListState> m_users;
    WatchHandle m_watch;
    std::vector<AuditLog> m_shown;
    QHash<QString, QString> m_userNames;
    AuditActionCounts m_counts;
    bool m_loading = true;
    QString m_errorText;
};

} // namespace brixo
