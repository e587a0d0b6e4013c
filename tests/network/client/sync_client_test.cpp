/*
 * Checks the sync client from its first hello to its last disconnect: handshake, sign-in, pings,
 * retries after a lost link and the texts of its failures. One group of tests runs against the
 * real server and its database, the others against a ScriptedServer whose answers a test chooses,
 * so that silence, a bare refusal or an early close can be had on demand. Tests that need a live
 * link go through connectTo, which attaches a ClientRecorder before connecting and so catches the
 * first states too. Language and timer durations are set through global functions, so fixtures set
 * them before a client exists.
 */
#include "../server/sync_server_fixture.h"
#include "client_test_support.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "network/client/sync_client.h"
#include "network/commands/client_command_gateway.h"
#include "signal_waits.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::clientDurations;
using test::closedPort;
using test::failureOf;
using test::ScriptedServer;
using test::SyncServerTest;
using test::urlOf;

// Turns an exception into text, leaving answer as it was. The strings are taken by value so that
// the coroutine owns them while suspended; client, answer and failure are references and must live
// until the task ends, which signedInAsAna ensures by waiting for it.
QCoro::Task<> signInAs(SyncClient& client, QString name, QString password, Json& answer, QString& failure) {
    try {
        // The request takes the password first and the name second, the reverse of this function's
        // own order.
        answer = co_await client.authRequest(std::move(password), std::move(name));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
}

// Signs in as Ana, failing the test (never hanging) when the server refuses.
Json signedInAsAna(SyncClient& client) {
    Json answer;
    QString failure;
    QCoro::waitFor(signInAs(client, QStringLiteral("Ana"), QStringLiteral("clave1"), answer, failure));
    // EXPECT and not ASSERT, which GoogleTest allows only in functions returning void. After a
    // refusal the caller gets a null Json.
    EXPECT_EQ(failure, QString());
    return answer;
}

// The client's log lines and the states it published.
class ClientRecorder {
public:
    ClientRecorder() {
        // The sink holds this recorder's address, so the destructor must replace it before the
        // lines are gone.
        AppLogger::setSink([this](const LogRecord& record) { lines.append(record.message); });
    }
    ~ClientRecorder() { AppLogger::setSink({}); }
    void follow(SyncClient& client) {
        // The connection has no receiver object to end it, so it lasts as long as the client. The
        // recorder must therefore outlive each client it follows.
        QObject::connect(&client, &SyncClient::stateChanged,
                         [this](SyncClientState state) { states.push_back(state); });
    }
    // Compares the start of the line only and keeps the order of logging, so a test can check a
    // whole sequence of retries at once.
    [[nodiscard]] QStringList matching(const QString& start) const {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(start))
                found.append(line);
        return found;
    }

    QStringList lines;
    std::vector<SyncClientState> states;
};

// Passing std::nullopt as the name makes the hello carry a null clientName, which the handshake
// tests check.
std::unique_ptr<SyncClient> clientFor(const QString& url,
                                      std::optional<QString> name = QStringLiteral("Barra")) {
    return std::make_unique<SyncClient>(QStringLiteral("client_1700000000000"), std::move(name),
                                        QStringLiteral("device-7"), url);
}

// A new client, followed by the recorder, connected to the server.
SyncClient& connectTo(const QString& url, std::unique_ptr<SyncClient>& client, ClientRecorder& recorder) {
    client = clientFor(url);
    // Has to come before connect, or the connecting state would be missing from the recorded list.
    recorder.follow(*client);
    EXPECT_EQ(failureOf(client->connect()), QString());
    EXPECT_EQ(client->state(), SyncClientState::connected);
    return *client;
}

// Against the real sync server of this PC's database.
class SyncClientTest : public SyncServerTest {
protected:
    SyncClientTest() {
        setCurrentLanguage(AppLanguage::es);
        // The server's password check may take a while on a busy machine.
        TimerDurations durations = clientDurations();
        durations.syncClientSignIn = std::chrono::seconds(10);
        setTimerDurations(durations);
        addUser(QStringLiteral("u1"), QStringLiteral("Ana"), QStringLiteral("clave1"), UserRole::admin, {});
    }
    // The client goes first, while the recorder its signal writes to and the base fixture's server
    // both still exist.
    ~SyncClientTest() override {
        client.reset();
        setCurrentLanguage(AppLanguage::en);
    }

    SyncClient& connected() { return connectTo(urlOf(port()), client, recorder); }

