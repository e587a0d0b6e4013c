/*
 * Fills the local scope's database with numbered ingredients through one synchronous job.
 */
#include "local_bench_scope.h"

#include "data/database/connection.h"

namespace brixo::bench {

// Numbering restarts at 0, so a second call on the same database repeats the ids "i0", "i1" and so
// on.
void LocalBenchScope::insertIngredients(int count, double price, double stock, const QString& unit) {
    // Borrows the parameters by reference, so it has to finish before this method returns; hence
    // runSync below.
    auto insert = [&](Connection& connection) {
        connection.transaction([&] {
            for (int i = 0; i < count; ++i)
                connection.execute(QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, "
                                                  "stock, stock_min, unit) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                                   {QStringLiteral("i%1").arg(i), QStringLiteral("Ingrediente %1").arg(i),
                                    QStringLiteral("ING-%1").arg(i), price, stock, unit});
        });
    };
    database.database().runSync(insert);
}

} // namespace brixo::bench
