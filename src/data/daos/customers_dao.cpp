/*
 * Reads and writes customer rows through the shared DAO helpers; its own SQL covers the two lists,
 * both sorted newest first.
 */
#include "data/daos/customers_dao.h"

namespace brixo {

std::vector<Customer> CustomersDao::getAllCustomers(Connection& connection) const {
    return dao::selectRecords<CustomersTable>(
        connection, QStringLiteral("SELECT * FROM customers ORDER BY created_at DESC"));
}

WatchQuery<std::vector<Customer>> CustomersDao::watchAllCustomers() const {
    return [dao = *this](Connection& connection) { return dao.getAllCustomers(connection); };
}

std::optional<Customer> CustomersDao::getCustomerById(Connection& connection, const QString& id) const {
    return dao::recordById<CustomersTable>(connection, id);
}

// The query is lower-cased here and the name in SQL, so case does not decide the match: "Ana"
// becomes "%ana%", which also finds "Mariana". An empty query gives "%%", which matches any name
// that is not NULL.
std::vector<Customer> CustomersDao::filterByName(Connection& connection, const QString& query) const {
    return dao::selectRecords<CustomersTable>(
        connection,
        QStringLiteral("SELECT * FROM customers WHERE lower(name) LIKE ? ORDER BY created_at DESC"),
        {dao::containsPattern(query.toLower())});
}

QString CustomersDao::createCustomer(Connection& connection, const CustomersCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

// Columns absent from the companion keep their stored values; false means that no customer has its
// id.
bool CustomersDao::updateCustomer(Connection& connection, const CustomersCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int CustomersDao::deleteCustomer(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, CustomersTable::info(), id);
}

} // namespace brixo
