/*
 * Abstract store of currencies: the bases bring watching and writing, and a one-time full read is
 * added.
 */
#pragma once

#include "data/records/currency.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class CurrencyRepository : public WatchableRepository<Currency>, public WriteRepository<Currency> {
public:
    [[nodiscard]] virtual QCoro::Task<std::vector<Currency>> getAll() = 0;
};

} // namespace brixo
