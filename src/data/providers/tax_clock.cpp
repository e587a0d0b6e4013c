#include "data/providers/tax_clock.h"

#include "data/records/tax.h"

namespace brixo {

std::optional<QDateTime> nextTaxChange(const std::vector<Tax>& taxes, const QDateTime& now) {
    // Stored times have whole seconds; compare on them so that a bound equal to now counts as now.
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    std::optional<qint64> next;
    const auto consider = [&](qint64 seconds) {
        if (seconds > nowSeconds && (!next || seconds < *next))
            next = seconds;
    };
    for (const Tax& tax : taxes) {
        if (!tax.isActive)
            continue;
        if (tax.startDate)
            consider(tax.startDate->toSecsSinceEpoch());
        if (tax.endDate)
            consider(tax.endDate->toSecsSinceEpoch() + 1);
    }
    if (!next)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*next);
}

} // namespace brixo
