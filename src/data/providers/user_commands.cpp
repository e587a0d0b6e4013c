/*
 * Carries out the changes to user accounts and builds the user list with modules and areas. A
 * command asks the providers for the current users repository, passes the signed-in user along as
 * the actor and awaits the write; failures of the write go through one translator that leaves
 * callers with an AppException or a PlainError. Creating, updating and deleting emit usersChanged,
 * and only after the write succeeded.
 */
#include "data/providers/user_commands.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/users_repository.h"

#include <QHash>

namespace brixo {

namespace {

// Called inside a catch handler: a refusal of the user rules goes on as the unauthorized AppException or
// a PlainError with its localized text, a refusal already in that form as it is; anything else is logged
// under the operation's name and becomes the general failure.
[[noreturn]] void rethrowAsCommandFailure(const QString& logPrefix) {
    // Rethrows the exception being handled just to sort it by type. Without an active exception
    // the bare throw would end the program, so this may be called only from a catch block.
    try {
        throw;
    } catch (const UserChangeRefused& refused) {
        if (refused.refusal == UserRefusal::unauthorized)
            throw AppException::unauthorized();
        // A refusal without a text of its own is logged as a missing user and becomes the general
        // failure.
        if (const std::optional<QString> message = userRefusalMessage(refused.refusal))
            throw PlainError(*message);
        AppLogger::error(logPrefix + QStringLiteral("no such user\n"));
        throw AppException::unknown();
    } catch (const AppException&) {
        throw;
    } catch (const PlainError&) {
        // A rule's refusal with its text: on a client PC the server's answer to the write.
        throw;
    } catch (...) {
        AppLogger::error(logPrefix + errorText(std::current_exception()) + QLatin1Char('\n'));
        throw AppException::unknown();
    }
}

} // namespace

UserCommands::UserCommands(RepositoryProviders& repositories, const AuthSession& auth, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_auth(auth) {}

// Read anew for each command, so the actor is whoever is signed in at that moment. With nobody
// signed in the repository gets an empty actor; nothing is refused here.
std::optional<UserActor> UserCommands::actingUser() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    if (!user)
        return std::nullopt;
    return UserActor{user->id, user->role};
}

QCoro::Task<> UserCommands::createUser(NewUser user) {
    // Outside the handling below: a repository that cannot be had fails as it is.
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    try {
        // The empty id marks a new user; updateUser() fills it in and uses the same saveUser().
        UserSave save{std::nullopt, user.name, user.password, user.role, user.modules, user.areaIds};
        std::optional<UserActor> actor = actingUser();
        co_await repository->saveUser(std::move(actor), std::move(save));
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("createUser failed: "));
    }
    // Reached only on success, since the handler above never returns.
    emit usersChanged();
}

QCoro::Task<> UserCommands::updateUser(UserChanges changes) {
    try {
        // Fetched inside the try, so a failure to get the repository is translated like a failed
        // write.
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        // No password goes along with an update; changePassword() sets it separately.
        UserSave save{changes.id, changes.name, {}, changes.role, changes.modules, changes.areaIds};
        std::optional<UserActor> actor = actingUser();
        co_await repository->saveUser(std::move(actor), std::move(save));
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("updateUser failed: "));
    }
    emit usersChanged();
}

// No usersChanged here: the user list carries no password, so nothing in it changes.
QCoro::Task<> UserCommands::changePassword(QString id, QString newPassword) {
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        std::optional<UserActor> actor = actingUser();
        co_await repository->setPassword(std::move(actor), id, newPassword);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("changePassword failed: "));
    }
}

QCoro::Task<> UserCommands::changeOwnPassword(QString userId, QString currentPassword, QString newPassword) {
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    // The check comes before the try, so its own failures reach the caller untranslated, and a
    // wrong current password ends the command before anything is written.
    const bool verified = co_await repository->verifyPassword(userId, currentPassword);
    if (!verified)
        throw AppException::invalidCredentials();
    try {
        std::optional<UserActor> actor = actingUser();
        co_await repository->setPassword(std::move(actor), userId, newPassword);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("changePassword failed: "));
    }
}

QCoro::Task<> UserCommands::deleteUser(QString id) {
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    try {
        std::optional<UserActor> actor = actingUser();
        co_await repository->deleteUser(std::move(actor), id);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("deleteUser failed: "));
    }
    emit usersChanged();
}

std::optional<QString> otherPasswordRefusal(const QString& password, const QString& confirmation) {
    // Trimming serves this check only: three spaces count as empty, while " abc" is compared below
    // with its space.
    if (password.trimmed().isEmpty())
        return currentL10n().sLaContrasenaNoPuedeEstarVacia();
    if (password != confirmation)
        return currentL10n().sLasContrasenasNoCoinciden();
    return std::nullopt;
}

std::vector<UserViewModel> usersWithAreas(const std::vector<UserWithModules>& users,
                                          const std::vector<UserArea>& links) {
    // Groups the links by user in one pass: (u1, a1), (u2, a2), (u1, a3) become u1 with a1 and a3,
    // and u2 with a2.
    QHash<QString, QStringList> areasByUser;
    for (const UserArea& link : links)
        areasByUser[link.userId].append(link.areaId);
    std::vector<UserViewModel> result;
    result.reserve(users.size());
    // The order of the users is kept. One without links gets an empty area list, and links of a
    // user not in the list are left out.
    for (const UserWithModules& entry : users)
        result.push_back(UserViewModel{entry.user.id, entry.user.name, entry.user.role,
                                       QList<BrixoModules>(entry.modules.begin(), entry.modules.end()),
                                       areasByUser.value(entry.user.id), entry.user.avatarPath});
    return result;
}

QCoro::Task<std::vector<UserViewModel>> UserCommands::getUsers() {
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        const std::vector<UserWithModules> users = co_await repository->getUsersWithModules();
        const std::vector<UserArea> links = co_await repository->getAllUserAreas();
        co_return usersWithAreas(users, links);
    } catch (const std::exception& error) {
        // Reading failures are not logged here; the cause is handed to the AppException instead.
        throw AppException::unknown(error);
    }
}

} // namespace brixo
