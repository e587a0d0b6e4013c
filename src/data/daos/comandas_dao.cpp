// The writes of ComandasDao: creation, the status machine, release of held-back comandas and reordering.
#include "data/daos/comandas_dao.h"

#include "core/exceptions/dao_errors.h"

#include <QSet>

namespace brixo {

namespace {

// The table of normal moves. A held-back comanda must pass through pendiente before it can be
// prepared, and cancelling is possible until preparation starts. Staying in the same status is not
// a move, so pendiente to pendiente answers false.
bool isAllowed(ComandaStatus from, ComandaStatus to) {
    using S = ComandaStatus;
    switch (from) {
    case S::pendiente:
        return to == S::enPreparacion || to == S::cancelado || to == S::bloqueado;
    case S::bloqueado:
        return to == S::pendiente || to == S::cancelado;
    case S::enPreparacion:
        return to == S::listo;
    case S::listo:
        return to == S::entregado;
    // Final states: no unforced move leads out of them.
    case S::entregado:
    case S::cancelado:
        break;
    }
    return false;
}

// The states in which a comanda can still be cancelled or have its send strategy changed.
// enPreparacion is neither waiting nor done.
bool isWaiting(ComandaStatus status) {
    return status == ComandaStatus::pendiente || status == ComandaStatus::bloqueado;
}

// Cancelled counts as done, so a cancelled comanda does not keep others waiting for its product.
bool isDone(ComandaStatus status) {
    return status == ComandaStatus::listo || status == ComandaStatus::entregado ||
           status == ComandaStatus::cancelado;
}

Comanda requireComanda(const ComandasDao& dao, Connection& connection, const QString& id) {
    auto comanda = dao.getComandaById(connection, id);
    if (!comanda)
        throw PlainError(QStringLiteral("Comanda no encontrada: ") + id);
    // The optional's content is not moved out implicitly on return, so the explicit move spares a
    // copy of the record.
    return std::move(*comanda);
}

// Writes the changes onto the comanda; `readStatus` guards a checked write against a status that
// changed since it was read (a forced write passes none).
void writeComanda(Connection& connection, const QString& id, const ComandasCompanion& changes,
                  const std::optional<ComandaStatus>& readStatus) {
    // A forced write does not look at the row count, so an unknown id passes silently here, while
    // the checked path below throws.
    if (!readStatus) {
        updateRows(connection, changes, QStringLiteral("id = ?"), {id});
        return;
    }
    // The status read earlier is part of the WHERE clause, so check and write act as one step. If
    // pendiente was read and the row has since become cancelado, the update matches 0 rows and
    // throws instead of reviving it. A row deleted in between gives the same error.
    if (updateRows(connection, changes, QStringLiteral("id = ? AND status = ?"), {id, toName(*readStatus)}) ==
        0)
        throw PlainError(QStringLiteral("La comanda cambió de estado: ") + id);
}

std::optional<QDateTime> now() {
    return QDateTime::currentDateTime();
}

// A comanda sent with the payment (or after it) belongs to the sale its pre-sale was paid with.
std::optional<QString> saleOfPaidPreSale(Connection& connection, const QString& preSaleId) {
    // The filter on sale_id keeps NULL out of textValue(). No row can mean an unknown pre-sale,
    // one not yet paid, or one paid without a sale id; the comanda then starts without a sale.
    const auto rows = connection.select(
        QStringLiteral(
            "SELECT sale_id FROM pre_sales WHERE id = ? AND status = 'paid' AND sale_id IS NOT NULL"),
        {preSaleId});
    if (rows.empty())
        return std::nullopt;
    return dao::textValue(rows.front().value(0));
}

} // namespace

void validateStatusTransition(ComandaStatus from, ComandaStatus to) {
    if (!isAllowed(from, to))
        throw PlainError(QStringLiteral("Transición de estado no válida: ") + toName(from) +
                         QStringLiteral(" → ") + toName(to));
}

QString ComandasDao::createComanda(Connection& connection, const NewComanda& comanda) const {
    // The highest turn number and priority are read in the same transaction as the insert, so that
    // two creations do not take the same next number.
    return connection.transaction([&] {
        const QString id = comanda.id.value_or(generateUuid());
        // MAX without GROUP BY gives one row even when the turn has no comandas, so front() is
        // valid. With a highest number of 7 the new comanda gets 8. The argument of value_or is
        // evaluated first, so the query runs even when a number was given.
        const qint64 turnNumber = comanda.turnNumber.value_or(
            dao::integerValue(
                connection
                    .select(QStringLiteral("SELECT MAX(turn_number) FROM comandas WHERE working_turn_id = ?"),
                            {comanda.workingTurnId})
                    .front()
                    .value(0)) +
            1);
        qint64 priority = 0;
        if (comanda.priority) {
            priority = *comanda.priority;
        } else {
            // Finished comandas of the area count too, so a new one lands behind the highest
            // priority ever left there: after 4 comes 5, and an empty area starts at 0.
            const auto top = connection.select(
                QStringLiteral(
                    "SELECT priority FROM comandas WHERE area_id = ? ORDER BY priority DESC LIMIT 1"),
                {comanda.areaId});
            priority = top.empty() ? 0 : dao::integerValue(top.front().value(0)) + 1;
        }
        // A sale given by the caller wins; the pre-sale is looked up when there is none. The
        // comanda goes in before its items, which refer to its id.
        insertRow(
            connection,
            ComandasCompanion::insert(
                comanda.areaId, comanda.preSaleId, comanda.workingTurnId, comanda.status,
                {.id = id,
                 .saleId = comanda.saleId ? comanda.saleId : saleOfPaidPreSale(connection, comanda.preSaleId),
                 .dependsOnProductId = comanda.dependsOnProductId,
                 .turnNumber = std::optional<qint64>(turnNumber),
                 .priority = priority}));
        for (const NewComandaItem& item : comanda.items)
            insertRow(connection, ComandaItemsCompanion::insert(id, item.productId, item.quantity,
                                                                {.id = generateUuid(), .notes = item.notes}));
        return id;
    });
}

QString ComandasDao::upsertComandaItem(Connection& connection, const ComandaItemsCompanion& companion,
                                       bool takeGivenId) const {
    // These two members are the lookup key below, so a partial companion without them cannot be
    // matched to an item.
    if (!companion.comandaId.present() || !companion.productId.present())
        throw InvalidDataError(QStringLiteral("Cannot upsert ") + companion.toString() +
                               QStringLiteral(": its comanda and product are not both present"));
    return connection.transaction([&] {
        const auto existing = dao::selectRecord<ComandaItemsTable>(
            connection, QStringLiteral("SELECT * FROM comanda_items WHERE comanda_id = ? AND product_id = ?"),
            {companion.comandaId.value(), companion.productId.value()});
        if (!existing)
            return dao::createWithId(connection, companion);
        // The companion still carries its id, so this update renames the row: stored "a" with a
        // given "b" becomes "b". The WHERE clause must therefore use the old id and the answer the
        // new one.
        if (takeGivenId && companion.id.present()) {
            updateRows(connection, companion, QStringLiteral("id = ?"), {existing->id});
            return companion.id.value();
        }
        // Marking the id absent keeps it out of the SET list; otherwise the stored item would take
        // the companion's id.
        updateRows(connection, companion.copyWith({.id = ValueChange<QString>::absent()}),
                   QStringLiteral("id = ?"), {existing->id});
        return existing->id;
    });
}

void ComandasDao::updateComandaStatus(Connection& connection, const QString& id, ComandaStatus status,
                                      bool force) const {
    // Left empty when forced, which makes writeComanda() skip its guard. The comanda is then not
    // read at all, and the transition table is not consulted.
    std::optional<ComandaStatus> readStatus;
    if (!force) {
        readStatus = requireComanda(*this, connection, id).status;
        validateStatusTransition(*readStatus, status);
    }
    writeComanda(connection, id, ComandasCompanion{.status = status, .updatedAt = now()}, readStatus);
}

void ComandasDao::cancelComanda(Connection& connection, const QString& id,
                                const std::optional<QString>& reason, bool force) const {
    std::optional<ComandaStatus> readStatus;
    if (!force) {
        readStatus = requireComanda(*this, connection, id).status;
        // Accepts the same states as the transition table does for cancelado, but with a message
        // of its own. Forcing lifts this limit, even for a delivered comanda.
        if (!isWaiting(*readStatus))
            throw PlainError(QStringLiteral("No se puede cancelar una comanda en estado ") +
                             toName(*readStatus));
    }
    writeComanda(connection, id,
                 ComandasCompanion{
                     .status = ComandaStatus::cancelado, .cancellationReason = reason, .updatedAt = now()},
                 readStatus);
}

void ComandasDao::updateComandaSendStrategy(Connection& connection, const QString& id, ComandaStatus status,
                                            const std::optional<QString>& dependsOnProductId) const {
    const ComandaStatus current = requireComanda(*this, connection, id).status;
    if (!isWaiting(current))
        throw PlainError(QStringLiteral("No se puede cambiar la marcha de una comanda en estado ") +
                         toName(current));
    // The table refuses a move to the same status, so the check is skipped when the call changes
    // just the product it depends on.
    if (status != current)
        validateStatusTransition(current, status);
    writeComanda(
        connection, id,
        ComandasCompanion{.status = status, .dependsOnProductId = dependsOnProductId, .updatedAt = now()},
        current);
}

std::vector<Comanda> ComandasDao::releaseBlockedComandas(Connection& connection, const QString& preSaleId,
                                                         const QString& dependsOnProductId) const {
    return connection.transaction([&]() -> std::vector<Comanda> {
        const auto holding = getComandasByPreSaleAndProduct(connection, preSaleId, dependsOnProductId);
        // Without this check the loop below would find nothing unfinished and release comandas
        // whose product is in no comanda of the pre-sale.
        if (holding.empty())
            return {};
        // One unfinished comanda is enough to stop: with one listo and another enPreparacion
        // nothing is released. It takes a later call, once the second is done, to free the waiting
        // ones.
        for (const Comanda& comanda : holding) {
            if (!isDone(comanda.status))
                return {};
        }
        auto blocked = getBlockedComandasByDependency(connection, preSaleId, dependsOnProductId);
        // Goes through the checked path, so a comanda that is no longer bloqueado raises an error
        // instead of being overwritten. The list was read before these writes and is not
        // refreshed.
        for (const Comanda& comanda : blocked)
            updateComandaStatus(connection, comanda.id, ComandaStatus::pendiente);
        return blocked;
    });
}

std::vector<Comanda> ComandasDao::getBlockedComandasByDependency(Connection& connection,
                                                                 const QString& preSaleId,
                                                                 const QString& dependsOnProductId) const {
    return dao::selectRecords<ComandasTable>(
        connection,
        QStringLiteral(
            "SELECT * FROM comandas WHERE pre_sale_id = ? AND depends_on_product_id = ? AND status = "
            "'bloqueado' ORDER BY priority ASC, created_at DESC"),
        {preSaleId, dependsOnProductId});
}

std::vector<ComandaPriority> ComandasDao::reorderComandasInArea(Connection& connection, const QString& areaId,
                                                                const QStringList& orderedComandaIds) const {
    return connection.transaction([&] {
        // Past comandas keep their priorities: renumbering them would write, and send to every client, the
        // area's whole history for a drop among the few the board shows.
        const std::vector<ComandaPriority> area = getReorderableComandasByArea(connection, areaId);
        // Serves both as the set of ids that may be moved and as the stored priorities to compare
        // with.
        QHash<QString, qint64> current;
        for (const ComandaPriority& comanda : area)
            current.insert(comanda.id, comanda.priority);
        QStringList order;
        QSet<QString> placed;
        // Drops ids of other areas, finished comandas and repeats, so a stale list from the board
        // cannot give one comanda two positions.
        for (const QString& id : orderedComandaIds) {
            if (current.contains(id) && !placed.contains(id)) {
                order.append(id);
                placed.insert(id);
            }
        }
        // Comandas the caller did not name, such as one created during the drag, keep their
        // relative order behind the named ones.
        for (const ComandaPriority& comanda : area) {
            if (!placed.contains(comanda.id))
                order.append(comanda.id);
        }
        std::vector<ComandaPriority> changed;
        for (qint64 position = 0; position < order.size(); ++position) {
            const QString& id = order.at(position);
            // With A, B, C, D at 0 to 3 and the order [B, A], the result is B, A, C, D; B gets 0
            // and A gets 1, while C and D are skipped. Numbers may coincide with those of finished
            // comandas, so a priority is not unique within an area.
            if (current.value(id) == position)
                continue;
            updateComandaPriority(connection, id, position);
            changed.push_back({id, position});
        }
        return changed;
    });
}

int ComandasDao::updateComandaPriority(Connection& connection, const QString& id, qint64 priority) const {
    // One fixed statement, the columns the companion's update would name: a drop writes one per comanda
    // the board shows.
    static const QString sql =
        QStringLiteral("UPDATE \"comandas\" SET \"priority\" = ?, \"updated_at\" = ? WHERE id = ?");
    // The values follow the placeholders: priority, update time, id. changes() has to be read
    // before another statement runs on the connection; an unknown id gives 0.
    connection.execute(sql, {priority, dao::nowSeconds(), id});
    return connection.changes();
}

std::optional<QString> ComandasDao::updateComandaItemNotes(Connection& connection, const QString& comandaId,
                                                           const QString& productId,
                                                           const std::optional<QString>& notes) const {
    const auto item = dao::selectRecord<ComandaItemsTable>(
        connection, QStringLiteral("SELECT * FROM comanda_items WHERE comanda_id = ? AND product_id = ?"),
        {comandaId, productId});
    // An empty answer means that the comanda has no item for this product, not that the notes are
    // empty.
    if (!item)
        return std::nullopt;
    // Names the notes column alone, so quantity and the rest stay as stored. The comanda's own
    // update time is not touched.
    updateRows(connection, ComandaItemsCompanion{.notes = notes}, QStringLiteral("id = ?"), {item->id});
    return item->id;
}

int ComandasDao::deleteComanda(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ComandasTable::info(), id);
}

// Bypasses the status machine: a status in the companion is stored without a look at the
// transition table.
void ComandasDao::upsertComandaRow(Connection& connection, const ComandasCompanion& companion) const {
    upsertRow(connection, companion);
}

// Like a forced update, this checks neither the transition nor the status stored at the time; it
// also adds no update time of its own.
int ComandasDao::updateComandaColumns(Connection& connection, const QString& id,
                                      const ComandasCompanion& changes) const {
    return updateRows(connection, changes, QStringLiteral("id = ?"), {id});
}

// Matches by the item's own id, whereas upsertComandaItem() matches by comanda and product.
void ComandasDao::upsertComandaItemRow(Connection& connection, const ComandaItemsCompanion& companion) const {
    upsertRow(connection, companion);
}

int ComandasDao::deleteComandaItem(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ComandaItemsTable::info(), id);
}

} // namespace brixo
