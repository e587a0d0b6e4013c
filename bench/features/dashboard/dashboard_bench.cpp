// One checkout on the year of sales with five payment methods and the dashboard shown: from the checkout's
// commit to the last dashboard feed's new value, against every dashboard query run once through the DAOs in
// the same run. With another tab shown instead (no feed read), it counts what the checkout delivers.
#include "data/daos/sales_fixture.h"
#include "features/dashboard/dashboard_providers.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace brixo;
using bench::SalesFixture;

constexpr qint64 todayNoon = SalesFixture::firstSecond + 200 * 86400 + 12 * 3600;
const QStringList methodIds{"cash", "card", "transfer", "vales", "cheque"};

struct DashboardOnSalesYear : bench::SalesYearCheckout {
    std::unique_ptr<DashboardProviders> dashboard;
    std::vector<ReportFeed*> feeds;
    std::map<ReportFeed*, int> deliveries;
    bool shown = false;

    DashboardOnSalesYear()
        : SalesYearCheckout(todayNoon - 3600) {
        // Five payment methods: the three built-in ones and two more.
        database->database().runSync([](Connection& c) {
            for (const char* id : {"vales", "cheque"})
                c.execute(
                    QStringLiteral("INSERT INTO payment_methods (id, label, sort_order) VALUES (?, ?, 9)"),
                    {QString::fromLatin1(id), QString::fromLatin1(id)});
        });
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
        fillCart();
        SalesYearCheckout::checkout(QDateTime::fromSecsSinceEpoch(todayNoon + 60), QStringLiteral("vales"));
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
        // The wait sleeps until an event comes, as the application's event loop does, rather than spinning
        // beside the database thread it waits for; the timer wakes it each millisecond, since not every
        // delivery's last step comes with an event of its own.
        QTimer wake;
        wake.start(1);
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
BENCHMARK(BM_CheckoutCommitToLastDashboardValue)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3));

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
// A fixed count, timed by the clock: the queries run on the database thread, and a minimum time counted
// this thread's CPU time, which the wait hardly uses, so the run went on for minutes.
BENCHMARK(BM_DashboardQueriesThroughDaos)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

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
BENCHMARK(BM_CheckoutWithAnotherTabShown)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
