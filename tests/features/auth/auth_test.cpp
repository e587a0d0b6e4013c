/*
 * Tests signing in and out, first against the local users table and then through the fake sync
 * client in client mode. AuthTest supplies a scope, and RemoteAuthTest extends it by switching to
 * client mode with an open connection before the test body runs. Outcomes are read from the
 * sign-in state, the announced events, the audit rows and the client's list of calls. Error
 * messages are compared as English text, so the fixture sets the language first.
 */
#include "audit_summaries.h"
#include "auth/auth_fixture.h"

#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/services/timer_durations.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

const QString salt = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
// Matches the password "admin" when the salt is used as text. The tests join both into the stored
// form pbkdf2:100000:salt:key.
const QString adminKey = QStringLiteral("6da92578a16a95569d376d1dc927a240e098cec1022d5abcbe30a41aa59df973");
// The key of "admin" derived from the 32 bytes the salt spells rather than from its text.
const QString decodedSaltKey = QStringLiteral("bf1d60c211e83fbcf4bdfdfb4838f74d669692ba10cfae2e7b9b716b122715bc");

// Rethrows the stored exception to read its kind. Call it only when the sign-in state holds an
// error, since rethrowing a null exception pointer is undefined. An exception of another type
// passes through and fails the test. No return is needed after the catch because rethrow_exception
// never returns.
AppException::Kind errorKind(const Auth& auth) {
    try {
        std::rethrow_exception(auth.error());
    } catch (const AppException& error) {
        return error.kind();
    }
}

// Has the same precondition as errorKind. It tells apart errors of the kind Unknown, whose detail
// carries the text, such as "No server connection".
QString errorDetail(const Auth& auth) {
    try {
        std::rethrow_exception(auth.error());
    } catch (const AppException& error) {
        return error.detail();
    }
}

// GoogleTest builds a new fixture object for each test, so users, events and audit rows do not
// carry over between tests.
class AuthTest : public testing::Test {
protected:
    AuthTest() { setCurrentLanguage(AppLanguage::en); }

    AuthScope scope;
};

