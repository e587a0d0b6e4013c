// Resident memory of a server PC's counter over 1,000 sales, driven through the point-of-sale models as the
// screen drives them: the shown cart's panel and its comandas follow the cart; each sale adds a coffee (sent
// to the bar, a recipe of milk) and a croissant, pays cash through the payment flow and goes on with the
// cart's next sale. The heap is tuned as the application's main tunes it.
//
// Counters: resident MiB after 100, 200, ... 1,000 sales (rss_mib_at_<n>) and the growth from the 200th to
// the 1,000th sale in per cent (growth_after_200_pct); the time is per sale.
#include "app/cart_pos_port.h"
#include "data/database/connection.h"
#include "data/database/heap_tuning.h"
#include "data/providers/currency_state.h"
#include "features/cart/active_cart_comandas_model.h"
#include "features/pos/cart_panel_model.h"
#include "features/pos/pos_payment_flow.h"
#include "features/pos/pos_services.h"
#include "features/pos/ticket_printer.h"
#include "support/cart_bench_services.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace brixo;

// A smoke run sells four times, sampling after each sale.
const int saleCount = bench::fixtureSize(1000, 4);
const int sampleEvery = bench::fixtureSize(100, 1);
// Must be a multiple of sampleEvery and no larger than saleCount. Otherwise no sample exists under
// this key, and the growth figure would divide by the map's default of 0.
const int settledAfter = bench::fixtureSize(200, 2);
const QString userId = QStringLiteral("bench-user");

// Builds the application on the first call, since BENCHMARK_MAIN creates none. The arguments are
// static because QCoreApplication keeps referring to them for its whole life. The heap is tuned
// before the application object makes its own allocations.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "pos_memory_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        keepFreedHeapForReuse();
        return new QCoreApplication(argc, argv);
    }();
    return *app;
}

// The second field of statm is the number of resident pages. With pages of 4,096 bytes, 25,600
// pages give 100 MiB. The result is 0 if the file cannot be opened.
double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.size() > 1 ? fields[1].toDouble() : 0;
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Stocks are large enough never to run out: 1,000 coffees use 150,000 ml of a milk stock of 1e12.
// The croissant has no area, so only the coffee is bound to the bar.
void seed(Connection& c) {
    c.transaction([&] {
        c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, 'Bench', 'x')"),
                  {userId});
        c.execute(QStringLiteral("INSERT INTO areas (id, name) VALUES ('bar', 'Barra')"));
        c.execute(
            QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, "
                           "unit) VALUES ('milk', 'Leche', 'LEC', 1, 1e12, 0, 'ml')"));
        c.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell, area_id) "
                                 "VALUES ('coffee', 'Café', 'CAF', 1000000000, 2.5, 'bar'), "
                                 "('croissant', 'Croissant', 'CRO', 1000000000, 1.8, NULL)"));
        c.execute(QStringLiteral("INSERT INTO product_ingredients (product_id, ingredient_id, quantity) "
                                 "VALUES ('coffee', 'milk', 150)"));
        c.execute(
            QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                           "VALUES ('turn', ?, strftime('%s'), 100)"),
            {userId});
    });
}

ProductViewModel product(const QString& id, double price, const std::optional<QString>& areaId) {
    ProductViewModel row;
    row.id = id;
    row.name = id;
    row.unitaryPriceSell = price;
    row.areaId = areaId;
    return row;
}

