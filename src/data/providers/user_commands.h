#pragma once

#include "core/session/user_view_model.h"
#include "data/enums/brixo_modules.h"
#include "data/enums/user_role.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <vector>

namespace brixo {

class AuthSession;
class RepositoryProviders;
class UsersRepository;

struct NewUser {
    std::vector<QString> areaIds;
    std::vector<BrixoModules> modules;
    QString name;
    QString password; // as typed
    UserRole role = UserRole::cashier;
};

struct UserChanges {
    std::vector<QString> areaIds;
    QString id;
    std::vector<BrixoModules> modules;
    QString name;
    UserRole role = UserRole::cashier;
};

// The writes of user administration. Nobody demotes or deletes his own account and the installation keeps
// an administrator: those refusals reach the caller as a PlainError with the localized text; any other
// failure is logged and becomes the general AppException.
class UserCommands : public QObject {
    Q_OBJECT

public:
    UserCommands(RepositoryProviders& repositories, const AuthSession& auth, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<> createUser(NewUser user);
    [[nodiscard]] QCoro::Task<> updateUser(UserChanges changes);
    // An administrator sets another user's password.
    [[nodiscard]] QCoro::Task<> changePassword(QString id, QString newPassword);
    // The invalid-credentials AppException when the current password does not match; nothing changes then.
    [[nodiscard]] QCoro::Task<> changeOwnPassword(QString userId, QString currentPassword, QString newPassword);
    [[nodiscard]] QCoro::Task<> deleteUser(QString id);
    // Every user with its modules and area ids (no avatar).
    [[nodiscard]] QCoro::Task<std::vector<UserViewModel>> getUsers();

signals:
    // After a successful create, update or delete: lists of users load again.
    void usersChanged();

private:
    [[nodiscard]] QString signedInUserId() const;
    [[nodiscard]] QCoro::Task<> checkRoleChange(UsersRepository& repository, QString id, UserRole storedRole,
                                                UserRole role);
    [[nodiscard]] QCoro::Task<> checkDeletion(UsersRepository& repository, QString id);

    RepositoryProviders& m_repositories;
    const AuthSession& m_auth;
};

} // namespace brixo
