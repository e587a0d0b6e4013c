/*
 * Keeps the audit rows of the current filter and turns them into table rows, counters and
 * drop-down choices. The repository's watch delivers the rows and the user list delivers the
 * names. Each input stores its part in m_shown or m_userNames, and the table rows are built from
 * both, so either can arrive first.
 */
#include "features/audit_log/audit_log_model.h"

#include "core/components/date_presets.h"
#include "core/components/rebind.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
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
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {
    // The search text is part of the repository's query, so a changed search needs a new watch and
    // not a pass over the loaded rows.
    searchInQuery();
}

// Defined here because unique_ptr needs the complete Table to delete it, and the header only
// declares that class.
AuditLogModel::~AuditLogModel() = default;

SortableTableModel* AuditLogModel::table() const {
    return m_table.get();
}

void AuditLogModel::setFilter(AuditLogFilter* filter) {
    // Stored before setListFilter, so that whatever that call sets off already reads the new
    // filter.
    m_filter = filter;
    setListFilter(filter);
}

void AuditLogModel::setUsers(UserListState* users) {
    if (!rebind(m_users, users, this, &UserListState::usersChanged, &AuditLogModel::onUsersChanged))
        return;
    emit dependenciesChanged();
    if (m_users)
        (void)m_users->users(); // the first reader starts the list's stream
    // Called directly as well, for a list that is already loaded and for a null one, which clears
    // the names.
    onUsersChanged();
}

// Reads m_filter without a null test, so a filter has to be set before a watch starts.
WatchHandle AuditLogModel::startWatch(RepositoryProviders& repositories) {
    return repositories.auditLogRepository()
        ->watchAllLogs(m_filter->queryFilters())
        .listen(
            [this](std::vector<AuditLog> logs) {
                // After the swap logs holds the previous rows, which are handed to dispose() at
                // the end. The counts follow before joined(), so that rows and counts belong to
                // the same delivery.
                std::swap(m_shown, logs);
                m_counts = auditActionCounts(m_shown);
                joined();
                // After the table let go of its copies, so that the rows' last owner is the database thread.
                if (RepositoryProviders* providers = this->repositories())
                    providers->dispose(std::move(logs));
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

// The text is unused because the query has already applied it. True means that there is nothing to
// show.
bool AuditLogModel::showSearched(const QString&) {
    m_table->setRows(auditTableRows(m_shown, m_userNames));
    return m_shown.empty();
}

void AuditLogModel::onUsersChanged() {
    // Names count only from a list that is loaded and without error; otherwise the map is emptied.
    m_userNames = m_users && m_users->loaded() && m_users->error().isEmpty() ? userNamesById(m_users->users())
                                                                             : QHash<QString, QString>();
    emit usersChanged();
    // The subtitle can contain the chosen user's name, so it is set again with the new names.
    m_table->setExportSubtitle(filterDescription());
    // While a load is running the table is left alone; showSearched uses the new names when it
    // builds the rows.
    if (!loading())
        m_table->setRows(auditTableRows(m_shown, m_userNames));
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

// A failed list no longer counts as loading, so usersLoading and usersFailed are not true
// together.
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
    // Asks the table and not m_shown, because the table's sort can give the row another position
    // there.
    return toName(m_table->rowAt(row).log.action);
}

QString AuditLogModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return buildFilterDescription(texts, {});
    const AuditLogFilterState& state = m_filter->record();
    std::optional<QString> userName;
    if (state.userId) {
        // A user id without a known name leaves the user part unset, so the raw id is not shown.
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

} // namespace brixo
