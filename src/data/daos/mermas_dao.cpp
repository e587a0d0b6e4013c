/*
 * Keeps three things in step for each waste record: its row in mermas, the stock of its product or
 * ingredient, and its "out" row in stock_movements. Creating, updating and deleting each run in
 * one transaction, so a refusal thrown by takeOut also undoes the writes made before it. A
 * movement holds no record id, so findMovementId recognises it by its contents, and both rows must
 * be written from the same values. The list and the totals build their conditions from optional
 * bounds and filters, and their watch forms run the same reads again.
 */
#include "data/daos/mermas_dao.h"

#include "core/exceptions/dao_errors.h"
#include "data/daos/date_conditions.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/products_dao.h"
#include "data/daos/unguarded_stock.h"
#include "data/enums/labels/enum_labels.h"
#include "data/records/stock_movement.h"

namespace brixo {

namespace {

// Must stay exactly seven characters long, because findMovementId compares it with substr(reason,
// 1, 7). With another text, movements already stored under this one would no longer be found.
const QString reasonPrefix = QStringLiteral("Merma: ");

// Guarded: a product takes the quantity rounded, an ingredient the quantity itself (within the tolerance).
void takeOut(Connection& connection, StockEntityType type, const QString& id, double quantity) {
    // The rounding applies to product stock alone; the record and its movement keep the quantity
    // as entered. For an ingredient with 0.3 in stock, taking 0.1 × 3 leaves about -5.6e-17, which
    // is within the tolerance and is stored as 0 instead of being refused.
    if (type == StockEntityType::product) {
        if (!ProductsDao().applyStockDelta(connection, id, -productStockDelta(quantity)))
            throw PlainError(QStringLiteral("Stock insuficiente para el producto ") + id);
    } else if (!IngredientsDao().applyStockDelta(connection, id, -quantity)) {
        throw PlainError(QStringLiteral("Stock insuficiente para el ingrediente ") + id);
    }
}

// Reverses takeOut for a stored record. A product quantity goes through the same productStockDelta
// as on the way out, so the units returned equal the units taken.
void giveBack(Connection& connection, const Merma& merma) {
    if (merma.entityType == StockEntityType::product)
        addProductStock(connection, merma.entityId, productStockDelta(merma.quantity));
    else
        addIngredientStock(connection, merma.entityId, merma.quantity);
}

// Needs the record as it was when its movement was written, since the lookup compares entity,
// quantity and time. When no movement matches, nothing is deleted and the caller carries on.
void deleteMovement(Connection& connection, const MermasDao& dao, const Merma& merma) {
    if (const auto movementId = dao.findMovementId(connection, merma))
        connection.execute(QStringLiteral("DELETE FROM stock_movements WHERE id = ?"), {*movementId});
}

} // namespace

// Serves both the insert and the replacement of a row. A field added to Merma must be added here
// too: an initializer left out still compiles and the field takes its default.
MermasCompanion mermaCompanion(const Merma& merma) {
    return {.id = merma.id,
            .entityType = merma.entityType,
            .entityId = merma.entityId,
            .reason = merma.reason,
            .quantity = merma.quantity,
            .description = merma.description,
            .userId = merma.userId,
            .workingTurnId = merma.workingTurnId,
            .createdAt = merma.createdAt};
}

QString MermasDao::createMerma(Connection& connection, const NewMerma& merma) const {
    // Checked before the transaction opens. A negative quantity would otherwise turn takeOut into
    // an addition to stock.
    requirePositiveQuantity(merma.quantity);
    return connection.transaction([&] {
        // The creation time is made from whole seconds, and this one record feeds both the row and
        // the movement, so that their quantity and time agree for findMovementId.
        const Merma record{.id = generateUuid(),
                           .entityType = merma.entityType,
                           .entityId = merma.entityId,
                           .reason = merma.reason,
                           .quantity = merma.quantity,
                           .description = merma.description,
                           .userId = merma.userId,
                           .workingTurnId = merma.workingTurnId,
                           .createdAt = QDateTime::fromSecsSinceEpoch(dao::nowSeconds())};
        insertRow(connection, mermaCompanion(record));
        insertMovement(connection, record);
        // A shortage throws out of the transaction, which takes back the row and the movement
        // inserted just above.
        takeOut(connection, record.entityType, record.entityId, record.quantity);
        return record.id;
    });
}

void MermasDao::updateMerma(Connection& connection, const MermaUpdate& update) const {
    requirePositiveQuantity(update.quantity);
    connection.transaction([&] {
        const auto old = getMermaById(connection, update.id);
        if (!old)
            throw PlainError(QStringLiteral("Merma no encontrada: ") + update.id);
        // The old quantity goes back before the new one is taken, so the guard sees the stock as
        // if the record did not exist. With 2 in stock and a record changed from 5 to 6, the stock
        // goes to 7 and then to 1; taking first would refuse 6 out of 2. It also covers a change
        // of entity, as each call uses its own record's entity.
        giveBack(connection, *old);
        takeOut(connection, update.entityType, update.entityId, update.quantity);
        const Merma changed = old->copyWith({.entityType = update.entityType,
                                             .entityId = update.entityId,
                                             .reason = update.reason,
                                             .quantity = update.quantity,
                                             .description = update.description});
        replaceRow(connection, mermaCompanion(changed));
        // Looks up by the old values and has to run before the insert below. If entity and
        // quantity are unchanged, the new movement would match as well, and the rowid order would
        // pick it for deletion in place of the old one.
        deleteMovement(connection, *this, *old);
        insertMovement(connection, changed);
    });
}

// The record is read first because its entity, quantity and time say what to return and which
// movement to remove. An unknown id leaves before any write, so a repeated delete does not give
// the stock back twice.
int MermasDao::deleteMerma(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        const auto merma = getMermaById(connection, id);
        if (!merma)
            return 0;
        giveBack(connection, *merma);
        deleteMovement(connection, *this, *merma);
        return dao::deleteById(connection, MermasTable::info(), id);
    });
}

