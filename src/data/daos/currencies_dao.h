#pragma once

#include "data/daos/dao_support.h"
#include "data/records/currency.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Currencies a sale can be paid in (table currencies). Runs on the database worker.
class CurrenciesDao {
public:
    // In the database's row order.
    [[nodiscard]] std::vector<Currency> getAllCurrencies(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Currency>> watchAllCurrencies() const;
    [[nodiscard]] std::optional<Currency> getCurrencyById(Connection& connection, const QString& id) const;
    // Exact, case-sensitive code.
    [[nodiscard]] std::optional<Currency> getCurrencyByCode(Connection& connection,
                                                            const QString& code) const;
    QString createCurrency(Connection& connection, const CurrenciesCompanion& companion) const;
    bool updateCurrency(Connection& connection, const CurrenciesCompanion& companion) const;
    // Refused by the foreign keys while a sale or an exchange rate names the currency.
    int deleteCurrency(Connection& connection, const QString& id) const;
    // The new id, or the empty text when a currency with that id or code exists (nothing inserted).
    QString createCurrencyIfNotExists(Connection& connection, CurrenciesCompanion companion) const;
};

} // namespace brixo
