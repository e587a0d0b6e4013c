#pragma once

#include "data/daos/dao_support.h"
#include "data/records/exchange_rate.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The history of rates per currency (table exchange_rates). Runs on the database worker.
class ExchangeRatesDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<ExchangeRate> getAllExchangeRates(Connection& connection) const;
    [[nodiscard]] std::optional<ExchangeRate> getLatestRateForCurrency(Connection& connection,
                                                                       const QString& currencyId) const;
    [[nodiscard]] std::vector<ExchangeRate> getRatesForCurrency(Connection& connection,
                                                                const QString& currencyId) const;
    [[nodiscard]] WatchQuery<std::vector<ExchangeRate>> watchByCurrency(const QString& currencyId) const;
    QString createExchangeRate(Connection& connection, const ExchangeRatesCompanion& companion) const;
    int deleteExchangeRate(Connection& connection, const QString& id) const;
    // Inserts, or sets the given columns on the rate with the same id.
    void upsertExchangeRate(Connection& connection, const ExchangeRatesCompanion& companion) const;
};

} // namespace brixo
