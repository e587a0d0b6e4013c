/*
 * Builds the localized stock and price texts of inventory items. The labels and chips get their
 * number from stockFigure(), so one quantity reads the same in each of them, and the search
 * subtitle puts a price in front of the stock label.
 */
#include "core/components/inventory_texts.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

#include <cmath>

namespace brixo {

QString stockFigure(double stock) {
    // Floor keeps the figure from showing more than there is: 2.999 becomes 299 hundredths and
    // reads 2.99, and 0.004 reads 0. Negative stock goes down as well, so -0.505 reads -0.51.
    const double hundredths = std::floor(std::round(stock * 100 * 1e6) / 1e6);
    // 12.0 gives 1200 hundredths, which leaves no remainder, and reads 12; 12.5 gives 1250 and
    // reads 12.50.
    if (std::fmod(hundredths, 100) == 0)
        return QString::number(qint64(hundredths / 100));
    return QString::number(hundredths / 100, 'f', 2);
}

QString unitAbbreviation(UnitType unit) {
    if (unit == UnitType::piece)
        return QStringLiteral("u");
    const auto name = storedName(unit);
    // The length is passed explicitly, so the stored name need not end in a null character.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString stockLabel(const AppLocalizations& texts, double stock, std::optional<UnitType> unit) {
    QString quantity = stockFigure(stock);
    if (unit)
        quantity += QLatin1Char(' ') + unitAbbreviation(*unit);
    return texts.sArg0EnStock(quantity);
}

QString stockChipText(const AppLocalizations& texts, double stock, bool low) {
    return low ? texts.sArg0Disponibles(stockFigure(stock)) : texts.sArg0EnStock(stockFigure(stock));
}

QString searchSubtitle(const AppLocalizations& texts, double unitaryPriceBuy, double stock,
                       std::optional<UnitType> unit) {
    return texts.sPrecioUnitario() + texts.commonAmount(CurrencyFormatter::formatPrice(unitaryPriceBuy)) +
           texts.sArg03(stockLabel(texts, stock, unit));
}

} // namespace brixo
