#pragma once

#include "data/daos/dao_support.h"
#include "data/records/stock_movement.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

struct NewStockMovement {
    StockEntityType entityType = StockEntityType::product;
    QString entityId;
    MovementType movementType = MovementType::in_;
    double quantity = 0.0; // above 0 for "in_" and "out"; an adjustment carries its own sign
    std::optional<QString> reason;
    QString userId;
    std::optional<QString> workingTurnId;
};

struct StockMovementFilters {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<MovementType> movementType;
};

// The stock ledger: each movement with its effect on a product's or an ingredient's stock. Runs on the
// database worker.
class StockMovementsDao {
public:
    // The movement and its guarded stock change in one transaction (PlainError when the stock is short).
    QString registerMovement(Connection& connection, const NewStockMovement& movement) const;
    // Reverses the stock change under the same guard, then deletes; 0 for an unknown id.
    int deleteMovement(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<StockMovement> getMovementById(Connection& connection,
                                                               const QString& id) const;
    // In table order.
    [[nodiscard]] std::vector<StockMovement> getAllMovements(Connection& connection) const;
    // Newest first.
    [[nodiscard]] std::vector<StockMovement> getMovements(Connection& connection,
                                                          const StockMovementFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<StockMovement>>
    watchAllMovements(const StockMovementFilters& filters = {}) const;
    // No stock change.
    void upsertMovement(Connection& connection, const StockMovementsCompanion& companion) const;
    // The row alone, no stock change: for a movement whose effect its document's own rows account for.
    int deleteMovementRow(Connection& connection, const QString& id) const;
};

// The guarded signed change of one entity's stock (a product's rounded to whole units); whether it held.
[[nodiscard]] bool applyEntityStockDelta(Connection& connection, StockEntityType entityType,
                                         const QString& entityId, double delta);

} // namespace brixo
