// The customers search over 10,000 customers: one keystroke to the filtered list, and its filter step
// (over the names folded once per delivery) against a bare case-insensitive contains loop over the same
// names.
#include "core/components/name_search_list_model.h"
#include "core/components/search_query.h"
#include "core/formatting/text_normalizer.h"
#include "data/database/connection.h"
#include "features/customers/customers_list_model.h"
#include "support/local_bench_scope.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

constexpr int customerCount = 10000;

// Customer c takes names[c % 5] followed by c, so 2,000 of the 10,000 are called José.
const char* const names[] = {"José Pérez", "María Gómez", "Ana López", "Luis Martínez", "Carmen Ruiz"};

struct CustomersFixture : bench::LocalBenchScope {
    CustomersFixture() {
        database.database().runSync([](Connection& connection) {
            connection.transaction([&] {
                for (int c = 0; c < customerCount; ++c)
                    connection.execute(
                        QStringLiteral("INSERT INTO customers (id, name, created_at) VALUES (?, ?, ?)"),
                        {QStringLiteral("c%1").arg(c), QStringLiteral("%1 %2").arg(names[c % 5]).arg(c),
                         qint64(1700000000 + c)});
            });
        });
        model.setSearch(&search);
        QEventLoop loop;
        // Connected before setRepositories() starts the load, so its end is not missed. That end
        // has to arrive while the loop runs, because a quit() before exec() has no effect.
        QObject::connect(&model, &LiveListModel::stateChanged, &loop, [&] {
            if (!model.loading())
                loop.quit();
        });
        model.setRepositories(&repositories);
        loop.exec();
        // Repeats the formula of the inserts, so both lists hold the names in the database, and
        // the same index means the same customer in each.
        for (int c = 0; c < customerCount; ++c) {
            plainNames.append(QStringLiteral("%1 %2").arg(names[c % 5]).arg(c));
            foldedNames.append(TextNormalizer::normalize(plainNames.back()));
        }
    }

    // Declared before the model that is given its address, so it is destroyed after it.
    SearchQuery search;
    CustomersListModel model;
    QStringList plainNames;
    QStringList foldedNames;
};

// Built on the first call, which has to come after main has made the application object, because
// the constructor runs an event loop. The benchmarks call it before their timed loops.
CustomersFixture& fixture() {
    static CustomersFixture built;
    return built;
}

// Two keystrokes in turn.
const QString queries[] = {QStringLiteral("jos"), QStringLiteral("jose")};

void BM_Keystroke_FilteredList(benchmark::State& state) {
    CustomersFixture& customers = fixture();
    int turn = 0;
    for (auto _ : state) {
        // No event loop runs between the new text and rowCount(), so this measures what setText()
        // does before it returns. Alternating the two queries makes each iteration a real change
        // of text.
        customers.search.setText(queries[turn++ % 2]);
        benchmark::DoNotOptimize(customers.model.rowCount());
    }
    state.counters["shown"] = double(customers.model.rowCount());
    // The fixture is shared, so the search is emptied again for whatever runs next.
    customers.search.clear();
}

// Works on the prepared list alone, without model or signals, to separate the matching from the
// rest of a keystroke.
void BM_Keystroke_FilterStep(benchmark::State& state) {
    const QStringList& folded = fixture().foldedNames;
    int turn = 0;
    std::vector<int> shown;
    for (auto _ : state) {
        shown = rowsMatching(folded, queries[turn++ % 2]);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["shown"] = double(shown.size());
}

// Qt::CaseInsensitive ignores case but not accents: "jos" finds "José Pérez 0" and "jose" does
// not. The shown counter holds the result of the last query run.
void BM_Keystroke_BareContains(benchmark::State& state) {
    const QStringList& plain = fixture().plainNames;
    int turn = 0;
    std::vector<int> shown;
    for (auto _ : state) {
        const QString& query = queries[turn++ % 2];
        // clear() keeps the vector's memory, so later iterations do not pay for growing it again.
        shown.clear();
        for (int i = 0; i < plain.size(); ++i)
            if (plain[i].contains(query, Qt::CaseInsensitive))
                shown.push_back(i);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["shown"] = double(shown.size());
}

BENCHMARK(BM_Keystroke_FilteredList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_FilterStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_BareContains)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
