/*
 * Turns tax input into stored values and stored values into display text, as free functions
 * without state. The form filters, checks and converts its input here, and the list model builds
 * its rate and date texts from the same functions, so both show a tax alike.
 */
#include "features/taxes/tax_rules.h"

#include "core/l10n/l10n.h"

#include <QRegularExpression>

namespace brixo {

QString filterTaxRateText(const QString& text) {
    // Texts on the way to a number pass too, such as "", "18." and ".5", while "-3" and "1,5" do
    // not.
    static const QRegularExpression allowed(QStringLiteral("^\\d*\\.?\\d*$"));
    return allowed.match(text).hasMatch() ? text : QString();
}

TaxInput checkTaxInput(const QString& name, const QString& rateText) {
    TaxInput input{name.trimmed(), 0, {}};
    bool readable = false;
    const double rate = rateText.toDouble(&readable);
    // A lone "." passes the filter but is no number, so it counts as 0.
    input.rate = readable ? rate : 0;
    if (input.name.isEmpty())
        input.error = currentL10n().sElNombreEsObligatorio();
    else if (input.rate < 0 || input.rate > 100)
        input.error = currentL10n().sLaTasaDebeEstarEntre0Y100();
    return input;
}

std::optional<QString> storedTaxNote(const QString& note) {
    const QString trimmed = note.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QDateTime storedTaxDay(QDate day) {
    // Where a clock change skips midnight, startOfDay gives the first moment that day has.
    return day.startOfDay();
}

QString taxRateText(double rate) {
    return taxRateFieldText(rate) + QLatin1Char('%');
}

QString taxRateFieldText(double rate) {
    // Written with a point whatever the locale, so 18.5 gives "18.50", which the filter and
    // checkTaxInput can read back.
    return QString::number(rate, 'f', 2);
}

QString taxDateText(const QDateTime& date) {
    return date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QString taxRangeText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    if (start && end)
        return taxDateText(*start) + QStringLiteral(" → ") + taxDateText(*end);
    if (start)
        return QStringLiteral("Desde ") + taxDateText(*start);
    if (end)
        return QStringLiteral("Hasta ") + taxDateText(*end);
    return {};
}

QString taxValidityText(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    const QString range = taxRangeText(start, end);
    return range.isEmpty() ? QStringLiteral("Indefinida") : range;
}

} // namespace brixo
