/*
 * Declares a stateless access class for suppliers: every read and write takes the Connection to
 * work on, and the watch variant returns a query that is given its connection when it runs.
 */
#pragma once

#include "data/daos/dao_support.h"
#include "data/records/supplier.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Suppliers. Runs on the database worker.
class SuppliersDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<Supplier> getAllSuppliers(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Supplier>> watchAllSuppliers() const;
    // Empty when no row has this id.
    [[nodiscard]] std::optional<Supplier> getSupplierById(Connection& connection, const QString& id) const;
    QString createSupplier(Connection& connection, const SuppliersCompanion& companion) const;
    bool updateSupplier(Connection& connection, const SuppliersCompanion& companion) const;
    int deleteSupplier(Connection& connection, const QString& id) const;
};

} // namespace brixo
