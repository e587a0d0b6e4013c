/*
 * Read-only access to exchange rates: one asynchronous read of the list, with no watch and no
 * write.
 */
#pragma once

#include "data/records/exchange_rate.h"

#include <QCoroTask>
#include <vector>

namespace brixo {

class ExchangeRateRepository {
public:
    virtual ~ExchangeRateRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<ExchangeRate>> getAll() = 0;
};

} // namespace brixo
