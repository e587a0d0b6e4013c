/*
 * Joins the watchable and the writable repository interfaces for suppliers and adds a single
 * reading of the whole list.
 */
#pragma once

#include "data/records/supplier.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class SupplierRepository : public WatchableRepository<Supplier>, public WriteRepository<Supplier> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<Supplier>> getAll() = 0;
};

} // namespace brixo
