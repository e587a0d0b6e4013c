/*
 * Sells from two client PCs against a real server process, kills that process twice on the way and
 * then compares the databases row by row. seedServerFile writes the starting data, ServerProcess
 * runs the server over it, and each ClientScope is driven by the coroutine sell, whose commands
 * pass through answered and are repeated until the server replies. A repeated checkout may find
 * its pre-sale already paid, which counts as a sale made. The sellers advance only while the test
 * waits and so runs the event loop. The final comparison needs a fixed order: sellers done, server
 * quiet, both replicas at the journal's end, server killed, file opened.
 */
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "core/services/task_spawner.h"
#include "core/session/sync_settings_notifier.h"
#include "data/database/connection.h"
#include "network/client/sync_client.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/command.h"
#include "network/commands/command_gateway.h"
#include "network/commands/command_result.h"
#include "network/custom_commands/sync_snapshot.h"
#include "network/replica/client_database_operations.h"
#include "notifier_fixture.h"

#include <QCoroTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Shared by the seed, the sellers and the server process, which gets them joined with commas.
const QStringList productIds{QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"),
                             QStringLiteral("p4")};
// Two clients make 30 checkouts in all, which has to stay above the last kill point of 16
// successes in the test below.
constexpr int roundsPerClient = 15;

// The shop's file before the server's first start: an administrator, a cashier and a manager, four products
// with stock for the whole run, an open turn, and one counter cart with its pre-sale per signed-in user.
void seedServerFile(const QString& folder) {
    AppDatabase database(folder);
    database.database().runSync([&](Connection& connection) {
        const auto user = [&](const char* id, const char* name, const char* role,
                              const QStringList& modules) {
            connection.execute(
                QStringLiteral("INSERT INTO users (id, name, password, role) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(id), QString::fromLatin1(name),
                 PasswordHasher::hash(QStringLiteral("clave1")), QString::fromLatin1(role)});
            // The permission's id joins user and module, such as "cashierpos", which is unique for
            // each pair.
            for (const QString& module : modules)
                connection.execute(
                    QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES (?, ?, ?)"),
                    {QLatin1String(id) + module, QString::fromLatin1(id), module});
        };
        user("admin", "Admin", "admin", {});
        user("cashier", "Caja", "cashier", {QStringLiteral("pos")});
        user("manager", "Marta", "manager", {QStringLiteral("pos"), QStringLiteral("inventory")});
        for (const QString& id : productIds)
            connection.execute(
                QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                               "VALUES (?, ?, ?, 1000000, 2.5)"),
                {id, id, id});
        // Each checkout in sell names this turn as "w1", so the two must change together.
        connection.execute(
            QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                           "VALUES ('w1', 'admin', 1700000000, 0)"));
        // The ids "cart_cashier" and "ps_cashier" are built the same way in ClientScope, which
        // finds its cart and first pre-sale by them without asking the server.
        for (const char* owner : {"cashier", "manager"}) {
            const QString cart = QStringLiteral("cart_") + QLatin1String(owner);
            connection.execute(
                QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, ?, ?)"),
                {cart, QString::fromLatin1(owner), cart});
            connection.execute(
                QStringLiteral(
                    "INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
                {QStringLiteral("ps_") + QLatin1String(owner), cart});
        }
    });
    // Closed here, as the server process opens the same file next.
    database.close();
}

// The server PC in a process of its own, over the file of the test's folder and one port.
class ServerProcess {
public:
    ServerProcess(QString folder, quint16 port)
        : m_folder(std::move(folder))
        , m_port(port) {}
    ~ServerProcess() { kill(); }