void MermasDao::upsertMerma(Connection& connection, const MermasCompanion& companion) const {
    dao::upsertById(connection, companion);
}

std::optional<Merma> MermasDao::getMermaById(Connection& connection, const QString& id) const {
    return dao::recordById<MermasTable>(connection, id);
}

std::vector<Merma> MermasDao::getAllMermas(Connection& connection) const {
    return dao::selectRecords<MermasTable>(
        connection, QStringLiteral("SELECT * FROM mermas ORDER BY created_at DESC, id DESC"));
}

std::vector<Merma> MermasDao::getMermas(Connection& connection, const MermaFilters& filters) const {
    // Each clause is added together with its values, which keeps the placeholders and the bound
    // values in the same order.
    dao::Conditions conditions = createdAtBounds(filters.startDate, filters.endDate);
    if (filters.reason)
        conditions.add(QStringLiteral("reason = ?"), {toName(*filters.reason)});
    if (filters.entityType)
        conditions.add(QStringLiteral("entity_type = ?"), {toName(*filters.entityType)});
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // The pattern is bound twice, once for each placeholder. The parentheses hold the OR
        // together as one condition beside the others. The reason is searched as stored in the
        // column, not by the label shown to the user.
        conditions.add(QStringLiteral("(description LIKE ? OR reason LIKE ?)"), {pattern, pattern});
    }
    return dao::selectRecords<MermasTable>(connection,
                                           QStringLiteral("SELECT * FROM mermas") + conditions.where() +
                                               QStringLiteral(" ORDER BY created_at DESC"),
                                           conditions.values());
}

WatchQuery<std::vector<Merma>> MermasDao::watchAllMermas(const MermaFilters& filters) const {
    // Captures copies of the dao and the filters, because the query runs after this call has
    // returned.
    return [dao = *this, filters](Connection& connection) { return dao.getMermas(connection, filters); };
}

