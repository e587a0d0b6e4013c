/*
 * Joins the stream of users with their area links and shows those whose name matches the query.
 * Every delivery goes through received to loadAreas, which reads the links, fills m_all and calls
 * applyFilter to rebuild m_shown. Rows, data and userAt all refer to m_shown, while m_all keeps
 * the unfiltered users. m_generation numbers the deliveries, so that of several overlapping reads
 * only the latest may change the list.
 */
#include "features/users/users_list_model.h"

#include "core/formatting/text_normalizer.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "data/repositories/users_repository.h"

namespace brixo {

namespace {

QStringList moduleLabels(const QList<BrixoModules>& modules) {
    QStringList labels;
    for (const BrixoModules module : modules)
        labels.append(label(module));
    return labels;
}

} // namespace

// A user without an avatar gets an empty avatarPath, so the key is present either way.
// UserForm::startEdit reads id, name, role, modules and areaIds from this map, so those keys must
// stay the same in both places.
QVariantMap userViewModelMap(const UserViewModel& user) {
    QVariantList modules;
    for (const BrixoModules module : user.modules)
        modules.append(QString(toName(module)));
    return {{QStringLiteral("id"), user.id},
            {QStringLiteral("name"), user.name},
            {QStringLiteral("role"), QString(toName(user.role))},
            {QStringLiteral("modules"), modules},
            {QStringLiteral("moduleLabels"), moduleLabels(user.modules)},
            {QStringLiteral("areaIds"), user.areaIds},
            {QStringLiteral("avatarPath"), user.avatarPath.value_or(QString())}};
}

UsersListModel::UsersListModel(QObject* parent)
    : LiveListModel(parent) {}

int UsersListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant UsersListModel::data(const QModelIndex& index, int role) const {
    // The vector access below does no range check of its own and relies on this one.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UserViewModel& user = m_shown[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return user.id;
    case NameRole:
    case Qt::DisplayRole:
        return user.name;
    case RoleRole:
        return QString(toName(user.role));
    case RoleLabelRole:
        return label(user.role);
    case ModuleCountRole:
        return static_cast<int>(user.modules.size());
    case ModulesSubtitleRole:
        return currentL10n().sModulosConAccesoArg0(user.modules.size());
    case ModuleLabelsRole:
        return moduleLabels(user.modules);
    case AreaIdsRole:
        return user.areaIds;
    case AvatarPathRole:
        return user.avatarPath.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> UsersListModel::roleNames() const {
    return {{IdRole, "userId"},
            {NameRole, "name"},
            {RoleRole, "role"},
            {RoleLabelRole, "roleLabel"},
            {ModuleCountRole, "moduleCount"},
            {ModulesSubtitleRole, "modulesSubtitle"},
            {ModuleLabelsRole, "moduleLabels"},
            {AreaIdsRole, "areaIds"},
            {AvatarPathRole, "avatarPath"}};
}

void UsersListModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    m_repositories = repositories;
    emit repositoriesChanged();
    // The list settles when the area links of a delivery are read as well.
    followStream(
        repositories,
        [this] {
            // Raising the number makes a loadAreas that is still waiting drop its result, so the
            // users cleared here cannot come back from an earlier read.
            ++m_generation;
            m_all.clear();
            applyFilter();
        },
        [](RepositoryProviders& providers) { return providers.usersRepository()->watchUsersWithModules(); },
        [this](std::vector<UserWithModules> users) { received(std::move(users)); });
}

void UsersListModel::setCommands(UserCommands* commands) {
    if (m_commands == commands)
        return;
    m_commands = commands;
    emit commandsChanged();
}

void UsersListModel::setQuery(const QString& query) {
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    applyFilter();
}

// The number is raised before the read starts. If deliveries 4 and 5 overlap, the read of 4 finds
// m_generation at 5 and stops, whichever finishes first.
void UsersListModel::received(std::vector<UserWithModules> users) {
    spawn(loadAreas(std::move(users), ++m_generation));
}

QCoro::Task<> UsersListModel::loadAreas(std::vector<UserWithModules> users, int generation) {
    // A delivery already on its way can arrive after the providers went: nothing is left to read from.
    if (!m_repositories)
        co_return;
    // The model can be destroyed while the read waits. After the co_await, self must be tested
    // before any member is touched, m_generation included.
    QPointer<UsersListModel> self(this);
    std::vector<UserArea> links;
    QString failure;
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories->usersRepository();
        links = co_await repository->getAllUserAreas();
    } catch (...) {
        // The error becomes a text here, so a failed read also passes the generation check below
        // and cannot overwrite a later delivery.
        failure = friendlyErrorMessage(currentL10n(), std::current_exception());
    }
    // A later emission (or a restart) overtook this one: its own read settles the list.
    if (!self || generation != m_generation)
        co_return;
    // The status is set before applyFilter, so its stateChanged finds status and rows in
    // agreement. A failed read empties the list instead of showing users without their areas.
    setStatus(false, failure);
    m_all = failure.isEmpty() ? usersWithAreas(users, links) : std::vector<UserViewModel>{};
    applyFilter();
}

// Filters m_all afresh each time, so shortening the query brings rows back without another read.
// The change is a full model reset, after which earlier row numbers no longer hold.
void UsersListModel::applyFilter() {
    beginResetModel();
    m_shown.clear();
    for (const UserViewModel& user : m_all) {
        if (TextNormalizer::fuzzyContains(user.name, m_query))
            m_shown.push_back(user);
    }
    endResetModel();
    emit stateChanged();
}

// The row counts within the filtered list; one outside it gives an empty map.
QVariantMap UsersListModel::userAt(int row) const {
    if (row < 0 || row >= count())
        return {};
    return userViewModelMap(m_shown[static_cast<size_t>(row)]);
}

// No row is removed here: m_all changes only when a delivery settles or the stream restarts.
// Without commands the call does nothing.
void UsersListModel::deleteUser(const QString& id) {
    if (m_commands)
        spawnWrite(m_commands->deleteUser(id), friendlyWriteFailure);
}

} // namespace brixo
