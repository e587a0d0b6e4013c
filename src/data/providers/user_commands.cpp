#include "data/providers/user_commands.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/users_repository.h"
#include "network/commands/command_gateway.h"

#include <QDateTime>
#include <algorithm>

namespace brixo {

namespace {

// A user rule that refuses the write; its text is what the user screens show.
struct UserRuleRefusal {
    QString text;
};

// Called inside a catch handler: a rule refusal goes on as a PlainError with its text, anything else is
// logged under the operation's name and becomes the general failure.
[[noreturn]] void rethrowAsCommandFailure(const QString& logPrefix) {
    try {
        throw;
    } catch (const UserRuleRefusal& refusal) {
        throw PlainError(refusal.text);
    } catch (...) {
        AppLogger::error(logPrefix + errorText(std::current_exception()) + QLatin1Char('\n'));
        throw AppException::unknown();
    }
}

QCoro::Task<bool> otherAdminExists(UsersRepository& repository, QString id) {
    const std::vector<User> users = co_await repository.getAll();
    co_return std::any_of(users.begin(), users.end(),
                          [&id](const User& user) { return user.id != id && user.role == UserRole::admin; });
}

} // namespace

UserCommands::UserCommands(RepositoryProviders& repositories, const AuthSession& auth, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_auth(auth) {}

QString UserCommands::signedInUserId() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    return user ? user->id : QString();
}

QCoro::Task<> UserCommands::createUser(NewUser user) {
    // Outside the handling below: a repository that cannot be had fails as it is.
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const User row{generateUuid(), user.name, user.password, user.role, std::nullopt, now, now};
        co_await orThrow(repository->create(row));
        co_await repository->replaceModules(row.id, user.modules);
        if (!user.areaIds.empty())
            co_await repository->replaceUserAreas(row.id, user.areaIds);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("createUser failed: "));
    }
    emit usersChanged();
}

QCoro::Task<> UserCommands::updateUser(UserChanges changes) {
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        const std::optional<User> stored = co_await repository->getById(changes.id);
        if (!stored)
            throw StateError(QStringLiteral("No user has the id ") + changes.id);
        if (stored->role != changes.role)
            co_await checkRoleChange(*repository, changes.id, stored->role, changes.role);
        const User changed = stored->copyWith(
            {.name = changes.name, .role = changes.role, .updatedAt = QDateTime::currentDateTime()});
        co_await orThrow(repository->update(changed));
        co_await repository->replaceModules(changes.id, changes.modules);
        co_await repository->replaceUserAreas(changes.id, changes.areaIds);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("updateUser failed: "));
    }
    emit usersChanged();
}

QCoro::Task<> UserCommands::checkRoleChange(UsersRepository& repository, QString id, UserRole storedRole,
                                            UserRole role) {
    if (role == UserRole::admin)
        co_return;
    if (id == signedInUserId())
        throw UserRuleRefusal{currentL10n().sNoPuedeDemoverseASiMismoDeAdministrador()};
    if (storedRole != UserRole::admin)
        co_return;
    // Awaited on its own line: GCC 12 miscompiles a co_await inside a short-circuit condition.
    const bool anotherAdmin = co_await otherAdminExists(repository, id);
    if (!anotherAdmin)
        throw UserRuleRefusal{currentL10n().sDebeExistirAlMenosUnAdministrador()};
}

QCoro::Task<> UserCommands::changePassword(QString id, QString newPassword) {
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        co_await repository->changePassword(id, newPassword);
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("changePassword failed: "));
    }
}

QCoro::Task<> UserCommands::changeOwnPassword(QString userId, QString currentPassword, QString newPassword) {
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    if (!co_await repository->verifyPassword(userId, currentPassword))
        throw AppException::invalidCredentials();
    co_await repository->changePassword(userId, newPassword);
}

QCoro::Task<> UserCommands::deleteUser(QString id) {
    const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
    try {
        co_await checkDeletion(*repository, id);
        co_await orThrow(repository->deleteById(id));
    } catch (...) {
        rethrowAsCommandFailure(QStringLiteral("deleteUser failed: "));
    }
    emit usersChanged();
}

QCoro::Task<> UserCommands::checkDeletion(UsersRepository& repository, QString id) {
    if (id == signedInUserId())
        throw UserRuleRefusal{currentL10n().sNoPuedeEliminarSuPropioUsuario()};
    const std::optional<User> user = co_await repository.getById(id);
    if (!user || user->role != UserRole::admin)
        co_return;
    const bool anotherAdmin = co_await otherAdminExists(repository, id);
    if (!anotherAdmin)
        throw UserRuleRefusal{currentL10n().sDebeExistirAlMenosUnAdministrador()};
}

QCoro::Task<std::vector<UserViewModel>> UserCommands::getUsers() {
    try {
        const std::shared_ptr<UsersRepository> repository = m_repositories.usersRepository();
        std::vector<UserViewModel> users;
        for (const UserWithModules& entry : co_await repository->getUsersWithModules()) {
            UserViewModel user{entry.user.id,
                               entry.user.name,
                               entry.user.role,
                               QList<BrixoModules>(entry.modules.begin(), entry.modules.end()),
                               {},
                               {}};
            for (const Area& area : co_await repository->getAreasForUser(entry.user.id))
                user.areaIds.append(area.id);
            users.push_back(std::move(user));
        }
        co_return users;
    } catch (const std::exception& error) {
        throw AppException::unknown(error);
    }
}

} // namespace brixo
