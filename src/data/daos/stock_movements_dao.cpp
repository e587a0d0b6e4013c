/*
 * Keeps a ledger of stock movements in step with the stock of the products and ingredients they
 * refer to. Registering a movement stores its row and applies its signed quantity to the item;
 * deleting one applies the opposite amount and removes the row. Each pair of steps shares a
 * transaction, and a refused stock change throws, which undoes the whole. Upserting a movement or
 * deleting its row alone leaves the stock as it is, so the caller must account for it.
 */
#include "data/daos/stock_movements_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/products_dao.h"

namespace brixo {

namespace {

// Only "out" flips the sign; an adjustment passes through with its own. Registering and deleting
// both go through here, so a deletion undoes exactly what was applied.
double registeredDelta(MovementType type, double quantity) {
    return type == MovementType::out ? -quantity : quantity;
}

} // namespace

bool applyEntityStockDelta(Connection& connection, StockEntityType entityType, const QString& entityId,
                           double delta) {
    // Products are counted in whole units, so their change is rounded first, while an ingredient's
    // keeps its fraction. A false result means the change was not made, and the caller has to act
    // on it.
    if (entityType == StockEntityType::product)
        return ProductsDao().applyStockDelta(connection, entityId, productStockDelta(delta));
    return IngredientsDao().applyStockDelta(connection, entityId, delta);
}

QString StockMovementsDao::registerMovement(Connection& connection, const NewStockMovement& movement) const {
    // An adjustment may be negative, so it skips this check. For the others a negative quantity
    // would turn the direction around: an "out" of -5 would add 5.
    if (movement.movementType != MovementType::adjustment)
        requirePositiveQuantity(movement.quantity);
    return connection.transaction([&] {
        const QString id = generateUuid();
        insertRow(connection,
                  StockMovementsCompanion::insert(
                      movement.entityType, movement.entityId, movement.movementType, movement.quantity,
                      movement.userId,
                      {.id = id, .reason = movement.reason, .workingTurnId = movement.workingTurnId}));
        // The row is already inserted at this point, so the failure has to leave as an exception:
        // a plain return would commit a movement that never reached the stock.
        if (!applyEntityStockDelta(connection, movement.entityType, movement.entityId,
                                   registeredDelta(movement.movementType, movement.quantity)))
            throw PlainError((movement.entityType == StockEntityType::product
                                  ? QStringLiteral("Stock insuficiente para el producto ")
                                  : QStringLiteral("Stock insuficiente para el ingrediente ")) +
                             movement.entityId);
        return id;
    });
}

int StockMovementsDao::deleteMovement(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        const auto movement = getMovementById(connection, id);
        if (!movement)
            return 0;
        // Taking back an "in_" of 5 subtracts 5 and is refused if only 3 are left, because the
        // rest has already been used. Taking back an "out" of 5 adds 5.
        if (!applyEntityStockDelta(connection, movement->entityType, movement->entityId,
                                   -registeredDelta(movement->movementType, movement->quantity)))
            throw PlainError(currentL10n().sNoSePuedeRevertirElMovimientoStockResultante());
        return dao::deleteById(connection, StockMovementsTable::info(), id);
    });
}

std::optional<StockMovement> StockMovementsDao::getMovementById(Connection& connection,
                                                                const QString& id) const {
    return dao::recordById<StockMovementsTable>(connection, id);
}

std::vector<StockMovement> StockMovementsDao::getAllMovements(Connection& connection) const {
    return dao::selectRecords<StockMovementsTable>(connection,
                                                   QStringLiteral("SELECT * FROM stock_movements"));
}

std::vector<StockMovement> StockMovementsDao::getMovements(Connection& connection,
                                                           const StockMovementFilters& filters) const {
    dao::Conditions conditions;
    // Both bounds are inclusive and compared in whole seconds, as created_at is stored. Filters
    // left unset add no condition.
    if (filters.startDate)
        conditions.add(QStringLiteral("created_at >= ?"), {filters.startDate->toSecsSinceEpoch()});
    if (filters.endDate)
        conditions.add(QStringLiteral("created_at <= ?"), {filters.endDate->toSecsSinceEpoch()});
    if (filters.movementType)
        conditions.add(QStringLiteral("movement_type = ?"), {toName(*filters.movementType)});
    return dao::selectRecords<StockMovementsTable>(connection,
                                                   QStringLiteral("SELECT * FROM stock_movements") +
                                                       conditions.where() +
                                                       QStringLiteral(" ORDER BY created_at DESC"),
                                                   conditions.values());
}

WatchQuery<std::vector<StockMovement>>
StockMovementsDao::watchAllMovements(const StockMovementFilters& filters) const {
    return [dao = *this, filters](Connection& connection) { return dao.getMovements(connection, filters); };
}

void StockMovementsDao::upsertMovement(Connection& connection,
                                       const StockMovementsCompanion& companion) const {
    // Writes the row as given: changing a quantity here does not move the stock by the difference.
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

int StockMovementsDao::deleteMovementRow(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, StockMovementsTable::info(), id);
}

} // namespace brixo
