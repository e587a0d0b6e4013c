/*
 * Reads and writes supplier rows by handing the table's SQL, companions or ids to the shared dao
 * helpers. It holds no state, so each call depends on the Connection it is given.
 */
#include "data/daos/suppliers_dao.h"

namespace brixo {

std::vector<Supplier> SuppliersDao::getAllSuppliers(Connection& connection) const {
    return dao::selectRecords<SuppliersTable>(
        connection, QStringLiteral("SELECT * FROM suppliers ORDER BY created_at DESC"));
}

WatchQuery<std::vector<Supplier>> SuppliersDao::watchAllSuppliers() const {
    // The lambda owns a copy of this DAO, so the watch query can be run after the original object
    // is gone; each run repeats the full select.
    return [dao = *this](Connection& connection) { return dao.getAllSuppliers(connection); };
}

std::optional<Supplier> SuppliersDao::getSupplierById(Connection& connection, const QString& id) const {
    return dao::recordById<SuppliersTable>(connection, id);
}

QString SuppliersDao::createSupplier(Connection& connection, const SuppliersCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool SuppliersDao::updateSupplier(Connection& connection, const SuppliersCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int SuppliersDao::deleteSupplier(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, SuppliersTable::info(), id);
}

} // namespace brixo
