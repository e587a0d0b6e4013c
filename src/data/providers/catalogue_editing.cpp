/*
 * Works out what a catalogue price field shows from the current currency list and base, and passes
 * on the currency state's change signal. Nothing is cached here: each property read computes the
 * value again, and the first one starts the currency stream.
 */
#include "data/providers/catalogue_editing.h"

#include "data/providers/currency_state.h"

#include <algorithm>

namespace brixo {

PriceFieldCurrency priceFieldCurrency(const QList<CurrencyViewModel>& currencies,
                                      const std::optional<CurrencyViewModel>& base) {
    PriceFieldCurrency shown;
    shown.prefix = base ? base->symbol : QString();
    shown.baseCode = base ? base->code : QStringLiteral("USD");
    // Compared by code, with USD standing in for a missing base: USD alone gives false, USD and
    // EUR give true, and EUR without a base also gives true.
    shown.showsExchange =
        std::any_of(currencies.begin(), currencies.end(),
                    [&shown](const CurrencyViewModel& c) { return c.code != shown.baseCode; });
    return shown;
}

CatalogueEditing::CatalogueEditing(RepositoryProviders& repositories, CatalogueCommands& commands,
                                   CurrencyState& currencies, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_commands(commands)
    , m_currencies(currencies) {
    connect(&m_currencies, &CurrencyState::currenciesChanged, this, &CatalogueEditing::currenciesChanged);
}

PriceFieldCurrency CatalogueEditing::priceCurrency() const {
    return priceFieldCurrency(m_currencies.currencies(), m_currencies.baseCurrency());
}

} // namespace brixo
