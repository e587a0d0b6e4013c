#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "data/repositories/sync_test_scope.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// How a command ended: "" for success, "refused: <text>" for a rule refusal, "<kind>" for an AppException.
QCoro::Task<QString> outcomeOf(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const PlainError& error) {
        co_return QStringLiteral("refused: ") + error.message();
    } catch (const AppException& error) {
        co_return error.kind() == AppException::Kind::InvalidCredentials
            ? QStringLiteral("invalid credentials")
            : QStringLiteral("unknown");
    }
    co_return QString();
}

QString outcome(QCoro::Task<> task) {
    return QCoro::waitFor(outcomeOf(std::move(task)));
}

class UserCommandsTest : public testing::Test {
protected:
    UserCommandsTest() {
        setCurrentLanguage(AppLanguage::es);
        addUser("a1", UserRole::admin);
        addUser("m1", UserRole::manager);
        addUser("c1", UserRole::cashier);
    }

    void addUser(const QString& id, UserRole role) {
        db.addUser(id);
        db.execute("UPDATE users SET role = ? WHERE id = ?", {QString(toName(role)), id});
    }
    void signIn(const QString& id) { auth.signIn(UserViewModel{id, id, UserRole::admin, {}, {}, {}}); }
    [[nodiscard]] QString roleOf(const QString& id) {
        return dao::textValue(db.scalar("SELECT role FROM users WHERE id = ?", {id}));
    }
    [[nodiscard]] UserChanges changeRole(const QString& id, UserRole role) const {
        return UserChanges{{}, id, {BrixoModules::pos}, id, role};
    }

    test::SyncTestScope scope;
    test::DaoTestDatabase& db = scope.db;
    RepositoryProviders providers{db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    UserCommands commands{providers, auth};
};

struct RuleCase {
    const char* name;
    bool secondAdmin;
    QString signedIn;
    QString target;
    std::optional<UserRole> newRole; // none: delete the target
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

TEST_F(UserCommandsTest, RoleAndDeletionRulesRefuseWithTheirLocalizedText) {
    const RuleCase cases[] = {
        {"own role manager to cashier", true, "m1", "m1", UserRole::cashier, demoteSelf},
        {"own role manager to admin", true, "m1", "m1", UserRole::admin, nullptr},
        {"demote one of two admins", true, "m1", "a2", UserRole::manager, nullptr},
        {"demote the last admin", false, "m1", "a1", UserRole::manager, lastAdmin},
        {"delete one of two admins", true, "m1", "a2", std::nullopt, nullptr},
        {"delete the last admin", false, "m1", "a1", std::nullopt, lastAdmin},
        {"delete oneself as admin", true, "a1", "a1", std::nullopt, deleteSelf},
        {"delete oneself as cashier", true, "c1", "c1", std::nullopt, deleteSelf},
        {"delete a cashier", false, "a1", "c1", std::nullopt, nullptr},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        db.execute("DELETE FROM users WHERE id = 'a2'");
        if (rule.secondAdmin)
            addUser("a2", UserRole::admin);
        db.execute("INSERT OR IGNORE INTO users (id, name, password, role) VALUES (?, ?, 'x', ?)",
                   {rule.target, rule.target, QStringLiteral("cashier")});
        db.execute("UPDATE users SET role = 'admin' WHERE id = 'a1'");
        db.execute("UPDATE users SET role = 'manager' WHERE id = 'm1'");
        db.execute("UPDATE users SET role = 'cashier' WHERE id = 'c1'");
        signIn(rule.signedIn);
        const QString before = roleOf(rule.target);

        const QString result = rule.newRole
                                   ? outcome(commands.updateUser(changeRole(rule.target, *rule.newRole)))
                                   : outcome(commands.deleteUser(rule.target));
        if (rule.refusal) {
            EXPECT_EQ(result, "refused: " + rule.refusal());
            EXPECT_EQ(roleOf(rule.target), before);
        } else {
            EXPECT_EQ(result, "");
            EXPECT_EQ(roleOf(rule.target), rule.newRole ? QString(toName(*rule.newRole)) : QString());
        }
    }
}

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
    const QString userId = dao::textValue(db.scalar("SELECT id FROM users WHERE name = 'Eva'"));
    const SqlValue stored = db.scalar("SELECT password FROM users WHERE id = ?", {userId});

    EXPECT_EQ(outcome(commands.changeOwnPassword(userId, "otra", "nueva")), "invalid credentials");
    EXPECT_EQ(db.scalar("SELECT password FROM users WHERE id = ?", {userId}), stored);

    EXPECT_EQ(outcome(commands.changeOwnPassword(userId, "vieja", "nueva")), "");
    EXPECT_NE(db.scalar("SELECT password FROM users WHERE id = ?", {userId}), stored);
}

TEST_F(UserCommandsTest, UpdateReplacesModulesAndAreasAndListsShowThem) {
    signIn("a1");
    db.addArea("k");
    int changes = 0;
    QObject::connect(&commands, &UserCommands::usersChanged, [&changes] { ++changes; });
    ASSERT_EQ(outcome(commands.updateUser(UserChanges{
                  {"k"}, "c1", {BrixoModules::pos, BrixoModules::comandas}, "Caja", UserRole::waiter})),
              "");
    ASSERT_EQ(outcome(commands.updateUser(UserChanges{{}, "m1", {}, "m1", UserRole::manager})), "");
    EXPECT_EQ(changes, 2);

    const std::vector<UserViewModel> users = test::resultOf(commands.getUsers());
    const auto cashier = std::find_if(users.begin(), users.end(), [](const auto& u) { return u.id == "c1"; });
    ASSERT_NE(cashier, users.end());
    EXPECT_EQ(cashier->name, "Caja");
    EXPECT_EQ(cashier->role, UserRole::waiter);
    QList<BrixoModules> modules = cashier->modules;
    std::sort(modules.begin(), modules.end());
    EXPECT_EQ(modules, (QList<BrixoModules>{BrixoModules::pos, BrixoModules::comandas}));
    EXPECT_EQ(cashier->areaIds, QStringList{"k"});
}

} // namespace
} // namespace brixo
