/*
 * Abstract store of customers: watching and writing come from the bases, and two one-time reads
 * are added.
 */
#pragma once

#include "data/records/customer.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class CustomerRepository : public WatchableRepository<Customer>, public WriteRepository<Customer> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<Customer>> getAll() = 0;
    // The optional sets a missing customer apart from a found one.
    [[nodiscard]] virtual QCoro::Task<std::optional<Customer>> getCustomerById(QString id) = 0;
};

} // namespace brixo
