/*
 * Runs a WebSocketServer inside the test process and drives it with socket clients. The socket's
 * signal puts received frames into a queue and next() takes them out in order; expect, hello,
 * signIn and run are built on it. The waits spin the Qt event loop, which is what lets the signals
 * arrive. Timer durations are shared by the process, so the constructor sets them before the
 * server is made and the destructor puts them back.
 */
#include "sync_server_fixture.h"

#include "core/security/password_hasher.h"
#include "core/services/timer_durations.h"

#include <QTest>

namespace brixo::test {

TestClient::TestClient(quint16 port, const QString& path) {
    bool settled = false;
    // Both handlers write to a local variable, so they must be disconnected before the constructor
    // returns; a later close would otherwise write to a variable that is gone.
    const QMetaObject::Connection opened =
        QObject::connect(&m_socket, &QWebSocket::connected, [&settled] { settled = true; });
    const QMetaObject::Connection refused =
        QObject::connect(&m_socket, &QWebSocket::disconnected, [&settled] { settled = true; });
    m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    // Refused upgrades end in disconnected; the test reads the outcome from isOpen().
    (void)QTest::qWaitFor([&settled] { return settled; }, 5000);
    QObject::disconnect(opened);
    QObject::disconnect(refused);
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
        m_frames.push_back(SyncMessageV2::fromJson(Json::parse(text.toStdString())));
    });
}

void TestClient::send(const SyncMessageV2& message) {
    sendText(message.encode());
}

void TestClient::sendText(const QString& text) {
    m_socket.sendTextMessage(text);
    m_socket.flush();
}

std::optional<SyncMessageV2> TestClient::next(int waitMs) {
    if (!QTest::qWaitFor([this] { return !m_frames.empty(); }, waitMs))
        return std::nullopt;
    SyncMessageV2 frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

// Does not stop the test: a frame of the wrong type is still taken from the queue and returned,
// and after a timeout an error message takes its place so that callers can go on chaining.
SyncMessageV2 TestClient::expect(SyncMessageV2Type type) {
    std::optional<SyncMessageV2> frame = next();
    if (!frame) {
        ADD_FAILURE() << "no frame arrived, expected " << toName(type).toStdString();
        return SyncMessageV2::error(QStringLiteral("no frame"));
    }
    EXPECT_EQ(frame->type(), type) << frame->toString().toStdString();
    return *frame;
}

// Waits the full time, and a frame left in the queue from before also makes it false.
bool TestClient::quietFor(int waitMs) {
    QTest::qWait(waitMs);
    return m_frames.empty();
}

bool TestClient::waitClosed(int waitMs) {
    return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, waitMs);
}

QString TestClient::hello(const std::optional<QString>& clientName, const QString& deviceId) {
    send(SyncMessageV2::hello(QStringLiteral("client_1"), clientName, deviceId));
    return expect(SyncMessageV2Type::helloAck).connectionId().value_or(QString());
}

Json TestClient::signIn(const QString& username, const QString& password) {
    send(SyncMessageV2::authRequest(username, password));
    return expect(SyncMessageV2Type::authResponse).payload().value_or(Json());
}

// Command ids are not compared, so the first result counts: send one command at a time. Each
// skipped frame starts the wait afresh.
CommandResult TestClient::run(const Command& command) {
    send(SyncMessageV2::command(command));
    while (std::optional<SyncMessageV2> frame = next())
        if (frame->type() == SyncMessageV2Type::commandResult && frame->commandResult())
            return *frame->commandResult();
    ADD_FAILURE() << "no result of " << command.toString().toStdString();
    return CommandResult::error(command.id(), QStringLiteral("no result"));
}

SyncServerTest::SyncServerTest(qint64 maxFrameBytes) {
    TimerDurations durations;
    durations.syncServerPing = std::chrono::hours(1);
    durations.syncServerCleanup = std::chrono::milliseconds(20);
    durations.syncServerSignInWait = std::chrono::seconds(3);
    durations.signInBackoffFirst = std::chrono::milliseconds(600);
    durations.signInBackoffMax = std::chrono::milliseconds(1200);
    setTimerDurations(durations);
    m_options.port = 0;
    m_options.address = QHostAddress::LocalHost;
    m_options.maxFrameBytes = maxFrameBytes;
    // Reads the shift at each call, so advance() and setClock() work on a server already running.
    m_options.clock = [this] { return QDateTime::currentDateTime().addSecs(m_shiftSeconds); };
    m_options.steadyClock = [this] { return std::chrono::steady_clock::now() + m_steadyShift; };
    m_server = std::make_unique<WebSocketServer>(m_db.app(), m_options);
    m_server->start();
}

// Starts from the durations in force, so the short backoffs set by the constructor stay.
void SyncServerTest::setSignInWait(std::chrono::milliseconds wait) {
    TimerDurations durations = timerDurations();
    durations.syncServerSignInWait = wait;
    setTimerDurations(durations);
}

void SyncServerTest::restart() {
    m_server->stop();
    QTest::qWait(20);
    // The new server is built before the old object is destroyed, hence the stop() first. With
    // port 0 it may listen on another port, so clients must ask port() again.
    m_server = std::make_unique<WebSocketServer>(m_db.app(), m_options);
    m_server->start();
}

SyncServerTest::~SyncServerTest() {
    m_server->stop();
    // The sockets and commands still under way end before the database goes.
    QTest::qWait(20);
    // The server goes while the shortened durations still hold; the defaults then return for the
    // next test.
    m_server.reset();
    setTimerDurations({});
}

void SyncServerTest::addUser(const QString& id, const QString& name, const QString& password, UserRole role,
                             const std::vector<BrixoModules>& modules) {
    m_db.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES (?, ?, ?, ?)"),
                 {id, name, PasswordHasher::hash(password), toName(role)});
    // Keeps the permission ids apart: u1 with three modules gets u1_m0, u1_m1 and u1_m2.
    int n = 0;
    for (BrixoModules module : modules)
        m_db.execute(QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES (?, ?, ?)"),
                     {id + QStringLiteral("_m%1").arg(n++), id, toName(module)});
}

std::unique_ptr<TestClient> SyncServerTest::connectClient() {
    auto client = std::make_unique<TestClient>(port());
    EXPECT_TRUE(client->isOpen());
    return client;
}

std::unique_ptr<TestClient> SyncServerTest::signedIn(const QString& username, const QString& password) {
    std::unique_ptr<TestClient> client = connectClient();
    // For ana this gives the name "ana PC" and the device "ana-device", so two connections of one
    // user share a device id.
    client->hello(username + QStringLiteral(" PC"), username + QStringLiteral("-device"));
    const Json answer = client->signIn(username, password);
    EXPECT_EQ(answer["success"], true) << answer.dump();
    return client;
}

} // namespace brixo::test
