// A client PC's live queries against the real sync server on 127.0.0.1 over a file of 5,000 products:
// watchAll to its first list of records; a one-row delta merged into the 5,000 rows and read, against
// the whole 5,000-row list arriving and read again; and a report stream (the sales summary) from one sale
// made at the client to its new value.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "network/client/sync_client.h"
#include "network/commands/client_command_gateway.h"
#include "network/models/sync_message_v2.h"
#include "network/remote/remote_catalogue_repositories.h"
#include "network/remote/remote_pos_repositories.h"
#include "network/remote/remote_query_manager.h"
#include "network/remote/remote_sales_repository.h"
#include "network/server/web_socket_server.h"
#include "support/event_loop_wait.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using namespace brixo;
using bench::waitUntil;

// Benchmarks compare list lengths with this exact number, and the delta benchmark changes the row
// at index 2,500, so a value of 2,500 or less would put that index outside the list.
constexpr int productCount = 5'000;

// The server PC with its file and a signed-in client PC, made once for all the benchmarks.
struct Loopback {
    // The order matters: the file is seeded before the server opens on it, the server must be
    // running before its port can be read, and the client must be connected before it signs in.
    Loopback() {
        database = std::make_unique<AppDatabase>(directory.path());
        // One transaction holds the user and all 5,000 products, so the setup pays for one commit
        // instead of 5,001.
        database->database().runSync([](Connection& connection) {
            connection.transaction([&] {
                // Only the hash of the password is stored; the sign-in at the end of the setup
                // uses this same account.
                connection.execute(
                    QStringLiteral("INSERT INTO users (id, name, password, role) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("admin"), QStringLiteral("admin"),
                     PasswordHasher::hash(QStringLiteral("1234")), QStringLiteral("admin")});
                // For i = 7 the row is p00007, "Producto 7", code C7. The stock of 1,000,000
                // leaves ample room for the sales benchmark, which takes one unit of p00001 in
                // each iteration.
                for (int i = 0; i < productCount; ++i)
                    connection.execute(
                        QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_buy, "
                                       "unitary_price_sell, description) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("p%1").arg(i, 5, 10, QLatin1Char('0')),
                         QStringLiteral("Producto %1").arg(i), QStringLiteral("C%1").arg(i),
                         qint64(1'000'000), 1.25, 2.5, QStringLiteral("Una descripción corta")});
            });
        });
        WebSocketServerOptions options;
        // Port 0 lets the system pick a free port; the client's address is therefore built from
        // server->port() after start().
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        server = std::make_unique<WebSocketServer>(*database, options);
        server->start();
        client = std::make_unique<SyncClient>(QStringLiteral("client_1"), QStringLiteral("Bench"),
                                              QStringLiteral("device"),
                                              QStringLiteral("ws://127.0.0.1:%1/ws").arg(server->port()));
        // waitFor runs an event loop until the task ends, so the constructor goes on only once the
        // connection attempt is over.
        QCoro::waitFor(client->connect());
        QCoro::waitFor(client->authRequest(QStringLiteral("1234"), QStringLiteral("admin")));
        queries = std::make_shared<RemoteQueryManager>(*client);
        gateway = std::make_shared<ClientCommandGateway>(*client);
        // The five repositories share this context, and so one query manager and one gateway over
        // a single connection.
        const RemoteContext context{queries, gateway};
        products = std::make_shared<RemoteProductRepository>(context);
        sales = std::make_shared<RemoteSalesRepository>(context);
        carts = std::make_shared<RemoteCartRepository>(context);
        preSales = std::make_shared<RemotePreSaleRepository>(context);
        turns = std::make_shared<RemoteWorkingTurnRepository>(context);
    }

    // Members are destroyed in reverse order: repositories, gateway and manager go before the
    // client they were built on, then the server, the database, and last the directory that holds
    // the file.
    QTemporaryDir directory;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<WebSocketServer> server;
    std::unique_ptr<SyncClient> client;
    std::shared_ptr<RemoteQueryManager> queries;
    std::shared_ptr<ClientCommandGateway> gateway;
    std::shared_ptr<RemoteProductRepository> products;
    std::shared_ptr<RemoteSalesRepository> sales;
    std::shared_ptr<RemoteCartRepository> carts;
    std::shared_ptr<RemotePreSaleRepository> preSales;
    std::shared_ptr<RemoteWorkingTurnRepository> turns;
};

