// A till's payment of a five-line cart through the real sync server on loopback: from the till's checkout
// call to the server's answer that the sale is stored (its broadcast of the changes included). Beside it,
// in the same run: the same checkout, the till's own repository call, executed in process by the server's
// mutation service, plus a bare WebSocket round trip on loopback carrying a command and a result frame of
// the sizes that checkout sends.
#include "core/logging/app_logger.h"
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "network/client/sync_client.h"
#include "network/commands/acting_user.h"
#include "network/commands/client_command_gateway.h"
#include "network/commands/local_command_gateways.h"
#include "network/commands/mutation_service.h"
#include "network/custom_commands/custom_command_executor.h"
#include "network/models/sync_message_v2.h"
#include "network/remote/remote_query_manager.h"
#include "network/remote/remote_sales_repository.h"
#include "network/server/web_socket_server.h"
#include "support/bench_main.h"
#include "support/event_loop_wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace brixo;

// Sets the number of products, cart lines and sale lines alike, so the seeded rows and the payment
// stay in step.
constexpr int cartLines = 5;
const QString cartId = QStringLiteral("till-cart");
const QString turnId = QStringLiteral("till-turn");
const QString password = QStringLiteral("1234");

using bench::waitUntil;

// Turns an exception from the task into an empty optional, so callers test for a value instead of
// catching. The cause of the failure is lost on the way. The task is taken by value and so lives
// in this coroutine until it ends.
template <class T> QCoro::Task<std::optional<T>> optional(QCoro::Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Seeding, cart and payment all take their product ids from here, so a sale refers to products
// that exist.
QString productOf(int line) {
    return QStringLiteral("product-%1").arg(line);
}

// A server PC's file with its administrator, five products, an open turn and the till's cart with its
// active ticket.
struct PaymentFile {
    // Declared before the database, so the folder exists when the file is opened and is removed
    // after the database is gone.
    QTemporaryDir directory;
    AppDatabase database{directory.path()};

    // The user comes first because the turn and the cart refer to it, and the cart comes before
    // its ticket for the same reason. The stock of 1,000,000 a product leaves room for a long run
    // that sells one of each per payment.
    PaymentFile() {
        database.database().runSync([](Connection& c) {
            c.execute(
                QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('admin', 'Ana', ?, "
                               "'admin')"),
                {PasswordHasher::hash(password)});
            for (int line = 0; line < cartLines; ++line)
                c.execute(QStringLiteral("INSERT INTO products (id, name, code, unitary_price_sell, stock) "
                                         "VALUES (?, ?, ?, 2.5, 1000000)"),
                          {productOf(line), QStringLiteral("Producto %1").arg(line), productOf(line)});
            c.execute(
                QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                               "VALUES (?, 'admin', 1767225600, 0)"),
                {turnId});
            c.execute(
                QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, 'admin', 'Mesa')"),
                {cartId});
            c.execute(
                QStringLiteral("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES ('ps-0', ?, "
                               "'active')"),
                {cartId});
        });
    }

    // Puts one of each product in the cart. The line ids are new UUIDs, so refilling the same cart
    // before every payment cannot collide with earlier lines.
    void fillCart() {
        database.database().runSync([](Connection& c) {
            c.transaction([&] {
                for (int line = 0; line < cartLines; ++line)
                    c.execute(
                        QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) "
                                       "VALUES (?, ?, ?, 1)"),
                        {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId, productOf(line)});
            });
        });
    }
};

// Builds the payment that matches the filled cart: five lines at 2.5 give a total of 12.5, and 20
// paid leaves 7.5 in change. The ticket id must be that of the cart's active ticket.
CheckoutRequest paymentOf(const QString& preSaleId) {
    NewSale sale;
    for (int line = 0; line < cartLines; ++line)
        sale.items.push_back(SaleItemInput{productOf(line), 1, 2.5, 2.5, std::nullopt, 0.0, 0.0});
    sale.subtotal = sale.total = 2.5 * cartLines;
    sale.amountPaid = 20.0;
    sale.change = sale.amountPaid - sale.total;
    sale.paymentMethod = QStringLiteral("cash");
    sale.workingTurnId = turnId;
    sale.servedByUserId = QStringLiteral("admin");
    return CheckoutRequest{cartId, preSaleId, std::move(sale)};
}

// Runs the till's payments one after the other, each on a cart filled outside the timing and after what
// else each payment times (false stops the run).
void pay(benchmark::State& state, PaymentFile& file, SalesRepository& sales, QString preSaleId,
         const std::function<bool()>& alongside) {
    // The refill is untimed; the clock covers the extra step and the checkout.
    for (auto _ : state) {
        state.PauseTiming();
        file.fillCart();
        state.ResumeTiming();
        // The extra step has already marked the run as skipped when it returns false, so leaving
        // here is enough.
        if (!alongside())
            return;
        const std::optional<CheckoutResult> paid =
            QCoro::waitFor(optional(sales.checkout(paymentOf(preSaleId))));
        if (!paid) {
            state.SkipWithError("checkout failed");
            return;
        }
        // A checkout closes its ticket and returns the id of the next one. Paying again with the
        // old id would refer to a ticket already paid. The parameter is a copy, so the caller's id
        // stays as it was.
        preSaleId = paid->preSaleId;
    }
}

