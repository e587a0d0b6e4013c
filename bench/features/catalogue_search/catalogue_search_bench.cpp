// The product search over 10,000 products with 3 recipe lines each: one keystroke's re-filter against a
// bare case-insensitive contains loop over the same names and codes, and the time from a stock reservation
// to the filtered list holding the new stock.
#include "data/database/connection.h"
#include "data/repositories/product_repository.h"
#include "features/catalogue_search/product_search_model.h"
#include "support/local_bench_scope.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace brixo;

constexpr int productCount = 10000;
constexpr int ingredientCount = 200;
constexpr int linesPerProduct = 3;

const char* const names[] = {"Café con leche", "Té verde", "Sándwich de jamón", "Jugo de naranja",
                             "Empanada"};

struct CatalogueFixture : bench::LocalBenchScope {
    CatalogueFixture() {
        insertIngredients(ingredientCount, 1, 1000000, QStringLiteral("g"));
        database.database().runSync([](Connection& connection) {
            connection.transaction([&] {
                for (int p = 0; p < productCount; ++p) {
                    connection.execute(
                        QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_buy, "
                                       "unitary_price_sell, created_at) VALUES (?, ?, ?, 100000, 1, 2, ?)"),
                        {QStringLiteral("p%1").arg(p), QStringLiteral("%1 %2").arg(names[p % 5]).arg(p),
                         QStringLiteral("PRD-%1").arg(p, 5, 10, QLatin1Char('0')), qint64(1700000000 + p)});
                    for (int l = 0; l < linesPerProduct; ++l)
                        connection.execute(QStringLiteral("INSERT INTO product_ingredients (product_id, "
                                                          "ingredient_id, quantity) VALUES (?, ?, 0.5)"),
                                           {QStringLiteral("p%1").arg(p),
                                            QStringLiteral("i%1").arg((p + l * 67) % ingredientCount)});
                }
            });
        });
        model.setRepositories(&repositories);
        QEventLoop loop;
        QObject::connect(&model, &CatalogueItemsModel::stateChanged, &loop, &QEventLoop::quit);
        loop.exec();
    }

    ProductSearchModel model;
};

CatalogueFixture& fixture() {
    static CatalogueFixture built;
    return built;
}

// Two keystrokes in turn: "caf" then "cafe".
const QString queries[] = {QStringLiteral("caf"), QStringLiteral("cafe")};

void BM_Keystroke_Search(benchmark::State& state) {
    ProductSearchModel& model = fixture().model;
    int turn = 0;
    for (auto _ : state) {
        model.setQuery(queries[turn++ % 2]);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["shown"] = double(model.rowCount());
    model.setQuery(QString());
}

void BM_Keystroke_BareContains(benchmark::State& state) {
    ProductSearchModel& model = fixture().model;
    std::vector<std::pair<QString, QString>> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.emplace_back(model.productAt(row).name, model.productAt(row).code);
    int turn = 0;
    std::vector<int> shown;
    for (auto _ : state) {
        const QString& query = queries[turn++ % 2];
        shown.clear();
        for (int i = 0; i < int(texts.size()); ++i)
            if (texts[std::size_t(i)].first.contains(query, Qt::CaseInsensitive) ||
                texts[std::size_t(i)].second.contains(query, Qt::CaseInsensitive))
                shown.push_back(i);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["shown"] = double(shown.size());
}

// From the write to the filtered list showing the product's new stock: the watch's query, the view models
// with their recipes and the re-filter.
void BM_EmissionAfterReservation(benchmark::State& state) {
    CatalogueFixture& catalogue = fixture();
    ProductSearchModel& model = catalogue.model;
    model.setQuery(QStringLiteral("cafe"));
    const auto repository = catalogue.repositories.productRepository();
    for (auto _ : state) {
        QEventLoop loop;
        bool emitted = false;
        const auto shown = [&] {
            emitted = true;
            loop.quit();
        };
        // The list updates the changed row in place; a reset is the other way it can follow.
        const auto changed = QObject::connect(&model, &QAbstractItemModel::dataChanged, &loop, shown);
        const auto reset = QObject::connect(&model, &QAbstractItemModel::modelReset, &loop, shown);
        // The wait runs the event loop too, so the list may have followed before it returns.
        const bool reserved = QCoro::waitFor(repository->reserveStock(QStringLiteral("p0"), 1));
        benchmark::DoNotOptimize(reserved);
        if (!emitted)
            loop.exec();
        QObject::disconnect(changed);
        QObject::disconnect(reset);
    }
    state.counters["shown"] = double(model.rowCount());
    model.setQuery(QString());
}

BENCHMARK(BM_Keystroke_Search)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_BareContains)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmissionAfterReservation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
