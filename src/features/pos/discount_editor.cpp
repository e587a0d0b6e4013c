/*
 * Keeps a discount dialog's kind, text and value in step and offers the text rules around them.
 * Typed text passes the filter of the current kind and then take, which stores it with the number
 * read from it. A quick tile goes to take directly, and apply emits the stored value, not the
 * text.
 */
#include "features/pos/discount_editor.h"

#include "core/formatting/currency_formatter.h"
#include "features/pos/payment_calculator.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace brixo {

QString filterDiscountText(DiscountType type, const QString& text) {
    // "100." and "100.00" pass, while "100.5", "101" and ".5" do not: at least one digit must come
    // before the point.
    static const QRegularExpression percentage(QStringLiteral("^(\\d{1,2}(\\.\\d*)?|100(\\.0*)?)$"));
    static const QRegularExpression fixed(QStringLiteral("^\\d*\\.?\\d*$"));
    const QRegularExpression& pattern = type == DiscountType::percentage ? percentage : fixed;
    return pattern.match(text).hasMatch() ? text : QString();
}

double discountFieldValue(const QString& text) {
    bool readable = false;
    const double value = text.toDouble(&readable);
    return readable ? value : 0.0;
}

QList<int> discountQuickTiles() {
    return {5, 10, 15, 20, 25, 50};
}

QString discountChipText(bool active, const QString& typeName, double value) {
    if (!active)
        return QStringLiteral("Descuento");
    if (discountTypeFromName(typeName) == DiscountType::fixed)
        return CurrencyFormatter::formatPrice(value);
    return fixedDecimalText(value, 1) + u'%';
}

void DiscountEditor::start(const QString& typeName, double value) {
    m_type = discountTypeFromName(typeName).value_or(DiscountType::percentage);
    m_value = value;
    // Only the text is limited to one decimal. Opened on 12.34 and left unedited, the dialog still
    // applies 12.34.
    m_text = value > 0 ? fixedDecimalText(value, 1) : QString();
    // overLimit reads the kind and the value, so both must be set first.
    m_applyEnabled = !overLimit();
    emit textChanged();
    emit changed();
}

QString DiscountEditor::typeName() const {
    return toName(m_type);
}

void DiscountEditor::setText(const QString& text) {
    // Text the filter refuses becomes empty, so typing "12x" also sets the value to 0, which apply
    // turns down.
    take(filterDiscountText(m_type, text));
}

void DiscountEditor::take(const QString& text) {
    // Text and value are both stored before either signal, so handlers see a matching pair.
    m_text = text;
    m_value = discountFieldValue(text);
    emit textChanged();
    emit changed();
}

QString DiscountEditor::fieldLabel() const {
    return m_type == DiscountType::percentage ? QStringLiteral("Porcentaje (%)")
                                              : QStringLiteral("Monto fijo");
}

QVariantList DiscountEditor::tiles() const {
    QVariantList entries;
    if (m_type != DiscountType::percentage)
        return entries;
    // Selection compares the value, not the text: "10" and "10.0" both mark the 10% tile, 10.5
    // marks none.
    for (const int percent : discountQuickTiles())
        entries.append(QVariantMap{{QStringLiteral("value"), percent},
                                   {QStringLiteral("label"), QString::number(percent) + u'%'},
                                   {QStringLiteral("selected"), m_value == percent}});
    return entries;
}

void DiscountEditor::chooseType(const QString& typeName) {
    const std::optional<DiscountType> type = discountTypeFromName(typeName);
    if (!type)
        return;
    m_type = *type;
    emit changed();
}

void DiscountEditor::chooseTile(int percent) {
    // Tile 15 is written as "15.0" and read back as 15, which marks that tile as selected.
    take(fixedDecimalText(percent, 1));
}

bool DiscountEditor::apply() {
    if (!m_applyEnabled || m_value <= 0)
        return false;
    emit applied(typeName(), m_value);
    return true;
}

} // namespace brixo
