#pragma once

#include "core/list_filters/filtered_list_model.h"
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

// The audit rows of the filter, live: the repository's watch of the filter's fields (the search too),
// replaced whenever the filter or the mode changes; its counters and its six-column table with the user
// names of this PC.
class AuditLogModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::AuditLogFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)
    Q_PROPERTY(brixo::UserListState* users READ users WRITE setUsers NOTIFY dependenciesChanged)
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
    [[nodiscard]] UserListState* users() const { return m_users; }
    void setUsers(UserListState* users);

    [[nodiscard]] SortableTableModel* table() const override;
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
    [[nodiscard]] QString filterDescription() const override;
    // The rows shown, newest first (before the table's sort).
    [[nodiscard]] const std::vector<AuditLog>& shown() const { return m_shown; }

signals:
    void usersChanged();

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override {}
    bool showSearched(const QString& searchQuery) override;

private:
    void onUsersChanged();

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<AuditLogFilter> m_filter;
    QPointer<UserListState> m_users;
    std::vector<AuditLog> m_shown;
    QHash<QString, QString> m_userNames;
    AuditActionCounts m_counts;
};

} // namespace brixo
