/*
 * Holds the base currency, the currency list and the rate rows in one object that C++ fills and
 * QML reads. Setters store first and then emit, so a handler already sees the new state.
 * Formatting and equivalents are worked out on each call from the base code and the list held at
 * that moment.
 */
#include "core/components/currency_context.h"

#include <QQmlEngine>

namespace brixo {

CurrencyContext* CurrencyContext::instance() {
    // Made on the first call and never deleted, so the pointer stays valid for the rest of the
    // run.
    static auto* const context = new CurrencyContext;
    return context;
}

CurrencyContext* CurrencyContext::create(QQmlEngine*, QJSEngine*) {
    auto* context = instance();
    // Without this the engine could delete an object that C++ still uses through instance().
    QQmlEngine::setObjectOwnership(context, QQmlEngine::CppOwnership);
    return context;
}

// An empty base is still Ready: the answer came and there is none, unlike a failure.
void CurrencyContext::setBase(std::optional<CurrencyViewModel> base) {
    m_base = std::move(base);
    m_baseState = Ready;
    emit currenciesChanged();
}

void CurrencyContext::setBaseFailed() {
    // The earlier base is dropped, so amounts are no longer formatted with its code; the currency
    // list stays.
    m_base.reset();
    m_baseState = Failed;
    emit currenciesChanged();
}

void CurrencyContext::setCurrencies(QList<CurrencyViewModel> currencies) {
    m_currencies = std::move(currencies);
    emit currenciesChanged();
}

// The rows are rebuilt whole and kept ready for QML; this list doesn't touch the one that
// equivalents uses.
void CurrencyContext::setLocalCurrencies(const QList<CurrencyViewModel>& currencies) {
    m_rateRows.clear();
    for (const CurrencyRateRow& row : currencyRateRows(currencies))
        m_rateRows.append(QVariantMap{
            {QStringLiteral("code"), row.code},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("perBase"), row.perBase},
            {QStringLiteral("inBase"), row.inBase},
        });
    emit rateRowsChanged();
}

QString CurrencyContext::baseCode() const {
    // The pointer is null when no base is set, and the rule picks the code for that case.
    return brixo::baseCode(m_base ? &*m_base : nullptr);
}

bool CurrencyContext::hasEquivalents() const {
    return amountHasEquivalents(m_currencies, baseCode());
}

QString CurrencyContext::format(double amount, const QString& prefix, bool showCode) const {
    return currencyText(amount, prefix, showCode, baseCode());
}

QVariantList CurrencyContext::equivalents(double amount) const {
    QVariantList rows;
    for (const CurrencyEquivalent& row : currencyEquivalents(amount, m_currencies, baseCode()))
        rows.append(QVariantMap{
            {QStringLiteral("code"), row.code},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("value"), row.value},
            {QStringLiteral("highlighted"), row.highlighted},
        });
    return rows;
}

QVariantMap CurrencyContext::popupPlacement(const QRectF& anchor, double screenWidth,
                                            double screenHeight) const {
    // The size limit comes apart from the card's position: x and y are the card's top left corner.
    const CurrencyPopupPlacement placement =
        currencyPopupPlacement(anchor, QSizeF(screenWidth, screenHeight));
    return {
        {QStringLiteral("below"), placement.below},
        {QStringLiteral("maxHeight"), placement.maxHeight},
        {QStringLiteral("x"), placement.card.x()},
        {QStringLiteral("y"), placement.card.y()},
    };
}

} // namespace brixo
