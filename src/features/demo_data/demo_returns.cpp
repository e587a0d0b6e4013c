/*
 * Adds returns to a random handful of sales from the last 45 days. Suitable sales are collected,
 * shuffled and cut to a small number; each then has its stored lines read, one or two of them
 * returned, and the new return moved to a time after the sale. It needs a seed whose sales are
 * already stored, and does nothing when there are none.
 */
#include "features/demo_data/demo_returns.h"

#include "data/app_database/app_database.h"
#include "data/daos/backdating_dao.h"
#include "features/demo_data/demo_draws.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

// A reason and its matching note are drawn together, so the two cannot contradict each other.
struct ReturnCause {
    ReturnReason reason;
    const char* notes;
    double weight;
};

constexpr std::array<ReturnCause, 4> returnCauses{{
    {ReturnReason::customerRequest, "Customer changed their mind", 0.55},
    {ReturnReason::error, "Wrong item rung up", 0.20},
    {ReturnReason::damaged, "Pastry was stale", 0.15},
    {ReturnReason::other, "Order made incorrectly", 0.10},
}};

} // namespace

void seedReturns(Connection& connection, MockSeed& seed, const DemoClock& clock) {
    if (seed.sales.empty())
        return;
    const QDateTime now = clock();
    const QDateTime since = now.addDays(-45);
    // Pointers into the seed's own list, so that list must not change while the returns are made.
    std::vector<const SaleSeed*> recent;
    for (const SaleSeed& sale : seed.sales) {
        if (sale.createdAt > since)
            recent.push_back(&sale);
    }
    seed.random.shuffle(recent);
    // Keeps 8 to 11 sales, or all of them if there are fewer. Cutting a shuffled list picks at
    // random without taking a sale twice.
    recent.resize(std::min(recent.size(), static_cast<std::size_t>(8 + seed.random.roll(4))));
    const std::vector<ReturnCause> causes(returnCauses.begin(), returnCauses.end());
    for (const SaleSeed* sale : recent) {
        const std::vector<SaleItem> lines = SalesDao().getSaleItems(connection, sale->saleId);
        if (lines.empty())
            continue;
        // A sale with one line returns that line; one with more returns its first line or its
        // first two.
        const int returned = seed.random.roll(std::clamp(static_cast<int>(lines.size()), 1, 2)) + 1;
        NewReturn saleReturn{.saleId = sale->saleId};
        for (int i = 0; i < returned; ++i) {
            const SaleItem& line = lines.at(static_cast<std::size_t>(i));
            // Between one unit and the whole quantity. The roll rejects a bound of zero, so the
            // line must hold at least one unit.
            saleReturn.items.push_back(
                ReturnItemInput{line.id, 1 + seed.random.roll(static_cast<int>(line.quantity))});
        }
        // A draw of 0.70 leaves 0.15 after the first cause and falls below zero at the second,
        // which is chosen.
        const ReturnCause& cause =
            weightedPick(seed.random, causes, [](const ReturnCause& entry) { return entry.weight; });
        saleReturn.reason = cause.reason;
        saleReturn.notes = QString::fromUtf8(cause.notes);
        saleReturn.userId = seed.pickUser().id;
        const QString id = ReturnsDao().createReturn(connection, saleReturn);
        const int days = seed.random.roll(3);
        const int hours = seed.random.roll(4);
        // Up to two days and three hours after the sale. For a very recent sale this could lie in
        // the future, in which case the return takes the sale's own time.
        QDateTime stamped = sale->createdAt.addDays(days).addSecs(hours * 3600);
        if (stamped > now)
            stamped = sale->createdAt;
        BackdatingDao().backdate(connection, BackdatedTable::saleReturns, id, stamped);
    }
}

} // namespace brixo
