/*
 * Read access to the stock movements: one reading of the whole list, or a filtered list delivered
 * again as its data changes. It offers no write.
 */
#pragma once

#include "data/daos/stock_movements_dao.h"
#include "data/records/stock_movement.h"
#include "data/repositories/watch_stream.h"

#include <QCoroTask>
#include <vector>

namespace brixo {

class StockMovementRepository {
public:
    virtual ~StockMovementRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<StockMovement>> getAll() = 0;
    [[nodiscard]] virtual WatchStream<std::vector<StockMovement>>
    watchAllMovements(StockMovementFilters filters) = 0;
};

} // namespace brixo
