/*
 * Sets up a client that talks to the fixture's server over a local web socket. The constructor
 * prepares the user, client mode and remote sources; connectToServer then signs in, builds the
 * gateway and link on top of the client, and publishes them to the two providers. The destructor
 * goes the opposite way, since the link refers to the gateway and the gateway to the client.
 */
#include "client_pc_fixture.h"

#include "network/client/sync_client.h"
#include "network/commands/client_command_gateway.h"
#include "network/commands/sync_client_link.h"
#include "signal_waits.h"

#include <QTest>

namespace brixo::test {

// The connection as the command side reads it: connected while the fixture's client is.
class ClientPcTest::Link final : public SyncClientLink {
public:
    explicit Link(CommandGateway& gateway)
        : m_gateway(gateway) {}
    [[nodiscard]] SyncClientState state() const override { return SyncClientState::connected; }
    // The fixture owns the gateway.
    [[nodiscard]] std::shared_ptr<CommandGateway> commandGateway() const override {
        // Shares the pointer without ownership: the empty first argument means no copy will delete
        // the gateway, so copies must not be used after the fixture resets it.
        return {std::shared_ptr<void>(), &m_gateway};
    }

private:
    CommandGateway& m_gateway;
};

namespace {

// Turns an exception into its text, so the caller can assert on an empty string and see the reason
// on failure.
QCoro::Task<QString> signIn(SyncClient& client) {
    try {
        QCoro::Task<> connecting = client.connect();
        co_await std::move(connecting);
        auto answering = client.authRequest(QStringLiteral("1234"), QStringLiteral("Ana"));
        (void)co_await std::move(answering);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

ClientPcTest::ClientPcTest() {
    addUser(QStringLiteral("admin"), QStringLiteral("Ana"), QStringLiteral("1234"), UserRole::admin, {});
    replica.mode.setMode(SyncOperationMode::client);
    providers.setRemoteSources(&queries, &gateways);
}

ClientPcTest::~ClientPcTest() {
    // The providers let go of the client and link before these are destroyed; otherwise they would
    // keep dangling pointers.
    queries.setSyncClient(nullptr);
    gateways.setSyncClientLink(nullptr);
    gateways.refresh();
    m_link.reset();
    m_gateway.reset();
    // The client is null when a test never called connectToServer.
    if (m_client)
        m_client->dispose();
}

void ClientPcTest::connectToServer() {
    m_client = std::make_unique<SyncClient>(QStringLiteral("client_1"), QStringLiteral("Caja 2"),
                                            QStringLiteral("device-2"),
                                            QStringLiteral("ws://127.0.0.1:%1/ws").arg(port()));
    ASSERT_EQ(QCoro::waitFor(signIn(*m_client)), QString());
    m_gateway = std::make_unique<ClientCommandGateway>(*m_client);
    m_link = std::make_unique<Link>(*m_gateway);
    gateways.setSyncClientLink(m_link.get());
    gateways.refresh();
    queries.setSyncClient(m_client.get());
    ASSERT_TRUE(QTest::qWaitFor([this] { return queries.isAvailable(); }, test::loadedWaitMs));
    // The providers rebuild once per event-loop turn after the sources change.
    QTest::qWait(20);
}

} // namespace brixo::test
