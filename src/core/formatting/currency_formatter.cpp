/*
 * Formats prices and exchange rates as text with fixed separators, independent of the system
 * locale.
 */
#include "core/formatting/currency_formatter.h"

#include <cmath>

namespace brixo {

QString CurrencyFormatter::formatPrice(double amount) {
    // Rounding works on the magnitude, so grouping never meets a sign; the sign is put back at the
    // end.
    const double cents = std::round(std::fabs(amount) * 100.0);
    const QString digits = QString::number(cents / 100.0, 'f', 2);
    const qsizetype point = digits.indexOf(u'.');
    QString grouped;
    grouped.reserve(digits.size() + point / 3 + 1);
    for (qsizetype i = 0; i < point; ++i) {
        // A comma goes in wherever a multiple of three integer digits remains: in "1234567.00"
        // that is before indexes 1 and 4, giving "1,234,567.00".
        if (i > 0 && (point - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(digits.at(i));
    }
    grouped.append(digits.mid(point));
    // A negative amount that rounds to zero is written without its sign.
    return amount < 0.0 && cents > 0.0 ? u'-' + grouped : grouped;
}

QString CurrencyFormatter::formatRate(double rate) {
    if (std::isfinite(rate) && rate == std::trunc(rate))
        return QString::number(rate, 'f', 0);
    QString text = QString::number(rate, 'f', 4);
    if (text.contains(u'.')) {
        // "1.2500" becomes "1.25", while 0.00001 is first "0.0000", then "0." and finally "0".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace brixo
