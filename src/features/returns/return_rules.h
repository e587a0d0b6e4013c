#pragma once

#include "data/enums/return_reason.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace brixo {

struct SaleItem;
struct SaleReturn;
struct ReturnItemInput;

// A sale's or return's id as lists and titles show it: its first 8 characters, or the whole of a shorter
// one.
[[nodiscard]] QString shortId(const QString& id);

// The refund of the chosen quantities (by sale line id) of a sale whose customer paid `saleTotal`: per
// line chosen at least once, its share of what was paid for those units, as the stored return counts it.
[[nodiscard]] double refundTotal(double saleTotal, const std::vector<SaleItem>& lines,
                                 const QHash<QString, qint64>& chosen);

// One request line per sale line chosen at least once, in line order.
[[nodiscard]] std::vector<ReturnItemInput> returnItemInputs(const std::vector<SaleItem>& lines,
                                                            const QHash<QString, qint64>& chosen);

// The key figures over the listed returns: the refunded total, the count, the average (0 without returns)
// and the totals of the three reasons that have a card; "other" counts only in the first three.
struct ReturnsKeyFigures {
    double total = 0.0;
    int count = 0;
    double average = 0.0;
    double damaged = 0.0;
    double customerRequest = 0.0;
    double error = 0.0;
};
[[nodiscard]] ReturnsKeyFigures returnsKeyFigures(const std::vector<SaleReturn>& returns);

// The badge colour of a reason (ARGB).
[[nodiscard]] quint32 returnReasonColor(ReturnReason reason);

} // namespace brixo
