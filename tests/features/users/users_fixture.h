/*
 * Prepares what the user tests share: a test database, the repositories on it, and user commands
 * that act for a signed-in administrator. The constructor leaves a1 as the only user, so counts in
 * derived fixtures start from one. The helpers add rows by SQL and read them back the same way,
 * which lets tests check what was stored and not what a model shows.
 */
#pragma once

#include "core/l10n/l10n.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_commands.h"
#include "data/repositories/sync_test_scope.h"
#include "data/repositories/users_repository.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {

// A real database with the user commands of a signed-in administrator ("a1", password "clave").
class UsersFixture : public testing::Test {
protected:
    UsersFixture() {
        // The tests compare messages word for word, so the language is fixed before anything else
        // happens.
        setCurrentLanguage(AppLanguage::en);
        addUser("a1", "Ana Admin", UserRole::admin, 100);
        // addUser writes the bare text 'x' as the password. Setting it through the DAO gives a1 a
        // password that login accepts.
        resultOf(scope.db.app().usersDao().changePassword(scope.db.app().database(), "a1", "clave"));
        auth.signIn(UserViewModel{"a1", "Ana Admin", UserRole::admin, {}, {}, {}});
        // The scope's own signed-in user gives way to a1, so that lists hold only the users made here.
        scope.users.signIn({"a1", "Ana Admin", UserRole::admin});
        scope.db.execute("DELETE FROM users WHERE id = 'admin'");
    }

    // The creation time is chosen by the caller because the users list is ordered by it, newest
    // first.
    void addUser(const QString& id, const QString& name, UserRole role, qint64 createdAt) {
        scope.db.execute("INSERT INTO users (id, name, password, role, created_at) VALUES (?, ?, 'x', ?, ?)",
                         {id, name, QString(toName(role)), createdAt});
    }
    [[nodiscard]] UsersRepository& users() { return *providers.usersRepository(); }
    // Passwords are checked by a real login, so tests need not know how they are stored.
    [[nodiscard]] bool signsIn(const QString& name, const QString& password) {
        return resultOf(users().login(name, password)).has_value();
    }
    [[nodiscard]] QString idOf(const QString& name) {
        return dao::textValue(scope.db.scalar("SELECT id FROM users WHERE name = ?", {name}));
    }
    // The query must have exactly one placeholder, which takes the id, and only its first column
    // is read.
    [[nodiscard]] std::vector<QString> column(const QString& sql, const QString& id) {
        std::vector<QString> values;
        auto read = [&](Connection& connection) {
            for (const SqlRow& row : connection.select(sql, {id}))
                values.push_back(dao::textValue(row.value(0)));
        };
        scope.db.run(read);
        return values;
    }
    [[nodiscard]] std::vector<QString> modulesOf(const QString& id) {
        // Ordering by rowid returns the modules in the order they were inserted, so tests can
        // compare whole lists.
        return column("SELECT module FROM permissions WHERE user_id = ? ORDER BY rowid", id);
    }
    [[nodiscard]] std::vector<QString> areasOf(const QString& id) {
        return column("SELECT area_id FROM user_areas WHERE user_id = ? ORDER BY rowid", id);
    }
    // The last message of a spy on a (QString) signal, after waiting for it.
    [[nodiscard]] static QString messageOf(QSignalSpy& spy) {
        if (!test::waitForSignals(spy))
            return QStringLiteral("<no signal>");
        // takeLast() removes the entry from the spy. A later isEmpty() then speaks only of newer
        // signals, provided that no more than one had arrived.
        return spy.takeLast().value(0).toString();
    }

    // The order matters: the session takes syncMode and syncSettings, and the commands take the
    // providers and the session, so each is built after what it uses and destroyed before it.
    SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    UserCommands commands{providers, auth};
};

} // namespace brixo::test