Loopback& loopback() {
    // Built on the first call, which comes from a benchmark and so after main has made the
    // QCoreApplication. Later benchmarks get the same object, with the sales and turns that
    // earlier ones left in its file.
    static Loopback made;
    return made;
}

void BM_WatchAll5000_ToFirstList(benchmark::State& state) {
    Loopback& pc = loopback();
    QObject receiver;
    for (auto _ : state) {
        // Zero stands for "nothing has arrived yet", so an empty list would look the same as no
        // answer and end in the error below.
        std::size_t listed = 0;
        WatchHandle handle = pc.products->watchAll().listen(
            [&listed](std::vector<Product> list) { listed = list.size(); }, &receiver);
        if (!waitUntil([&listed] { return listed != 0; }) || listed != productCount) {
            state.SkipWithError("no list of 5,000");
            break;
        }
        // The callback holds a reference to this iteration's local variable, so the watch is ended
        // before that goes out of scope. The next iteration then opens a watch of its own.
        handle.stop();
    }
}

// The frame as it arrives: text decoded, then handed to the manager, which merges and publishes; the
// repository reads the list into records.
void deliver(RemoteQueryManager& manager, const QString& frameText) {
    // Callers look at the records right after this returns, without waiting, so they rely on
    // merging and publishing being done within the call.
    manager.handleMessage(SyncMessageV2::fromJson(Json::parse(frameText.toStdString())));
}

