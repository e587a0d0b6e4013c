/*
 * Times a table's own sorting against a bare std::sort over the same generated rows, once by a
 * text column and once by a real one. Each benchmark takes its row count from the registered
 * argument and builds its rows before the timed loop, so building them is not measured. The table
 * cases call sortBy and then sorted, while the last case repeats sorted alone and checks that the
 * returned storage stays at the same address.
 */
#include "core/components/sortable_table.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <random>

namespace brixo {
namespace {

struct Row {
    QString name;
    double amount;
    bool operator==(const Row&) const = default;
};

// The fixed seed gives equal rows for equal counts, so the table and the bare sort work on the
// same data.
std::vector<Row> makeRows(std::size_t count) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> amount(0, 10000);
    std::vector<Row> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("item %1").arg(random() % 100000), amount(random)});
    return rows;
}

// The benchmarks choose a column by its place in this list: 0 is the name, 1 the amount.
std::vector<SortableColumn<Row>> columns() {
    return {{"Name", [](const Row& r) { return SortValue(r.name); }},
            {"Amount", [](const Row& r) { return SortValue(r.amount); }, true}};
}

// A header tap on the amount column: one fresh sort of the copy per iteration.
void BM_TableSortByAmount(benchmark::State& state) {
    const auto rows = makeRows(std::size_t(state.range(0)));
    SortableTable<Row> table(columns(), 1, true);
    for (auto _ : state) {
        table.sortBy(1);
        benchmark::DoNotOptimize(table.sorted(rows).data());
    }
}

void BM_TableSortByName(benchmark::State& state) {
    const auto rows = makeRows(std::size_t(state.range(0)));
    SortableTable<Row> table(columns(), 0, true);
    for (auto _ : state) {
        table.sortBy(0);
        benchmark::DoNotOptimize(table.sorted(rows).data());
    }
}

// The same values under a bare std::sort of a copy, for comparison.
void BM_BareSortByAmount(benchmark::State& state) {
    const auto rows = makeRows(std::size_t(state.range(0)));
    for (auto _ : state) {
        auto copy = rows;
        std::sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) { return a.amount < b.amount; });
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_BareSortByName(benchmark::State& state) {
    const auto rows = makeRows(std::size_t(state.range(0)));
    for (auto _ : state) {
        // std::sort works in place, so each iteration needs a fresh copy; otherwise the second one
        // would sort rows already in order. The copying is timed too.
        auto copy = rows;
        std::sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
        benchmark::DoNotOptimize(copy.data());
    }
}

// A layout pass with unchanged rows: only the content hash is computed, the sorted copy is reused.
void BM_TableLayoutPassUnchanged(benchmark::State& state) {
    const auto rows = makeRows(std::size_t(state.range(0)));
    SortableTable<Row> table(columns(), 1, true);
    // This first call sorts before the timed loop starts, and its address is what the later calls
    // are compared with.
    const auto* first = table.sorted(rows).data();
    for (auto _ : state) {
        const auto* again = table.sorted(rows).data();
        if (again != first)
            state.SkipWithError("the sorted copy was rebuilt");
        benchmark::DoNotOptimize(again);
    }
}

BENCHMARK(BM_TableSortByAmount)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSortByAmount)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSortByName)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSortByName)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLayoutPassUnchanged)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brixo

BENCHMARK_MAIN();
