// The comanda history over 100,000 comandas (10 areas, 500 turns, 1,000 pre-sales of 20 carts, 2 items
// each over 50 products that carry a photo):
// - the time from opening the page (a new filter and model) to the first list in the table;
// - a search keystroke: the time from the new text to the new filtered list in the table, typing "mesa 12"
//   and deleting it again one character at a time;
// - a status change, which queries again.
#include "board_scope.h"
#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"
#include "data/converters/images_list_converter.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_model.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

constexpr int comandaCount = 100'000;
constexpr int areaCount = 10;
constexpr int productCount = 50;
constexpr int userCount = 10;
constexpr int cartCount = 20;
constexpr int preSaleCount = 1000;
constexpr int comandasPerTurn = 200;
constexpr qint64 firstCreated = 1735689600;

QByteArray photo() {
    QByteArray image(48 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    return ImagesListConverter::toSql({image});
}

void seed(Connection& c) {
    for (int u = 0; u < userCount; ++u)
        c.execute("INSERT INTO users (id, name, password) VALUES (?, ?, 'x')",
                  {QStringLiteral("u%1").arg(u), QStringLiteral("Usuario %1").arg(u)});
    for (int k = 0; k < cartCount; ++k)
        c.execute("INSERT INTO cart_instances (id, user_id, name) VALUES (?, ?, ?)",
                  {QStringLiteral("cart%1").arg(k), QStringLiteral("u%1").arg(k % userCount),
                   QStringLiteral("Mesa %1").arg(k + 1)});
    for (int p = 0; p < preSaleCount; ++p)
        c.execute("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'paid')",
                  {QStringLiteral("ps%1").arg(p), QStringLiteral("cart%1").arg(p % cartCount)});
    for (int t = 0; t < comandaCount / comandasPerTurn; ++t)
        c.execute(
            "INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES (?, ?, ?, 0)",
            {QStringLiteral("t%1").arg(t), QStringLiteral("u%1").arg(t % userCount),
             firstCreated + qint64(t) * comandasPerTurn * 60});
    for (int a = 0; a < areaCount; ++a)
        c.execute("INSERT INTO areas (id, name) VALUES (?, ?)",
                  {QStringLiteral("a%1").arg(a), QStringLiteral("Área %1").arg(a)});
    const QByteArray images = photo();
    const char* dishes[] = {"Cerveza", "Sopa", "Tarta", "Café", "Ensalada"};
    for (int p = 0; p < productCount; ++p)
        c.execute("INSERT INTO products (id, name, code, stock, images) VALUES (?, ?, ?, 100, ?)",
                  {QStringLiteral("p%1").arg(p),
                   QStringLiteral("%1 %2").arg(QString::fromUtf8(dishes[p % 5])).arg(p),
                   QStringLiteral("C%1").arg(p), images});
    const char* statuses[] = {"pendiente", "enPreparacion", "listo", "entregado", "entregado", "cancelado"};
    for (int i = 0; i < comandaCount; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        const QString status = QString::fromLatin1(statuses[i % 6]);
        c.execute(
            "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, turn_number, priority, "
            "created_at, cancellation_reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, QStringLiteral("a%1").arg(i % areaCount), QStringLiteral("ps%1").arg(i % preSaleCount),
             QStringLiteral("t%1").arg(i / comandasPerTurn), status, qint64(i % comandasPerTurn + 1),
             qint64(i), firstCreated + qint64(i) * 60,
             status == u"cancelado" ? SqlValue(QStringLiteral("sin gas")) : SqlValue()});
        for (int k = 0; k < 2; ++k)
            c.execute("INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES (?, ?, ?, 1)",
                      {QStringLiteral("%1-%2").arg(id).arg(k), id,
                       QStringLiteral("p%1").arg((i * 2 + k) % productCount)});
    }
}

bench::ComandasScope& scope() {
    static bench::ComandasScope* built = [] {
        auto* s = new bench::ComandasScope;
        s->database.database().runSync([](Connection& c) { c.transaction([&] { seed(c); }); });
        return s;
    }();
    return *built;
}

void waitUntilLoaded(ComandasHistoryModel& history) {
    if (!history.loading())
        return;
    QEventLoop loop;
    QObject::connect(&history, &ComandasHistoryModel::stateChanged, &loop, [&] {
        if (!history.loading())
            loop.quit();
    });
    loop.exec();
}

struct OpenHistory {
    explicit OpenHistory(bench::ComandasScope& s) {
        history.setFilter(&filter);
        history.setRepositories(&s.repositories);
        waitUntilLoaded(history);
    }
    ComandasHistoryFilter filter;
    ComandasHistoryModel history;
};

void BM_HistoryFirstResult(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    int rows = 0;
    for (auto _ : state) {
        auto page = std::make_unique<OpenHistory>(s);
        rows = page->history.table()->rowCount();
        // Closing the page is not part of the measure.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_HistorySearchKeystroke(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    OpenHistory page(s);
    const QStringList typed{"m",      "me",    "mes",  "mesa", "mesa ", "mesa 1", "mesa 12",
                            "mesa 1", "mesa ", "mesa", "mes",  "me",    "m",      ""};
    qsizetype next = 0;
    double shown = 0;
    for (auto _ : state) {
        page.filter.setSearchQuery(typed[next]);
        next = (next + 1) % typed.size();
        waitUntilLoaded(page.history);
        shown += page.history.table()->rowCount();
    }
    state.counters["rowsShown"] = shown / double(state.iterations());
}

void BM_HistoryStatusChange(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    OpenHistory page(s);
    bool ready = false;
    for (auto _ : state) {
        ready = !ready;
        page.filter.setStatus(ready ? int(ComandaStatus::listo) : -1);
        waitUntilLoaded(page.history);
    }
    state.counters["rows"] = page.history.table()->rowCount();
}

BENCHMARK(BM_HistoryFirstResult)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HistorySearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(28);
BENCHMARK(BM_HistoryStatusChange)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    // As the application starts.
    brixo::readLocalTimeZoneOnce();
    brixo::keepFreedHeapForReuse();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
