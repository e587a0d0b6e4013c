#include "network/commands/waste_record_applier.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"

namespace brixo {

namespace {

// The guarded change of the item's stock, a product's in whole units (halves away from zero); giving back
// fails only when the item is gone.
void adjustMermaStock(AppDatabase& database, Connection& connection, const QString& itemId,
                      StockEntityType kind, double delta) {
    if (kind == StockEntityType::product) {
        const qint64 rounded = productStockDelta(delta);
        if (!database.productsDao().applyStockDelta(connection, itemId, rounded))
            throw StateError(QStringLiteral("Stock insuficiente para producto %1 con delta %2")
                                 .arg(itemId, QString::number(rounded)));
    } else if (!database.ingredientsDao().applyStockDelta(connection, itemId, delta)) {
        throw StateError(QStringLiteral("Stock insuficiente para ingrediente %1 con delta %2")
                             .arg(itemId, realText(delta)));
    }
}

void applyMermaCreate(AppDatabase& database, Connection& connection, const Merma& record) {
    database.mermasDao().upsertMerma(connection, mermaCompanion(record));
    adjustMermaStock(database, connection, record.entityId, record.entityType, -record.quantity);
    database.mermasDao().insertMovement(connection, record);
}

void deleteMermaStockMovement(const MermasDao& mermas, Connection& connection, const Merma& stored) {
    if (const std::optional<QString> movementId = mermas.findMovementId(connection, stored))
        dao::deleteById(connection, StockMovementsTable::info(), *movementId);
}

// The old effect undone, the new one applied, the record replaced but for its time, the movement rewritten.
void applyMermaUpdate(AppDatabase& database, Connection& connection, const Merma& stored,
                      const OperationData& data) {
    const Merma changed = mergedWasteRecord(stored, data);
    adjustMermaStock(database, connection, stored.entityId, stored.entityType, stored.quantity);
    adjustMermaStock(database, connection, changed.entityId, changed.entityType, -changed.quantity);
    MermasCompanion row = mermaCompanion(changed);
    row.createdAt = Value<QDateTime>::absent();
    database.mermasDao().upsertMerma(connection, row);
    deleteMermaStockMovement(database.mermasDao(), connection, stored);
    database.mermasDao().insertMovement(connection, changed);
}

// A create for a record the server already has is its update: taking its stock a second time would count
// the same waste twice.
void applyMermaWrite(AppDatabase& database, Connection& connection, const OperationData& data) {
    const std::optional<QString> id = data.optionalText("id");
    if (!id)
        return;
    if (const std::optional<Merma> stored = database.mermasDao().getMermaById(connection, *id)) {
        applyMermaUpdate(database, connection, *stored, data);
        return;
    }
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    applyMermaCreate(database, connection, wasteRecordRow(*id, data, data.date("createdAt").value_or(now)));
}

} // namespace

void registerWasteRecordApplier(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(EntityType::merma, [&database](Connection& connection, const Operation& operation,
                                                         const ActingUserContext&) {
        if (operation.type() == OperationType::delete_)
            database.mermasDao().deleteMerma(connection, operation.entityId());
        else if (operation.data())
            applyMermaWrite(database, connection, OperationData(*operation.data()));
    });
}

} // namespace brixo
