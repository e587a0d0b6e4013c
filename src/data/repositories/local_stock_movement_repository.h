#pragma once

#include "data/repositories/stock_movement_repository.h"

namespace brixo {

class AppDatabase;

// The stock ledger of this PC's database; it only reads.
class LocalStockMovementRepository : public StockMovementRepository {
public:
    explicit LocalStockMovementRepository(AppDatabase& database);

    QCoro::Task<std::vector<StockMovement>> getAll() override;
    WatchStream<std::vector<StockMovement>> watchAllMovements(StockMovementFilters filters) override;

private:
    AppDatabase& m_database;
};

} // namespace brixo
