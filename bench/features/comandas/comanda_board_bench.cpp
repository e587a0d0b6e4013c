// The comanda board of a busy open turn: 200 active comandas in 10 areas, 3 items each, over products that
// carry a photo, with 10,000 delivered comandas of earlier turns in the same areas.
// - One emission of the open board: a change mark on its comandas (that changes nothing) re-runs its query
//   on the worker and the grouped model takes the list; against the same statements through bare sqlite3.
// - The stream built again (the same open turn set anew): areas, then the comandas with their items;
//   against the areas and the same statements through bare sqlite3.
// - The board's query alone on the worker, without the delivery and the model.
// - A reservation at a counter (one unit of a product that 12 cards list): the write re-emits the board.
// The "CPU" column is the time of the UI thread (the database worker runs the query while it waits); the
// counters give the card rows that reported a change, were inserted or removed.
#include "board_scope.h"
#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/comandas_dao.h"
#include "data/daos/dao_support.h"
#include "data/repositories/product_repository.h"
#include "data/tables/table_info.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

constexpr int areaCount = 10;
constexpr int productCount = 50;
constexpr int activeComandas = 200;
constexpr int pastComandas = 10'000;
constexpr int itemsPerComanda = 3;
constexpr qint64 firstCreated = 1767225600;

QByteArray photo() {
    QByteArray image(48 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    return ImagesListConverter::toSql({image});
}

void seed(Connection& c) {
    c.execute("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')");
    c.execute("INSERT INTO working_turns (id, opened_by_user_id, start_time, end_time, initial_cash) VALUES "
              "('past', 'u', 1767139200, 1767225000, 0)");
    c.execute("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES "
              "('open', 'u', 1767225600, 0)");
    c.execute("INSERT INTO cart_instances (id, user_id, name) VALUES ('cart', 'u', 'Mesa 1')");
    c.execute("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES ('ps', 'cart', 'active')");
    for (int a = 0; a < areaCount; ++a)
        c.execute("INSERT INTO areas (id, name) VALUES (?, ?)",
                  {QStringLiteral("a%1").arg(a), QStringLiteral("Área %1").arg(a)});
    const QByteArray images = photo();
    for (int p = 0; p < productCount; ++p)
        c.execute("INSERT INTO products (id, name, code, stock, images, area_id) VALUES (?, ?, ?, "
                  "1000000000, ?, ?)",
                  {QStringLiteral("p%1").arg(p), QStringLiteral("Producto %1").arg(p),
                   QStringLiteral("C%1").arg(p), images, QStringLiteral("a%1").arg(p % areaCount)});
    const char* active[] = {"pendiente", "enPreparacion", "listo", "bloqueado"};
    for (int i = 0; i < pastComandas + activeComandas; ++i) {
        const bool past = i < pastComandas;
        const QString id = QStringLiteral("c%1").arg(i);
        c.execute(
            "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, turn_number, priority, "
            "created_at) VALUES (?, ?, 'ps', ?, ?, ?, ?, ?)",
            {id, QStringLiteral("a%1").arg(i % areaCount), QString::fromLatin1(past ? "past" : "open"),
             QString::fromLatin1(past ? "entregado" : active[i % 4]), qint64(i % 1000 + 1), qint64(i),
             firstCreated - pastComandas + i});
        for (int k = 0; k < itemsPerComanda; ++k)
            c.execute("INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES (?, ?, ?, ?)",
                      {QStringLiteral("%1-%2").arg(id).arg(k), id,
                       QStringLiteral("p%1").arg((i * itemsPerComanda + k) % productCount), qint64(k + 1)});
    }
}

bench::ComandasScope& scope() {
    static bench::ComandasScope* built = [] {
        auto* s = new bench::ComandasScope;
        s->database.database().runSync([](Connection& c) { c.transaction([&] { seed(c); }); });
        s->openBoard(QStringLiteral("open"));
        // The first list is awaited here, once: the benchmark library calls each case more than once, and a
        // later call would wait for a first list that came long before.
        QEventLoop loop;
        QObject::connect(s->board.get(), &ComandaBoardModel::refreshed, &loop, &QEventLoop::quit);
        loop.exec();
        return s;
    }();
    return *built;
}

// Counts the lists the board takes while it lives; the case's own receiver ends the connection with it.
struct Refreshes {
    explicit Refreshes(ComandaBoardModel& board)
        : board(board) {
        QObject::connect(&board, &ComandaBoardModel::refreshed, &receiver, [this] { ++count; });
    }

    // Waits until the board has taken a list that came after `before` lists.
    void waitAfter(int before) {
        if (count > before)
            return;
        QEventLoop loop;
        const auto connection =
            QObject::connect(&board, &ComandaBoardModel::refreshed, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
    }

    ComandaBoardModel& board;
    QObject receiver;
    int count = 0;
};

struct CardSignals {
    explicit CardSignals(ComandaBoardModel& board) {
        for (int row = 0; row < board.rowCount(); ++row) {
            auto* cards = board.cardsOf(board.index(row).data(ComandaBoardModel::AreaIdRole).toString());
            QObject::connect(cards, &QAbstractItemModel::dataChanged, &receiver, [this] { ++changed; });
            QObject::connect(cards, &QAbstractItemModel::rowsInserted, &receiver, [this] { ++inserted; });
            QObject::connect(cards, &QAbstractItemModel::rowsRemoved, &receiver, [this] { ++removed; });
        }
    }

    void report(benchmark::State& state) const {
        state.counters["changedCardsPerEmission"] = changed / double(state.iterations());
        state.counters["insertedCards"] = inserted;
        state.counters["removedCards"] = removed;
    }

    QObject receiver;
    int changed = 0;
    int inserted = 0;
    int removed = 0;
};

int cardCount(ComandaBoardModel& board) {
    int cards = 0;
    for (int row = 0; row < board.rowCount(); ++row)
        cards += board.cardsOf(board.index(row).data(ComandaBoardModel::AreaIdRole).toString())->rowCount();
    return cards;
}

void countBoard(benchmark::State& state, ComandaBoardModel& board) {
    state.counters["groups"] = double(board.rowCount());
    state.counters["cards"] = double(cardCount(board));
}

// The open stream emits once more: the comandas are marked changed without a write, so the worker re-runs
// the board's query and the model takes the same list.
void BM_BoardEmission_Model(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    Refreshes refreshes(*s.board);
    CardSignals cards(*s.board);
    const auto markComandas = [](Connection& c) { c.notifyTablesChanged({QStringLiteral("comandas")}); };
    for (auto _ : state) {
        const int before = refreshes.count;
        s.database.database().runSync(markComandas);
        refreshes.waitAfter(before);
    }
    countBoard(state, *s.board);
    cards.report(state);
}

// The same open turn again: the board builds its stream anew and takes its first list.
void BM_BoardStreamRebuild_Model(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    Refreshes refreshes(*s.board);
    for (auto _ : state) {
        const int before = refreshes.count;
        s.turns.setTurn(s.turns.turnNow());
        refreshes.waitAfter(before);
    }
    countBoard(state, *s.board);
}

// The board's statements for the open turn, run through bare sqlite3 with every column read out as the
// layer reads it.
struct BareBoard {
    explicit BareBoard(const QString& path)
        : bare(path, "PRAGMA foreign_keys = ON;") {
        for (int a = 0; a < areaCount; ++a)
            areaIds.push_back(QStringLiteral("a%1").arg(a).toUtf8());
        const QString openTurnComandas = QStringLiteral(
            " WHERE comandas.area_id IN (?,?,?,?,?,?,?,?,?,?) AND comandas.working_turn_id = ?");
        areas = prepare(QStringLiteral("SELECT * FROM areas ORDER BY created_at DESC"));
        comandas = prepare(QStringLiteral("SELECT * FROM comandas") + openTurnComandas +
                           QStringLiteral(" ORDER BY comandas.priority ASC, comandas.created_at DESC"));
        const QString ofComandas =
            QStringLiteral("comanda_items.comanda_id IN (SELECT comandas.id FROM comandas") +
            openTurnComandas + u')';
        // The board reads no photos: they come as NULL.
        QStringList productColumns;
        for (const ColumnInfo& column : ProductsTable::info().columns) {
            const auto name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
            productColumns.append(name == u"images" ? QStringLiteral("NULL AS images") : name);
        }
        products = prepare(
            QStringLiteral("SELECT ") + productColumns.join(QStringLiteral(", ")) +
            QStringLiteral(
                " FROM products WHERE id IN (SELECT comanda_items.product_id FROM comanda_items WHERE ") +
            ofComandas + u')');
        items = prepare(QStringLiteral("SELECT * FROM comanda_items WHERE ") + ofComandas +
                        QStringLiteral(" ORDER BY comanda_items.comanda_id, comanda_items.rowid"));
    }

    sqlite3_stmt* prepare(const QString& sql) { return bare.prepare(sql.toUtf8().constData()); }

    std::vector<std::vector<SqlValue>> read(sqlite3_stmt* statement) {
        for (int a = 0; a < areaCount; ++a)
            sqlite3_bind_text(statement, a + 1, areaIds[size_t(a)].constData(),
                              int(areaIds[size_t(a)].size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, areaCount + 1, "open", 4, SQLITE_STATIC);
        return bench::readAll(statement);
    }

    // The comandas, the products their items name and the items.
    size_t readComandasWithItems() {
        return read(comandas).size() + read(products).size() + read(items).size();
    }

    bench::BareSqlite bare;
    std::vector<QByteArray> areaIds;
    sqlite3_stmt* areas = nullptr;
    sqlite3_stmt* comandas = nullptr;
    sqlite3_stmt* products = nullptr;
    sqlite3_stmt* items = nullptr;
};

// The board's query alone, on the worker: what an emission costs before it reaches the UI thread.
void BM_BoardEmission_Query(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    QStringList areaIds;
    for (int a = 0; a < areaCount; ++a)
        areaIds.append(QStringLiteral("a%1").arg(a));
    const auto query = [&areaIds](Connection& c) {
        return ComandasDao()
            .getComandasWithItemsByAreas(c, areaIds, std::nullopt, QStringLiteral("open"))
            .size();
    };
    size_t comandas = 0;
    for (auto _ : state)
        comandas = s.database.database().runSync(query);
    state.counters["comandas"] = double(comandas);
}

// What one emission runs: the comandas with their items.
void BM_BoardEmission_Bare(benchmark::State& state) {
    BareBoard board(scope().database.filePath());
    size_t rows = 0;
    for (auto _ : state)
        rows = board.readComandasWithItems();
    state.counters["rows"] = double(rows);
}

// What a new stream runs: the areas, then the comandas with their items.
void BM_BoardStreamRebuild_Bare(benchmark::State& state) {
    BareBoard board(scope().database.filePath());
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readAll(board.areas).size() + board.readComandasWithItems();
    state.counters["rows"] = double(rows);
}

// One statement joining each item to its product, as the board read before: every item row carries its
// product's photo.
void BM_BoardEmission_BareJoin(benchmark::State& state) {
    BareBoard board(scope().database.filePath());
    sqlite3_stmt* joined = board.prepare(
        QStringLiteral(
            "SELECT %1, %2, %3 FROM comandas LEFT OUTER JOIN comanda_items ON comanda_items.comanda_id = "
            "comandas.id LEFT OUTER JOIN products ON products.id = comanda_items.product_id")
            .arg(dao::prefixedColumns(ComandasTable::info(), u"comandas"),
                 dao::prefixedColumns(ComandaItemsTable::info(), u"comanda_items"),
                 dao::prefixedColumns(ProductsTable::info(), u"products")) +
        QStringLiteral(" WHERE comandas.area_id IN (?,?,?,?,?,?,?,?,?,?) AND comandas.working_turn_id = ? "
                       "ORDER BY comandas.priority ASC, comandas.created_at DESC"));
    size_t rows = 0;
    for (auto _ : state)
        rows = board.read(joined).size();
    state.counters["rows"] = double(rows);
}

void BM_ReservationElsewhere(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    Refreshes refreshes(*s.board);
    const auto products = s.repositories.productRepository();
    CardSignals cards(*s.board);
    for (auto _ : state) {
        const int before = refreshes.count;
        QCoro::waitFor(products->reserveStock(QStringLiteral("p0"), 1));
        refreshes.waitAfter(before);
    }
    cards.report(state);
}

BENCHMARK(BM_BoardEmission_Model)->Unit(benchmark::kMillisecond);
// The CPU time of the whole process (UI thread and worker): what to hold against the bare case's CPU time on
// a busy machine, where the wall times wait for cores.
BENCHMARK(BM_BoardEmission_Model)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BoardEmission_Query)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardEmission_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardStreamRebuild_Model)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardStreamRebuild_Model)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BoardStreamRebuild_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardEmission_BareJoin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservationElsewhere)->Unit(benchmark::kMillisecond);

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