    // True once the process prints "listening", false after 30 seconds without it. It can be
    // called again after kill: folder and port are the same, so clients find the server at the old
    // address with the data it had saved.
    [[nodiscard]] bool start() {
        m_process.start(qEnvironmentVariable("BRIXO_SYNC_SERVER_PROCESS"),
                        {m_folder, QString::number(m_port), productIds.join(QLatin1Char(','))});
        return QTest::qWaitFor([this] { return m_process.readAllStandardOutput().contains("listening"); },
                               30000);
    }
    void kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Ends the process without letting it shut down in order, as a power cut would. The wait
        // that follows matters for a restart, since the old process must be gone before a new one
        // takes the same port and file.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Its counter stops reserving stock.
    void quiet() {
        // The server is another process, so the signal is a file in the folder both know. Its
        // presence is what counts; nothing is written to it.
        QFile stop(m_folder + QStringLiteral("/stop"));
        EXPECT_TRUE(stop.open(QIODevice::WriteOnly));
    }

private:
    QString m_folder;
    quint16 m_port;
    QProcess m_process;
};

// What a client's counter did: checkouts that succeeded or were refused as already paid, and how many
// were sent again after a lost answer.
struct Tally {
    int succeeded = 0;
    int refusedAsPaid = 0;
    // Counts checkouts and not attempts: one that was sent five times adds 1.
    int resent = 0;
};

// One client PC of the shop: its own file, settings folder and controller, signed in as one user, with its
// counter's cart and the pre-sale it sells next.
class ClientScope {
public:
    ClientScope(QString userId, QString userName)
        : m_userId(std::move(userId))
        , m_userName(std::move(userName)) {
        m_users.signIn({m_userId, m_userName, UserRole::cashier});
        preSale = QStringLiteral("ps_") + m_userId;
    }

    [[nodiscard]] SyncClientNotifier& notifier() { return m_notifier; }
    [[nodiscard]] AppDatabase& database() { return m_db.app(); }
    [[nodiscard]] QString cart() const { return QStringLiteral("cart_") + m_userId; }
    [[nodiscard]] const QString& userName() const { return m_userName; }

    // The order of the members matters. The database comes first because the audit service, the
    // settings and the notifier are built from it and from each other, and the reverse order of
    // destruction takes the notifier down before what it refers to.
    test::DaoTestDatabase m_db;
    QString preSale;
    Tally tally;

private:
    QString m_userId;
    QString m_userName;
    QTemporaryDir m_settingsFolder;
    SignedInUserHolder m_users;
    AuditService m_audit{m_db.app(), m_users};
    SyncSettingsNotifier m_settings{m_audit, m_settingsFolder.filePath(QStringLiteral("brixo.ini"))};
    test::RecordingDiscovery m_discovery;
    test::ReportedConnectivity m_connectivity;
    SyncClientNotifier m_notifier{m_db.app(), m_settings, m_discovery, m_connectivity};
};

// Waits without blocking the event loop, so the other seller and both notifiers go on meanwhile.
// The timer lives in the coroutine's frame and so lasts until it has fired.
QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// Has no limit of its own. If the link never returns, the waits in the test are what end the run.
QCoro::Task<> untilConnected(SyncClientNotifier& notifier) {
    while (notifier.state() != SyncClientState::connected)
        co_await pause(20);
}

// The server's answer to the command, sent again after every lost link until one comes.
QCoro::Task<CommandResult> answered(ClientScope& pc, Command command, bool* resent = nullptr) {
    // Loops until the server has decided, whether it accepts or refuses. Each attempt is a copy,
    // so the command itself stays whole for the next one.
    for (;;) {
        co_await untilConnected(pc.notifier());
        Command attempt = command;
        std::optional<CommandResult> result;
        // An exception leaves result empty, which counts as a lost answer below. The pause has to
        // wait until after the handler, because co_await is not allowed inside a catch block.
        try {
            // The local shared_ptr keeps the gateway alive while the send is suspended, even if
            // the notifier lets go of its own during a reconnect.
            const std::shared_ptr<CommandGateway> gateway = pc.notifier().commandGateway();
            if (gateway)
                result = co_await gateway->sendCommand(std::move(attempt));
        } catch (...) {
        }
        const QString error = result ? result->errorMessage().value_or(QString()) : QString();
        // Lost means no result, a send that failed or a timeout; any other error is the server's
        // answer and goes back to the caller. The timeout is recognised by its translated text, so
        // the language must not change during the run.
        const bool lost = !result || error.startsWith(QLatin1String("Failed to send command")) ||
                          error == currentL10n().sTimeoutEsperandoRespuestaDelServidor();
        if (!lost)
            co_return *result;
        if (resent)
            *resent = true;
        co_await pause(50);
    }
}

