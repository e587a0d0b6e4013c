// The stock table's search over 5,000 items: one keystroke's re-filter over the kept normalized texts,
// against a bare case-insensitive contains loop over the same five texts of every item.
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "features/reports/inventory_stock_item.h"

#include <QCoreApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace brixo;

// Builds the stock list once and times two ways of searching it in the same process. Each item is
// kept in three vectors under the same index: the item, its prepared search texts, and the plain
// strings those are compared with. The first benchmark hands items and prepared texts to
// filterStockItems, the second walks the plain strings itself, and both take their queries from
// the same alternating pair.
constexpr int itemCount = 5000;

const char* const names[] = {"Café en grano", "Leche entera", "Azúcar morena", "Pan de molde", "Té de jazmín"};

// Item 3, for example, is the ingredient "Pan de molde 3" with code COD-00003, stock 3 and unit
// kg; item 8 is a product with stock 1.
struct StockFixture {
    StockFixture() {
        // Set before the loop, because the label strings are built and stored there.
        setCurrentLanguage(AppLanguage::es);
        for (int i = 0; i < itemCount; ++i) {
            InventoryStockItem item;
            item.id = QStringLiteral("i%1").arg(i);
            item.entityType = i % 3 == 0 ? StockEntityType::ingredient : StockEntityType::product;
            item.name = QStringLiteral("%1 %2").arg(QLatin1String(names[i % 5])).arg(i);
            item.code = QStringLiteral("COD-%1").arg(i, 5, 10, QLatin1Char('0'));
            // Stock runs from 0 to 6 around the minimum of 3, so the list holds items below, at
            // and above it.
            item.stock = i % 7;
            item.stockMin = 3;
            item.unitCost = 1.5;
            if (item.entityType == StockEntityType::ingredient)
                item.unit = UnitType::kg;
            // The three pushes stay together: index i must mean the same item in all three
            // vectors.
            items.push_back(item);
            texts.push_back(stockSearchTexts(item));
            raw.push_back({item.name, item.code, label(item.entityType), item.unitLabel(), label(item.status())});
        }
    }

    std::vector<InventoryStockItem> items;
    std::vector<StockSearchTexts> texts;
    std::vector<std::array<QString, 5>> raw;
};

// Built on the first call, which both benchmarks make before their timed loop, so the building is
// not measured.
StockFixture& fixture() {
    static StockFixture built;
    return built;
}

// Two keystrokes in turn: "caf" then "cafe".
const QString queries[] = {QStringLiteral("caf"), QStringLiteral("cafe")};

void BM_StockSearchKeystroke(benchmark::State& state) {
    StockFixture& f = fixture();
    int turn = 0;
    for (auto _ : state) {
        InventoryStockFilterState filter;
        // Turn 0 takes "caf", turn 1 "cafe", turn 2 "caf" again, so the reported time is a mean
        // over both.
        filter.searchQuery = queries[turn++ % 2];
        auto passed = filterStockItems(f.items, f.texts, filter);
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BM_StockSearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_BareContainsLoop(benchmark::State& state) {
    StockFixture& f = fixture();
    int turn = 0;
    for (auto _ : state) {
        const QString& query = queries[turn++ % 2];
        std::vector<InventoryStockItem> passed;
        for (std::size_t i = 0; i < f.items.size(); ++i)
            for (const QString& text : f.raw[i])
                if (text.contains(query, Qt::CaseInsensitive)) {
                    passed.push_back(f.items[i]);
                    // Leaves the item's texts at the first match, so an item matching in two of
                    // them is added once.
                    break;
                }
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BM_BareContainsLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
