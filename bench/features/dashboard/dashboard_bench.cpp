// One checkout on the year of sales with five payment methods and the dashboard shown: from the checkout's
// commit to the last dashboard feed's new value, against every dashboard query run once through the DAOs in
// the same run. With another tab shown instead (no feed read), it counts what the checkout delivers.
#include "data/app_database/app_database.h"
#include "data/daos/sales_fixture.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sales_repository.h"
#include "features/dashboard/dashboard_providers.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace brixo;
using bench::SalesFixture;

const QString cartId = QStringLiteral("bench-cart");
const QString turnId = QStringLiteral("bench-turn");
constexpr qint64 todayNoon = SalesFixture::firstSecond + 200 * 86400 + 12 * 3600;
constexpr int cartLines = 4;
const QStringList methodIds{"cash", "card", "transfer", "vales", "cheque"};

struct DashboardOnSalesYear {
    QTemporaryDir directory;
    std::unique_ptr<AppDatabase> database;
    OperationModeHolder mode;
    SignedInUserHolder acting;
    std::unique_ptr<AuditService> audit;
    std::unique_ptr<SyncInterceptor> interceptor;
    std::unique_ptr<RepositoryProviders> repositories;
    std::unique_ptr<DashboardProviders> dashboard;
    std::vector<ReportFeed*> feeds;
    std::map<ReportFeed*, int> deliveries;
    QString preSaleId = QStringLiteral("bench-ps");
    bool shown = false;

    DashboardOnSalesYear() {
        QFile::copy(bench::salesFixture().filePath, directory.filePath(AppDatabase::fileName));
        database = std::make_unique<AppDatabase>(directory.path());
        database->database().runSync([this](Connection& c) {
            c.execute(
                QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                               "VALUES (?, 'user-0', ?, 0)"),
                {turnId, todayNoon - 3600});
            c.execute(
                QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, 'user-0', 'Mesa')"),
                {cartId});
            c.execute(QStringLiteral(
                          "INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
                      {preSaleId, cartId});
            for (const char* id : {"vales", "cheque"})
                c.execute(QStringLiteral("INSERT INTO payment_methods (id, label, sort_order) VALUES (?, ?, 9)"),
                          {QString::fromLatin1(id), QString::fromLatin1(id)});
        });
        mode.setMode(SyncOperationMode::local);
        audit = std::make_unique<AuditService>(*database, acting);
        interceptor = std::make_unique<SyncInterceptor>(*database, *audit, mode);
        repositories = std::make_unique<RepositoryProviders>(*database, *interceptor, mode);
        dashboard = std::make_unique<DashboardProviders>(
            *repositories, nullptr, [] { return QDateTime::fromSecsSinceEpoch(todayNoon); });
        feeds = {&dashboard->todayKpisProvider, &dashboard->historicalSalesProvider,
                 &dashboard->topProductsProvider, &dashboard->stockAlertsProvider};
        for (const QString& id : methodIds)
            feeds.push_back(&dashboard->historicalPaymentMethodProvider(id));
        for (ReportFeed* feed : feeds) {
            deliveries[feed] = 0;
            QObject::connect(feed, &ReportFeed::changed, [this, feed] {
                if (!feed->loading())
                    ++deliveries[feed];
            });
        }
        show(true);
    }
    ~DashboardOnSalesYear() { show(false); }

    void show(bool visible) {
        if (visible == shown)
            return;
        shown = visible;
        for (ReportFeed* feed : feeds)
            visible ? feed->acquire() : feed->release();
        waitQuiet(500);
    }

    void waitQuiet(int quietMs) {
        QElapsedTimer quiet;
        quiet.start();
        auto last = deliveries;
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (deliveries != last) {
                last = deliveries;
                quiet.restart();
            }
        }
    }

    void checkout() {
        database->database().runSync([](Connection& c) {
            for (int line = 0; line < cartLines; ++line)
                c.execute(
                    QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) "
                                   "VALUES (?, ?, ?, 1)"),
                    {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId,
                     QStringLiteral("product-%1").arg(line)});
        });
        CheckoutRequest request{cartId, preSaleId, {}};
        NewSale& sale = request.sale;
        sale.createdAt = QDateTime::fromSecsSinceEpoch(todayNoon + 60);
        for (int line = 0; line < cartLines; ++line)
            sale.items.push_back({.productId = QStringLiteral("product-%1").arg(line),
                                  .quantity = 1,
                                  .price = 2.5,
                                  .total = 2.5});
        sale.paymentMethod = QStringLiteral("vales");
        sale.servedByUserId = QStringLiteral("user-0");
        sale.subtotal = sale.total = sale.amountPaid = 2.5 * cartLines;
        sale.workingTurnId = turnId;
        auto run = [](std::shared_ptr<SalesRepository> sales, CheckoutRequest r) -> QCoro::Task<QString> {
            co_return (co_await sales->checkout(std::move(r), {})).preSaleId;
        };
        preSaleId = QCoro::waitFor(run(repositories->salesRepository(), std::move(request)));
    }

    // What one checkout makes each feed deliver.
    std::map<ReportFeed*, int> deliveriesPerCheckout() {
        const auto before = deliveries;
        checkout();
        waitQuiet(1000);
        std::map<ReportFeed*, int> perCheckout;
        for (const auto& [feed, count] : deliveries)
            if (count > before.at(feed))
                perCheckout[feed] = count - before.at(feed);
        return perCheckout;
    }

    void waitFor(const std::map<ReportFeed*, int>& before, const std::map<ReportFeed*, int>& expected) {
        const auto done = [&] {
            for (const auto& [feed, count] : expected)
                if (deliveries[feed] - before.at(feed) < count)
                    return false;
            return true;
        };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
};