// Signs a till in once, then sends its payments through the remote repository, the gateway and the
// socket to the server, which works on the same file that pay() refills.
void BM_TillPayment_SyncServer(benchmark::State& state) {
    PaymentFile file;
    WebSocketServerOptions options;
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    WebSocketServer server(file.database, options);
    server.start();
    SyncClient till(QStringLiteral("client_1"), QStringLiteral("Caja 2"), QStringLiteral("device-2"),
                    QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port()));
    QCoro::waitFor(till.connect());
    // Signing in before the loop keeps the password check out of the payment times.
    if (!QCoro::waitFor(optional(till.authRequest(password, QStringLiteral("Ana"))))) {
        state.SkipWithError("sign-in failed");
        return;
    }
    // Shared with the repository and also kept here, because it has to be disposed of by hand at
    // the end.
    auto gateway = std::make_shared<ClientCommandGateway>(till);
    RemoteSalesRepository sales(RemoteContext{std::make_shared<RemoteQueryManager>(till), gateway});
    qint64 frames = 0;
    // Connected after the sign-in, so the count starts with the payments. It takes in the messages
    // that reach the till, broadcasts as well as answers.
    QObject::connect(&till, &SyncClient::messageReceived, [&frames](const SyncMessageV2&) { ++frames; });
    // This side has nothing else to time, so the extra step just lets the run go on.
    pay(state, file, sales, QStringLiteral("ps-0"), [] { return true; });
    // The counter is divided by the number of iterations: 30 frames over 10 payments show as 3.
    state.counters["frames_per_payment"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // The gateway works through the till, so it goes first, then the till, and the server stops
    // last.
    gateway->dispose();
    till.dispose();
    server.stop();
}
// Wall time, because a payment is largely spent waiting for the server's answer, which CPU time
// would not show.
BENCHMARK(BM_TillPayment_SyncServer)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The local gateway, keeping the frames the checkout would travel in.
class FramedGateway final : public CommandGateway {
public:
    FramedGateway(MutationService& service, const ActingUserContext& user)
        : m_local(service, user) {}

    QCoro::Task<CommandResult> sendCommand(Command command) override {
        // The frame is encoded before the command is moved into the local gateway; afterwards its
        // contents could no longer be relied on.
        commandFrame = SyncMessageV2::command(command).encode();
        QCoro::Task<CommandResult> running = m_local.sendCommand(std::move(command));
        CommandResult result = co_await std::move(running);
        // Encoding the result here gives the answer frame its real size, though nothing is sent
        // from this class.
        resultFrame = SyncMessageV2::commandResult(result).encode();
        co_return result;
    }

    // Holds the frame of the latest checkout; the next one overwrites it.
    QString commandFrame;
    QString resultFrame;

private:
    LocalCommandGateway m_local;
};

// A WebSocket server on loopback that answers each frame with the reply it is given.
class BareServer {
public:
    // Listens on a port chosen by the system and attaches an answering handler to a new
    // connection. The handler reads the reply when a message arrives, so the reply can be set
    // after the server is built.
    BareServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            QWebSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QWebSocket::textMessageReceived,
                             [this, socket](const QString&) { socket->sendTextMessage(reply); });
        });
    }
    [[nodiscard]] QUrl url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    // Has to be set before the client sends its first message, or the answer would be an empty
    // frame.
    QString reply;

private:
    QWebSocketServer m_server{QStringLiteral("bare"), QWebSocketServer::NonSecureMode};
};

// Adds up the two costs that a networked payment can't avoid, the checkout itself and one exchange
// of frames, so that what the sync layer adds can be read from the difference.
void BM_TillPayment_BareRoundTripPlusLocalCheckout(benchmark::State& state) {
    PaymentFile file;
    MutationService service(file.database);
    // Registers the server's executors with the service before the first payment, which needs them
    // to carry out the checkout command.
    installServerExecutors(service.operations(), file.database);
    // Stands in for the signed-in till: the service sees the seeded administrator without any
    // login.
    const FixedActingUser user(ActingUser{QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin});
    auto gateway = std::make_shared<FramedGateway>(service, user);
    // No query manager is given, as this repository is used for checkout() alone, which goes
    // through the gateway.
    RemoteSalesRepository sales(RemoteContext{nullptr, gateway});
    // One payment gives the frame sizes.
    file.fillCart();
    // This payment uses up ticket ps-0. The timed ones go on from the ticket id it returns.
    const std::optional<CheckoutResult> first =
        QCoro::waitFor(optional(sales.checkout(paymentOf(QStringLiteral("ps-0")))));
    if (!first) {
        state.SkipWithError("warm-up checkout failed");
        return;
    }
    BareServer bare;
    // The real result frame serves as the answer, so the exchange carries as much text back as a
    // checkout would.
    bare.reply = gateway->resultFrame;
    QWebSocket socket;
    socket.open(bare.url());
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
        state.SkipWithError("no bare connection");
        return;
    }
    int answers = 0;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&answers](const QString&) { ++answers; });
    // Sends the latest command frame and waits until the answer count rises above its value before
    // the send. On a timeout it marks the run as skipped and returns false, which makes pay()
    // stop.
    const auto roundTrip = [&] {
        const int before = answers;
        socket.sendTextMessage(gateway->commandFrame);
        if (waitUntil([&] { return answers > before; }))
            return true;
        state.SkipWithError("no bare answer");
        return false;
    };
    pay(state, file, sales, first->preSaleId, roundTrip);
    // Measured in UTF-8, the encoding of WebSocket text frames; the length of a QString counts
    // UTF-16 units instead.
    state.counters["command_bytes"] = double(gateway->commandFrame.toUtf8().size());
    state.counters["result_bytes"] = double(gateway->resultFrame.toUtf8().size());
}
// The same clock and minimum time as the networked benchmark, so the two results can be set side
// by side.
BENCHMARK(BM_TillPayment_BareRoundTripPlusLocalCheckout)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The sync log lines of every payment would be timed on one side only.
    brixo::AppLogger::setSink([](const brixo::LogRecord&) {});
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