std::vector<MermaReasonTotal> MermasDao::getMermasByReason(Connection& connection,
                                                           const std::optional<QDateTime>& start,
                                                           const std::optional<QDateTime>& end) const {
    const dao::Conditions conditions = createdAtBounds(start, end);
    std::vector<MermaReasonTotal> totals;
    // Grouping yields rows only for reasons that occur within the bounds, so a reason without
    // records is missing from the result and does not appear with a zero.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT reason AS r, COALESCE(SUM(quantity), 0) AS t, COUNT(*) AS c FROM mermas") +
                 conditions.where() + QStringLiteral(" GROUP BY r ORDER BY t DESC"),
             conditions.values()))
        totals.push_back({dao::integerValue(row.value(u"c")),
                          mermaReasonFromDbValue(dao::textValue(row.value(u"r"))),
                          dao::realValue(row.value(u"t"))});
    return totals;
}

WatchQuery<std::vector<MermaReasonTotal>>
MermasDao::watchMermasByReason(const std::optional<QDateTime>& start,
                               const std::optional<QDateTime>& end) const {
    return [dao = *this, start, end](Connection& connection) {
        return dao.getMermasByReason(connection, start, end);
    };
}

std::vector<MermaDayTotal> MermasDao::getMermasByDay(Connection& connection,
                                                     const std::optional<QDateTime>& start,
                                                     const std::optional<QDateTime>& end) const {
    const dao::Conditions conditions = createdAtBounds(start, end);
    std::vector<MermaDayTotal> totals;
    // SQLite's DATE with 'unixepoch' cuts days at UTC midnight. Records at 23:30 UTC on 1 March
    // and 00:30 UTC on 2 March count for two days, even where local clocks show the same date. The
    // text form YYYY-MM-DD sorts by date, and days without records are missing.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT DATE(created_at, 'unixepoch') AS d, COALESCE(SUM(quantity), 0) AS t FROM mermas") +
                 conditions.where() + QStringLiteral(" GROUP BY d ORDER BY d ASC"),
             conditions.values()))
        totals.push_back({localMidnightOfDay(row.value(u"d")), dao::realValue(row.value(u"t"))});
    return totals;
}

WatchQuery<std::vector<MermaDayTotal>>
MermasDao::watchMermasByDay(const std::optional<QDateTime>& start,
                            const std::optional<QDateTime>& end) const {
    return [dao = *this, start, end](Connection& connection) {
        return dao.getMermasByDay(connection, start, end);
    };
}

std::optional<QString> MermasDao::findMovementId(Connection& connection, const Merma& merma) const {
    const qint64 time = merma.createdAt.toSecsSinceEpoch();
    // For a record at second 1000 the window is 999 to 1001 and an exact match sorts first;
    // between 999 and 1001, both one second away, 1001 wins. Comparing quantity with = works on
    // doubles because insertMovement stores the very value the record holds.
    const auto rows = connection.select(
        QStringLiteral("SELECT id FROM stock_movements WHERE entity_type = ? AND entity_id = ? "
                       "AND movement_type = 'out' AND substr(reason, 1, 7) = ? AND quantity = ? "
                       "AND created_at BETWEEN ? AND ? ORDER BY abs(created_at - ?) ASC, created_at DESC, "
                       "rowid DESC LIMIT 1"),
        {toName(merma.entityType), merma.entityId, reasonPrefix, merma.quantity, time - 1, time + 1, time});
    if (rows.empty())
        return std::nullopt;
    return dao::textValue(rows.front().value(0));
}

// Writes the unrounded quantity even for a product, and the record's own time instead of the
// current one. findMovementId relies on both, also after an update has replaced the movement.
void MermasDao::insertMovement(Connection& connection, const Merma& merma) const {
    insertRow(connection,
              StockMovementsCompanion::insert(merma.entityType, merma.entityId, MovementType::out,
                                              merma.quantity, merma.userId,
                                              {.reason = std::optional(reasonPrefix + label(merma.reason)),
                                               .workingTurnId = merma.workingTurnId,
                                               .createdAt = merma.createdAt}));
}

} // namespace brixo