    // Declared before the client and so destroyed after it, as the client's signal connection
    // points here.
    ClientRecorder recorder;
    std::unique_ptr<SyncClient> client;
};

TEST_F(SyncClientTest, HelloAndHelloAckMakeTheClientConnectedWithTheServersConnectionId) {
    SyncClient& sync = connected();
    ASSERT_TRUE(sync.connectionId());
    EXPECT_TRUE(sync.connectionId()->startsWith("conn_"));
    ASSERT_EQ(m_server->currentClients().size(), 1);
    EXPECT_EQ(m_server->currentClients().front().connectionId, *sync.connectionId());
    EXPECT_EQ(m_server->currentClients().front().name, "Barra");
    // The list is compared whole, so a state published twice or an extra one in between fails the
    // test.
    EXPECT_EQ(recorder.states, (std::vector{SyncClientState::connecting, SyncClientState::connected}));

    // A second connect opens nothing.
    EXPECT_EQ(failureOf(sync.connect()), QString());
    EXPECT_EQ(m_server->currentClients().size(), 1);
}

TEST_F(SyncClientTest, SignsInThroughTheServer) {
    SyncClient& sync = connected();
    const Json answer = signedInAsAna(sync);
    EXPECT_EQ(answer["success"], true);
    EXPECT_EQ(answer["user"]["name"], "Ana");
    // Asked on the link that is already signed in. The text is expected in English although the
    // fixture's language is Spanish.
    EXPECT_EQ(failureOf(sync.authRequest(QStringLiteral("otra"), QStringLiteral("Ana"))),
              "Invalid credentials");
}

TEST_F(SyncClientTest, TheCommandGatewaySendsAndMatchesResultsThroughTheClient) {
    SyncClient& sync = connected();
    signedInAsAna(sync);
    ClientCommandGateway gateway(sync);
    const Command create = Command::create("area", Json{{"id", "a1"}, {"name", "Cocina"}});
    std::optional<CommandResult> result;
    // The lambda is a coroutine that reads its captures through the closure object. The closure is
    // a temporary that lives to the end of this full expression, and waitFor returns before that,
    // so the captures stay valid.
    QCoro::waitFor(
        [&gateway, &create, &result]() -> QCoro::Task<> { result = co_await gateway.sendCommand(create); }());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success()) << result->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(m_db.count("areas"), 1);
    // A matched result must also remove its entry from the gateway's waiting commands.
    EXPECT_EQ(gateway.pendingCount(), 0);
}

TEST_F(SyncClientTest, AFullServerFailsTheConnection) {
    // Holds the connections open; letting one go would free a slot before the last client tries.
    std::vector<std::unique_ptr<test::TestClient>> others;
    // Only signed-in connections take a slot.
    for (int n = 0; n < WebSocketServer::maxClients; ++n) {
        others.push_back(connectClient());
        others.back()->hello();
        others.back()->signIn(QStringLiteral("Ana"), QStringLiteral("clave1"));
    }
    client = clientFor(urlOf(port()));
    // The refusal arrives during connect itself, before any sign-in by this client. The text also
    // fixes the limit: 20 signed-in clients fill the server and the next one is turned away.
    EXPECT_EQ(failureOf(client->connect()), "Server full: max 20 clients reached");
    EXPECT_EQ(client->state(), SyncClientState::error);
}

TEST_F(SyncClientTest, AClosedPortFailsAtOnceAndIsNeverRetried) {
    const quint16 closed = closedPort();
    client = clientFor(urlOf(closed));
    EXPECT_EQ(failureOf(client->connect()),
              QStringLiteral("No se pudo conectar al servidor en 127.0.0.1:%1. Verifica que el servidor esté "
                             "ejecutándose.")
                  .arg(closed));
    EXPECT_EQ(client->state(), SyncClientState::error);
    // Longer than the first two retry pauses under these durations, 10 + 20 = 30 ms, so a retry
    // wrongly scheduled would have shown itself by now.
    QTest::qWait(60);
    EXPECT_FALSE(client->isReconnectPending());
    EXPECT_EQ(client->state(), SyncClientState::error);
}

