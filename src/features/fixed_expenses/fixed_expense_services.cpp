/*
 * Hands the screen and its form their shared dependencies and derives the amount field's currency
 * display from the current currencies. Nothing is cached, so each read reflects the currency state
 * at that moment.
 */
#include "features/fixed_expenses/fixed_expense_services.h"

#include "data/providers/catalogue_editing.h"
#include "data/providers/currency_state.h"

namespace brixo {

FixedExpenseServices::FixedExpenseServices(RepositoryProviders& repositories, AuthSession& auth,
                                           ExpenseCategoryState& categories, CurrencyState& currencies,
                                           QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_auth(auth)
    , m_categories(categories)
    , m_currencies(currencies) {
    // Both currency properties notify through this one signal, so without the forwarding their QML
    // bindings would keep old values.
    connect(&m_currencies, &CurrencyState::currenciesChanged, this, &FixedExpenseServices::currenciesChanged);
}

QString FixedExpenseServices::amountPrefix() const {
    const QString prefix = priceFieldCurrency(m_currencies.currencies(), m_currencies.baseCurrency()).prefix;
    return prefix.isEmpty() ? QStringLiteral("$") : prefix;
}

bool FixedExpenseServices::showsExchange() const {
    return priceFieldCurrency(m_currencies.currencies(), m_currencies.baseCurrency()).showsExchange;
}

} // namespace brixo
