#pragma once

#include "data/enums/user_role.h"
#include "data/records/user.h"

#include <QString>
#include <optional>

namespace brixo {

class Connection;
class UsersDao;

// The user who asks for a change to the users: this PC's signed-in user, or on the sync server the user of
// the client connection that sent the command.
struct UserActor {
    QString id;
    UserRole role = UserRole::cashier;
};

enum class UserChangeKind { create, update, remove, setPassword };

struct UserChange {
    UserChangeKind kind = UserChangeKind::update;
    // The changed user; empty for a create.
    QString userId;
    // The role a create or an update stores.
    std::optional<UserRole> role;
};

// What the rules read of the stored users, inside the change's transaction.
struct UserRuleFacts {
    std::optional<User> stored;
    // A user other than the changed one has the admin role.
    bool otherAdminExists = false;
    // Rows of other tables name the user (removal only).
    bool hasHistory = false;
};

enum class UserRefusal { userNotFound, deleteSelf, demoteSelf, lastAdmin, unauthorized, hasHistory };

// The one rule set of user administration, run by every writer of users in the write's transaction. First
// the account rules (nobody deletes or demotes himself, the installation keeps an administrator), then the
// privilege: only an administrator gives the admin role (one's own included), changes, deletes or sets the
// password of an administrator; the first administrator, created while there is none, needs nobody signed
// in. A removal of a user that other rows name is refused last: the rows would lose their author.
[[nodiscard]] std::optional<UserRefusal> userChangeRefusal(const std::optional<UserActor>& acting,
                                                           const UserChange& change,
                                                           const UserRuleFacts& facts);

[[nodiscard]] UserRuleFacts readUserRuleFacts(Connection& connection, const UsersDao& users,
                                              const UserChange& change);

// The localized text of a refusal that names a rule of the accounts; none for unauthorized and
// userNotFound, which each writer reports in its own way.
[[nodiscard]] std::optional<QString> userRefusalMessage(UserRefusal refusal);

// Thrown by a refused write; nothing was written.
struct UserChangeRefused {
    UserRefusal refusal;
};

// Reads the facts, and throws UserChangeRefused when the rules refuse the change.
void requireUserChangeAllowed(Connection& connection, const UsersDao& users,
                              const std::optional<UserActor>& acting, const UserChange& change);

} // namespace brixo
