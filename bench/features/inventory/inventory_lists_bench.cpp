// The inventory's stock lists over 100,000 movements, 10,000 products (1,000 with a photo) and 1,000
// ingredients:
// - a waste write (one "out" movement) to the updated movement list: the watch, the join with every item
//   name and the table; against the bare movement watch delivering the same write's list;
// - over 20,000 waste records, a search keystroke to the new list in the table, typing "harina 1" and
//   deleting it again one character at a time.
#include "core/list_filters/list_filters.h"
#include "data/converters/images_list_converter.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/stock_movement_repository.h"
#include "features/mermas/merma_form_services.h"
#include "features/mermas/mermas_model.h"
#include "features/stocks/stock_movements_model.h"
#include "support/bench_main.h"
#include "support/server_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

// A fiftieth of each on a smoke run.
const int movementCount = bench::fixtureSize(100'000, 2'000);
const int productCount = bench::fixtureSize(10'000, 200);
// Products p0 up to this count carry the photo and the rest have NULL images; it must not exceed
// productCount for the share to hold.
const int productsWithPhoto = bench::fixtureSize(1'000, 20);
const int ingredientCount = bench::fixtureSize(1'000, 20);
const int mermaCount = bench::fixtureSize(20'000, 400);
constexpr qint64 firstCreated = 1704067200;

// Fills 48 KiB with a fixed pattern, so each run stores the same bytes. The values start 7, 38, 69
// and repeat every 256 bytes. The loop writes every byte, which is why the buffer can start
// uninitialized.
QByteArray photo() {
    QByteArray image(48 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    return ImagesListConverter::toSql({image});
}

void seedItems(Connection& c) {
    c.execute("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')");
    // The photo is converted once, and the same value is bound for each product that has one.
    const QByteArray images = photo();
    for (int p = 0; p < productCount; ++p)
        c.execute("INSERT INTO products (id, name, code, stock, images) VALUES (?, ?, ?, 1000000000, ?)",
                  {QStringLiteral("p%1").arg(p), QStringLiteral("Producto %1").arg(p),
                   QStringLiteral("C%1").arg(p), p < productsWithPhoto ? SqlValue(images) : SqlValue()});
    for (int i = 0; i < ingredientCount; ++i)
        c.execute(
            "INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit) "
            "VALUES (?, ?, ?, 0, 1000000000, 0, 'kg')",
            {QStringLiteral("i%1").arg(i), QStringLiteral("Harina %1").arg(i), QStringLiteral("I%1").arg(i)});
}

// Even movements belong to products and odd ones to ingredients. Both item counts are even, so
// only even products and odd ingredients get movements: in a full run 10 for each of 5,000
// products and 100 for each of 500 ingredients. Movement 10,002, for example, is an "in_" of 7 for
// p2 with the reason "Ajuste 2".
void seedMovements(Connection& c) {
    const char* types[] = {"in_", "out", "adjustment"};
    for (int m = 0; m < movementCount; ++m) {
        const bool product = m % 2 == 0;
        c.execute("INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, quantity, reason, "
                  "user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, 'u', ?)",
                  {QStringLiteral("m%1").arg(m), QString::fromLatin1(product ? "product" : "ingredient"),
                   product ? QStringLiteral("p%1").arg(m % productCount)
                           : QStringLiteral("i%1").arg(m % ingredientCount),
                   QString::fromLatin1(types[m % 3]), double(m % 7 + 1),
                   QStringLiteral("Ajuste %1").arg(m % 50), firstCreated + m});
    }
}

// Every third waste is for a product, the others for ingredients, and only every fourth has a
// description. Waste 12, for example, is 3 units of p12, damaged, with "Lote 12"; waste 13 is 4
// units of i13, expired, with a NULL description.
void seedMermas(Connection& c) {
    const char* reasons[] = {"damaged", "expired", "theft", "spoilage", "measurement", "other"};
    for (int m = 0; m < mermaCount; ++m) {
        const bool product = m % 3 == 0;
        c.execute("INSERT INTO mermas (id, entity_type, entity_id, reason, quantity, description, user_id, "
                  "created_at) VALUES (?, ?, ?, ?, ?, ?, 'u', ?)",
                  {QStringLiteral("w%1").arg(m), QString::fromLatin1(product ? "product" : "ingredient"),
                   product ? QStringLiteral("p%1").arg(m % productCount)
                           : QStringLiteral("i%1").arg(m % ingredientCount),
                   QString::fromLatin1(reasons[m % 6]), double(m % 5 + 1),
                   m % 4 == 0 ? SqlValue(QStringLiteral("Lote %1").arg(m % 100)) : SqlValue(),
                   firstCreated + m});
    }
}

// Seeds on the first call and hands the same scope to each benchmark, so movements written by one
// are still there for the next. Code using it must count from the current size, not from
// movementCount. The scope is never deleted, so its destructor does not run after main's
// application object is gone.
bench::ServerBenchScope& scope() {
    static bench::ServerBenchScope* built = [] {
        auto* s = new bench::ServerBenchScope;
        s->database.database().runSync([](Connection& c) {
            c.transaction([&] {
                seedItems(c);
                seedMovements(c);
                seedMermas(c);
            });
        });
        // Signs in as the user that seedItems inserted; the movements and wastes carry the same
        // id.
        s->signIn(UserViewModel{.id = "u", .name = "Ana", .role = UserRole::manager});
        return s;
    }();
    return *built;
}

// Waits until the condition holds after one of the object's signals.
template <class Object, class Signal, class Done> void waitFor(Object& object, Signal signal, Done done) {
    // The awaited change may have arrived before this call, and then no later signal might come to
    // end the loop.
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(&object, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

// The record and the call are made before the await: GCC 12 destroys temporaries made inside a co_await
// expression twice.
QCoro::Task<> writeWaste(std::shared_ptr<MermaRepository> mermas, int n) {
    // Successive writes go through i0, i1, i2 and so on, wrapping at ingredientCount. The quantity
    // of 0.01 is tiny beside the seeded stock of 1,000,000,000.
    NewMerma merma{.entityType = StockEntityType::ingredient,
                   .entityId = QStringLiteral("i%1").arg(n % ingredientCount),
                   .reason = MermaReason::damaged,
                   .quantity = 0.01,
                   .userId = QStringLiteral("u")};
    QCoro::Task<QString> creating = mermas->createMerma(std::move(merma));
    (void)co_await std::move(creating);
}

void BM_WasteWriteToMovementList(benchmark::State& state) {
    bench::ServerBenchScope& s = scope();
    StockMovementsFilter filter;
    StockMovementsModel movements;
    movements.setFilter(&filter);
    movements.setRepositories(&s.repositories);
    waitFor(movements, &StockMovementsModel::stateChanged, [&] { return !movements.loading(); });
    const auto mermas = s.repositories.mermaRepository();
    int n = 0;
    for (auto _ : state) {
        // Read before the write, because awaiting the write runs the event loop and the new list
        // may be shown by the time it returns.
        const std::size_t expected = movements.shown().size() + 1;
        QCoro::waitFor(writeWaste(mermas, n++));
        waitFor(movements, &StockMovementsModel::stateChanged,
                [&] { return movements.shown().size() == expected; });
    }
    state.counters["rows"] = double(movements.shown().size());
}

// The same write delivered by the movement watch alone: no names, no table.
void BM_BareMovementWatch(benchmark::State& state) {
    bench::ServerBenchScope& s = scope();
    // Declared before the watch handle, as is the counter, so both outlive the watch whose
    // callback uses them.
    QObject receiver;
    std::size_t delivered = 0;
    WatchHandle watch = s.repositories.stockMovementRepository()->watchAllMovements({}).listen(
        [&](std::vector<StockMovement> list) { delivered = list.size(); }, &receiver);
    QEventLoop first;
    // Zero stands for "nothing delivered yet", which works because the seeded movement list is not
    // empty. The first delivery is thus kept out of the timed loop.
    while (delivered == 0)
        first.processEvents(QEventLoop::WaitForMoreEvents);
    const auto mermas = s.repositories.mermaRepository();
    int n = 0;
    for (auto _ : state) {
        const std::size_t expected = delivered + 1;
        QCoro::waitFor(writeWaste(mermas, n++));
        QEventLoop loop;
        // The count is tested before blocking, since the list may have come in while the write was
        // awaited; waiting for more events then could hang.
        while (delivered < expected)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["rows"] = double(delivered);
}

void BM_WasteSearchKeystroke(benchmark::State& state) {
    bench::ServerBenchScope& s = scope();
    MermasFilter filter;
    MermasModel mermas;
    mermas.setFilter(&filter);
    mermas.setRepositories(&s.repositories);
    waitFor(mermas, &MermasModel::stateChanged, [&] { return !mermas.loading(); });
    // Eight strings grow the query and eight shrink it to empty, so the wrap from the last to the
    // first starts again from an unfiltered list. A run of 32 iterations goes through the sequence
    // twice.
    const QStringList typed{"h",       "ha",     "har",   "hari", "harin", "harina", "harina ", "harina 1",
                            "harina ", "harina", "harin", "hari", "har",   "ha",     "h",       ""};
    qsizetype next = 0;
    double shown = 0;
    for (auto _ : state) {
        filter.setSearchQuery(typed[next]);
        next = (next + 1) % typed.size();
        // No event loop runs between the query change and this read, so the time covers only the
        // work done within these calls.
        shown += double(mermas.table()->rowCount());
    }
    state.counters["rowsShown"] = shown / double(state.iterations());
}

// The iteration count is fixed because each write makes the list one row longer; ten writes barely
// change a list of 100,000.
BENCHMARK(BM_WasteWriteToMovementList)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));
BENCHMARK(BM_BareMovementWatch)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));
BENCHMARK(BM_WasteSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(32));

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
