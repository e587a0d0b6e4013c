/*
 * Checks how UsersDao stores passwords, signs users in and keeps module and area rows. Calls that
 * may hash or check a password take the app database and are awaited with waitForTask, while the
 * other DAO calls get a Connection inside m_db.run. The stored password is read with plain SQL,
 * because a signed-in User comes back with that field empty. Sign-in accepts the current stored
 * form and the legacy sha256 text, which it rewrites, but not plain text.
 */
#include "core/exceptions/dao_errors.h"
#include "core/security/password_hasher.h"
#include "dao_test_database.h"
#include "data/daos/users_dao.h"
#include "data/database/database_error.h"
#include "data/database/wait_for_task.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

class UsersDaoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one QCoreApplication per process, so an existing one is kept. The app refers
        // to argc and argv for its whole life, which is why they are static.
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "users_dao_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Creates a cashier through the hashing path and returns the new id; without a modules
    // argument the user gets no permission rows.
    QString create(const QString& name, const QString& password, std::vector<BrixoModules> modules = {}) {
        return waitForTask(m_dao.createUser(
            m_db.app().database(), UsersCompanion::insert(name, password, {.role = UserRole::cashier}),
            std::move(modules)));
    }
    std::optional<User> login(const QString& name, const QString& password) {
        return waitForTask(m_dao.login(m_db.app().database(), name, password));
    }
    QString storedPassword(const QString& id) {
        return dao::textValue(m_db.scalar(QStringLiteral("SELECT password FROM users WHERE id = ?"), {id}));
    }
    // Keeps the order in which the DAO returns the permissions, so comparisons against this list
    // also check ordering.
    std::vector<QString> modulesOf(const QString& id) {
        std::vector<QString> names;
        for (const Permission& permission :
             m_db.run([&](Connection& connection) { return m_dao.getModulesForUser(connection, id); }))
            names.push_back(toName(permission.module));
        return names;
    }

    DaoTestDatabase m_db;
    UsersDao m_dao;
};

TEST_F(UsersDaoTest, SignInIsExactAboutNameAndPassword) {
    const QString id = create(QStringLiteral("Ana"), QStringLiteral("clave 1"));
    const auto user = login(QStringLiteral("Ana"), QStringLiteral("clave 1"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, id);
    EXPECT_EQ(user->password, QString()); // the stored form never travels with the signed-in user

    // Each pair departs from the stored credentials in one respect: name case, a trailing space in
    // the name, one in the password, password case, and an unknown name. Trimming or case folding
    // would let one in.
    const std::pair<const char*, const char*> refused[] = {
        {"ana", "clave 1"}, {"Ana ", "clave 1"},  {"Ana", "clave 1 "},
        {"Ana", "Clave 1"}, {"Nadie", "clave 1"},
    };
    for (const auto& [name, password] : refused)
        EXPECT_FALSE(login(QString::fromUtf8(name), QString::fromUtf8(password))) << name << "/" << password;
}

TEST_F(UsersDaoTest, StoredPlainTextOrEmptyPasswordsNeverSignIn) {
    m_db.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES ('p', 'Plain', 'clave'), "
                                "('e', 'Empty', '')"));
    // The typed text equals the stored text, so a fallback to direct comparison would sign this
    // user in.
    EXPECT_FALSE(login(QStringLiteral("Plain"), QStringLiteral("clave")));
    EXPECT_FALSE(login(QStringLiteral("Empty"), QString()));
    EXPECT_FALSE(waitForTask(
        m_dao.verifyPassword(m_db.app().database(), QStringLiteral("p"), QStringLiteral("clave"))));
}

TEST_F(UsersDaoTest, LegacyPasswordSignsInAndIsStoredInTheCurrentFormOnly) {
    const QString salt = QStringLiteral("s4lt");
    // The legacy form is the prefix, the salt, a colon and the hex SHA-256 of the salt followed by
    // the password. Here the digest covers the UTF-8 bytes of s4ltvieja; swapping the two parts
    // would not match.
    const QString legacy =
        QStringLiteral("sha256:") + salt + u':' +
        QString::fromLatin1(
            QCryptographicHash::hash((salt + QStringLiteral("vieja")).toUtf8(), QCryptographicHash::Sha256)
                .toHex());
    m_db.execute(QStringLiteral("INSERT INTO users (id, name, password, role, created_at, updated_at) "
                                "VALUES ('old', 'Luis', ?, 'manager', 1000, 2000)"),
                 {legacy});
    const auto user = login(QStringLiteral("Luis"), QStringLiteral("vieja"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->password, QString());

    const QString upgraded = storedPassword(QStringLiteral("old"));
    EXPECT_EQ(upgraded.size(), 143);
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("vieja"), upgraded));
    // The upgrade during login touches the password alone: updated_at stays 2000 instead of moving
    // to the time of the login.
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT role || ':' || created_at || ':' || updated_at FROM users")),
              SqlValue(QStringLiteral("manager:1000:2000")));
    EXPECT_TRUE(login(QStringLiteral("Luis"), QStringLiteral("vieja")));
    EXPECT_TRUE(waitForTask(
        m_dao.verifyPassword(m_db.app().database(), QStringLiteral("old"), QStringLiteral("vieja"))));
}

