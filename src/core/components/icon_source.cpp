#include "core/components/icon_source.h"

#include "core/icons/icon_table.h"
#include "core/icons/payment_brand_icons.h"

namespace brixo {

QString IconSource::fontFamily() const {
    return iconFontFamily();
}

QString IconSource::glyph(qint64 code) const {
    if (code < 0 && paymentBrandById(code))
        return {};
    const auto icon = code >= 0 ? iconGlyph(code) : std::nullopt;
    return icon.value_or(helpOutlineIcon()).text();
}

QString IconSource::named(const QString& name) const {
    return namedIcon(name).value_or(helpOutlineIcon()).text();
}

QUrl IconSource::brandAsset(qint64 code) const {
    const auto brand = code < 0 ? paymentBrandById(code) : std::nullopt;
    return brand ? QUrl(QStringLiteral("qrc:/") + brand->assetPath()) : QUrl();
}

} // namespace brixo
