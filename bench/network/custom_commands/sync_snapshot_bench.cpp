// The consistent snapshot a client loads after sign-in, on a year of sales (100,000 sales with 3 lines
// each), 10,000 products with two images each and 100,000 audit entries: its time and the peak memory it
// adds to the process.
#include "data/app_database/app_database.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/sales_fixture.h"
#include "network/custom_commands/sync_snapshot.h"
#include "support/peak_memory.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

constexpr int productCount = 10000;
constexpr int auditCount = 100000;
constexpr int imageBytes = 8 * 1024;

// The sales fixture less one line of each sale, with the products and audit entries added.
void snapshotFixture(const QTemporaryDir& directory) {
    const QString path = directory.filePath(QLatin1String(brixo::AppDatabase::fileName));
    QFile::copy(brixo::bench::salesFixture().filePath, path);
    auto connection = brixo::Connection::open(path);
    connection->transaction([&] {
        connection->execute(QStringLiteral("DELETE FROM sale_items WHERE id LIKE '%-line-3'"));
        const QByteArray image(imageBytes, 'x');
        const QByteArray images = brixo::ImagesListConverter::toSql({image, image});
        for (int p = 0; p < productCount; ++p)
            connection->execute(QStringLiteral("INSERT INTO products (id, name, code, stock, images) "
                                               "VALUES (?, ?, ?, 100, ?)"),
                                {QStringLiteral("image-product-%1").arg(p),
                                 QStringLiteral("Producto %1").arg(p), QStringLiteral("IP%1").arg(p),
                                 images});
        connection->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < ?) INSERT INTO audit_logs (id, action, entity_type, "
                                           "details, user_id, user_name, created_at) SELECT 'audit-' || i, "
                                           "'create', 'sale', 'Total: 10.00 - Items: 3', 'user-0', "
                                           "'Usuario 0', 1735689600 + i FROM n"),
                            {qint64(auditCount)});
    });
}

using brixo::bench::peakMiB;
using brixo::bench::resetPeak;

void BM_ConsistentSnapshot(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "sync_snapshot_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    snapshotFixture(directory);
    brixo::AppDatabase database(directory.path());
    double baseline = 0.0;
    double peak = 0.0;
    std::size_t rows = 0;
    for (auto _ : state) {
        resetPeak();
        baseline = peakMiB();
        const brixo::ConsistentSnapshot snapshot = QCoro::waitFor(brixo::getConsistentSnapshot(database));
        peak = std::max(peak, peakMiB() - baseline);
        rows = 0;
        for (const auto& table : snapshot.tables)
            rows += table.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_added_MiB"] = peak;
}

BENCHMARK(BM_ConsistentSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