// A manager of its own, fed the frames as the server would send them, so that both forms of the same
// one-row change are timed from arrival to the records read.
void BM_OneRowDelta_MergedAndRead(benchmark::State& state) {
    Loopback& pc = loopback();
    QString queryId;
    QObject receiver;
    std::vector<Product> records;
    // No socket is behind this link. The first function stands in for sending and keeps only the
    // id of the watch request, which the hand-made frames must carry; the second reports a
    // connected state.
    RemoteQueryManager manager(RemoteQueryManager::Link{
        [&queryId](const SyncMessageV2& frame) {
            if (frame.type() == SyncMessageV2Type::watchQueryRequest)
                queryId = QString::fromStdString(frame.payload()->at("queryId").get<std::string>());
        },
        [] { return SyncClientState::connected; }});
    // The rows come once from the real server through the shared manager, so the frames built
    // below hold real product rows.
    const QueryRows full =
        QCoro::waitFor(pc.queries->queryOnce(QStringLiteral("watchAll:product"), std::nullopt));
    // The manager lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // manager is declared first and outlives the repository.
    RemoteProductRepository products(
        RemoteContext{std::shared_ptr<RemoteQueries>(&manager, [](RemoteQueries*) {}), pc.gateway});
    // Listening has to come before the first frame, because it is what makes the manager send the
    // request that fills queryId.
    WatchHandle handle = products.watchAll().listen(
        [&records](std::vector<Product> list) { records = std::move(list); }, &receiver);
    // This full list is the base into which the later one-row deltas are merged.
    deliver(manager, SyncMessageV2::queryUpdate(queryId, Json(full)).encode());
    if (records.size() != productCount) {
        state.SkipWithError("no list of 5,000");
        return;
    }
    Json changed = full[2'500];
    double price = 2.5;
    // Argument 0 times the delta, argument 1 the whole list.
    const bool whole = state.range(0) == 1;
    for (auto _ : state) {
        // Copying 5,000 rows and encoding the frame are the sender's work, so they stay out of the
        // measured time.
        state.PauseTiming();
        // The price moves in each iteration (2.5, then about 2.51, then 2.52), so the check below
        // cannot pass on records left from the previous frame.
        price += 0.01;
        changed["unitaryPriceSell"] = price;
        QueryRows updatedRows = full;
        updatedRows[2'500] = changed;
        const QString frame =
            whole ? SyncMessageV2::queryUpdate(queryId, Json(updatedRows)).encode()
                  : SyncMessageV2::queryDeltaUpdate(queryId, Json::array(), Json::array({changed}),
                                                    Json::array(), Json())
                        .encode();
        state.ResumeTiming();
        deliver(manager, frame);
        if (records.size() != productCount || records[2'500].unitaryPriceSell != price) {
            state.SkipWithError("the change was not read");
            break;
        }
    }
    state.SetLabel(whole ? "whole list of 5,000 again" : "one-row delta");
}

void BM_SalesSummary_OneSaleToNewValue(benchmark::State& state) {
    Loopback& pc = loopback();
    const WorkingTurn turn{QStringLiteral("t1"),
                           QStringLiteral("admin"),
                           std::nullopt,
                           QDateTime::currentDateTime(),
                           std::nullopt,
                           100.0,
                           0.0,
                           std::nullopt,
                           std::nullopt};
    // The lambda captures nothing: the repository and the turn go in as parameters, which the
    // coroutine's own frame holds while it runs. The command's result is dropped.
    QCoro::waitFor([](RemoteWorkingTurnRepository& turns, WorkingTurn opened) -> QCoro::Task<> {
        QCoro::Task<CommandResult> opening = turns.create(std::move(opened));
        co_await std::move(opening);
    }(*pc.turns, turn));
    const QString cart =
        QCoro::waitFor(pc.carts->createCartInstance(QStringLiteral("Mesa"), QStringLiteral("admin")));
    QString preSale = QCoro::waitFor(pc.preSales->createPreSale(cart));
    QObject receiver;
    std::optional<SalesSummary> summary;
    WatchHandle handle = pc.sales->watchSalesSummary({}).listen(
        [&summary](SalesSummary value) { summary = std::move(value); }, &receiver);
    // The loop reads summary->count straight away, so a first summary has to be there before it
    // starts.
    if (!waitUntil([&summary] { return summary.has_value(); })) {
        state.SkipWithError("no summary");
        return;
    }
    NewSale sale;
    sale.total = 2.5;
    sale.subtotal = 2.5;
    sale.amountPaid = 2.5;
    sale.paymentMethod = QStringLiteral("cash");
    sale.workingTurnId = turn.id;
    sale.servedByUserId = QStringLiteral("admin");
    sale.items = {SaleItemInput{QStringLiteral("p00001"), 1, 2.5, 2.5, std::nullopt, 0.0, 0.0}};
    double commandMs = 0.0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // Taken before the checkout because the new summary may arrive while waitFor is still
        // running its event loop. With 7 sales before, the iteration ends when the count is 8.
        const qint64 before = summary->count;
        clock.start();
        const CheckoutResult paid = QCoro::waitFor(pc.sales->checkout(CheckoutRequest{cart, preSale, sale}));
        commandMs += double(clock.nsecsElapsed()) / 1e6;
        // Each checkout hands back the pre-sale to use for the next one; the cart stays the same.
        preSale = paid.preSaleId;
        if (!waitUntil([&summary, before] { return summary->count == before + 1; })) {
            state.SkipWithError("the summary did not move");
            break;
        }
    }
    // The mean time of the checkout command alone; the rest of the iteration is mostly the wait
    // for the summary to follow.
    state.counters["checkout_ms"] = benchmark::Counter(commandMs / double(state.iterations()));
}

BENCHMARK(BM_WatchAll5000_ToFirstList)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));
BENCHMARK(BM_OneRowDelta_MergedAndRead)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3.0));
BENCHMARK(BM_SalesSummary_OneSaleToNewValue)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(5.0));

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any benchmark calls loopback(), since sockets and
    // event loops depend on it.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
