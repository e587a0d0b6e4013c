// One checkout on the year of sales with every report feed shown for a 30-day range: from the checkout's
// commit to the last feed's new value, against the report queries that checkout makes run again, run once
// each through the DAOs in the same run. It also prints how often each feed's watch delivered per checkout.
#include "data/daos/sales_fixture.h"
#include "data/providers/app_language_state.h"
#include "features/reports/report_providers.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

using namespace brixo;
using bench::SalesFixture;

constexpr qint64 rangeStart = SalesFixture::firstSecond + 180 * 86400;
constexpr qint64 rangeEnd = rangeStart + 29 * 86400; // the last day at 00:00, as the picker gives it

QStringList feedNames() {
    return {"salesReportProvider",
            "profitReportProvider",
            "topProductsReportProvider",
            "topCustomersReportProvider",
            "salesByTurnProvider",
            "salesByWeekdayProvider",
            "expensesByCategoryProvider",
            "returnsSummaryProvider",
            "deadStockProvider",
            "salesGrowthProvider",
            "customerStatsProvider",
            "profitTrendProvider",
            "salesTrendProvider",
            "inventoryValuationProvider",
            "inventoryStockItemsProvider",
            "lowStockReportProvider",
            "overstockReportProvider",
            "negativeMarginReportProvider",
            "customerCountProvider",
            "supplierCountProvider",
            "activeUserCountProvider",
            "salesConcentrationProvider",
            "breakEvenDataProvider",
            "salesProjectionProvider",
            "filteredInventoryStockItemsProvider"};
}

// The report query behind each feed that watches the database itself, run once through its DAO.
using DaoQuery = std::function<void(AppDatabase&, Connection&, const ReportRange&)>;
std::map<QString, DaoQuery> daoQueries() {
    return {
        {"salesReportProvider", [](AppDatabase& d, Connection& c,
                                   const ReportRange& r) { (void)d.salesDao().getSalesSummary(c, r); }},
        {"profitReportProvider", [](AppDatabase& d, Connection& c,
                                    const ReportRange& r) { (void)d.salesDao().getProfitReport(c, r); }},
        {"topProductsReportProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) {
             (void)d.salesDao().getTopProducts(c, r, 10);
         }},
        {"topCustomersReportProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) {
             (void)d.salesDao().getTopCustomers(c, r, 10);
         }},
        {"salesByTurnProvider", [](AppDatabase& d, Connection& c,
                                   const ReportRange& r) { (void)d.salesDao().getSalesByTurn(c, r); }},
        {"salesByWeekdayProvider", [](AppDatabase& d, Connection& c,
                                      const ReportRange& r) { (void)d.salesDao().getSalesByWeekday(c, r); }},
        {"expensesByCategoryProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) {
             (void)d.expensesDao().getExpensesByCategory(c, r.startDate, r.endDate);
         }},
        {"returnsSummaryProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) {
             (void)d.returnsDao().getReturnsSummary(c, r.startDate, r.endDate);
         }},
        {"deadStockProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) { (void)d.salesDao().getDeadStock(c, r); }},
        {"salesGrowthProvider", [](AppDatabase& d, Connection& c,
                                   const ReportRange& r) { (void)d.salesDao().watchSalesGrowth(r)(c); }},
        {"customerStatsProvider", [](AppDatabase& d, Connection& c,
                                     const ReportRange& r) { (void)d.salesDao().getCustomerStats(c, r); }},
        {"profitTrendProvider", [](AppDatabase& d, Connection& c,
                                   const ReportRange& r) { (void)d.salesDao().getProfitByDay(c, r); }},
        {"salesTrendProvider",
         [](AppDatabase& d, Connection& c, const ReportRange& r) { (void)d.salesDao().getSalesByDay(c, r); }},
        {"inventoryValuationProvider",
         [](AppDatabase& d, Connection& c, const ReportRange&) {
             (void)d.salesDao().getInventoryValuation(c);
         }},
    };
}

// A copy of the sales year with an open turn and a cart, every report feed read for the 30-day range.
struct ReportsOnSalesYear : bench::SalesYearCheckout {
    std::unique_ptr<AppLanguageState> language;
    std::unique_ptr<ReportProviders> reports;
    std::map<QString, int> deliveries;

