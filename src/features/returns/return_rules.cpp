/*
 * Holds the calculations for returns, free of any state. The refund and the request lines are both
 * derived from the sale's lines and a hash of chosen quantities, and both use the same threshold.
 * The key figures are gathered in one pass over the listed returns.
 */
#include "features/returns/return_rules.h"

#include "core/formatting/cents.h"
#include "data/daos/returns_dao.h"
#include "data/models/sale_refund.h"
#include "data/records/sale_item.h"
#include "data/records/sale_return.h"

namespace brixo {

namespace {

constexpr qsizetype shortIdLength = 8;

} // namespace

QString shortId(const QString& id) {
    return id.left(shortIdLength);
}

double refundTotal(double saleTotal, const std::vector<SaleItem>& lines,
                   const QHash<QString, qint64>& chosen) {
    // Runs parallel to lines: paid[index] belongs to lines[index].
    const std::vector<double> paid = paidPerLine(saleTotal, lines);
    double total = 0.0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // A line missing from chosen counts as 0 and is skipped below, like a zero or negative
        // quantity.
        const qint64 quantity = chosen.value(lines[index].id, 0);
        // Rounding after each addition keeps binary fractions from piling up, as 0.1 + 0.2 would.
        if (quantity >= 1)
            total = roundToCents(total + lineRefund(paid[index], lines[index], quantity));
    }
    return total;
}

std::vector<ReturnItemInput> returnItemInputs(const std::vector<SaleItem>& lines,
                                              const QHash<QString, qint64>& chosen) {
    std::vector<ReturnItemInput> inputs;
    for (const SaleItem& line : lines) {
        const qint64 quantity = chosen.value(line.id, 0);
        // Must stay the same test as in refundTotal, or the refund would cover other lines than
        // the request.
        if (quantity >= 1)
            inputs.push_back({line.id, quantity});
    }
    return inputs;
}

ReturnsKeyFigures returnsKeyFigures(const std::vector<SaleReturn>& returns) {
    ReturnsKeyFigures figures;
    // A damaged return of 10 and an "other" one of 20 give total 30, count 2, average 15 and
    // damaged 10.
    for (const SaleReturn& each : returns) {
        figures.total += each.total;
        ++figures.count;
        switch (each.reason) {
        case ReturnReason::damaged:
            figures.damaged += each.total;
            break;
        case ReturnReason::customerRequest:
            figures.customerRequest += each.total;
            break;
        case ReturnReason::error:
            figures.error += each.total;
            break;
        case ReturnReason::other:
            break;
        }
    }
    // Without the check, an empty list would divide 0.0 by 0 and yield NaN.
    figures.average = figures.count > 0 ? figures.total / figures.count : 0.0;
    return figures;
}

quint32 returnReasonColor(ReturnReason reason) {
    switch (reason) {
    case ReturnReason::damaged:
        return 0xFFF44336;
    case ReturnReason::customerRequest:
        return 0xFF2196F3;
    case ReturnReason::error:
        return 0xFFFF9800;
    case ReturnReason::other:
        break;
    }
    return 0xFF9E9E9E;
}

} // namespace brixo