// The cart's active pre-sale once the replica holds it, other than the one just paid.
QCoro::Task<QString> nextPreSale(ClientScope& pc, QString paid) {
    // Asks the replica every 50 ms until the event with the new pre-sale has been applied. The
    // paid one is excluded because the replica may still show it as active until then.
    for (;;) {
        const QString cart = pc.cart();
        // Cart and id are captured by value, so the query has its own copies while this coroutine
        // is suspended.
        const QString found = co_await pc.database().database().run([cart, paid](Connection& connection) {
            const auto rows = connection.select(
                QStringLiteral(
                    "SELECT id FROM pre_sales WHERE cart_instance_id = ? AND status = 'active' AND id != ?"),
                {cart, paid});
            return rows.empty() ? QString() : std::get<QString>(rows.front().value(0));
        });
        if (!found.isEmpty())
            co_return found;
        co_await pause(50);
    }
}

// Lines added, the manager's price edits, and a checkout per round, each checkout sent again for the same
// pre-sale until it succeeds or is refused as already paid.
QCoro::Task<> sell(ClientScope& pc, bool editsPrices, bool& done) {
    // Runs as a spawned task, so pc and done must outlive it; both belong to the test's body.
    for (int round = 0; round < roundsPerClient; ++round) {
        // Rounds go through the products in turn: with four of them, round 0 takes p1, round 3
        // takes p4 and round 4 takes p1 again.
        const QString product = productIds.at(round % productIds.size());
        // Two lines of one unit each, to match the quantity of 2 in the sale. Only the arrival of
        // an answer matters here, not its outcome.
        for (int line = 0; line < 2; ++line) {
            Command add = Command::custom(QStringLiteral("addItem"), QStringLiteral("cart"), pc.cart(),
                                          Json{{"productId", product.toStdString()}, {"quantity", 1}});
            co_await answered(pc, std::move(add));
        }
        if (editsPrices) {
            // A new price each round, such as 5.5 in round 3, so that there are product changes to
            // replicate. The sale below keeps its own 2.5, hence 2 x 2.5 = 5.0.
            Command price =
                Command::update(QStringLiteral("product"), product,
                                Json{{"id", product.toStdString()}, {"unitaryPriceSell", 2.5 + round}});
            const CommandResult edit = co_await answered(pc, std::move(price));
            EXPECT_TRUE(edit.success()) << edit.errorMessage().value_or(QString()).toStdString();
        }
        const Json sale{
            {"preSaleId", pc.preSale.toStdString()},
            {"cartInstanceId", pc.cart().toStdString()},
            {"items",
             Json::array({Json{
                 {"productId", product.toStdString()}, {"quantity", 2}, {"price", 2.5}, {"total", 5.0}}})},
            {"total", 5.0},
            {"paymentMethod", "cash"},
            {"amountPaid", 5.0},
            {"change", 0.0},
            {"workingTurnId", "w1"}};
        bool resent = false;
        // Every attempt carries the same preSaleId. That is how a repeat after a lost answer is
        // refused as already paid instead of becoming a second sale.
        Command pay = Command::custom(QStringLiteral("checkout"), QStringLiteral("sale"), std::nullopt, sale);
        const CommandResult checkout = co_await answered(pc, std::move(pay), &resent);
        pc.tally.resent += resent ? 1 : 0;
        const QString paid = pc.preSale;
        if (checkout.success()) {
            ++pc.tally.succeeded;
            // The answer names the pre-sale for the next round. If it were absent this would be an
            // empty string.
            pc.preSale = QString::fromStdString(
                checkout.resultData().value_or(Json::object()).value("newPreSaleId", std::string()));
        } else if (checkout.errorMessage().value_or(QString()).contains(
                       QLatin1String("No se puede marcar como pagada una pre-venta"))) {
            // The server's refusal reaches the client as "Exception: " + the refusal.
            ++pc.tally.refusedAsPaid;
            // The first answer, with the id of the next pre-sale, was lost with the link, so the
            // id has to come from the replica.
            pc.preSale = co_await nextPreSale(pc, paid);
        } else {
            ADD_FAILURE() << pc.userName().toStdString() << ": "
                          << checkout.errorMessage().value_or(QString()).toStdString();
            // Leaves the loop but still reaches done below, so the test ends with this failure
            // instead of waiting out its limit.
            break;
        }
    }
    done = true;
}