    ReportsOnSalesYear()
        : SalesYearCheckout(rangeStart) {
        language = std::make_unique<AppLanguageState>(*repositories);
        reports = std::make_unique<ReportProviders>(*repositories, *language);
        reports->range()->setRange(std::optional(QDateTime::fromSecsSinceEpoch(rangeStart)),
                                   std::optional(QDateTime::fromSecsSinceEpoch(rangeEnd)));
        for (const QString& name : feedNames()) {
            ReportFeed* feed = reports->feed(name);
            deliveries[name] = 0;
            QObject::connect(feed, &ReportFeed::changed, [this, name, feed] {
                if (!feed->loading())
                    ++deliveries[name];
            });
            feed->acquire();
        }
        waitQuiet(500);
    }

    ~ReportsOnSalesYear() {
        for (const QString& name : feedNames())
            reports->feed(name)->release();
    }

    // Runs the event loop until nothing was delivered for `quietMs`.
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
        SalesYearCheckout::checkout(QDateTime::fromSecsSinceEpoch(rangeStart + 10 * 86400 + 3600),
                                    QStringLiteral("cash"));
    }

    // Until every feed has delivered as many times as `expected` says, for one checkout.
    void waitFor(const std::map<QString, int>& before, const std::map<QString, int>& expected) {
        const auto done = [&] {
            for (const auto& [name, count] : expected)
                if (deliveries[name] - before.at(name) < count)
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

// What one checkout makes each feed deliver, measured once.
std::map<QString, int> deliveriesPerCheckout(ReportsOnSalesYear& year) {
    year.fillCart();
    const auto before = year.deliveries;
    year.checkout();
    year.waitQuiet(1000);
    std::map<QString, int> perCheckout;
    for (const auto& [name, count] : year.deliveries)
        if (count > before.at(name))
            perCheckout[name] = count - before.at(name);
    return perCheckout;
}

void BM_CheckoutCommitToLastReport(benchmark::State& state) {
    ReportsOnSalesYear year;
    const std::map<QString, int> expected = deliveriesPerCheckout(year);
    for (const QString& name : feedNames())
        std::fprintf(stderr, "%-38s %d\n", qPrintable(name), expected.count(name) ? expected.at(name) : 0);
    for (auto _ : state) {
        year.fillCart();
        const auto before = year.deliveries;
        year.checkout();
        QElapsedTimer settle;
        settle.start();
        year.waitFor(before, expected);
        state.SetIterationTime(double(settle.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CheckoutCommitToLastReport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3));

// One checkout with the recommendations live: how many lists it makes and their time, against the same
// checkout's settle time.
void BM_CheckoutRecommendationEvaluations(benchmark::State& state) {
    ReportsOnSalesYear year;
    RecommendationsFeed& cards = year.reports->recommendationsProvider;
    cards.acquire();
    year.waitQuiet(500);
    const std::map<QString, int> expected = deliveriesPerCheckout(year);
    double settleNs = 0;
    double evaluationNs = 0;
    int evaluations = 0;
    int checkouts = 0;
    for (auto _ : state) {
        year.fillCart();
        const auto before = year.deliveries;
        const int evaluationsBefore = cards.evaluations();
        const qint64 nanosBefore = cards.evaluationNanos();
        year.checkout();
        QElapsedTimer settle;
        settle.start();
        year.waitFor(before, expected);
        settleNs += double(settle.nsecsElapsed());
        evaluations += cards.evaluations() - evaluationsBefore;
        evaluationNs += double(cards.evaluationNanos() - nanosBefore);
        ++checkouts;
        state.SetIterationTime(double(settle.nsecsElapsed()) / 1e9);
    }
    state.counters["evaluations"] = double(evaluations) / checkouts;
    state.counters["evaluation_ms"] = evaluationNs / checkouts / 1e6;
    state.counters["share_pct"] = 100 * evaluationNs / settleNs;
    cards.release();
}
BENCHMARK(BM_CheckoutRecommendationEvaluations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3));

// The queries of the feeds a checkout makes deliver, each run once through its DAO on the worker.
void BM_SameReportQueriesThroughDaos(benchmark::State& state) {
    ReportsOnSalesYear year;
    const std::map<QString, int> expected = deliveriesPerCheckout(year);
    const ReportRange range = year.reports->range()->reportRange();
    std::vector<DaoQuery> queries;
    for (const auto& [name, query] : daoQueries())
        if (expected.count(name))
            queries.push_back(query);
    state.counters["queries"] = double(queries.size());
    AppDatabase& database = *year.database;
    for (auto _ : state)
        database.database().runSync([&](Connection& c) {
            for (const DaoQuery& query : queries)
                query(database, c, range);
        });
}
// A fixed count, timed by the clock: the queries run on the database thread, whose time a minimum time
// counted on this one would not see.
BENCHMARK(BM_SameReportQueriesThroughDaos)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