TEST_F(UsersDaoTest, HashingWritersStoreTheCurrentFormWithAFreshSalt) {
    const QString first = create(QStringLiteral("Uno"), QStringLiteral("misma"));
    const QString second = create(QStringLiteral("Dos"), QStringLiteral("misma"));
    EXPECT_EQ(storedPassword(first).size(), 143);
    // Both users have the same password, so equal third fields would show that the two hashes were
    // not salted separately.
    EXPECT_NE(storedPassword(first).split(u':')[2], storedPassword(second).split(u':')[2]);

    waitForTask(m_dao.changePassword(m_db.app().database(), first, QStringLiteral("nueva")));
    EXPECT_EQ(storedPassword(first).size(), 143);
    EXPECT_TRUE(login(QStringLiteral("Uno"), QStringLiteral("nueva")));
    EXPECT_FALSE(login(QStringLiteral("Uno"), QStringLiteral("misma")));

    // The companion sets just the id and a clear password. The name is left out and stays as it
    // was, as the sign-in below shows.
    waitForTask(m_dao.updateUser(m_db.app().database(),
                                 UsersCompanion{.id = second, .password = QStringLiteral("otra")}));
    EXPECT_EQ(storedPassword(second).size(), 143);
    EXPECT_TRUE(login(QStringLiteral("Dos"), QStringLiteral("otra")));

    // A missing user is no error and changes nothing.
    waitForTask(m_dao.changePassword(m_db.app().database(), QStringLiteral("nadie"), QStringLiteral("x")));
}

// updateUser hashes a clear password but must recognise text already in the stored form. Otherwise
// a caller that writes back what it read would store a hash of a hash, and clave would stop
// working. The earlier pos permission is gone afterwards, so modules have to be set again with
// replaceModules.
TEST_F(UsersDaoTest, UpdateWithTheStoredFormKeepsThePasswordAndDropsTheModules) {
    const QString id = create(QStringLiteral("Eva"), QStringLiteral("clave"), {BrixoModules::pos});
    const QString stored = storedPassword(id);
    waitForTask(m_dao.updateUser(m_db.app().database(), UsersCompanion{.id = id,
                                                                       .name = QStringLiteral("Eva M"),
                                                                       .password = stored,
                                                                       .role = UserRole::admin}));
    EXPECT_EQ(storedPassword(id), stored);
    EXPECT_TRUE(login(QStringLiteral("Eva M"), QStringLiteral("clave")));
    EXPECT_TRUE(modulesOf(id).empty());
    m_db.run([&](Connection& connection) { m_dao.replaceModules(connection, id, {BrixoModules::reports}); });
    EXPECT_EQ(modulesOf(id), std::vector<QString>{QStringLiteral("reports")});

    // Unlike changePassword, updateUser throws for an unknown id. Without ADD_FAILURE after the
    // call, a normal return would let the test pass.
    try {
        waitForTask(m_dao.updateUser(m_db.app().database(), UsersCompanion{.id = QStringLiteral("nadie"),
                                                                           .name = QStringLiteral("X")}));
        ADD_FAILURE() << "update of a missing user succeeded";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.toString(), QStringLiteral("Exception: User update failed"));
    }
}

TEST_F(UsersDaoTest, SyncWritersStoreTheReceivedTextUnchanged) {
    const QString received = PasswordHasher::hash(QStringLiteral("del servidor"));
    const QString id = m_db.run([&](Connection& connection) {
        return m_dao.createUserFromSync(
            connection, UsersCompanion::insert(QStringLiteral("Replica"), received), {BrixoModules::pos});
    });
    EXPECT_EQ(storedPassword(id), received);
    EXPECT_TRUE(login(QStringLiteral("Replica"), QStringLiteral("del servidor")));

    // The digest part has four hex digits where SHA-256 gives 64. The text must still be stored as
    // received, because the sync path neither checks nor converts it.
    const QString next = QStringLiteral("sha256:abc:0123");
    m_db.run([&](Connection& connection) {
        m_dao.updateUserFromSync(connection, UsersCompanion{.id = id, .password = next},
                                 {BrixoModules::comandas});
    });
    EXPECT_EQ(storedPassword(id), next);
    EXPECT_EQ(modulesOf(id), std::vector<QString>{QStringLiteral("comandas")});
}

