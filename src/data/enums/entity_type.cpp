/*
 * Finds an entity type by its name, whatever the case, by comparing the lowered text with each
 * lowered stored name in turn.
 */
#include "data/enums/entity_type.h"

namespace brixo {

namespace {

QString lowerAscii(std::string_view name) {
    QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

} // namespace

std::optional<EntityType> entityTypeFromNameOrNull(QStringView text) {
    // Both sides are lowered: "SaleItem" becomes "saleitem", as does the stored "saleItem".
    // "Return" becomes "return", then "salereturn", and so finds saleReturn.
    QString key = text.toString().toLower();
    // The one alias: older writers sent "return" for sale returns.
    if (key == QLatin1String("return"))
        key = QStringLiteral("saleReturn").toLower();
    for (const EntityType value : enumValues<EntityType>()) {
        if (lowerAscii(storedName(value)) == key)
            return value;
    }
    return std::nullopt;
}

EntityType entityTypeFromName(QStringView text) {
    if (const std::optional<EntityType> value = entityTypeFromNameOrNull(text))
        return *value;
    // The message carries the text as received, not the lowered key.
    throw UnsupportedOperationError("Unknown entity type: " + text.toString().toStdString());
}

} // namespace brixo