void BM_CheckoutCommitToLastDashboardValue(benchmark::State& state) {
    DashboardOnSalesYear year;
    const auto expected = year.deliveriesPerCheckout();
    state.counters["feeds_delivering"] = double(expected.size());
    for (auto _ : state) {
        const auto before = year.deliveries;
        year.checkout();
        QElapsedTimer settle;
        settle.start();
        year.waitFor(before, expected);
        state.SetIterationTime(double(settle.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CheckoutCommitToLastDashboardValue)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The dashboard's queries, each once: today's summary and best sellers, both histories, the products and the
// ingredients.
void BM_DashboardQueriesThroughDaos(benchmark::State& state) {
    DashboardOnSalesYear year;
    const ReportRange today = DashboardProviders::todayWindow(QDateTime::fromSecsSinceEpoch(todayNoon));
    AppDatabase& d = *year.database;
    for (auto _ : state)
        d.database().runSync([&](Connection& c) {
            benchmark::DoNotOptimize(d.salesDao().getSalesSummary(c, today));
            benchmark::DoNotOptimize(d.salesDao().getSalesByDay(c, {}));
            benchmark::DoNotOptimize(d.salesDao().getSalesByDayByPaymentMethod(c, {}));
            benchmark::DoNotOptimize(d.salesDao().getTopProducts(c, today, 5));
            benchmark::DoNotOptimize(d.productsDao().getProductsWithIngredients(c));
            benchmark::DoNotOptimize(d.ingredientsDao().getAll(c));
        });
}
BENCHMARK(BM_DashboardQueriesThroughDaos)->Unit(benchmark::kMillisecond)->MinTime(3);

// Another tab shows: the checkout makes no dashboard feed deliver.
void BM_CheckoutWithAnotherTabShown(benchmark::State& state) {
    DashboardOnSalesYear year;
    year.show(false);
    int delivered = 0;
    for (auto _ : state) {
        const auto before = year.deliveries;
        year.checkout();
        state.PauseTiming();
        year.waitQuiet(200);
        for (const auto& [feed, count] : year.deliveries)
            delivered += count - before.at(feed);
        state.ResumeTiming();
    }
    state.counters["dashboard_deliveries"] = double(delivered);
}
BENCHMARK(BM_CheckoutWithAnotherTabShown)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
