#include "core/l10n/l10n.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "features/shell/connection_gate.h"
#include "features/shell/support_links.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class GateTest : public ::testing::Test {
protected:
    // The session and the gate take the earlier members by reference, so these must be declared
    // first.
    SyncModeNotifier mode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{mode, settings};
    MemorySyncClient client;
    ConnectionGate gate{mode, client, settings, auth};
};

TEST_F(GateTest, BlocksOnlyAnUnconnectedClient) {
    EXPECT_FALSE(gate.blocking());
    mode.setServerMode();
    // The second argument says whether a client exists, which decides between reconnecting and
    // connecting anew. The error state does not block here, because the device is in server mode.
    client.setState(SyncClientState::error, true);
    EXPECT_FALSE(gate.blocking());
    mode.setClientMode();
    EXPECT_TRUE(gate.blocking());
    client.setState(SyncClientState::connected, true);
    EXPECT_FALSE(gate.blocking());
}

// Retry reconnects an existing client in every state but connected, and without a client connects to the
// stored server.
TEST_F(GateTest, RetryReconnectsOrConnectsToTheStoredServer) {
    mode.setClientMode();
    for (const auto state : {SyncClientState::disconnected, SyncClientState::connecting,
                             SyncClientState::reconnecting, SyncClientState::error}) {
        client.setState(state, true);
        gate.retry();
    }
    // One reconnect for each of the four states, including connecting and reconnecting, where an
    // attempt is already under way.
    EXPECT_EQ(client.reconnectCount(), 4);

    // Without a client, retry turns to the stored server address and must do nothing while there
    // is none.
    client.setState(SyncClientState::error, false);
    gate.retry();
    EXPECT_TRUE(client.connectCalls().isEmpty()); // no stored server: nothing to connect to
    settings.setStoredServerUrl(QStringLiteral("ws://10.0.0.2:8080/ws"));
    gate.retry();
    EXPECT_EQ(client.connectCalls(), QStringList{QStringLiteral("ws://10.0.0.2:8080/ws")});
}

TEST_F(GateTest, SignOutFromTheGateLeavesClientMode) {
    mode.setClientMode();
    auth.signIn(UserViewModel{QStringLiteral("u1"), QStringLiteral("Ana"), UserRole::waiter, {}, {}, {}});
    gate.logout();
    EXPECT_FALSE(auth.userNow().has_value());
    // Signing out must also return to local mode. In client mode without a connection the gate
    // would go on blocking.
    EXPECT_EQ(mode.mode(), SyncOperationMode::local);
}

class FakeLauncher : public UrlLauncher {
public:
    enum class Outcome { opens, fails, throws };
    explicit FakeLauncher(Outcome outcome)
        : m_outcome(outcome) {}
    bool open(const QUrl& url, bool external) override {
        // The call is recorded before the outcome is decided, so failed and throwing attempts are
        // in the list too.
        calls.append({url, external});
        if (m_outcome == Outcome::throws)
            throw std::runtime_error("no handler");
        return m_outcome == Outcome::opens;
    }
    QList<std::pair<QUrl, bool>> calls;

private:
    Outcome m_outcome;
};

TEST(SupportLinksTest, MailGoesToTheDefaultHandlerOthersOutsideAndFailuresGiveTheirText) {
    setCurrentLanguage(AppLanguage::en);
    FakeLauncher opens(FakeLauncher::Outcome::opens);
    EXPECT_EQ(launchExternalUri(opens, SupportContact::emailUri()), std::nullopt);
    EXPECT_EQ(launchExternalUri(opens, SupportContact::telegramUri()), std::nullopt);
    ASSERT_EQ(opens.calls.size(), 2);
    // The flag asks for an outside application: it is false for mail and true for Telegram.
    EXPECT_FALSE(opens.calls[0].second);
    EXPECT_TRUE(opens.calls[1].second);

    FakeLauncher fails(FakeLauncher::Outcome::fails);
    EXPECT_EQ(launchExternalUri(fails, SupportContact::emailUri()),
              QStringLiteral("Could not open the link"));
    FakeLauncher throws(FakeLauncher::Outcome::throws);
    // An exception from the launcher is caught and becomes the returned text, so the caller
    // handles one kind of failure.
    EXPECT_EQ(launchExternalUri(throws, SupportContact::whatsappUri()), QStringLiteral("Error: no handler"));
}

} // namespace
} // namespace brixo
