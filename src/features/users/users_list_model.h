#pragma once

#include "core/components/live_list_model.h"
#include "core/session/user_view_model.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

struct UserWithModules;

// A user as QML reads it: id, name, role (its stored name), modules (names), moduleLabels, areaIds and
// avatarPath.
[[nodiscard]] QVariantMap userViewModelMap(const UserViewModel& user);

// The users screen's list: every user, newest first, as the users repository's stream gives them, each
// with its area ids (one read of all links per emission), kept when its name holds the search query
// (case and accents aside). Empty while a dependency is missing.
class UsersListModel : public LiveListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("data/providers/user_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::UserCommands* commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        RoleRole,
        RoleLabelRole,
        ModuleCountRole,
        ModulesSubtitleRole,
        ModuleLabelsRole,
        AreaIdsRole,
        AvatarPathRole,
    };
    Q_ENUM(Role)

    explicit UsersListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] UserCommands* commands() const { return m_commands; }
    void setCommands(UserCommands* commands);
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    Q_INVOKABLE void clearQuery() { setQuery({}); }

    [[nodiscard]] const std::vector<UserViewModel>& users() const { return m_shown; }
    // The user of a row, for the editor and the dialogs.
    [[nodiscard]] Q_INVOKABLE QVariantMap userAt(int row) const;
    // Deletes the user; a refusal or failure comes back as failed("Error: " + its text).
    Q_INVOKABLE void deleteUser(const QString& id);

signals:
    void repositoriesChanged();
    void commandsChanged();
    void queryChanged();

private:
    void received(std::vector<UserWithModules> users);
    [[nodiscard]] QCoro::Task<> loadAreas(std::vector<UserWithModules> users, int generation);
    void applyFilter();

    QPointer<RepositoryProviders> m_repositories;
    QPointer<UserCommands> m_commands;
    QString m_query;
    int m_generation = 0;
    std::vector<UserViewModel> m_all;
    std::vector<UserViewModel> m_shown;
};

} // namespace brixo
