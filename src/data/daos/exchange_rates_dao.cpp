/*
 * Stores exchange rates as rows per currency, where the row with the newest created_at counts as
 * the latest. Reads are single SQL statements whose rows become records through
 * ExchangeRatesTable. The watch returns a query that repeats the one-shot read on the connection
 * it is handed, so both give the same rows in the same order.
 */
#include "data/daos/exchange_rates_dao.h"

namespace brixo {

std::vector<ExchangeRate> ExchangeRatesDao::getAllExchangeRates(Connection& connection) const {
    return dao::selectRecords<ExchangeRatesTable>(
        connection, QStringLiteral("SELECT * FROM exchange_rates ORDER BY created_at DESC"));
}

std::optional<ExchangeRate> ExchangeRatesDao::getLatestRateForCurrency(Connection& connection,
                                                                       const QString& currencyId) const {
    // The descending sort puts the newest rate first and LIMIT 1 keeps only that one. A currency
    // without rates yields no record. Between rates with the same created_at the order is not
    // fixed.
    return dao::selectRecord<ExchangeRatesTable>(
        connection,
        QStringLiteral("SELECT * FROM exchange_rates WHERE currency_id = ? ORDER BY created_at DESC LIMIT 1"),
        {currencyId});
}

std::vector<ExchangeRate> ExchangeRatesDao::getRatesForCurrency(Connection& connection,
                                                                const QString& currencyId) const {
    return dao::selectRecords<ExchangeRatesTable>(
        connection,
        QStringLiteral("SELECT * FROM exchange_rates WHERE currency_id = ? ORDER BY created_at DESC"),
        {currencyId});
}

WatchQuery<std::vector<ExchangeRate>> ExchangeRatesDao::watchByCurrency(const QString& currencyId) const {
    // The DAO and the id are captured by value, so the query can outlive this object and the
    // caller's string.
    return [dao = *this, currencyId](Connection& connection) {
        return dao.getRatesForCurrency(connection, currencyId);
    };
}

QString ExchangeRatesDao::createExchangeRate(Connection& connection,
                                             const ExchangeRatesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

void ExchangeRatesDao::upsertExchangeRate(Connection& connection,
                                          const ExchangeRatesCompanion& companion) const {
    upsertRow(connection, companion);
}

int ExchangeRatesDao::deleteExchangeRate(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ExchangeRatesTable::info(), id);
}

} // namespace brixo
