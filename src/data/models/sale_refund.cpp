#include "data/models/sale_refund.h"

#include "core/formatting/cents.h"

#include <algorithm>
#include <numeric>

namespace brixo {

std::vector<double> paidPerLine(double saleTotal, const std::vector<SaleItem>& lines) {
    // The sums go by line id, so every reader of the lines shares the same cents whatever order its query
    // gave them in; the last running sum is then the whole sum, and the last share takes what is left.
    std::vector<std::size_t> byId(lines.size());
    std::iota(byId.begin(), byId.end(), std::size_t{0});
    std::sort(byId.begin(), byId.end(),
              [&](std::size_t a, std::size_t b) { return lines[a].id < lines[b].id; });
    double allLines = 0.0;
    for (const std::size_t index : byId)
        allLines += lines[index].total;
    std::vector<double> shares(lines.size(), 0.0);
    if (allLines <= 0.0)
        return shares;
    double runningLines = 0.0;
    double sharedSoFar = 0.0;
    for (const std::size_t index : byId) {
        runningLines += lines[index].total;
        const double shared = roundToCents(saleTotal * (runningLines / allLines));
        shares[index] = roundToCents(shared - sharedSoFar);
        sharedSoFar = shared;
    }
    return shares;
}

double lineRefund(double paid, const SaleItem& line, qint64 quantity) {
    if (line.quantity <= 0)
        return roundToCents(line.price * double(quantity));
    const auto paidFor = [&](qint64 units) {
        return roundToCents(paid * (double(units) / double(line.quantity)));
    };
    return roundToCents(paidFor(line.returnedQuantity + quantity) - paidFor(line.returnedQuantity));
}

} // namespace brixo