// A signed-in cashier's counter: the cart, the panel and comandas that follow it, and the payment flow.
struct Counter : bench::ServerBenchScope {
    // The members are built in this order and receive references to earlier ones: the cart needs
    // the taxes, the port needs the cart, and the services need the port and the printer.
    // Reordering them would pass on objects not yet constructed. The panel and flow come last, so
    // they are destroyed before what they point to.
    TaxState taxes{repositories};
    CurrencyState currencies{repositories};
    CartNotifier cart{bench::cartServicesOf(*this, taxes)};
    ActiveCartComandasModel cartComandas{cart, [this] { return repositories.comandasRepository(); }};
    RecordingTicketPrinter printer;
    CartPosPort port{cart};
    PosServices pos{port, repositories, auth, printer};
    CartPanelModel panel;
    PosPaymentFlow flow;
    // Ids, prices and areas repeat the seeded product rows, so a change in one place needs the
    // same change in the other.
    const ProductViewModel coffee = product(QStringLiteral("coffee"), 2.5, QStringLiteral("bar"));
    const ProductViewModel croissant = product(QStringLiteral("croissant"), 1.8, std::nullopt);
    int paid = 0;

    Counter() {
        // Seeding comes first because the sign-in and the turn below name rows it inserts.
        database.database().runSync(seed);
        signIn(UserViewModel{userId, QStringLiteral("Bench"), UserRole::cashier, {}, {}, {}});
        turns.setTurn(
            WorkingTurnViewModel{.id = QStringLiteral("turn"), .openedByUserId = userId, .initialCash = 100});
        panel.setCart(&cart);
        panel.setComandas(&cartComandas);
        panel.setSession(&auth);
        panel.setCurrencies(&currencies);
        flow.setServices(&pos);
        QObject::connect(&flow, &PosPaymentFlow::succeeded, [this] { ++paid; });
        // Stands in for the cashier: it confirms as soon as the flow asks, paying the exact total
        // in cash with no change.
        QObject::connect(&flow, &PosPaymentFlow::paymentDialogRequested, [this](double total) {
            flow.confirm(QVariantMap{{QStringLiteral("method"), QStringLiteral("Efectivo")},
                                     {QStringLiteral("amountPaid"), total},
                                     {QStringLiteral("change"), 0.0}});
        });
        waitUntil([this] { return cart.hasData(); });
    }

    // Runs the event loop in slices of up to 5 ms until the condition holds or 10 seconds have
    // passed. The condition is evaluated once more at the end, so the result is false only if it
    // still does not hold.
    static bool waitUntil(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // Makes one complete sale and returns false if a product cannot be added or the sale does not
    // finish in time. Success is judged against the count before the sale, as paid keeps rising
    // over the whole run.
    bool sell() {
        const int before = paid;
        for (const ProductViewModel* line : {&coffee, &croissant}) {
            if (!QCoro::waitFor(port.addToCart(*line)))
                return false;
        }
        flow.pay();
        // Payment alone is not enough: the cart's queue must be drained and the panel empty, so
        // that the next sale starts on an empty cart and no queued work runs on into it.
        return waitUntil(
            [&] { return paid > before && cart.queue().pending() == 0 && panel.lineCount() == 0; });
    }
};

void BM_ResidentMemoryOverSales(benchmark::State& state) {
    application();
    for (auto _ : state) {
        // One counter makes all the sales of an iteration, so whatever its models keep from sale
        // to sale shows up in the samples.
        Counter counter;
        QMap<int, double> samples;
        for (int sale = 1; sale <= saleCount; ++sale) {
            if (!counter.sell()) {
                state.SkipWithError(("sale " + std::to_string(sale) + " failed").c_str());
                return;
            }
            if (sale % sampleEvery == 0)
                samples.insert(sale, residentMiB());
        }
        for (auto it = samples.cbegin(); it != samples.cend(); ++it)
            state.counters["rss_mib_at_" + std::to_string(it.key())] = it.value();
        // For example, 80 MiB at the settled sample and 84 MiB at the last one give 5 per cent.
        state.counters["growth_after_200_pct"] =
            (samples.value(saleCount) - samples.value(settledAfter)) / samples.value(settledAfter) * 100.0;
    }
    state.SetItemsProcessed(state.iterations() * saleCount);
}
// The iteration count is fixed, as one iteration already covers the full series of sales.
BENCHMARK(BM_ResidentMemoryOverSales)->Iterations(bench::iterations(1))->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
