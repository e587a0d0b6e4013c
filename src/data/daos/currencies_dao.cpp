/*
 * Reads and writes currency rows through the shared DAO helpers, with SQL of its own only for the
 * full list and the lookup by code.
 */
#include "data/daos/currencies_dao.h"

namespace brixo {

std::vector<Currency> CurrenciesDao::getAllCurrencies(Connection& connection) const {
    return dao::selectRecords<CurrenciesTable>(connection, QStringLiteral("SELECT * FROM currencies"));
}

WatchQuery<std::vector<Currency>> CurrenciesDao::watchAllCurrencies() const {
    return [dao = *this](Connection& connection) { return dao.getAllCurrencies(connection); };
}

std::optional<Currency> CurrenciesDao::getCurrencyById(Connection& connection, const QString& id) const {
    return dao::recordById<CurrenciesTable>(connection, id);
}

std::optional<Currency> CurrenciesDao::getCurrencyByCode(Connection& connection, const QString& code) const {
    return dao::selectRecord<CurrenciesTable>(
        connection, QStringLiteral("SELECT * FROM currencies WHERE code = ?"), {code});
}

// A currency that conflicts with an existing one raises the database's error here, whereas
// createCurrencyIfNotExists reports it by an empty result.
QString CurrenciesDao::createCurrency(Connection& connection, const CurrenciesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool CurrenciesDao::updateCurrency(Connection& connection, const CurrenciesCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int CurrenciesDao::deleteCurrency(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, CurrenciesTable::info(), id);
}

QString CurrenciesDao::createCurrencyIfNotExists(Connection& connection,
                                                 CurrenciesCompanion companion) const {
    // The id is fixed before the insert, so the caller gets the very id written, whether it was
    // given or generated.
    const QString id = companion.id.present() ? companion.id.value() : generateUuid();
    companion.id = id;
    // An ignored insert returns the empty text, not the id of the currency already stored.
    return insertRowOrIgnore(connection, companion) ? id : QString();
}

} // namespace brixo