// Both the pbkdf2 and the sha256 form are accepted. A stored value that is plain text is refused
// even when the typed password equals it, and "admin " with a trailing blank is not trimmed to
// match "admin".
TEST_F(AuthTest, StoredPasswordFormsSignInOnlyWithTheirPasswordAndTheExactName) {
    const struct {
        const char* name;
        QString stored;
        QString typedName;
        QString password;
        bool signsIn;
    } cases[] = {
        {"current form", "pbkdf2:100000:" + salt + ":" + adminKey, "admin", "admin", true},
        {"key from the decoded salt", "pbkdf2:100000:" + salt + ":" + decodedSaltKey, "admin", "admin", false},
        {"older form", "sha256:abc:a42178b773273f5c9f24387fbea546af537d08b8c06b23631e44878b9ce47f49", "admin",
         "secret", true},
        {"plain text", "secret", "admin", "secret", false},
        {"name with a trailing blank", "pbkdf2:100000:" + salt + ":" + adminKey, "admin ", "admin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scope and reuse the id u1, so the rows of the previous case are
        // removed first.
        scope.db.execute("DELETE FROM audit_logs");
        scope.db.execute("DELETE FROM users");
        scope.addUser("u1", "admin", c.stored, UserRole::admin);
        scope.login(c.typedName, c.password);
        EXPECT_EQ(scope.auth.signedIn(), c.signsIn);
        if (!c.signsIn) {
            EXPECT_EQ(errorKind(scope.auth), AppException::Kind::InvalidCredentials);
            EXPECT_EQ(scope.auth.errorMessage(), "Invalid credentials");
        }
        // Runs after a refused sign-in as well, so each case starts signed out.
        scope.logout();
    }
}

TEST_F(AuthTest, ARefusedSignInLeavesNoTraceAndASuccessfulOneAnnouncesOnceAndIsAudited) {
    // Modules and areas are given out of alphabetical order, with "zeta" before "alfa", so a read
    // that sorted them would fail the comparisons below.
    scope.addUser("u1", "ana", "pbkdf2:100000:" + salt + ":" + adminKey, UserRole::cashier,
                  {BrixoModules::pos, BrixoModules::dashboard, BrixoModules::comandas}, {"zeta", "alfa"});

    scope.login("ana", "wrong");
    EXPECT_TRUE(scope.auth.hasError());
    EXPECT_EQ(scope.auth.errorMessage(), "Invalid credentials");
    EXPECT_TRUE(scope.events.empty());
    EXPECT_TRUE(scope.auditRows().empty());

    scope.login("ana", "admin");
    ASSERT_TRUE(scope.auth.signedIn());
    const UserViewModel user = *scope.auth.userNow();
    EXPECT_EQ(user.id, "u1");
    EXPECT_EQ(user.role, UserRole::cashier);
    EXPECT_EQ(user.modules, (QList{BrixoModules::pos, BrixoModules::dashboard, BrixoModules::comandas}));
    EXPECT_EQ(user.areaIds, (QStringList{"zeta", "alfa"}));
    // A single true covers both attempts: the refused one announced nothing and the successful one
    // announced once.
    EXPECT_EQ(scope.events, std::vector<bool>{true});
    EXPECT_EQ(scope.auditRows(), std::vector<QString>{"login auth u1 ana"});
}

TEST_F(AuthTest, UpdateUserChangesTheValueWithoutAnnouncingIt) {
    scope.addUser("u1", "ana", "pbkdf2:100000:" + salt + ":" + adminKey, UserRole::admin);
    scope.login("ana", "admin");
    UserViewModel changed = *scope.auth.userNow();
    changed.avatarPath = QStringLiteral("/avatars/user_u1.png");
    scope.auth.updateUser(changed);
    EXPECT_EQ(scope.auth.userNow(), changed);
    // Still only the entry from the sign-in; listeners are not told about a changed avatar.
    EXPECT_EQ(scope.events, std::vector<bool>{true});
}

TEST_F(AuthTest, ServerSignOutKeepsTheModeAndAuditsBeforeClearing) {
    scope.addUser("u1", "ana", "pbkdf2:100000:" + salt + ":" + adminKey, UserRole::admin);
    scope.settings.setValue("sync_mode_name", "server");
    scope.login("ana", "admin");
    scope.logout();
    EXPECT_FALSE(scope.auth.userNow());
    EXPECT_EQ(scope.mode.mode(), SyncOperationMode::server);
    EXPECT_EQ(scope.settings.values().value("sync_mode_name"), "server");
    EXPECT_EQ(scope.settings.clearCount(), 0);
    EXPECT_EQ(scope.events, (std::vector<bool>{true, false}));
    // The audit takes its user from the sign-in state, so a logout row that names ana shows it was
    // written before that state was cleared.
    EXPECT_EQ(scope.auditRows(), (std::vector<QString>{"login auth u1 ana", "logout auth u1 ana"}));
    EXPECT_EQ(auditSummaries(scope.db, "auth"),
              (QStringList{currentL10n().sInicioDeSesion(), currentL10n().sCierreDeSesion()}));
}

class RemoteAuthTest : public AuthTest {
protected:
    // Runs after the AuthTest constructor and before the test body, so each sign-in in these tests
    // already finds client mode and an open connection.
    RemoteAuthTest() {
        scope.mode.setClientMode();
        scope.client.setState(SyncClientState::connected);
    }

    static QVariantMap answer(const QVariantMap& user) {
        return {{"success", true}, {"token", "t"}, {"user", user}};
    }
    // Starts from a complete user and applies the changes: a valid value replaces or adds a key,
    // and an invalid QVariant removes it. Passing {"role", QVariant()} therefore gives a user
    // without a role, while {"role", "owner"} gives one with an unknown role.
    static QVariantMap remoteUser(const QVariantMap& changes) {
        QVariantMap user{{"id", "r1"}, {"name", "rosa"}, {"role", "waiter"}, {"modules", QStringList{"pos"}}};
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().isValid())
                user.insert(it.key(), it.value());
            else
                user.remove(it.key());
        }
        return user;
    }
};

// The server closed the connection while the sign-in page stood open: it is opened again at once for the
// sign-in, which fails only when it does not come back.
TEST_F(RemoteAuthTest, ASignInWithoutItsConnectionOpensItAgainOrFailsSendingNothing) {
    TimerDurations durations;
    // Shortened to 200 ms so that the case that stays away fails quickly.
    durations.syncClientOpen = std::chrono::milliseconds(200);
    setTimerDurations(durations);
    scope.client.answer = answer(remoteUser({}));
    const struct {
        const char* name;
        SyncClientState state;
        bool reconnects;
        QStringList calls;
    } cases[] = {
        {"comes back", SyncClientState::reconnecting, true, {"reconnect", "remoteLogin rosa", "snapshot"}},
        {"stays away", SyncClientState::reconnecting, false, {"reconnect"}},
        {"no client at all", SyncClientState::disconnected, false, {}},
    };
    // There is no sign-out between cases, so the second also shows that a failed sign-in does not
    // leave the user of the first in place. In the third the client is disconnected, so
    // hasClient() is false and not even a reconnect is tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.client.calls.clear();
        scope.client.setState(c.state);
        scope.client.reconnects = c.reconnects;
        scope.login("rosa", "x");
        EXPECT_EQ(scope.client.calls, c.calls);
        EXPECT_EQ(scope.auth.signedIn(), c.reconnects);
        if (!c.reconnects) {
            EXPECT_EQ(errorKind(scope.auth), AppException::Kind::Unknown);
            EXPECT_EQ(errorDetail(scope.auth), "No server connection");
        }
    }
    // The durations are global, so the defaults are put back for the tests that follow.
    setTimerDurations({});
}

