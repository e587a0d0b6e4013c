/*
 * Turns a stored icon code or an icon name into something drawable: a glyph text for a font, or a
 * logo URL for a payment brand. Negative codes are looked up among the payment brands and the
 * others in the icon table. For a code, glyph() and brandAsset() complement each other, so a known
 * brand yields an empty glyph and a URL, and anything else a glyph and an empty URL.
 */
#include "core/components/icon_source.h"

#include "core/icons/icon_search.h"
#include "core/icons/icon_table.h"
#include "core/icons/payment_brand_icons.h"

namespace brixo {

QString IconSource::fontFamily() const {
    return iconFontFamily();
}

QString IconSource::glyph(qint64 code) const {
    if (code < 0 && paymentBrandById(code))
        return {};
    // An unknown negative code skips the table lookup and, like a missing table entry, ends up as
    // the help icon.
    const auto icon = code >= 0 ? iconGlyph(code) : std::nullopt;
    return icon.value_or(helpOutlineIcon()).text();
}

QString IconSource::named(const QString& name) const {
    return namedIcon(name).value_or(helpOutlineIcon()).text();
}

QString IconSource::filledFontFamily() const {
    return filledIconFontFamily();
}

QString IconSource::filled(const QString& name) const {
    return filledIcon(name).value_or(helpOutlineIcon()).text();
}

QUrl IconSource::brandAsset(qint64 code) const {
    const auto brand = code < 0 ? paymentBrandById(code) : std::nullopt;
    return brand ? QUrl(QStringLiteral("qrc:/") + brand->assetPath()) : QUrl();
}

QVariantList IconSource::pickerCells(const QString& query) const {
    QVariantList cells;
    const auto cell = [](qint64 code, const QString& name, bool brand) {
        return QVariantMap{
            {QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("brand"), brand}};
    };
    // Brands are appended before catalogue icons, so this order of the loops is the order of the
    // picker.
    for (const PaymentBrandIconEntry& brand : filteredBrandIcons(query))
        cells.append(cell(brand.id, brand.name, true));
    for (const IconEntry& entry : filteredMaterialIcons(query))
        cells.append(cell(entry.icon, entry.name, false));
    return cells;
}

} // namespace brixo
