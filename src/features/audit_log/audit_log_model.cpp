#include "features/audit_log/audit_log_model.h"

#include "core/components/date_presets.h"
#include "core/components/rebind.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/audit_log_repository.h"

namespace brixo {

class AuditLogModel::Table : public SortableTableModelOf<AuditTableRow> {
public:
    Table()
        : SortableTableModelOf<AuditTableRow>(auditLogTable(currentL10n()), auditLogCellText) {
        setExportFileName(QStringLiteral("auditoria"));
    }
};

AuditLogModel::AuditLogModel(QObject* parent)
    : QObject(parent)
    , m_table(std::make_unique<Table>()) {}

AuditLogModel::~AuditLogModel() = default;

SortableTableModel* AuditLogModel::table() const {
    return m_table.get();
}

void AuditLogModel::setFilter(AuditLogFilter* filter) {
    if (!rebind(m_filter, filter, this, &AuditLogFilter::changed, &AuditLogModel::restartWatch))
        return;
    emit dependenciesChanged();
    restartWatch();
}

void AuditLogModel::setRepositories(RepositoryProviders* repositories) {
    if (!rebind(m_repositories, repositories, this, &RepositoryProviders::repositoriesChanged,
                &AuditLogModel::restartWatch))
        return;
    emit dependenciesChanged();
    restartWatch();
}

void AuditLogModel::setUsers(UserListState* users) {
    if (!rebind(m_users, users, this, &UserListState::usersChanged, &AuditLogModel::onUsersChanged))
        return;
    emit dependenciesChanged();
    if (m_users)
        (void)m_users->users(); // the first reader starts the list's stream
    onUsersChanged();
}

bool AuditLogModel::empty() const {
    return !m_loading && m_errorText.isEmpty() && m_shown.empty();
}

void AuditLogModel::setState(bool loading, QString errorText) {
    m_loading = loading;
    m_errorText = std::move(errorText);
    m_table->setLoading(loading);
    emit stateChanged();
}

void AuditLogModel::restartWatch() {
    m_watch.stop();
    updateSubtitle();
    if (!m_filter || !m_repositories)
        return;
    setState(true, {});
    try {
        m_watch = m_repositories->auditLogRepository()
                      ->watchAllLogs(queryFilters(m_filter->state()))
                      .listen([this](std::vector<AuditLog> logs) { show(std::move(logs)); }, this,
                              [this](std::exception_ptr error) {
                                  setState(false, friendlyErrorMessage(currentL10n(), error));
                              });
    } catch (...) {
        setState(false, friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
}

void AuditLogModel::show(std::vector<AuditLog> logs) {
    m_shown = std::move(logs);
    m_counts = auditActionCounts(m_shown);
    m_loading = false;
    m_errorText.clear();
    refreshRows();
}

void AuditLogModel::refreshRows() {
    if (m_loading)
        return;
    m_table->setRows(auditTableRows(m_shown, m_userNames));
    m_table->setLoading(false);
    emit stateChanged();
}

void AuditLogModel::onUsersChanged() {
    m_userNames = m_users && m_users->loaded() && m_users->error().isEmpty() ? userNamesById(m_users->users())
                                                                             : QHash<QString, QString>();
    emit usersChanged();
    updateSubtitle();
    refreshRows();
}

QVariantMap AuditLogModel::counts() const {
    return {{QStringLiteral("total"), m_counts.total},     {QStringLiteral("created"), m_counts.created},
            {QStringLiteral("updated"), m_counts.updated}, {QStringLiteral("deleted"), m_counts.deleted},
            {QStringLiteral("sales"), m_counts.sales},     {QStringLiteral("returns"), m_counts.returns}};
}

QVariantList AuditLogModel::userChoices() const {
    QVariantList choices;
    if (!m_users)
        return choices;
    for (const User& user : m_users->users())
        choices.append(QVariantMap{{QStringLiteral("id"), user.id}, {QStringLiteral("name"), user.name}});
    return choices;
}

bool AuditLogModel::usersLoading() const {
    return m_users && !m_users->loaded() && m_users->error().isEmpty();
}

bool AuditLogModel::usersFailed() const {
    return m_users && !m_users->error().isEmpty();
}

QVariantList AuditLogModel::actionChoices() {
    QVariantList choices{QVariantMap{{QStringLiteral("value"), QString()},
                                     {QStringLiteral("label"), currentL10n().sTodasLasAcciones()}}};
    for (const AuditAction action : enumValues<AuditAction>())
        choices.append(
            QVariantMap{{QStringLiteral("value"), toName(action)}, {QStringLiteral("label"), label(action)}});
    return choices;
}

QString AuditLogModel::actionAt(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    return toName(m_table->rowAt(row).log.action);
}

QString AuditLogModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return buildFilterDescription(texts, {});
    const AuditLogFilterState& state = m_filter->state();
    std::optional<QString> userName;
    if (state.userId) {
        const auto found = m_userNames.constFind(*state.userId);
        if (found != m_userNames.constEnd())
            userName = *found;
    }
    return buildFilterDescription(
        texts,
        {{QStringLiteral("Fecha"), formatDateRange(texts, state.startDate, state.endDate)},
         {texts.sAccion(), state.action ? std::optional(label(*state.action)) : std::nullopt},
         {QStringLiteral("Usuario"), userName},
         {texts.sBusqueda(), state.searchQuery.isEmpty() ? std::nullopt : std::optional(state.searchQuery)}});
}

void AuditLogModel::updateSubtitle() {
    m_table->setExportSubtitle(filterDescription());
}

} // namespace brixo