// A missing or refused answer, or one without a user, counts as invalid credentials; a user
// lacking an id or a known role gives an Unknown error. The snapshot is fetched whenever the
// answer reports success, even if its user then proves unusable. Unknown modules are skipped
// without failing: "pos", "bar", "comandas" leaves pos and comandas.
TEST_F(RemoteAuthTest, TheServersAnswerBecomesTheUserOrAFailure) {
    const struct {
        const char* name;
        std::optional<QVariantMap> answer;
        std::optional<AppException::Kind> failure;
        QList<BrixoModules> modules;
        bool snapshot;
    } cases[] = {
        {"a full answer", answer(remoteUser({})), std::nullopt, {BrixoModules::pos}, true},
        {"no answer", std::nullopt, AppException::Kind::InvalidCredentials, {}, false},
        {"refused", QVariantMap{{"success", false}, {"errorMessage", "no"}}, AppException::Kind::InvalidCredentials,
         {}, false},
        {"success without a user", QVariantMap{{"success", true}}, AppException::Kind::InvalidCredentials, {}, true},
        {"no modules", answer(remoteUser({{"modules", QVariant()}})), std::nullopt, {}, true},
        {"an unknown module", answer(remoteUser({{"modules", QStringList{"pos", "bar", "comandas"}}})),
         std::nullopt, {BrixoModules::pos, BrixoModules::comandas}, true},
        {"an unknown role", answer(remoteUser({{"role", "owner"}})), AppException::Kind::Unknown, {}, true},
        {"no role", answer(remoteUser({{"role", QVariant()}})), AppException::Kind::Unknown, {}, true},
        {"no id", answer(remoteUser({{"id", QVariant()}})), AppException::Kind::Unknown, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope.client.calls.clear();
        scope.client.answer = c.answer;
        scope.login("rosa", "x");
        EXPECT_EQ(scope.client.calls.contains("snapshot"), c.snapshot);
        if (c.failure) {
            ASSERT_TRUE(scope.auth.hasError());
            EXPECT_EQ(errorKind(scope.auth), *c.failure);
            // A failed sign-in has no user, so the checks below would read an empty optional.
            continue;
        }
        ASSERT_TRUE(scope.auth.signedIn());
        EXPECT_EQ(scope.auth.userNow()->id, "r1");
        EXPECT_EQ(scope.auth.userNow()->role, UserRole::waiter);
        EXPECT_EQ(scope.auth.userNow()->modules, c.modules);
        // The answer carries neither areas nor an avatar, and their absence must not make the
        // sign-in fail.
        EXPECT_TRUE(scope.auth.userNow()->areaIds.isEmpty());
        EXPECT_FALSE(scope.auth.userNow()->avatarPath);
    }
}

TEST_F(RemoteAuthTest, ClientSignOutDisconnectsGoesLocalAndForgetsOnlyTheServer) {
    scope.client.answer = answer(remoteUser({}));
    for (const char* key : {"sync_mode_name", "sync_mode", "sync_server_url", "sync_server_name",
                            "sync_client_name", "sync_device_id"})
        scope.settings.setValue(key, "stored");
    scope.login("rosa", "x");
    ASSERT_TRUE(scope.auth.signedIn());
    // Drops the calls made by the sign-in, so the list compared below holds only what signing out
    // did.
    scope.client.calls.clear();
    scope.logout();
    EXPECT_EQ(scope.client.calls, QStringList{"disconnect"});
    EXPECT_EQ(scope.mode.mode(), SyncOperationMode::local);
    // Of the six stored keys, the four for the mode and the server are removed, while the client's
    // own name and device id stay for the next connection.
    EXPECT_EQ(scope.settings.values().keys(), (QStringList{"sync_client_name", "sync_device_id"}));
    EXPECT_EQ(scope.events, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace brixo::test
