// Deleting a category that 1,000 of 10,000 products name, through the local category repository of a
// server PC (the Database worker, the products' reference cleared and the row deleted in one transaction,
// then the deletion's sync-log append), against the same two statements in one bare sqlite3 transaction on
// another copy of the same file. Before each run the category and its products' reference are put back,
// outside the timing. Real time: the repository's work runs on the database worker.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/repositories/local_catalogue_repositories.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace brixo;

// CatalogueFile first spreads all the products over the nine other categories; restore then moves
// the first inCategory of them, so inCategory must not exceed products.
constexpr int products = 10000;
constexpr int inCategory = 1000;
constexpr const char* categoryId = "bench-category";
// SQLite leaves foreign keys off unless each connection turns them on, so the bare run has to ask
// for the check itself.
constexpr const char* bareSqlitePragmas =
    "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON";

// Ten categories and 10,000 products, the first 1,000 in the deleted category, the rest spread over the
// other nine.
struct CatalogueFile {
    // Removed with its contents on destruction, so a benchmark declares its CatalogueFile before
    // the database that opens a file in it.
    QTemporaryDir directory;

    // Leaves the category to delete absent: restore has to run once before the first deletion.
    CatalogueFile() {
        AppDatabase database(directory.path());
        database.database().runSync([](Connection& c) {
            c.transaction([&] {
                c.execute(
                    QStringLiteral("INSERT INTO users (id, name, password) VALUES ('admin', 'Ana', 'x')"));
                for (int category = 1; category < 10; ++category)
                    c.execute(
                        QStringLiteral("INSERT INTO product_categories (id, name) VALUES (?, ?)"),
                        {QStringLiteral("other-%1").arg(category), QStringLiteral("Other %1").arg(category)});
                // Insertion order matters: in an empty table product-0 gets rowid 1, so restore's
                // "rowid <= 1000" picks product-0 to product-999.
                for (int product = 0; product < products; ++product) {
                    const QString id = QStringLiteral("product-%1").arg(product);
                    // 1 + product % 9 cycles through the seeded ids: product 0 goes to other-1,
                    // product 8 to other-9 and product 9 to other-1 again.
                    c.execute(QStringLiteral(
                                  "INSERT INTO products (id, name, code, category_id) VALUES (?, ?, ?, ?)"),
                              {id, id, id, QStringLiteral("other-%1").arg(1 + product % 9)});
                }
            });
        });
        database.close();
    }
    [[nodiscard]] QString path() const { return directory.filePath(AppDatabase::fileName); }
};

// Puts the category back and gives it its 1,000 products.
void restore(Connection& c) {
    // A plain INSERT, so the category must be absent: call this on a fresh file or after a
    // deletion. The row comes first because the products then refer to it.
    c.transaction([&] {
        c.execute(QStringLiteral("INSERT INTO product_categories (id, name) VALUES (?, 'Bebidas')"),
                  {QString::fromLatin1(categoryId)});
        // Overwrites whatever the products hold, another category on the first run and NULL after
        // a deletion, so each run starts alike.
        c.execute(QStringLiteral("UPDATE products SET category_id = ? WHERE rowid <= ?"),
                  {QString::fromLatin1(categoryId), qint64(inCategory)});
    });
}

// Turns an exception into false, so the caller has one failure result to check. The repository is
// held by reference and must outlive the task.
QCoro::Task<bool> deleted(LocalProductCategoryRepository& repository) {
    try {
        const CommandResult result = co_await repository.deleteById(QString::fromLatin1(categoryId));
        co_return result.success();
    } catch (const std::exception&) {
        co_return false;
    }
}

void BM_DeleteCategory_LocalRepository(benchmark::State& state) {
    CatalogueFile file;
    AppDatabase database(file.directory.path());
    SignedInUserHolder users;
    // The same id as the user row that CatalogueFile inserts.
    users.signIn({QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin});
    AuditService audit(database, users);
    OperationModeHolder mode;
    mode.setMode(SyncOperationMode::server);
    SyncInterceptor interceptor(database, audit, mode);
    LocalProductCategoryRepository repository(database, interceptor);
    for (auto _ : state) {
        state.PauseTiming();
        database.database().runSync(restore);
        state.ResumeTiming();
        // Blocks this thread in a local event loop until the coroutine ends, so the timing covers
        // the whole deletion.
        if (!QCoro::waitFor(deleted(repository))) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("delete failed");
            break;
        }
    }
}

void BM_DeleteCategory_BareSqlite(benchmark::State& state) {
    CatalogueFile file;
    {
        // The category is put back through AppDatabase and the file closed before the bare
        // connection opens it.
        AppDatabase database(file.directory.path());
        database.database().runSync(restore);
        database.close();
    }
    bench::BareSqlite bare(file.path(), bareSqlitePragmas);
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    sqlite3_stmt* clear = bare.prepare("UPDATE products SET category_id = NULL WHERE category_id = ?");
    sqlite3_stmt* remove = bare.prepare("DELETE FROM product_categories WHERE id = ?");
    sqlite3_stmt* putBack = bare.prepare("INSERT INTO product_categories (id, name) VALUES (?, 'Bebidas')");
    sqlite3_stmt* reassign = bare.prepare("UPDATE products SET category_id = ? WHERE rowid <= ?");
    // Runs a statement to its end and resets it for the next iteration; a reset keeps the bound
    // values.
    const auto step = [](sqlite3_stmt* statement) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_reset(statement);
    };
    // Parameter 1 is the category id in all four. SQLITE_STATIC makes no copy, which suits a
    // literal that lives as long as the program.
    for (sqlite3_stmt* statement : {clear, remove, putBack, reassign})
        sqlite3_bind_text(statement, 1, categoryId, -1, SQLITE_STATIC);
    sqlite3_bind_int64(reassign, 2, inCategory);
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The first iteration finds the category already restored above; inserting it again would
        // clash.
        if (!first) {
            step(begin);
            step(putBack);
            step(reassign);
            step(commit);
        }
        first = false;
        state.ResumeTiming();
        step(begin);
        // The references go before the row, so no product still names the category when it is
        // deleted.
        step(clear);
        step(remove);
        step(commit);
    }
}

} // namespace

BENCHMARK(BM_DeleteCategory_LocalRepository)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteCategory_BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since QCoro::waitFor needs an application for its
    // event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
