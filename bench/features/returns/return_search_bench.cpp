// The return dialog's sale search over the year of sales (100,000 sales): a keystroke to its 10 results,
// against the same statement (the joined, searched select of the 10 newest, then their line counts) by bare
// sqlite3 in the same run. Three texts: a sale number matching 11 sales, a seller's name matching 20,000, and
// a first letter matching every sale.
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_fixture.h"
#include "data/providers/user_list_state.h"
#include "features/returns/return_dialog_model.h"
#include "features/returns/return_services.h"
#include "support/bench_main.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

const char* const texts[] = {"sale-4242", "Usuario 3", "s"};

struct ReturnSearch : bench::SalesYearCheckout {
    ReturnSearch()
        : SalesYearCheckout(bench::SalesFixture::lastSecond) {
        dialog.setServices(&services);
        dialog.start();
    }

    // Types the text into an emptied search field and waits for its results.
    std::size_t search(const QString& text) {
        dialog.setSearchText(QString());
        dialog.setSearchText(text);
        if (dialog.searching()) {
            QEventLoop loop;
            QObject::connect(&dialog, &ReturnDialogModel::changed, &loop, [&] {
                if (!dialog.searching())
                    loop.quit();
            });
            loop.exec();
        }
        return std::size_t(dialog.results().size());
    }

    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    UserListState users{*database};
    ReturnServices services{*repositories, auth, *interceptor, users};
    ReturnDialogModel dialog;
};

ReturnSearch& scope() {
    static ReturnSearch* built = new ReturnSearch;
    return *built;
}

void BM_ReturnDialogSearchKeystroke(benchmark::State& state) {
    ReturnSearch& s = scope();
    const QString text = QString::fromLatin1(texts[state.range(0)]);
    std::size_t shown = 0;
    for (auto _ : state)
        shown = s.search(text);
    state.SetLabel(texts[state.range(0)]);
    state.counters["results"] = double(shown);
}

void BM_BareSqliteSameSearch(benchmark::State& state) {
    ReturnSearch& s = scope();
    bench::BareSqlite db(s.database->filePath(), "PRAGMA busy_timeout = 5000");
    const QByteArray select =
        bench::transactionsSelect("(sales.evidence LIKE ?1 OR users.name LIKE ?1 OR sales.id LIKE ?1)") +
        " LIMIT 10";
    sqlite3_stmt* list = db.prepare(select.constData());
    const std::string pattern = std::string("%") + texts[state.range(0)] + "%";
    std::size_t matches = 0;
    for (auto _ : state) {
        sqlite3_bind_text(list, 1, pattern.data(), int(pattern.size()), SQLITE_TRANSIENT);
        const auto rows = bench::readAll(list);
        matches = rows.size();
        const QHash<QString, qint64> counts = bench::lineCounts(sqlite3_db_handle(list), rows);
        benchmark::DoNotOptimize(counts);
    }
    state.SetLabel(texts[state.range(0)]);
    state.counters["matches"] = double(matches);
}

BENCHMARK(BM_ReturnDialogSearchKeystroke)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();
BENCHMARK(BM_BareSqliteSameSearch)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