TEST_F(SyncClientTest, ALostLinkIsRetriedWithDoublingPausesAndStaysReconnecting) {
    SyncClient& sync = connected();
    // Drops connecting and connected, so that the first recorded state below is the one published
    // for the loss.
    recorder.states.clear();
    m_server->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.matching("Reconnecting in").size() >= 7; }, test::loadedWaitMs));

    // Each pause doubles the one before, up to a cap: 10, 20, 40, 80, 160, then 320 is cut to 300
    // and stays there. Only the first seven are compared, since an eighth may be logged before the
    // wait notices.
    EXPECT_EQ(recorder.matching("Reconnecting in").mid(0, 7),
              (QStringList{"Reconnecting in 10ms (attempt 1)", "Reconnecting in 20ms (attempt 2)",
                           "Reconnecting in 40ms (attempt 3)", "Reconnecting in 80ms (attempt 4)",
                           "Reconnecting in 160ms (attempt 5)", "Reconnecting in 300ms (attempt 6)",
                           "Reconnecting in 300ms (attempt 7)"}));
    // Once the loss is known, no close or error publishes disconnected while a retry is pending.
    ASSERT_FALSE(recorder.states.empty());
    EXPECT_EQ(recorder.states.front(), SyncClientState::disconnected);
    EXPECT_EQ(std::count(recorder.states.cbegin(), recorder.states.cend(), SyncClientState::disconnected), 1);
    // The send is a plain call that throws, while failureOf takes a task, so the call is wrapped
    // in a coroutine; co_return is what makes the lambda one.
    EXPECT_EQ(failureOf(QCoro::Task<>([&sync]() -> QCoro::Task<> {
                  sync.sendCommandMessage(SyncMessageV2::ping());
                  co_return;
              }())),
              "Not connected to server");

    // Called while a retry is pending, so it has to cancel that retry as well.
    QCoro::waitFor(sync.disconnect());
    const qsizetype retries = recorder.matching("Reconnecting in").size();
    // Outlasts the longest pause of 300 ms, so a timer that survived the disconnect would have
    // logged another retry.
    QTest::qWait(400);
    EXPECT_EQ(recorder.matching("Reconnecting in").size(), retries);
    EXPECT_EQ(sync.state(), SyncClientState::disconnected);
}

TEST_F(SyncClientTest, TheFirstRetryWaitsTwoSecondsAtFullLength) {
    SyncClient& sync = connected();
    // Back to the default durations only once connected: the handshake ran with the short ones,
    // and the pause after the loss must come from the new ones.
    setTimerDurations({});
    m_server->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.isReconnectPending(); }, test::loadedWaitMs));
    EXPECT_EQ(recorder.matching("Reconnecting in"), QStringList{"Reconnecting in 2000ms (attempt 1)"});
    EXPECT_EQ(sync.state(), SyncClientState::reconnecting);
    // The short durations return before the fixture takes the client and server down.
    setTimerDurations(clientDurations());
}

// Sent away, the client waits for someone to ask; a retry asked for connects again, while after the PC's
// own disconnect nothing does.
TEST_F(SyncClientTest, ADisconnectFrameFromTheServerEndsAllRetriesUntilOneIsAskedFor) {
    SyncClient& sync = connected();
    m_server->disconnectClient(*sync.connectionId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.state() == SyncClientState::disconnected; }, test::loadedWaitMs));
    // Well past the first pause of 10 ms, which gives an unwanted retry the time to appear.
    QTest::qWait(100);
    EXPECT_FALSE(sync.isReconnectPending());
    EXPECT_EQ(sync.state(), SyncClientState::disconnected);
    EXPECT_TRUE(recorder.matching("Reconnecting in").isEmpty());
    EXPECT_TRUE(sync.disconnectedByServer());

    QCoro::waitFor(sync.forceReconnect());
    EXPECT_EQ(sync.state(), SyncClientState::connected);
    EXPECT_FALSE(sync.disconnectedByServer());
    // One and not two: the link that was sent away no longer counts beside the new one.
    EXPECT_EQ(m_server->clientCount(), 1);

    QCoro::waitFor(sync.disconnect());
    EXPECT_FALSE(sync.disconnectedByServer());
    QCoro::waitFor(sync.forceReconnect());
    EXPECT_EQ(sync.state(), SyncClientState::disconnected);
}

