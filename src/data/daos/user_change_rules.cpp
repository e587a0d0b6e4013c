/*
 * Decides whether a change to a user may go ahead. requireUserChangeAllowed reads the facts from
 * the database, passes them to userChangeRefusal and throws on a refusal. The decision itself
 * touches no database: it works from the actor, the change and the facts alone, so these must be
 * read in the same transaction as the write they guard.
 */
#include "data/daos/user_change_rules.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/daos/user_admin_queries.h"
#include "data/daos/users_dao.h"

namespace brixo {

namespace {

// Nobody signed in counts as not an admin.
bool isAdmin(const std::optional<UserActor>& acting) {
    return acting && acting->role == UserRole::admin;
}

std::optional<UserRefusal> accountRefusal(const std::optional<UserActor>& acting, const UserChange& change,
                                          const UserRuleFacts& facts) {
    const bool self = acting && acting->id == change.userId;
    const bool storedAdmin = facts.stored && facts.stored->role == UserRole::admin;
    switch (change.kind) {
    case UserChangeKind::create:
        return std::nullopt;
    case UserChangeKind::remove:
        // Tested before the last-admin rule, so a sole administrator who deletes himself is told
        // deleteSelf, not lastAdmin.
        if (self)
            return UserRefusal::deleteSelf;
        if (storedAdmin && !facts.otherAdminExists)
            return UserRefusal::lastAdmin;
        return std::nullopt;
    case UserChangeKind::update:
        if (!facts.stored)
            return UserRefusal::userNotFound;
        // No role given, the same role or a rise to admin takes no admin away. Past this line the
        // new role differs from the stored one and is not admin. The stored user was checked
        // above, so it can be read here.
        if (!change.role || *change.role == facts.stored->role || *change.role == UserRole::admin)
            return std::nullopt;
        if (self)
            return UserRefusal::demoteSelf;
        if (storedAdmin && !facts.otherAdminExists)
            return UserRefusal::lastAdmin;
        return std::nullopt;
    case UserChangeKind::setPassword:
        return facts.stored ? std::nullopt : std::optional(UserRefusal::userNotFound);
    }
    return std::nullopt;
}

bool privilegeAllows(const std::optional<UserActor>& acting, const UserChange& change,
                     const UserRuleFacts& facts) {
    if (isAdmin(acting))
        return true;
    // An absent role compares unequal to admin, so a change without a role gives nothing.
    const bool givesAdmin = change.role == UserRole::admin;
    if (change.kind == UserChangeKind::create)
        return !givesAdmin || !facts.otherAdminExists;
    const bool storedAdmin = facts.stored && facts.stored->role == UserRole::admin;
    const bool roleChanges = facts.stored && change.role && *change.role != facts.stored->role;
    // Reached by actors who are not admins, for changes to existing users. Turning a cashier into
    // an admin fails on the second part; any change to a stored admin fails on the first, whatever
    // role it carries.
    return !storedAdmin && !(givesAdmin && roleChanges);
}

} // namespace

std::optional<UserRefusal> userChangeRefusal(const std::optional<UserActor>& acting, const UserChange& change,
                                             const UserRuleFacts& facts) {
    // The first refusal found is the one reported: a non-admin who tries to delete the last
    // administrator gets lastAdmin, not unauthorized.
    if (const std::optional<UserRefusal> refusal = accountRefusal(acting, change, facts))
        return refusal;
    if (!privilegeAllows(acting, change, facts))
        return UserRefusal::unauthorized;
    if (change.kind == UserChangeKind::remove && facts.hasHistory)
        return UserRefusal::hasHistory;
    return std::nullopt;
}

UserRuleFacts readUserRuleFacts(Connection& connection, const UsersDao& users, const UserChange& change) {
    UserRuleFacts facts;
    // A create has no id yet, so stored stays empty and the admin question below covers all users.
    if (!change.userId.isEmpty())
        facts.stored = users.getUserById(connection, change.userId);
    facts.otherAdminExists = user_admin::adminExistsBesides(connection, change.userId);
    // The history check probes many tables, so it runs just for the removal of a user that exists;
    // otherwise the flag keeps its false default.
    if (change.kind == UserChangeKind::remove && facts.stored)
        facts.hasHistory = user_admin::hasHistory(connection, change.userId);
    return facts;
}

void requireUserChangeAllowed(Connection& connection, const UsersDao& users,
                              const std::optional<UserActor>& acting, const UserChange& change) {
    if (const std::optional<UserRefusal> refusal =
            userChangeRefusal(acting, change, readUserRuleFacts(connection, users, change)))
        throw UserChangeRefused{*refusal};
}

std::optional<QString> userRefusalMessage(UserRefusal refusal) {
    const AppLocalizations& texts = currentL10n();
    switch (refusal) {
    case UserRefusal::deleteSelf:
        return texts.sNoPuedeEliminarSuPropioUsuario();
    case UserRefusal::demoteSelf:
        return texts.sNoPuedeDemoverseASiMismoDeAdministrador();
    case UserRefusal::lastAdmin:
        return texts.sDebeExistirAlMenosUnAdministrador();
    case UserRefusal::hasHistory:
        return texts.userDeleteHasHistory();
    case UserRefusal::unauthorized:
    case UserRefusal::userNotFound:
        break;
    }
    return std::nullopt;
}

} // namespace brixo
