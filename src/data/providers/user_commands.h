#pragma once

#include "core/session/user_view_model.h"
#include "data/daos/user_change_rules.h"
#include "data/daos/users_dao.h"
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
struct UserArea;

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

// The writes of user administration, for the signed-in user, under the rules of user_change_rules.h in
// the transaction of each write. A refusal of privilege reaches the caller as the unauthorized AppException,
// the others (own account, last administrator, a user with history) as a PlainError with the localized
// text; any other failure is logged and becomes the general AppException.
class UserCommands : public QObject {
    Q_OBJECT

public:
    UserCommands(RepositoryProviders& repositories, const AuthSession& auth, QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<> createUser(NewUser user);
    [[nodiscard]] QCoro::Task<> updateUser(UserChanges changes);
    // Sets a user's password without the old one, exactly as given.
    [[nodiscard]] QCoro::Task<> changePassword(QString id, QString newPassword);
    // The invalid-credentials AppException when the current password does not match; nothing changes then.
    [[nodiscard]] QCoro::Task<> changeOwnPassword(QString userId, QString currentPassword,
                                                  QString newPassword);
    [[nodiscard]] QCoro::Task<> deleteUser(QString id);
    // Every user with its modules, area ids and avatar.
    [[nodiscard]] QCoro::Task<std::vector<UserViewModel>> getUsers();

signals:
    // After a successful create, update or delete: lists of users load again.
    void usersChanged();

private:
    [[nodiscard]] std::optional<UserActor> actingUser() const;

    RepositoryProviders& m_repositories;
    const AuthSession& m_auth;
};

// Why a password set for another user is refused, or none. Only blanks count as empty; both texts are
// compared, and the password stored, as typed.
[[nodiscard]] std::optional<QString> otherPasswordRefusal(const QString& password,
                                                          const QString& confirmation);

// The users as screens list them, each with its area ids out of one read of every link.
[[nodiscard]] std::vector<UserViewModel> usersWithAreas(const std::vector<UserWithModules>& users,
                                                        const std::vector<UserArea>& links);

} // namespace brixo
