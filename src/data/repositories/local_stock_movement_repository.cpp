/*
 * Stock movements are listed or watched straight from the database, without a LocalWriter, because
 * nothing here changes data and so there is no change to report for syncing.
 */
#include "data/repositories/local_stock_movement_repository.h"

#include "data/app_database/app_database.h"

namespace brixo {

LocalStockMovementRepository::LocalStockMovementRepository(AppDatabase& database)
    : m_database(database) {}

QCoro::Task<std::vector<StockMovement>> LocalStockMovementRepository::getAll() {
    return m_database.database().run(
        [&dao = m_database.stockMovementsDao()](Connection& c) { return dao.getAllMovements(c); });
}

WatchStream<std::vector<StockMovement>>
LocalStockMovementRepository::watchAllMovements(StockMovementFilters filters) {
    return databaseStream(m_database.database(), m_database.stockMovementsDao().watchAllMovements(filters));
}

} // namespace brixo