// Rows of every table as entity JSON, each table in one order; a client's own settings and the journal aside.
Json comparableTables(AppDatabase& database) {
    // Brings two databases into a form that can be compared with ==, by dropping what may rightly
    // differ between PCs and sorting the rest.
    Json tables = QCoro::waitFor(getConsistentSnapshot(database)).tables;
    for (auto& [key, rows] : tables.items()) {
        if (key == "appSettings") {
            Json kept = Json::array();
            for (const Json& row : rows)
                if (!ClientDatabaseOperations::deviceLocalSettings().contains(
                        QString::fromStdString(row.value("key", std::string()))))
                    kept.push_back(row);
            rows = kept;
        }
        // A stock delta carries no time: the replica stamps it with its own clock.
        if (key == "products")
            for (Json& row : rows)
                row.erase("updatedAt");
        // Row order in the two files need not agree and JSON arrays compare by position, so the
        // rows are ordered by their text. This comes after the removals, so that a differing time
        // cannot affect the order.
        std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
    }
    return tables;
}

// The highest sequence number in the server's journal, read from outside while the server may be
// running, hence the read-only connection. COALESCE turns the NULL of an empty journal into 0,
// which std::get<qint64> needs.
qint64 journalEnd(const QString& file) {
    const std::unique_ptr<Connection> connection = Connection::openReadOnly(file);
    const auto rows = connection->select(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync_logs"));
    return std::get<qint64>(rows.front().value(0));
}

class SyncReliabilityTest : public testing::Test {
protected:
    SyncReliabilityTest() {
        setCurrentLanguage(AppLanguage::es);
        TimerDurations durations = test::clientDurations();
        // Retries stay between 100 and 400 ms, so clients come back soon after a restart, while
        // the limits for sign-in, snapshot and catch-up are long enough for a busy machine.
        durations.syncClientReconnectFirst = std::chrono::milliseconds(100);
        durations.syncClientReconnectMax = std::chrono::milliseconds(400);
        durations.syncClientSignIn = std::chrono::seconds(20);
        durations.syncClientSnapshotWait = std::chrono::seconds(60);
        durations.syncClientCatchUpWait = std::chrono::seconds(20);
        durations.syncClientEventGap = std::chrono::milliseconds(500);
        setTimerDurations(durations);
    }
    ~SyncReliabilityTest() override {
        setTimerDurations({});
        setCurrentLanguage(AppLanguage::en);
    }
};

TEST_F(SyncReliabilityTest, ClientsCatchUpAfterTheServerIsKilledTwiceAndEveryReplicaEqualsTheServer) {
    QTemporaryDir serverFolder;
    seedServerFile(serverFolder.path());
    // Chosen once and used for each start, as the clients keep retrying the same address.
    const quint16 port = test::closedPort();
    ServerProcess server(serverFolder.path(), port);
    ASSERT_TRUE(server.start());

    ClientScope cashier(QStringLiteral("cashier"), QStringLiteral("Caja"));
    ClientScope manager(QStringLiteral("manager"), QStringLiteral("Marta"));
    for (ClientScope* pc : {&cashier, &manager}) {
        ASSERT_EQ(test::failureOf(pc->notifier().connect(test::serverAt(port))), QString());
        ASSERT_EQ(test::failureOf([](SyncClientNotifier& notifier, QString name) -> QCoro::Task<> {
                      co_await notifier.remoteLogin(std::move(name), QStringLiteral("clave1"));
                  }(pc->notifier(), pc->userName())),
                  QString());
        // The full first copy comes before any selling, so the replicas start from the server's
        // state and have only later events to follow.
        ASSERT_EQ(test::failureOf(pc->notifier().syncInitialData()), QString());
    }

    bool cashierDone = false;
    bool managerDone = false;
    // Both sellers run side by side from here on and hold references to the scopes and flags
    // above.
    spawn(sell(cashier, false, cashierDone));
    spawn(sell(manager, true, managerDone));
    const auto checkouts = [&] { return cashier.tally.succeeded + manager.tally.succeeded; };
    // Waits for 6 and then 16 successes out of 30 rounds, so both kills come with selling still to
    // do. Checkouts refused as paid are not in this count.
    for (int killAt : {6, 16}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return checkouts() >= killAt; }, 120000));
        server.kill();
        // Leaves the server down for a while, so commands and retries meet a closed port before it
        // returns.
        QTest::qWait(300);
        ASSERT_TRUE(server.start());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return cashierDone && managerDone; }, 240000));

    // While the server's own counter keeps working, the journal's end keeps moving and the
    // replicas could chase it without reaching it.
    server.quiet();
    const QString serverFile = serverFolder.filePath(QLatin1String(AppDatabase::fileName));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Read once per check, so both clients are measured against the same end. No event may
            // be held back either, since that would mean a gap still to be filled.
            const qint64 end = journalEnd(serverFile);
            return cashier.notifier().lastAppliedSeq() == end && manager.notifier().lastAppliedSeq() == end &&
                   cashier.notifier().heldEventCount() == 0 && manager.notifier().heldEventCount() == 0;
        },
        60000));
    QTest::qWait(300);
    server.kill();

    AppDatabase serverDatabase(serverFolder.path());
    const Json expected = comparableTables(serverDatabase);
    for (ClientScope* pc : {&cashier, &manager}) {
        const Json replica = comparableTables(pc->database());
        // Goes by the server's tables. One that a replica lacks comes out as null there and fails
        // the comparison.
        for (const auto& [key, rows] : expected.items())
            EXPECT_EQ(replica.value(key, Json()), rows)
                << pc->userName().toStdString() << " differs in " << key;
    }
    const auto count = [&](const char* sql) {
        return std::get<qint64>(serverDatabase.database().runSync([sql](Connection& connection) {
            return connection.select(QString::fromLatin1(sql)).front().value(0);
        }));
    };
    // Each sale must belong to exactly one paid pre-sale. A checkout carried out twice would leave
    // a sale with none, and the next check looks for the opposite, a paid pre-sale without a sale.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM sales s WHERE (SELECT COUNT(*) FROM pre_sales p WHERE p.sale_id = s.id "
              "AND p.status = 'paid') != 1"),
        0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM pre_sales WHERE status = 'paid' AND sale_id IS NULL"), 0);
    const Tally& a = cashier.tally;
    const Tally& b = manager.tally;
    // A refusal as already paid stands for a sale whose answer was lost, so it counts like a
    // success: 28 successes and 2 refusals must give 30 rows. More rows would mean a double sale,
    // fewer a lost one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"),
              a.succeeded + a.refusedAsPaid + b.succeeded + b.refusedAsPaid);
    EXPECT_EQ(a.succeeded + a.refusedAsPaid + b.succeeded + b.refusedAsPaid, 2 * roundsPerClient);
    // Recorded in the test report and not checked, because the numbers depend on what was under
    // way at the moment of each kill.
    RecordProperty("resent", a.resent + b.resent);
    RecordProperty("refusedAsPaid", a.refusedAsPaid + b.refusedAsPaid);
    serverDatabase.close();
}

} // namespace
} // namespace brixo
