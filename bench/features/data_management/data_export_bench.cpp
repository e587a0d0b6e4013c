// The transactions data set of the year of sales (100,000 sales): the repository read alone; the cells
// built from its rows; the CSV text and the XLSX bytes of those cells; and the read, cells and CSV text in a
// row as the export runs them. Each with the peak memory it adds.
#include "core/export/csv_exporter.h"
#include "core/export/xls_exporter.h"
#include "data/daos/sales_fixture.h"
#include "data/repositories/sales_repository.h"
#include "features/data_management/data_set_tables.h"
#include "support/bench_main.h"
#include "support/peak_memory.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;
using bench::peakMiB;
using bench::resetPeak;

bench::SalesYearCheckout& year() {
    static auto* built = new bench::SalesYearCheckout(bench::SalesFixture::lastSecond);
    return *built;
}

std::vector<TransactionItem> readTransactions() {
    return QCoro::waitFor(year().repositories->salesRepository()->getTransactions());
}

// Runs the step once per iteration and counts the peak memory it adds above what was resident before it.
template <class Step> void measure(benchmark::State& state, Step step) {
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const double baseline = peakMiB();
        step();
        peak = std::max(peak, peakMiB() - baseline);
    }
    state.counters["peak_added_MiB"] = peak;
}

void BM_RepositoryReadAlone(benchmark::State& state) {
    // The first read after the copy's opening also fills the page cache.
    std::size_t rows = readTransactions().size();
    measure(state, [&] { rows = readTransactions().size(); });
    state.counters["rows"] = double(rows);
}

void BM_Cells(benchmark::State& state) {
    const std::vector<TransactionItem> read = readTransactions();
    measure(state, [&] { benchmark::DoNotOptimize(transactionsDataSet(read).rows.size()); });
}

void BM_CsvText(benchmark::State& state) {
    const DataSet cells = transactionsDataSet(readTransactions());
    qsizetype size = 0;
    measure(state, [&] { size = CsvExporter::exportTable(cells.headers, cells.rows).size(); });
    state.counters["MiB_of_text"] = double(size) * 2 / (1024.0 * 1024.0);
}

void BM_XlsxBytes(benchmark::State& state) {
    const DataSet cells = transactionsDataSet(readTransactions());
    qsizetype size = 0;
    measure(state, [&] { size = XlsExporter::build(cells.headers, cells.rows).size(); });
    state.counters["MiB_written"] = double(size) / (1024.0 * 1024.0);
}

void BM_ReadCellsAndCsvText(benchmark::State& state) {
    measure(state, [] {
        const DataSet cells =
            QCoro::waitFor(readDataSet(QStringLiteral("transactions"), *year().repositories));
        benchmark::DoNotOptimize(CsvExporter::exportTable(cells.headers, cells.rows).size());
    });
}

BENCHMARK(BM_RepositoryReadAlone)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0))->UseRealTime();
BENCHMARK(BM_Cells)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0))->UseRealTime();
BENCHMARK(BM_CsvText)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0))->UseRealTime();
BENCHMARK(BM_XlsxBytes)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3))->UseRealTime();
BENCHMARK(BM_ReadCellsAndCsvText)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0))->UseRealTime();

} // namespace

// The cells' dates take the time zone and the exporters' texts the language of a Qt application.
int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
