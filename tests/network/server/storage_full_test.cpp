// A server PC whose disk is full: the client's command fails with SQLite's words and writes nothing, the
// server logs each such failure and tells the server PC's screen, once a minute at most.
#include "core/logging/app_logger.h"
#include "sync_server_fixture.h"

#include <QSignalSpy>

namespace brixo::test {
namespace {

class StorageFullTest : public SyncServerTest {
protected:
    StorageFullTest() {
        addUser("admin", "ana", "1234", UserRole::admin, {});
        AppLogger::setSink([this](const LogRecord& record) {
            if (record.level == LogLevel::Error)
                m_errors.push_back(record.message);
        });
    }
    ~StorageFullTest() override { AppLogger::setSink({}); }

    // The database file may grow by no page more.
    void fillDisk() {
        m_db.run([](Connection& connection) {
            (void)connection.select(QStringLiteral("PRAGMA max_page_count = 1"));
        });
    }

    static Command customer(int n) {
        return Command::create("customer",
                               Json{{"id", "c" + std::to_string(n)}, {"name", std::string(200, 'x')}});
    }

    std::vector<QString> m_errors;
};

TEST_F(StorageFullTest, ACommandThatFindsNoRoomIsLoggedAndShownOnceAMinute) {
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    QSignalSpy shown(m_server.get(), &WebSocketServer::storageFull);
    fillDisk();
    // The room left in the file's last pages goes first.
    int n = 0;
    CommandResult result = client->run(customer(n));
    while (result.success() && n < 500)
        result = client->run(customer(++n));
    ASSERT_FALSE(result.success());
    EXPECT_TRUE(result.errorMessage().value_or(QString()).contains(QLatin1String("full")))
        << result.toString().toStdString();
    const qint64 customers = m_db.count("customers");
    const qint64 journal = m_db.count("sync_logs");

    EXPECT_FALSE(client->run(customer(++n)).success());
    EXPECT_EQ(shown.count(), 1);
    advance(61);
    EXPECT_FALSE(client->run(customer(++n)).success());
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(
        std::count_if(m_errors.begin(), m_errors.end(),
                      [](const QString& error) { return error.contains(QLatin1String("disk is full")); }),
        3);
    EXPECT_EQ(m_db.count("customers"), customers);
    EXPECT_EQ(m_db.count("sync_logs"), journal);
}

} // namespace
} // namespace brixo::test
