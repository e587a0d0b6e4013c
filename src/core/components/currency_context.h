#pragma once

#include "core/components/currency_view_model.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The currencies every amount on screen is shown against, shared by all of them: the base code ("USD"
// until a base currency is known), the currency list (empty until loaded) and the rows of the
// exchange-rates card, fed by the composition root from the currency streams.
class CurrencyContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString baseCode READ baseCode NOTIFY currenciesChanged)
    Q_PROPERTY(bool hasEquivalents READ hasEquivalents NOTIFY currenciesChanged)
    Q_PROPERTY(BaseState baseState READ baseState NOTIFY currenciesChanged)
    Q_PROPERTY(QVariantList rateRows READ rateRows NOTIFY rateRowsChanged)

public:
    enum BaseState { Loading, Ready, Failed };
    Q_ENUM(BaseState)

    [[nodiscard]] static CurrencyContext* instance();
    [[nodiscard]] static CurrencyContext* create(QQmlEngine*, QJSEngine*);

    // The base currency as its provider delivers it; nullopt when there is none.
    void setBase(std::optional<CurrencyViewModel> base);
    void setBaseFailed();
    void setCurrencies(QList<CurrencyViewModel> currencies);
    // The PC's own currencies table, for the exchange-rates card.
    void setLocalCurrencies(const QList<CurrencyViewModel>& currencies);

    [[nodiscard]] QString baseCode() const;
    [[nodiscard]] bool hasEquivalents() const;
    [[nodiscard]] BaseState baseState() const { return m_baseState; }
    [[nodiscard]] QVariantList rateRows() const { return m_rateRows; }

    Q_INVOKABLE QString format(double amount, const QString& prefix, bool showCode) const;
    // code, name, value, highlighted per currency of the list.
    Q_INVOKABLE QVariantList equivalents(double amount) const;
    // below, maxHeight, x, y: the card's anchored corner for an anchor box and screen size.
    Q_INVOKABLE QVariantMap popupPlacement(const QRectF& anchor, double screenWidth,
                                           double screenHeight) const;

signals:
    void currenciesChanged();
    void rateRowsChanged();

private:
    // One shared instance: QML's singleton and the composition root's feed are the same object.
    explicit CurrencyContext(QObject* parent = nullptr)
        : QObject(parent) {}

    std::optional<CurrencyViewModel> m_base;
    BaseState m_baseState = Loading;
    QList<CurrencyViewModel> m_currencies;
    QVariantList m_rateRows;
};

} // namespace brixo
