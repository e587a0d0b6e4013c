/*
 * Checks the rules for managing users: who may create, change or delete whom, which refusal wins,
 * and what is stored afterwards. Commands run through UserCommands, which takes the acting user
 * from an in-memory session; outcome turns each result into a short text, so success, rule
 * refusals and exceptions can be compared in tables. The tests then read the database directly or
 * try a login, so a refusal also has to leave the data as it was. The table tests sign in per
 * case, and the role comes from the stored row, so database changes must come before signIn.
 */
#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "data/repositories/sync_test_scope.h"
#include "data/repositories/users_repository.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// How a command ended: "" for success, "refused: <text>" for a rule refusal, "<kind>" for an AppException.
QCoro::Task<QString> outcomeOf(QCoro::Task<> task) {
    // The await sits inside the try because an exception thrown in the task is rethrown there.
    try {
        co_await std::move(task);
    } catch (const PlainError& error) {
        // Keeps the message, so tests can tell one rule's refusal from another's; for an
        // AppException the kind is enough.
        co_return QStringLiteral("refused: ") + error.message();
    } catch (const AppException& error) {
        switch (error.kind()) {
        case AppException::Kind::InvalidCredentials:
            co_return QStringLiteral("invalid credentials");
        case AppException::Kind::Unauthorized:
            co_return QStringLiteral("unauthorized");
        default:
            co_return QStringLiteral("unknown");
        }
    }
    // A null QString compares equal to "", which the tests use for success.
    co_return QString();
}

// Runs the event loop until the task has ended, so a test can check the database on its next line.
QString outcome(QCoro::Task<> task) {
    return QCoro::waitFor(outcomeOf(std::move(task)));
}

class UserCommandsTest : public testing::Test {
protected:
    // Fixes the language, since refusals are compared with the texts of the current one. The three
    // users have their id as name too, which is why they can log in as "c1" and the like.
    UserCommandsTest() {
        setCurrentLanguage(AppLanguage::es);
        addUser("a1", UserRole::admin);
        addUser("m1", UserRole::manager);
        addUser("c1", UserRole::cashier);
    }

    void addUser(const QString& id, UserRole role) {
        db.addUser(id);
        // The role is set with SQL and not through the commands, so the setup is not subject to
        // the rules being tested.
        db.execute("UPDATE users SET role = ? WHERE id = ?", {QString(toName(role)), id});
    }
    // Signed in with the role the user has stored.
    void signIn(const QString& id) {
        // Reads the stored role at this moment. A later role change in the table does not reach
        // the session until the next signIn, and a missing or unknown role signs in as cashier.
        const std::optional<UserRole> role = userRoleFromName(roleOf(id));
        auth.signIn(UserViewModel{id, id, role.value_or(UserRole::cashier), {}, {}, {}});
    }
    // Gives an empty text when the user does not exist, so the tests also use it to check
    // deletions.
    [[nodiscard]] QString roleOf(const QString& id) {
        return dao::textValue(db.scalar("SELECT role FROM users WHERE id = ?", {id}));
    }
    // Passes the id as the name, which leaves the name of these users unchanged. The update still
    // replaces modules and areas, here with the pos module and no area.
    [[nodiscard]] UserChanges changeRole(const QString& id, UserRole role) const {
        return UserChanges{{}, id, {BrixoModules::pos}, id, role};
    }

