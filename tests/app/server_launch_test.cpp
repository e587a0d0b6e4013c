/*
 * Runs the built application as a separate process and checks from outside what it does at launch
 * with the sync settings it finds stored. A first run creates the database, the test then adds an
 * administrator and writes the settings file, and a second run is the one examined. That order
 * matters, because the second run has to find both in place when it starts. The tests follow the
 * application through its printed output and by connecting to its port. The network checks speak
 * HTTP and WebSocket to it, with Frames queueing the answers so a test can wait for a given type.
 */
#include "app_process.h"
#include "core/security/password_hasher.h"
#include "network/models/sync_message_v2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <deque>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Listening on port 0 makes the system pick a free port. The probe closes as it goes out of scope,
// which leaves the number free for the application or the test to bind.
quint16 unusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A PC with a file that holds an administrator, and its preference store holding the settings given.
class ServerLaunchTest : public testing::Test {
protected:
    // The members are initialised before this body runs, so the folder and the port can be written
    // into the environment here. Both runs of a test get this same environment.
    ServerLaunchTest() {
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome.path());
        m_environment.insert(QStringLiteral("BRIXO_SYNC_PORT"), QString::number(m_port));
        m_environment.insert(QStringLiteral("BRIXO_DISCOVERY_LOOPBACK"), QStringLiteral("1"));
        m_environment.insert(QStringLiteral("BRIXO_UPDATE_MANIFEST_URL"), QStringLiteral("http://127.0.0.1:9/version.json"));
    }

    // A first run makes the file; the administrator goes in once it has stopped.
    void prepareFile() {
        {
            // The inner scope ends the first run before the script writes to the database file it
            // was using.
            AppProcess first(m_dataHome.path(), m_environment);
            ASSERT_TRUE(first.started());
            ASSERT_TRUE(waitFor([&] { return first.output().contains(QStringLiteral("Page shown: ")); }))
                << first.output().toStdString();
        }
        // The stored value is a hash, so the sign-in over the socket can send the plain password
        // and still match.
        const QByteArray script = "INSERT INTO users (id, name, password, role) VALUES ('admin', 'Jefa', '" +
                                  PasswordHasher::hash(QStringLiteral("secret1")).toUtf8() + "', 'admin');";
        ASSERT_TRUE(runScript(databaseFile(m_dataHome), script.constData()));
    }
    // Opening with WriteOnly empties the file, so a call replaces earlier settings. Call it before
    // starting the application under test.
    void storeSettings(const QByteArray& lines) {
        ASSERT_TRUE(QDir().mkpath(m_configHome.filePath(QStringLiteral("brixo"))));
        QFile file(m_configHome.filePath(QStringLiteral("brixo/brixo.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + lines);
    }
    // The wait also ends when the application stops, so a crash fails at once instead of using up
    // the time limit. The last check turns that case into false.
    [[nodiscard]] bool shows(AppProcess& app, const char* route) {
        return waitFor([&] { return app.output().contains(QStringLiteral("Page shown: ") + QLatin1String(route)) || !app.running(); }) &&
               app.running();
    }
    [[nodiscard]] bool listening() const {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(1000);
    }

    QTemporaryDir m_dataHome;
    QTemporaryDir m_configHome;
    quint16 m_port = unusedPort();
    QProcessEnvironment m_environment;
};

// The frames of one connection in arrival order.
class Frames {
public:
    // Connect before opening the socket, as the test does, so that no early frame is missed.
    explicit Frames(QWebSocket& socket) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            m_frames.push_back(SyncMessageV2::fromJson(Json::parse(text.toStdString())));
        });
    }
    // The next frame of the type, skipping the others.
    std::optional<SyncMessageV2> next(SyncMessageV2Type type) {
        // Frames of other types are dropped, so ask for types in the order they arrive. The ten
        // seconds start again for each frame waited for.
        while (QTest::qWaitFor([this] { return !m_frames.empty(); }, 10000)) {
            SyncMessageV2 frame = std::move(m_frames.front());
            m_frames.pop_front();
            if (frame.type() == type)
                return frame;
        }
        return std::nullopt;
    }

private:
    std::deque<SyncMessageV2> m_frames;
};

TEST_F(ServerLaunchTest, AStoredServerServesAtLaunchWithNobodyAtTheScreen) {
    prepareFile();
    // Mode and name are both stored; the name must come back in the log line and in the status
    // answer.
    storeSettings("sync_mode_name=server\nsync_mode=1\nsync_local_server_name=Caja\n");
    AppProcess app(m_dataHome.path(), m_environment);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(shows(app, "AuthRoute")) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(QStringLiteral("server port %1, name Caja").arg(m_port))) << app.output().toStdString();

    QNetworkAccessManager http;
    QNetworkReply* reply = http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/status").arg(m_port))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(Json::parse(reply->readAll().toStdString()).value("name", ""), "Caja");
    reply->deleteLater();

    QWebSocket socket;
    Frames frames(socket);
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000));
    socket.sendTextMessage(SyncMessageV2::hello(QStringLiteral("client_1"), QStringLiteral("Caja 2"), QStringLiteral("device-1")).encode());
    ASSERT_TRUE(frames.next(SyncMessageV2Type::helloAck));
    socket.sendTextMessage(SyncMessageV2::authRequest(QStringLiteral("Jefa"), QStringLiteral("secret1")).encode());
    const std::optional<SyncMessageV2> answer = frames.next(SyncMessageV2Type::authResponse);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload()->value("success", false), true) << answer->toString().toStdString();
    socket.sendTextMessage(SyncMessageV2::snapshotRequest().encode());
    EXPECT_TRUE(frames.next(SyncMessageV2Type::snapshotChunk));
    EXPECT_TRUE(frames.next(SyncMessageV2Type::snapshotEnd));
    EXPECT_TRUE(app.running());
}

TEST_F(ServerLaunchTest, ATakenPortIsLoggedAndTheModeIsChosenAgain) {
    prepareFile();
    storeSettings("sync_mode_name=server\nsync_mode=1\n");
    // The test holds the port itself, so the application's own attempt to listen has to fail.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, m_port));
    AppProcess app(m_dataHome.path(), m_environment);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(shows(app, "StartupModeRoute")) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(QStringLiteral("Server mode not resumed, the sync server did not start: Could not listen on port %1").arg(m_port)))
        << app.output().toStdString();
    // The keys stay for the next launch.
    QFile file(m_configHome.filePath(QStringLiteral("brixo/brixo.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("sync_mode_name=server"));
}

TEST_F(ServerLaunchTest, WithoutTheStoredModeNothingListens) {
    prepareFile();
    // A server name without a mode must not start the server.
    storeSettings("sync_local_server_name=Caja\n");
    AppProcess app(m_dataHome.path(), m_environment);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(shows(app, "StartupModeRoute")) << app.output().toStdString();
    EXPECT_FALSE(listening());
}

} // namespace
} // namespace brixo::test

// Sockets and timed waits need an application object and its event loop, so it is made before the
// tests run.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
