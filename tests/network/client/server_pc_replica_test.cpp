// A server PC's own writes, journalled and broadcast by its sync server on 127.0.0.1, reach a client PC's
// replica through the real controller: as change events while connected, and through the catch-up after a
// lost connection. Each write is one the server journals with only the keys it changed.
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/repositories/local_comandas_repository.h"
#include "data/repositories/local_merma_repository.h"
#include "data/repositories/local_product_repository.h"
#include "data/repositories/local_working_turn_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"
#include "network/server/web_socket_server.h"
#include "notifier_fixture.h"
#include "signal_waits.h"

#include <QTcpServer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Used twice: its hash goes into the server's users row, and the till signs in with the plain
// text.
const QString password = QStringLiteral("clave1");

QString valueText(const SqlValue& value) {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(v.toHex());
            else
                return QString::number(v);
        },
        value);
}

// The row as one PC holds it, without the times each PC stamps itself when it writes the row.
QString rowText(test::DaoTestDatabase& db, const QString& table, const QString& id) {
    return db.run([&](Connection& connection) {
        const std::vector<SqlRow> rows =
            connection.select(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
        // A row missing on one PC gets a text of its own, so it differs from a row that is present
        // on the other.
        if (rows.empty())
            return QStringLiteral("<none>");
        QStringList fields;
        // Fields are joined in the order SELECT * returns them, so two rows compare equal only if
        // both databases declare the table's columns in the same order.
        for (int column = 0; column < rows.front().size(); ++column) {
            const QString& name = rows.front().columnName(column);
            if (name != QLatin1String("created_at") && name != QLatin1String("updated_at"))
                fields.append(name + QLatin1Char('=') + valueText(rows.front().value(column)));
        }
        return fields.join(QStringLiteral(", "));
    });
}

// The value of a task; QCoro::waitFor hands on no exception of a task that throws.
template <class T> T valueOf(QCoro::Task<T> task) {
    // Wraps the result in an optional, so that value below can start empty even for a T without a
    // default constructor.
    auto wrap = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> {
        co_return co_await std::move(inner);
    };
    std::optional<T> value;
    // The capturing lambda is a temporary that lives to the end of this statement. failureOf()
    // waits within the statement, so the references to task, wrap and value hold for as long as
    // the coroutine runs.
    const QString failure =
        test::failureOf([&]() -> QCoro::Task<> { value = co_await wrap(std::move(task)); }());
    // Still empty when the task threw. Throwing here, outside the coroutine, ends the test instead
    // of giving it a value that does not exist.
    if (!value)
        throw std::runtime_error("the write failed: " + failure.toStdString());
    return std::move(*value);
}

// For tasks without a value: a failure is recorded with its text, and the test goes on.
void done(QCoro::Task<> task) {
    EXPECT_EQ(test::failureOf(std::move(task)), QString());
}

// A server PC: its database, whose journal is the sync_logs table, and a signed-in administrator.
struct ServerPc {
    ServerPc() {
        // The mode, the user's row and the signed-in user are set here, before the fixture makes
        // its first write through the interceptor.
        mode.setMode(SyncOperationMode::server);
        db.addUser(QStringLiteral("admin"), QStringLiteral("Ana"));
        users.signIn({QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin});
    }

    // The order of the members matters: audit is built from db and users, and interceptor from db,
    // audit and mode, so those three come first.
    test::DaoTestDatabase db;
    OperationModeHolder mode;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    SyncInterceptor interceptor{db.app(), audit, mode};
};

// The probe frees the port on return and the server then asks for it by number. A fixed number
// lets the server come back at the address the till already knows.
quint16 freeTcpPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    return probe.serverPort();
}

// Runs a server PC and a till in one process, each over its own database. The members are public
// because the lambdas of ServerWrite reach them through a reference to this class; from the
// subclass that TEST_F makes, protected members could not be used that way.
class ServerPcReplicaTest : public testing::Test {
public:
    ServerPcReplicaTest() {
        setCurrentLanguage(AppLanguage::es);
        TimerDurations durations = test::clientDurations();
        // clientDurations() allows 150 ms for a sign-in, too tight for a server that checks a
        // password hash. The three waits on the server's answers get five seconds each.
        durations.syncClientSignIn = std::chrono::seconds(5);
        durations.syncClientSnapshotWait = std::chrono::seconds(5);
        durations.syncClientCatchUpWait = std::chrono::seconds(5);
        setTimerDurations(durations);
        // The file is filled before the server starts, so the till cannot connect to a half-filled
        // one.
        fillServerFile();
        WebSocketServerOptions options;
        options.port = port;
        options.address = QHostAddress::LocalHost;
        server = std::make_unique<WebSocketServer>(serverPc.db.app(), std::move(options));
        server->start();
        // From here on the interceptor has a server to broadcast through. It gets a plain pointer,
        // so the destructor must take it back before the server goes.
        serverPc.interceptor.setChangeBroadcaster(server.get());
        // The comanda service takes its user from this session, while the audit service uses the
        // holder in ServerPc, so the same administrator is signed in to both.
        auth.signIn(
            UserViewModel{QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin, {}, {}, {}});
    }
    ~ServerPcReplicaTest() override {
        // Detached first, so that no write can reach a server that is stopping.
        serverPc.interceptor.setChangeBroadcaster(nullptr);
        server->stop();
        // Runs the event loop briefly, so that events left by the stop are delivered while the
        // fixture's objects still exist.
        QTest::qWait(20);
        // Timers and language are shared by the whole process, so the next test must find the
        // defaults again.
        setTimerDurations({});
        setCurrentLanguage(AppLanguage::en);
    }