    test::SyncTestScope scope;
    test::DaoTestDatabase& db = scope.db;
    RepositoryProviders providers{db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    // The session uses the two objects above and the commands use the session and the providers,
    // so this order of declaration has to stay.
    MemoryAuthSession auth{syncMode, syncSettings};
    UserCommands commands{providers, auth};
};

struct RuleCase {
    const char* name;
    // Whether a2 exists as a second administrator; without it a1 is the last one.
    bool secondAdmin;
    QString signedIn;
    QString target;
    std::optional<UserRole> newRole; // none: delete the target
    // A function and not a text, so the message is looked up in the current language when the case
    // is checked.
    QString (*refusal)();            // none: passes
};

QString demoteSelf() {
    return currentL10n().sNoPuedeDemoverseASiMismoDeAdministrador();
}
QString lastAdmin() {
    return currentL10n().sDebeExistirAlMenosUnAdministrador();
}
QString deleteSelf() {
    return currentL10n().sNoPuedeEliminarSuPropioUsuario();
}

// The last-administrator cases are run by the manager, because a1 acting on itself would meet the
// rules about one's own user. They expect the last-administrator text and not "unauthorized",
// although a manager may not touch an administrator at all: with one administrator left that rule
// answers first. Changing one's own role is refused for a manager too, while admin to admin passes
// because nothing changes.
TEST_F(UserCommandsTest, RoleAndDeletionRulesRefuseWithTheirLocalizedText) {
    const RuleCase cases[] = {
        {"own role manager to cashier", true, "m1", "m1", UserRole::cashier, demoteSelf},
        {"own role admin to admin", true, "a1", "a1", UserRole::admin, nullptr},
        {"demote one of two admins", true, "a1", "a2", UserRole::manager, nullptr},
        {"demote the last admin", false, "m1", "a1", UserRole::manager, lastAdmin},
        {"delete one of two admins", true, "a1", "a2", std::nullopt, nullptr},
        {"delete the last admin", false, "m1", "a1", std::nullopt, lastAdmin},
        {"delete oneself as admin", true, "a1", "a1", std::nullopt, deleteSelf},
        {"delete oneself as cashier", true, "c1", "c1", std::nullopt, deleteSelf},
        {"delete a cashier", false, "a1", "c1", std::nullopt, nullptr},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        // Starts each case without a2, so the number of administrators depends on secondAdmin and
        // not on what earlier cases did.
        db.execute("DELETE FROM users WHERE id = 'a2'");
        if (rule.secondAdmin)
            addUser("a2", UserRole::admin);
        // Puts back a target that an earlier case deleted. It runs after a2 is added, so an
        // existing a2 is left alone and keeps its admin role.
        db.execute("INSERT OR IGNORE INTO users (id, name, password, role) VALUES (?, ?, 'x', ?)",
                   {rule.target, rule.target, QStringLiteral("cashier")});
        // These resets come after the insert, which creates a missing user as cashier, and before
        // signIn, which reads the role.
        db.execute("UPDATE users SET role = 'admin' WHERE id = 'a1'");
        db.execute("UPDATE users SET role = 'manager' WHERE id = 'm1'");
        db.execute("UPDATE users SET role = 'cashier' WHERE id = 'c1'");
        signIn(rule.signedIn);
        const QString before = roleOf(rule.target);

        // Without a new role the case is a deletion.
        const QString result = rule.newRole
                                   ? outcome(commands.updateUser(changeRole(rule.target, *rule.newRole)))
                                   : outcome(commands.deleteUser(rule.target));
        if (rule.refusal) {
            EXPECT_EQ(result, "refused: " + rule.refusal());
            EXPECT_EQ(roleOf(rule.target), before);
        } else {
            EXPECT_EQ(result, "");
            // After a deletion the role reads as empty; after an update it must be the new one.
            EXPECT_EQ(roleOf(rule.target), rule.newRole ? QString(toName(*rule.newRole)) : QString());
        }
    }
}

// What one privilege case changes, by whom; a2 is a second administrator whose password is "old".
struct PrivilegeCase {
    const char* name;
    const char* acting;
    // A function, so the command is created after the case has signed in and not while the table
    // is built.
    QCoro::Task<> (*change)(UserCommands&);
};

// The members of NewUser are areas, modules, name, password and role; in UserChanges the id comes
// between areas and modules.
QCoro::Task<> createAdmin(UserCommands& commands) {
    return commands.createUser(NewUser{{}, {BrixoModules::pos}, "Nuevo", "clave", UserRole::admin});
}
// Names m1 whoever is signed in: m1 uses it on itself, and a1 uses it later to promote a manager.
QCoro::Task<> promoteSelf(UserCommands& commands) {
    return commands.updateUser(UserChanges{{}, "m1", {BrixoModules::pos}, "m1", UserRole::admin});
}
QCoro::Task<> promoteCashier(UserCommands& commands) {
    return commands.updateUser(UserChanges{{}, "c1", {BrixoModules::pos}, "c1", UserRole::admin});
}
// The role stays admin, so the refusal for a manager comes from touching an administrator and not
// from giving the role.
QCoro::Task<> renameAdmin(UserCommands& commands) {
    return commands.updateUser(UserChanges{{}, "a2", {BrixoModules::pos}, "Otro", UserRole::admin});
}
QCoro::Task<> demoteAdmin(UserCommands& commands) {
    return commands.updateUser(UserChanges{{}, "a2", {BrixoModules::pos}, "a2", UserRole::cashier});
}
QCoro::Task<> deleteAdmin(UserCommands& commands) {
    return commands.deleteUser("a2");
}
QCoro::Task<> setAdminPassword(UserCommands& commands) {
    return commands.changePassword("a2", "hijacked");
}
// Changes the role to waiter along with the name, so a manager is shown to be free to do both for
// a user who is not an administrator.
QCoro::Task<> renameCashier(UserCommands& commands) {
    return commands.updateUser(UserChanges{{}, "c1", {BrixoModules::pos}, "Caja", UserRole::waiter});
}
QCoro::Task<> deleteCashier(UserCommands& commands) {
    return commands.deleteUser("c1");
}
QCoro::Task<> setCashierPassword(UserCommands& commands) {
    return commands.changePassword("c1", "nueva");
}

class UserPrivilegeTest : public UserCommandsTest {
protected:
    UserPrivilegeTest() {
        addUser("a2", UserRole::admin);
        // Goes to the DAO directly, as the command would need a signed-in administrator.
        test::resultOf(db.app().usersDao().changePassword(db.app().database(), "a2", "old"));
    }
    // Every column of every user and their modules and areas: a refused change leaves all of it.
    [[nodiscard]] std::vector<QString> snapshot() {
        std::vector<QString> rows;
        auto read = [&rows](Connection& connection) {
            // In SQL, joining with a NULL makes the whole text NULL, so the nullable updated_at is
            // replaced by an empty text; otherwise a row without it would hide its other columns.
            for (const char* sql :
                 {"SELECT id || name || password || role || ifnull(updated_at, '') FROM users",
                  "SELECT user_id || module FROM permissions", "SELECT user_id || area_id FROM user_areas"}) {
                for (const SqlRow& row : connection.select(QString::fromLatin1(sql)))
                    rows.push_back(dao::textValue(row.value(0)));
            }
        };
        db.run(read);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Tries a real login, which shows that the password works and not just that its stored text is
    // unchanged.
    [[nodiscard]] bool signsIn(const QString& name, const QString& password) {
        return test::resultOf(providers.usersRepository()->login(name, password)).has_value();
    }
};

// With a1 and a2 there are two administrators, so the last-administrator rule stays out of the way
// and the refusals come from the privilege rule. A manager promoting itself also ends as
// "unauthorized", not with the text about changing one's own role.
TEST_F(UserPrivilegeTest, OnlyAnAdministratorGivesTheAdminRoleOrTouchesAnAdministrator) {
    const PrivilegeCase reserved[] = {
        {"create an admin", "m1", createAdmin},
        {"promote oneself", "m1", promoteSelf},
        {"promote a cashier", "m1", promoteCashier},
        {"rename an admin", "m1", renameAdmin},
        {"demote an admin", "m1", demoteAdmin},
        {"delete an admin", "m1", deleteAdmin},
        {"set an admin's password", "m1", setAdminPassword},
        {"cashier promotes itself", "c1", promoteCashier},
    };
    for (const PrivilegeCase& change : reserved) {
        SCOPED_TRACE(change.name);
        signIn(change.acting);
        const std::vector<QString> before = snapshot();
        EXPECT_EQ(outcome(change.change(commands)), "unauthorized");
        // Includes updated_at, so a refused change that merely touched the row would be noticed.
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(signsIn("a2", "old"));
    }

    // These cases build on each other: the first two leave c1 as "Caja" with the password "nueva",
    // the fifth makes m1 an administrator, and a2 is deleted last because earlier cases still
    // change it.
    const PrivilegeCase allowed[] = {
        {"manager renames a cashier", "m1", renameCashier},
        {"manager sets a cashier's password", "m1", setCashierPassword},
        {"admin sets an admin's password", "a1", setAdminPassword},
        {"admin renames an admin", "a1", renameAdmin},
        {"admin promotes a manager", "a1", promoteSelf},
        {"admin creates an admin", "a1", createAdmin},
        {"admin deletes an admin", "a1", deleteAdmin},
    };
    for (const PrivilegeCase& change : allowed) {
        SCOPED_TRACE(change.name);
        signIn(change.acting);
        const std::vector<QString> before = snapshot();
        EXPECT_EQ(outcome(change.change(commands)), "");
        // Success alone is not enough; the command must have changed a stored row.
        EXPECT_NE(snapshot(), before);
    }
    // One login checks both the new name and the new password.
    EXPECT_TRUE(signsIn("Caja", "nueva")); // renamed above
    // Signs in with the stored role, which is admin by now because an earlier case promoted m1.
    signIn("m1");
    EXPECT_EQ(outcome(deleteCashier(commands)), "");
    EXPECT_EQ(roleOf("c1"), "");
}

TEST_F(UserCommandsTest, TheFirstAdministratorNeedsNobodySignedIn) {
    // The scope's own user ("admin") is a cashier.
    db.execute("DELETE FROM users WHERE id <> 'admin'");
    // Nobody has signed in during this test, and the command passes because no administrator is
    // left in the table.
    EXPECT_EQ(outcome(createAdmin(commands)), "");
    EXPECT_EQ(roleOf(dao::textValue(db.scalar("SELECT id FROM users WHERE name = 'Nuevo'"))), "admin");
    // Frees the name, since a taken name fails too; the next refusal can then only be about the
    // missing sign-in.
    db.execute("UPDATE users SET name = 'Primero' WHERE name = 'Nuevo'");
    EXPECT_EQ(outcome(createAdmin(commands)), "unauthorized");
    // The scope's own user and the first administrator; the refused call added no row.
    EXPECT_EQ(db.count("users"), 2);
}

// Two kinds of history are covered: a working turn for c1 and an audit entry for m1. Either one
// has to block the deletion with the same text and leave the user in place.
TEST_F(UserCommandsTest, AUserWithHistoryIsKeptWithItsOwnText) {
    signIn("a1");
    db.addWorkingTurn("t1", "c1");
    db.execute("INSERT INTO audit_logs (id, user_id, user_name, user_role, action, entity_type) "
               "VALUES ('l1', 'm1', 'm1', 'manager', 'update', 'user')");
    for (const QString id : {"c1", "m1"}) {
        EXPECT_EQ(outcome(commands.deleteUser(id)), "refused: " + currentL10n().userDeleteHasHistory());
        EXPECT_EQ(roleOf(id).isEmpty(), false);
    }
    // A user with no turn and no audit entry, to show that it is the history that blocks.
    db.addUser("n1");
    EXPECT_EQ(outcome(commands.deleteUser("n1")), "");
}

TEST_F(UserCommandsTest, AnotherUsersPasswordIsStoredAsTyped) {
    signIn("a1");
    // A password of blanks counts as empty, and this is checked before the two entries are
    // compared. Otherwise nothing is trimmed: "abc" and "abc " do not match, while "abc " entered
    // twice passes.
    EXPECT_EQ(otherPasswordRefusal("   ", "   "), currentL10n().sLaContrasenaNoPuedeEstarVacia());
    EXPECT_EQ(otherPasswordRefusal("", ""), currentL10n().sLaContrasenaNoPuedeEstarVacia());
    EXPECT_EQ(otherPasswordRefusal("abc", "abc "), currentL10n().sLasContrasenasNoCoinciden());
    EXPECT_EQ(otherPasswordRefusal("abc ", "abc "), std::nullopt);

    ASSERT_EQ(outcome(commands.changePassword("c1", "abc ")), "");
    auto signsIn = [this](const QString& password) {
        return test::resultOf(providers.usersRepository()->login("c1", password)).has_value();
    };
    EXPECT_TRUE(signsIn("abc "));
    // Had the trailing blank been cut off when storing or at login, this shorter password would be
    // accepted.
    EXPECT_FALSE(signsIn("abc"));
}

// An unknown user, an unknown area and a name already taken all end as "unknown", not as a rule
// refusal or a missing privilege.
TEST_F(UserCommandsTest, OtherFailuresBecomeTheGeneralFailure) {
    signIn("a1");
    EXPECT_EQ(outcome(commands.updateUser(changeRole("nobody", UserRole::cashier))), "unknown");
    EXPECT_EQ(outcome(commands.createUser(NewUser{{"no-such-area"}, {}, "Eva", "clave", UserRole::cashier})),
              "unknown");
    EXPECT_EQ(outcome(commands.createUser(NewUser{{}, {}, "a1", "clave", UserRole::cashier})), "unknown");
}

TEST_F(UserCommandsTest, WrongCurrentPasswordChangesNothing) {
    signIn("a1");
    ASSERT_EQ(
        outcome(commands.createUser(NewUser{{}, {BrixoModules::pos}, "Eva", "vieja", UserRole::cashier})),
        "");
    // The command returns no id, so the new user is looked up by name.
    const QString userId = dao::textValue(db.scalar("SELECT id FROM users WHERE name = 'Eva'"));
    const SqlValue stored = db.scalar("SELECT password FROM users WHERE id = ?", {userId});

    // Both attempts use the same new password and differ in the current one, so the different
    // results come from that check.
    EXPECT_EQ(outcome(commands.changeOwnPassword(userId, "otra", "nueva")), "invalid credentials");
    EXPECT_EQ(db.scalar("SELECT password FROM users WHERE id = ?", {userId}), stored);

    EXPECT_EQ(outcome(commands.changeOwnPassword(userId, "vieja", "nueva")), "");
    EXPECT_NE(db.scalar("SELECT password FROM users WHERE id = ?", {userId}), stored);
}

TEST_F(UserCommandsTest, UpdateReplacesModulesAndAreasAndListsShowThem) {
    signIn("a1");
    // The area has to exist first, as an update naming an unknown one would fail.
    db.addArea("k");
    int changes = 0;
    QObject::connect(&commands, &UserCommands::usersChanged, [&changes] { ++changes; });
    ASSERT_EQ(outcome(commands.updateUser(UserChanges{
                  {"k"}, "c1", {BrixoModules::pos, BrixoModules::comandas}, "Caja", UserRole::waiter})),
              "");
    // An update with empty lists is valid too and counts as a change.
    ASSERT_EQ(outcome(commands.updateUser(UserChanges{{}, "m1", {}, "m1", UserRole::manager})), "");
    // The signal is sent once per successful update, not once per changed module or area.
    EXPECT_EQ(changes, 2);

    const std::vector<UserViewModel> users = test::resultOf(commands.getUsers());
    const auto cashier = std::find_if(users.begin(), users.end(), [](const auto& u) { return u.id == "c1"; });
    // Has to stop the test when the user is missing, as the lines below dereference the iterator.
    ASSERT_NE(cashier, users.end());
    EXPECT_EQ(cashier->name, "Caja");
    EXPECT_EQ(cashier->role, UserRole::waiter);
    // Sorted on a copy because the order in which modules are listed is not part of what is
    // checked.
    QList<BrixoModules> modules = cashier->modules;
    std::sort(modules.begin(), modules.end());
    EXPECT_EQ(modules, (QList<BrixoModules>{BrixoModules::pos, BrixoModules::comandas}));
    EXPECT_EQ(cashier->areaIds, QStringList{"k"});
}

} // namespace
} // namespace brixo