// A repeat is dropped and its first position kept: dashboard, pos, dashboard becomes dashboard,
// pos.
TEST_F(UsersDaoTest, ModuleAndAreaListsAreDeduplicatedInFirstOrder) {
    const QString id = create(QStringLiteral("Mia"), QStringLiteral("c"),
                              {BrixoModules::dashboard, BrixoModules::pos, BrixoModules::dashboard});
    EXPECT_EQ(modulesOf(id), (std::vector<QString>{QStringLiteral("dashboard"), QStringLiteral("pos")}));
    m_db.addArea(QStringLiteral("cocina"));
    m_db.addArea(QStringLiteral("barra"));
    m_db.run([&](Connection& connection) {
        m_dao.replaceUserAreas(connection, id,
                               {QStringLiteral("cocina"), QStringLiteral("barra"), QStringLiteral("cocina")});
    });
    EXPECT_EQ(m_db.count(QStringLiteral("user_areas")), 2);
    // The first area is valid and the second is unknown, so the replacement fails partway. Without
    // a rollback the old pair of rows could be gone and the count below would not be 2.
    EXPECT_THROW(m_db.run([&](Connection& connection) {
        m_dao.replaceUserAreas(connection, id, {QStringLiteral("barra"), QStringLiteral("no existe")});
    }),
                 DatabaseError);
    EXPECT_EQ(m_db.count(QStringLiteral("user_areas")), 2); // the failed replacement rolled back
    m_db.run([&](Connection& connection) { m_dao.replaceUserAreas(connection, id, {}); });
    EXPECT_EQ(m_db.count(QStringLiteral("user_areas")), 0);
}

TEST_F(UsersDaoTest, UsersWithModulesListEveryUserNewestFirst) {
    // User b is newer and has no permissions, which checks the order, 200 before 100, and that
    // such a user is still listed.
    m_db.execute(QStringLiteral("INSERT INTO users (id, name, password, created_at) VALUES "
                                "('a', 'A', 'x', 100), ('b', 'B', 'x', 200)"));
    m_db.execute(QStringLiteral(
        "INSERT INTO permissions (id, user_id, module) VALUES ('p1', 'a', 'pos'), ('p2', 'a', 'reports')"));
    const auto users =
        m_db.run([&](Connection& connection) { return m_dao.getUsersWithModules(connection); });
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].user.id, QStringLiteral("b"));
    EXPECT_TRUE(users[0].modules.empty());
    EXPECT_EQ(users[1].user.id, QStringLiteral("a"));
    EXPECT_EQ(users[1].modules.size(), 2u);
    const auto one = m_db.run(
        [&](Connection& connection) { return m_dao.getUserWithModules(connection, QStringLiteral("a")); });
    ASSERT_TRUE(one);
    EXPECT_EQ(one->modules, users[1].modules);
}

TEST_F(UsersDaoTest, AdminAndUserPresenceAndDeletion) {
    auto presence = [&] {
        return m_db.run([&](Connection& connection) {
            return std::pair(m_dao.hasUsers(connection), m_dao.hasAdmin(connection));
        });
    };
    EXPECT_EQ(presence(), std::pair(false, false));
    const QString admin = waitForTask(m_dao.createUser(
        m_db.app().database(),
        UsersCompanion::insert(QStringLiteral("Jefa"), QStringLiteral("c"), {.role = UserRole::admin}),
        {BrixoModules::settings}));
    EXPECT_EQ(presence(), std::pair(true, true));

    // The turn refers to this user, which makes the deletion throw. Once the turns are removed,
    // deleteUser returns 1 for the deleted row.
    m_db.addWorkingTurn(QStringLiteral("t1"), admin);
    EXPECT_THROW(m_db.run([&](Connection& connection) { return m_dao.deleteUser(connection, admin); }),
                 DatabaseError);
    m_db.execute(QStringLiteral("DELETE FROM working_turns"));
    EXPECT_EQ(m_db.run([&](Connection& connection) { return m_dao.deleteUser(connection, admin); }), 1);
    // The settings permission given at creation must disappear together with the user.
    EXPECT_EQ(m_db.count(QStringLiteral("permissions")), 0);
}

TEST_F(UsersDaoTest, CreatingARepeatedNameLeavesNoPermissionRows) {
    create(QStringLiteral("Sol"), QStringLiteral("c"));
    // The first user has no modules, so a row left in permissions could come only from this
    // refused creation.
    EXPECT_THROW(create(QStringLiteral("Sol"), QStringLiteral("d"), {BrixoModules::pos}), DatabaseError);
    EXPECT_EQ(m_db.count(QStringLiteral("users")), 1);
    EXPECT_EQ(m_db.count(QStringLiteral("permissions")), 0);
}

} // namespace
} // namespace brixo::test
