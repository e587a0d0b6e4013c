/*
 * Formats the numbers and texts of audit details and picks out JSON keys, without keeping state.
 */
#include "network/interceptor/capture_texts.h"

#include <QLocale>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brixo {

QString realNumberText(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
               : value > 0       ? QStringLiteral("Infinity")
                                 : QStringLiteral("-Infinity");
    // The 'f' form has no exponent even for huge values, so a missing point means a whole number:
    // 3 gives "3", then "3.0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString twoDecimalsText(double value) {
    return QString::number(value, 'f', 2);
}

QString comandaReorderDetails(const QString& areaId, std::size_t reordered) {
    return QStringLiteral("Área: ") + areaId + QStringLiteral(" - Comandas reordenadas: ") +
           QString::number(reordered);
}

Json pickKeys(const Json& entity, std::initializer_list<const char*> keys) {
    Json data = Json::object();
    // at() throws on a key the entity lacks, so every key named must be present.
    for (const char* key : keys)
        data[key] = entity.at(key);
    return data;
}

} // namespace brixo
