/*
 * Reads and writes tax rows through the shared dao helpers, with one filtered read for the taxes
 * in force at a given moment. The watch queries wrap the plain reads, so both give the same rows
 * in the same order.
 */
#include "data/daos/taxes_dao.h"

namespace brixo {

std::vector<Tax> TaxesDao::getAllTaxes(Connection& connection) const {
    return dao::selectRecords<TaxesTable>(connection,
                                          QStringLiteral("SELECT * FROM taxes ORDER BY name ASC"));
}

WatchQuery<std::vector<Tax>> TaxesDao::watchAllTaxes() const {
    return [dao = *this](Connection& connection) { return dao.getAllTaxes(connection); };
}

std::optional<Tax> TaxesDao::getTaxById(Connection& connection, const QString& id) const {
    return dao::recordById<TaxesTable>(connection, id);
}

std::vector<Tax> TaxesDao::getActiveTaxes(Connection& connection, const QDateTime& now) const {
    // Dates are compared as whole epoch seconds, and the one value is bound twice, for the start
    // and the end. A NULL date leaves that side open: at 1000, a tax from 1000 with no end
    // matches, one that ended at 999 does not.
    const qint64 seconds = now.toSecsSinceEpoch();
    return dao::selectRecords<TaxesTable>(
        connection,
        QStringLiteral("SELECT * FROM taxes WHERE is_active = 1 AND (start_date IS NULL OR start_date <= ?) "
                       "AND (end_date IS NULL OR end_date >= ?) ORDER BY name ASC"),
        {seconds, seconds});
}

WatchQuery<std::vector<Tax>> TaxesDao::watchActiveTaxes() const {
    return [dao = *this, now = QDateTime::currentDateTime()](Connection& connection) {
        return dao.getActiveTaxes(connection, now);
    };
}

QString TaxesDao::createTax(Connection& connection, const TaxesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool TaxesDao::updateTax(Connection& connection, const TaxesCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int TaxesDao::deleteTax(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, TaxesTable::info(), id);
}

} // namespace brixo
