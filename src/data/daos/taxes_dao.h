#pragma once

#include "data/daos/dao_support.h"
#include "data/records/tax.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Taxes (table taxes). Runs on the database worker.
class TaxesDao {
public:
    // By name.
    [[nodiscard]] std::vector<Tax> getAllTaxes(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Tax>> watchAllTaxes() const;
    [[nodiscard]] std::optional<Tax> getTaxById(Connection& connection, const QString& id) const;
    // Switched on and within their dates (both inclusive) at `now`, by name.
    [[nodiscard]] std::vector<Tax> getActiveTaxes(Connection& connection,
                                                  const QDateTime& now = QDateTime::currentDateTime()) const;
    // The reference time is taken once, when the stream is made: the set does not follow the clock.
    [[nodiscard]] WatchQuery<std::vector<Tax>> watchActiveTaxes() const;
    QString createTax(Connection& connection, const TaxesCompanion& companion) const;
    bool updateTax(Connection& connection, const TaxesCompanion& companion) const;
    // Its products stay, without tax.
    int deleteTax(Connection& connection, const QString& id) const;
};

} // namespace brixo
