/*
 * Builds the sales database that the benchmarks read, or copy before changing it. The first call
 * to salesFixture creates the file through AppDatabase, fills it in one transaction and closes it;
 * later calls return the same result. Rows are derived from loop counters, so apart from what
 * AppDatabase itself writes, the contents are the same on each run.
 */
#include "data/daos/sales_fixture.h"

#include "data/app_database/app_database.h"
#include "data/database/connection.h"
#include "support/smoke_run.h"

#include <QTemporaryDir>
#include <memory>

namespace brixo::bench {

namespace {

constexpr int productCount = 50;
constexpr int userCount = 5;

// Rows are inserted after the ones they refer to: users and products, then each turn before its
// sales and each sale before its lines.
void fill(Connection& connection, SalesFixture& fixture) {
    connection.transaction([&] {
        // The ids are read back from the rows AppDatabase made, not assumed. At least one is
        // needed, since the list's size is a divisor below.
        QStringList methods;
        for (const SqlRow& row :
             connection.select(QStringLiteral("SELECT id FROM payment_methods ORDER BY sort_order")))
            methods << std::get<QString>(row.value(0));
        for (int u = 0; u < userCount; ++u)
            connection.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, ?, 'x')"),
                               {QStringLiteral("user-%1").arg(u), QStringLiteral("Usuario %1").arg(u)});
        for (int p = 0; p < productCount; ++p)
            connection.execute(
                QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_buy) "
                               "VALUES (?, ?, ?, 1000000, 1.5)"),
                {QStringLiteral("product-%1").arg(p), QStringLiteral("Producto %1").arg(p),
                 QStringLiteral("P%1").arg(p)});
        // Whole seconds, rounded down: 31,535,999 / 100,000 gives 315, so the last sale falls
        // 31,499,685 seconds after the first, still within the year. With 2,000 sales it is
        // 15,767.
        const qint64 spacing =
            (SalesFixture::lastSecond - SalesFixture::firstSecond) / SalesFixture::saleCount();
        const QString insertSale = QStringLiteral(
            "INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, change, created_at, "
            "working_turn_id, served_by_user_id) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)");
        const QString insertLine =
            QStringLiteral("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, "
                           "total) VALUES (?, ?, ?, 1, 2.5, 2.5)");
        for (int s = 0; s < SalesFixture::saleCount(); ++s) {
            const qint64 createdAt = SalesFixture::firstSecond + s * spacing;
            // Sale 0 opens turn-0 and sale 200 opens turn-1. At 315 seconds a sale, a turn ends
            // 63,000 seconds after its start, just when the next one begins.
            if (s % SalesFixture::salesPerTurn == 0) {
                fixture.turnIds << QStringLiteral("turn-%1").arg(s / SalesFixture::salesPerTurn);
                connection.execute(
                    QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, "
                                   "end_time, initial_cash, declared_cash) VALUES (?, ?, ?, ?, 100, 100)"),
                    {fixture.turnIds.back(), QStringLiteral("user-0"), createdAt,
                     createdAt + SalesFixture::salesPerTurn * spacing});
            }
            const QString id = QStringLiteral("sale-%1").arg(s);
            // The total of 10 is four lines at 2.5, so it has to change along with linesPerSale or
            // the line price. With three payment methods, sale 7 gets the second one and user-2.
            connection.execute(insertSale,
                               {id, 10.0, 10.0, methods.at(s % methods.size()), 10.0, createdAt,
                                fixture.turnIds.back(), QStringLiteral("user-%1").arg(s % userCount)});
            // Neighbouring sales overlap in products, and the numbers wrap at 50: sale 48 has
            // products 48, 49, 0 and 1.
            for (int l = 0; l < SalesFixture::linesPerSale; ++l)
                connection.execute(insertLine, {QStringLiteral("%1-line-%2").arg(id).arg(l), id,
                                                QStringLiteral("product-%1").arg((s + l) % productCount)});
        }
    });
}

} // namespace

int SalesFixture::saleCount() {
    return fixtureSize(100000, 2000);
}

const SalesFixture& salesFixture() {
    // The folder is a static too, because the database file must outlast this lambda; its
    // destructor removes the folder when the process exits normally.
    static const auto built = [] {
        static QTemporaryDir directory;
        auto fixture = std::make_unique<SalesFixture>();
        {
            // The inner block closes and destroys the database before the path is handed out.
            // runSync returns once the fill is done, so capturing the fixture by reference holds.
            AppDatabase database(directory.path());
            database.database().runSync([&](Connection& connection) { fill(connection, *fixture); });
            fixture->filePath = database.filePath();
            database.close();
        }
        return fixture;
    }();
    return *built;
}

} // namespace brixo::bench