TEST_F(SyncClientTest, TheAcknowledgedSequenceNeverGoesDown) {
    SyncClient& sync = connected();
    sync.acknowledgeSeq(9);
    sync.acknowledgeSeq(5);
    EXPECT_EQ(sync.lastSeq(), 9);
    // The snapshot's end sets it from the server.
    signedInAsAna(sync);
    sync.requestSnapshot();
    EXPECT_EQ(recorder.matching("Client sent snapshotRequest").size(), 1);
    // Unlike acknowledgeSeq, the end of a snapshot replaces the number even with a lower one: 9
    // becomes 0 here. The wait ends on any change, and the exact value is checked afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.lastSeq() != 9; }, test::loadedWaitMs));
    EXPECT_EQ(sync.lastSeq(), 0);
}

// One way a server can spoil the handshake: the script that does it, the text the user must get,
// and a name that becomes part of the test's name.
struct HandshakeCase {
    const char* name;
    ScriptedServer::Script script;
    QString failure;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const HandshakeCase& c, std::ostream* out) {
    *out << c.name;
}

class HandshakeFailure : public testing::TestWithParam<HandshakeCase> {
protected:
    HandshakeFailure() {
        setCurrentLanguage(AppLanguage::es);
        TimerDurations durations = clientDurations();
        // Bounds the silent case, which ends only when this runs out. The other scripts must
        // answer within it, or they would report the timeout instead.
        durations.syncClientHelloAck = std::chrono::milliseconds(150);
        setTimerDurations(durations);
    }
    ~HandshakeFailure() override {
        setTimerDurations({});
        setCurrentLanguage(AppLanguage::en);
    }
};

TEST_P(HandshakeFailure, FailsTheConnectionWithTheUsersText) {
    ScriptedServer server(GetParam().script);
    auto client = clientFor(server.url(), std::nullopt);
    EXPECT_EQ(failureOf(client->connect()), GetParam().failure);
    EXPECT_EQ(client->state(), SyncClientState::error);
    // Guards front() below, which is undefined on an empty list.
    ASSERT_FALSE(server.frames.empty());
    const SyncMessageV2& hello = server.frames.front();
    EXPECT_EQ(hello.type(), SyncMessageV2Type::hello);
    EXPECT_EQ(hello.payload()->dump(),
              R"({"clientId":"client_1700000000000","clientName":null,"deviceId":"device-7"})");
}

// Frames other than the hello get no answer, so whatever follows it meets silence.
void sendOnHello(QWebSocket& socket, const SyncMessageV2& frame, const SyncMessageV2& answer) {
    if (frame.type() == SyncMessageV2Type::hello)
        socket.sendTextMessage(answer.encode());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HandshakeFailure,
    testing::Values(HandshakeCase{"pingFirst",
                                  [](QWebSocket& s, const SyncMessageV2& f) {
                                      // A valid frame, but in the wrong place: anything but the
                                      // answer to the hello has to fail the handshake and be named
                                      // in the text.
                                      sendOnHello(s, f, SyncMessageV2::ping());
                                  },
                                  "Unexpected message before helloAck: SyncMessageV2Type.ping"},
                    HandshakeCase{"silent", [](QWebSocket&, const SyncMessageV2&) {},
                                  "No se pudo conectar al servidor (timeout)"},
                    HandshakeCase{"errorWithoutText",
                                  [](QWebSocket& s, const SyncMessageV2& f) {
                                      // An error frame with an empty text must still give the user
                                      // something to read, so a general text takes its place.
                                      sendOnHello(s, f, SyncMessageV2::error(QString()));
                                  },
                                  "Error del servidor"},
                    HandshakeCase{"closed",
                                  [](QWebSocket& s, const SyncMessageV2& f) {
                                      if (f.type() == SyncMessageV2Type::hello)
                                          s.close();
                                  },
                                  "Conexión cerrada sin respuesta del servidor"}),
    [](const auto& info) { return std::string(info.param.name); });

// Client tests against a scripted server. That server is a local of each test and so is gone
// before the fixture's client, which may see its link drop during teardown. The client is
// therefore reset before the durations and the language go back.
class ScriptedClientTest : public testing::Test {
protected:
    ScriptedClientTest() {
        setCurrentLanguage(AppLanguage::es);
        setTimerDurations(clientDurations());
    }
    ~ScriptedClientTest() override {
        client.reset();
        setTimerDurations({});
        setCurrentLanguage(AppLanguage::en);
    }
    SyncClient& connectedTo(ScriptedServer& server) { return connectTo(server.url(), client, recorder); }

    ClientRecorder recorder;
    std::unique_ptr<SyncClient> client;
};

