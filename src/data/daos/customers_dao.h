#pragma once

#include "data/daos/dao_support.h"
#include "data/records/customer.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Customers. Runs on the database worker.
class CustomersDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<Customer> getAllCustomers(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Customer>> watchAllCustomers() const;
    [[nodiscard]] std::optional<Customer> getCustomerById(Connection& connection, const QString& id) const;
    // The query lower-cased and matched anywhere in the database's lower(name), newest first.
    [[nodiscard]] std::vector<Customer> filterByName(Connection& connection, const QString& query) const;
    QString createCustomer(Connection& connection, const CustomersCompanion& companion) const;
    bool updateCustomer(Connection& connection, const CustomersCompanion& companion) const;
    // Their sales stay, without customer.
    int deleteCustomer(Connection& connection, const QString& id) const;
};

} // namespace brixo
