#pragma once

#include "core/components/currency_view_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

class CatalogueCommands;
class CurrencyState;
class RepositoryProviders;

// What a price field of the catalogue editors shows: the base currency's symbol as prefix (none without a
// base currency), the code its currency popup converts from ("USD" without one) and whether another
// currency exists to convert to.
struct PriceFieldCurrency {
    QString prefix;
    QString baseCode;
    bool showsExchange = false;

    friend bool operator==(const PriceFieldCurrency&, const PriceFieldCurrency&) = default;
};

[[nodiscard]] PriceFieldCurrency priceFieldCurrency(const QList<CurrencyViewModel>& currencies,
                                                    const std::optional<CurrencyViewModel>& base);

// What the product and ingredient editors reach: the repositories of the operation mode, the catalogue
// commands and the currencies their price fields show. Handed to QML by the composition root.
class CatalogueEditing : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pricePrefix READ pricePrefix NOTIFY currenciesChanged)
    Q_PROPERTY(QString priceBaseCode READ priceBaseCode NOTIFY currenciesChanged)
    Q_PROPERTY(bool priceShowsExchange READ priceShowsExchange NOTIFY currenciesChanged)

public:
    CatalogueEditing(RepositoryProviders& repositories, CatalogueCommands& commands,
                     CurrencyState& currencies, QObject* parent = nullptr);

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] CatalogueCommands& commands() const { return m_commands; }
    [[nodiscard]] PriceFieldCurrency priceCurrency() const;
    [[nodiscard]] QString pricePrefix() const { return priceCurrency().prefix; }
    [[nodiscard]] QString priceBaseCode() const { return priceCurrency().baseCode; }
    [[nodiscard]] bool priceShowsExchange() const { return priceCurrency().showsExchange; }

signals:
    void currenciesChanged();

private:
    RepositoryProviders& m_repositories;
    CatalogueCommands& m_commands;
    CurrencyState& m_currencies;
};

} // namespace brixo
