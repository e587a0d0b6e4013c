/*
 * Writes stock figures and chart tooltips as text, without keeping any state.
 */
#include "features/dashboard/dashboard_formats.h"

#include "core/formatting/currency_formatter.h"

#include <cmath>

namespace brixo {

// 12.0 gives "12" and 2.5 gives "2.50"; 2.999 is not whole, so it gives "3.00".
QString DashboardFormats::formatStock(double stock) {
    if (stock == std::round(stock))
        return QString::number(qint64(std::round(stock)));
    return QString::number(stock, 'f', 2);
}

QString DashboardFormats::tooltipText(const QDateTime& date, double total) {
    const QDate day = date.date();
    return QStringLiteral("%1/%2/%3\n$").arg(day.day()).arg(day.month()).arg(day.year()) +
           CurrencyFormatter::formatPrice(total);
}

} // namespace brixo