    // The till's first snapshot holds a kitchen comanda pending and another one, a product and a waste
    // record of it, in an open turn.
    void fillServerFile() {
        test::DaoTestDatabase& db = serverPc.db;
        // Replaces the password of the row ServerPc added with the hash of the one the till will
        // send.
        db.execute(QStringLiteral("UPDATE users SET password = ? WHERE id = 'admin'"),
                   {PasswordHasher::hash(password)});
        // The area, turn, tab, pre-sale and product come before the comandas and the waste record
        // that name their ids. The rows are written straight to the database, not through the
        // repositories and their interceptor.
        db.addArea(QStringLiteral("a1"), QStringLiteral("Cocina"));
        db.addWorkingTurn(QStringLiteral("t1"), QStringLiteral("admin"));
        db.addCartInstance(QStringLiteral("tab1"), QStringLiteral("admin"));
        db.addPreSale(QStringLiteral("ps1"), QStringLiteral("tab1"));
        db.addProduct(QStringLiteral("p1"), 10, 1.0);
        for (const char* id : {"c1", "c2"})
            db.execute(
                QStringLiteral("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                               "VALUES (?, 'a1', 'ps1', 't1', 'pendiente')"),
                {QString::fromLatin1(id)});
        db.execute(
            QStringLiteral("INSERT INTO mermas (id, entity_type, entity_id, reason, quantity, user_id, "
                           "working_turn_id) VALUES ('m1', 'product', 'p1', 'damaged', 1, 'admin', 't1')"));
    }

    void tillSignedIn() {
        ASSERT_EQ(till.connectTo(port), QString());
        till.signInAndSync(QStringLiteral("Ana"), password);
    }
    // The highest journal id is the sequence number the till must reach. COALESCE turns the NULL
    // of an empty journal into 0; without it std::get would throw.
    [[nodiscard]] qint64 serverSeq() {
        return std::get<qint64>(
            serverPc.db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync_logs")));
    }
    // The till holds every change the server journalled.
    [[nodiscard]] bool tillCaughtUp(int waitMs = test::loadedWaitMs) {
        // Read once before waiting, so the target is the journal as it stood at the call. Make the
        // write first, then call this.
        const qint64 seq = serverSeq();
        return QTest::qWaitFor([&] { return till.notifier.lastAppliedSeq() == seq; }, waitMs);
    }
    // Reads the comanda anew from the server's file, so a step starts from what the earlier steps
    // left. The id must exist, since the result is dereferenced unchecked.
    [[nodiscard]] Comanda comanda(const char* id) {
        return *valueOf(comandas->getById(QString::fromLatin1(id)));
    }
    void changePrice(double price) {
        // The update takes a whole product, so it is read first and just the price is replaced;
        // values built by hand would overwrite the other columns.
        Product tea = *valueOf(products.getById(QStringLiteral("p1")));
        tea.unitaryPriceSell = price;
        const CommandResult result = valueOf(products.update(tea));
        EXPECT_TRUE(result.success());
    }

    quint16 port = freeTcpPort();
    ServerPc serverPc;
    std::unique_ptr<WebSocketServer> server;
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    std::shared_ptr<LocalComandasRepository> comandas =
        std::make_shared<LocalComandasRepository>(serverPc.db.app(), serverPc.interceptor);
    // The service gets a function that returns the repository rather than the repository itself.
    ComandaService comandaService{[this] { return comandas; }, auth, serverPc.mode, serverPc.interceptor};
    LocalProductRepository products{serverPc.db.app(), serverPc.interceptor};
    LocalMermaRepository mermas{serverPc.db.app(), serverPc.interceptor};
    LocalWorkingTurnRepository turns{serverPc.db.app(), serverPc.interceptor};
    // Declared before the till and so destroyed after it: lines the till logs while it is taken
    // down still find their sink.
    test::LogLines log;
    test::ClientPc till;
};

// One write of the server PC and the row it changes.
struct ServerWrite {
    const char* what;
    // Takes the fixture as a parameter, so the lambdas in the table need not capture the test.
    std::function<void(ServerPcReplicaTest&)> write;
    const char* table;
    const char* id;
};

// Runs the writes one after another against the same till. For each, the server's row must change,
// the till must reach the server's last sequence number, and then the two rows must read the same.
// The rows carry over from write to write, so a later one starts from what the earlier ones left.
TEST_F(ServerPcReplicaTest, EveryPartiallyJournalledChangeOfTheServerPcLeavesTheTillsRowAsTheServersOne) {
    tillSignedIn();
    // In this order: a failing comanda step would hold the price change behind it.
    const std::vector<ServerWrite> writes{
        {"a comanda's status step",
         [](ServerPcReplicaTest& t) {
             (void)valueOf(t.comandaService.advanceStatus(t.comanda("c1"), ComandaStatus::enPreparacion));
         },
         "comandas", "c1"},
        {"a price change", [](ServerPcReplicaTest& t) { t.changePrice(3.75); }, "products", "p1"},
        {"the priorities of an area's comandas",
         [](ServerPcReplicaTest& t) {
             (void)valueOf(t.comandaService.reorderComandasInArea(
                 QStringLiteral("a1"), {QStringLiteral("c2"), QStringLiteral("c1")}));
         },
         "comandas", "c1"},
        {"a comanda's cancellation",
         [](ServerPcReplicaTest& t) {
             // c2 has been reordered by now but not advanced, so it is still in the state the
             // fixture gave it.
             done(t.comandaService.cancelComanda(t.comanda("c2"), QStringLiteral("Mesa se fue")));
         },
         "comandas", "c2"},
        {"a stock reservation",
         [](ServerPcReplicaTest& t) { (void)valueOf(t.products.reserveStock(QStringLiteral("p1"), 2)); },
         "products", "p1"},
        {"a waste record's quantity",
         [](ServerPcReplicaTest& t) {
             // Read through the DAO on a connection of the server's database, so that the update
             // sends back the stored record with one field altered.
             Merma waste = t.serverPc.db.run([&t](Connection& c) {
                 return *t.serverPc.db.app().mermasDao().getMermaById(c, QStringLiteral("m1"));
             });
             // The fixture stored 1, so the server's row goes from quantity=1 to quantity=3 and
             // the check for a change holds.
             waste.quantity = 3;
             (void)valueOf(t.mermas.update(waste));
         },
         "mermas", "m1"},
        {"a turn's sales total",
         [](ServerPcReplicaTest& t) { done(t.turns.updateWorkingTurnSales(QStringLiteral("t1"), 12.5)); },
         "working_turns", "t1"},
        {"a turn's closing",
         [](ServerPcReplicaTest& t) {
             done(t.turns.closeTurn(QStringLiteral("t1"),
                                    {QStringLiteral("admin"), 100.0, QStringLiteral("Cuadra")}));
         },
         "working_turns", "t1"},
    };
    for (const ServerWrite& write : writes) {
        SCOPED_TRACE(write.what);
        const QString table = QString::fromLatin1(write.table);
        const QString id = QString::fromLatin1(write.id);
        // Taken before the write. Without it, a write that did nothing would pass, as both PCs
        // would still hold equal rows.
        const QString before = rowText(serverPc.db, table, id);
        write.write(*this);
        ASSERT_NE(rowText(serverPc.db, table, id), before) << "the write changed nothing";
        // Stops the test when the till falls behind, since the remaining writes wait for the same
        // sequence and would fail for the same cause.
        ASSERT_TRUE(tillCaughtUp()) << till.notifier.lastAppliedSeq() << " of " << serverSeq();
        EXPECT_EQ(rowText(till.db, table, id), rowText(serverPc.db, table, id));
    }
    EXPECT_EQ(log.matching("Error applying changeEvent").size(), 0);
}

// Makes two changes while the till has no link, so they cannot arrive as live events. The till has
// to reconnect by itself, sign in again and fetch them from the journal.
TEST_F(ServerPcReplicaTest, AStatusStepMadeWhileTheTillWasAwayComesInWithTheCatchUp) {
    tillSignedIn();
    server->stop();
    // Waiting for this state makes sure the till has noticed the loss before the writes are made.
    ASSERT_TRUE(till.waitFor(SyncClientState::reconnecting));
    (void)valueOf(comandaService.advanceStatus(comanda("c1"), ComandaStatus::enPreparacion));
    changePrice(4.5);
    // The same server object starts again with its old options, hence on the same port.
    server->start();
    // The till retries after 10 to 300 ms. The ten seconds also leave room for a sign-in and a
    // catch-up of up to five seconds each.
    ASSERT_TRUE(till.waitFor(SyncClientState::connected, 10000));
    ASSERT_TRUE(tillCaughtUp());
    for (const auto& [table, id] : {std::pair{"comandas", "c1"}, std::pair{"products", "p1"}})
        EXPECT_EQ(rowText(till.db, QString::fromLatin1(table), QString::fromLatin1(id)),
                  rowText(serverPc.db, QString::fromLatin1(table), QString::fromLatin1(id)));
    EXPECT_EQ(log.matching("Error applying deltaResponse").size(), 0);
    // Asked again at the end, because a resync that fails moves the controller out of this state.
    EXPECT_EQ(till.notifier.state(), SyncClientState::connected);
}

} // namespace
} // namespace brixo