TEST_F(ScriptedClientTest, NoPongBeforeTheDeadlineClosesAndSchedulesTheFirstRetry) {
    TimerDurations durations = clientDurations();
    durations.syncClientPing = std::chrono::milliseconds(100);
    // An hour keeps the scheduled retry from firing, so the state stays reconnecting and the count
    // stays at 1 while they are checked.
    durations.syncClientReconnectFirst = std::chrono::hours(1);
    setTimerDurations(durations);
    // Answers the hello and nothing else, so the client's ping never gets its pong.
    ScriptedServer server([](QWebSocket& socket, const SyncMessageV2& frame) {
        sendOnHello(socket, frame, SyncMessageV2::helloAck(QStringLiteral("conn_9")));
    });
    SyncClient& sync = connectedTo(server);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.isReconnectPending(); }, test::loadedWaitMs));
    EXPECT_EQ(recorder.matching("No pong received").size(), 1);
    EXPECT_EQ(sync.state(), SyncClientState::reconnecting);
    EXPECT_EQ(sync.reconnectAttempts(), 1);
}

TEST_F(ScriptedClientTest, PongsKeepTheConnection) {
    TimerDurations durations = clientDurations();
    durations.syncClientPing = std::chrono::milliseconds(100);
    setTimerDurations(durations);
    ScriptedServer server;
    SyncClient& sync = connectedTo(server);
    // Room for four pings at 100 ms apart. Three are enough below, so one late timer on a busy
    // machine does not fail the test.
    QTest::qWait(450);
    EXPECT_EQ(sync.state(), SyncClientState::connected);
    EXPECT_GE(std::count_if(server.frames.cbegin(), server.frames.cend(),
                            [](const SyncMessageV2& f) { return f.type() == SyncMessageV2Type::ping; }),
              3);
}

TEST_F(ScriptedClientTest, ForceReconnectConnectsAtOnceFromAFreshCount) {
    TimerDurations durations = clientDurations();
    // With an hour to the first automatic retry, only forceReconnect can bring the link back
    // within the test.
    durations.syncClientReconnectFirst = std::chrono::hours(1);
    setTimerDurations(durations);
    ScriptedServer server;
    SyncClient& sync = connectedTo(server);
    server.goAway();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.isReconnectPending(); }, test::loadedWaitMs));
    ASSERT_TRUE(server.comeBack());

    QCoro::waitFor(sync.forceReconnect());
    EXPECT_EQ(sync.state(), SyncClientState::connected);
    EXPECT_EQ(sync.reconnectAttempts(), 0);
    EXPECT_FALSE(sync.isReconnectPending());
}

TEST_F(ScriptedClientTest, SignInWithoutAnswerOrWithABareRefusalFails) {
    // Hello and ping are answered as usual. A sign-in as "refused" gets a refusal without text,
    // and any other name gets no answer, which leads to the timeout.
    ScriptedServer server([](QWebSocket& socket, const SyncMessageV2& frame) {
        ScriptedServer::answerHelloAndPing(socket, frame);
        if (frame.type() == SyncMessageV2Type::authRequest &&
            frame.payload()->value("username", "") == "refused")
            socket.sendTextMessage(SyncMessageV2::authResponse(false).encode());
    });
    SyncClient& sync = connectedTo(server);
    EXPECT_EQ(failureOf(sync.authRequest(QStringLiteral("x"), QStringLiteral("silent"))), "Auth timeout");
    EXPECT_EQ(failureOf(sync.authRequest(QStringLiteral("x"), QStringLiteral("refused"))), "Auth failed");
    // The keys are expected in this order, not in alphabetical order, which would put password
    // first.
    EXPECT_EQ(server.frames.back().payload()->dump(), R"({"username":"refused","password":"x"})");
}

TEST(SyncClientStateTest, SignInAndSnapshotNeedAConnection) {
    ClientRecorder recorder;
    // Never connected, so the port only completes the address.
    auto client = clientFor(urlOf(closedPort()));
    EXPECT_EQ(failureOf(client->authRequest(QStringLiteral("x"), QStringLiteral("y"))),
              "Not connected to server");
    // The snapshot and command calls throw directly, while authRequest above reports the same
    // condition through its task.
    EXPECT_THROW(client->requestSnapshot(), StateError);
    EXPECT_EQ(recorder.matching("requestSnapshot called"),
              QStringList{"requestSnapshot called but not connected (state: SyncClientState.disconnected)"});
    EXPECT_THROW(client->sendCommandFrame(Command::delete_("area", "a1")), StateError);
}

} // namespace
} // namespace brixo
