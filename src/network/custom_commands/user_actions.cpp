/*
 * Handles the user commands that need more than a plain row edit: sign-in, password change and
 * check, and replacing a user's modules, areas or avatar path. addUserActions enters the handlers
 * in a table under the type "user" and an action name, and a handler then works from the call's
 * connection, database and input. Except for login, which looks the user up by name, they resolve
 * the id through existingUser before touching rows. The ones that change a user on request report
 * it as refreshed through userOutcome; login and verifyPassword report no refreshed rows.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/records/user_area.h"
#include "network/commands/entity_json.h"
#include "network/custom_commands/action_input.h"
#include "network/custom_commands/admin_actions.h"
#include "network/custom_commands/custom_action.h"

namespace brixo {

namespace {

// The password actions answer with empty data: the command's own data, which the result would carry
// otherwise, holds the password in clear.
CustomActionOutcome userOutcome(const QString& id, std::optional<Json> data = std::nullopt) {
    CustomActionOutcome outcome{
        .result = {.entityId = id, .data = std::move(data)}, .deleted = {}, .refreshed = {}};
    outcome.refreshed.emplace_back(EntityType::user, id);
    return outcome;
}

// The user's id, failing naming it when no user has it.
QString existingUser(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    requireStored(call, EntityType::user, id);
    return id;
}

// A password still in the older "sha256:" form is stored in the current form once it has verified. The
// password column is never replicated, so the change is not reported.
void upgradeLegacyPassword(const CustomActionCall& call, const User& user, const QString& password) {
    if (!user.password.startsWith(QStringLiteral("sha256:")))
        return;
    // The condition repeats the old hash, so the row is rewritten only while it still holds the
    // value that was just verified. updatedAt is not set here, unlike in changePassword, because
    // the user has changed nothing.
    updateRows(call.connection, UsersCompanion{.password = PasswordHasher::hash(password)},
               QStringLiteral("id = ? AND password = ?"), {user.id, user.password});
}

// The password check costs tens of milliseconds on the database worker; it has to run inside the
// command's transaction.
CustomActionOutcome login(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString name = data.requiredText("name");
    const QString password = data.requiredText("password");
    const UsersDao& users = call.database.usersDao();
    const std::optional<User> user = users.getUserByName(call.connection, name);
    // An unknown name and a wrong password give the same message, which therefore does not tell
    // which of the two was wrong. The order of the tests matters: *user may only be read once it
    // is known to be there.
    if (!user || !PasswordHasher::verify(password, user->password))
        throw StateError(currentL10n().sUsuarioOContrasenaIncorrectos());
    // Possible only at this point: the new hash is made from the clear password, which must have
    // been verified first.
    upgradeLegacyPassword(call, *user, password);
    QList<BrixoModules> modules;
    for (const Permission& permission : users.getModulesForUser(call.connection, user->id))
        modules.append(permission.module);
    // The data is set explicitly, so the answer describes the user with the modules instead of
    // repeating the login input.
    return {
        .result = {.entityId = user->id, .data = userToJson(*user, modules)}, .deleted = {}, .refreshed = {}};
}

// All names are converted before the first write, so one unknown name fails the command while the
// stored modules are still untouched.
CustomActionOutcome replaceModules(const CustomActionCall& call) {
    const QString id = existingUser(call);
    std::vector<BrixoModules> modules;
    for (const QString& name : requiredTexts(call, "modules")) {
        const std::optional<BrixoModules> module = brixoModulesFromName(name);
        // failNotValueName must not return, since the module is dereferenced right after it.
        if (!module)
            failNotValueName("modules", name);
        modules.push_back(*module);
    }
    call.database.usersDao().replaceModules(call.connection, id, modules);
    return userOutcome(id);
}

// These are the ids of the linking rows, not of the areas, because the rows themselves are what
// gets reported as gone or new.
QStringList userAreaIds(const CustomActionCall& call, const QString& userId) {
    QStringList ids;
    for (const UserArea& row : dao::selectRecords<UserAreasTable>(
             call.connection, QStringLiteral("SELECT * FROM user_areas WHERE user_id = ?"), {userId}))
        ids.push_back(row.id);
    return ids;
}

// The user's area rows are replaced: the old ones are reported gone, the new ones re-read.
CustomActionOutcome replaceUserAreas(const CustomActionCall& call) {
    const QString id = existingUser(call);
    const QStringList areaIds = requiredTexts(call, "areaIds");
    // Must be read before the write: afterwards the replaced rows can no longer be found, and
    // their ids could not be reported.
    const QStringList before = userAreaIds(call, id);
    call.database.usersDao().replaceUserAreas(call.connection, id, {areaIds.cbegin(), areaIds.cend()});
    CustomActionOutcome outcome = userOutcome(id);
    // The second read sees the rows just written. If the rows were r1 and r2 before and only r3 is
    // there now, r1 and r2 are gone and r3 is new.
    diffChildren(outcome, EntityType::userArea, before, userAreaIds(call, id));
    return outcome;
}

CustomActionOutcome updateAvatarPath(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = existingUser(call);
    call.database.usersDao().updateAvatarPath(call.connection, id, data.optionalText("avatarPath"));
    return userOutcome(id);
}

// The password is read and hashed before the update, so input without one fails with the row
// unchanged. Hash and updatedAt are then written in one statement.
CustomActionOutcome changePassword(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = existingUser(call);
    const QString stored = PasswordHasher::hash(data.requiredText("password"));
    updateRows(call.connection,
               UsersCompanion{.password = stored, .updatedAt = std::optional(QDateTime::currentDateTime())},
               QStringLiteral("id = ?"), {id});
    return userOutcome(id, Json::object());
}

// A pure check that writes nothing: a password in the older form stays as it is here and is
// upgraded at login. Success is an answer with an empty object, failure an error.
CustomActionOutcome verifyPassword(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = existingUser(call);
    const std::optional<User> user = call.database.usersDao().getUserById(call.connection, id);
    if (!user || !PasswordHasher::verify(data.requiredText("password"), user->password))
        throw StateError(currentL10n().sContrasenaIncorrecta());
    return {.result = {.entityId = id, .data = Json::object()}, .deleted = {}, .refreshed = {}};
}

} // namespace

// The handlers are local to this file, so these entries are how commands reach them. The texts are
// part of the command format: renaming one cuts off senders that still use the old name.
void addUserActions(CustomActionTable& table) {
    const QString user = QStringLiteral("user");
    table.add(user, QStringLiteral("login"), login);
    table.add(user, QStringLiteral("replaceModules"), replaceModules);
    table.add(user, QStringLiteral("replaceUserAreas"), replaceUserAreas);
    table.add(user, QStringLiteral("updateAvatarPath"), updateAvatarPath);
    table.add(user, QStringLiteral("changePassword"), changePassword);
    table.add(user, QStringLiteral("verifyPassword"), verifyPassword);
}

} // namespace brixo
