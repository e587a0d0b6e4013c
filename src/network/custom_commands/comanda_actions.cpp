/*
 * Applies comanda commands: creating, changing status, cancelling, ordering within an area,
 * releasing blocked ones and editing items. An action reads its input, writes through ComandasDao
 * and then reads the stored rows it needs to list for refreshing. Changes of status can affect
 * other comandas of the same pre-sale, so those actions report the whole pre-sale. Where waiting
 * comandas are to be released, that happens after the status is written and before the reply is
 * gathered.
 */
#include "network/custom_commands/comanda_actions.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/custom_action_support.h"

namespace brixo {

namespace {

// Shared by creation, status changes and send strategy changes, so that an unknown status name
// fails the same way in each.
ComandaStatus statusNamed(const QString& name) {
    const std::optional<ComandaStatus> status = comandaStatusFromName(name);
    if (!status)
        throw PlainError(QStringLiteral("Field status is not a comanda status: ") + name);
    return *status;
}

// The comanda the command names; even a forced write must not report a row that was never there.
QString existingComanda(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    requireRow(call.database.comandasDao().getComandaById(call.connection, id).has_value(),
               QStringLiteral("Comanda no encontrada: "), id);
    return id;
}

// The comandas waiting for a product of this comanda go ahead once no other comanda still prepares it;
// its own new status counts.
void releaseComandaDependents(const CustomActionCall& call, const QString& comandaId) {
    // Call it after the new status is stored, because the release is decided from what the
    // database holds. Run earlier, this comanda would still count as preparing its products.
    const ComandasDao& comandas = call.database.comandasDao();
    const std::optional<Comanda> comanda = comandas.getComandaById(call.connection, comandaId);
    // A comanda that cannot be found has no pre-sale to look in, so there is nothing to release.
    if (!comanda)
        return;
    // One release call per item, since waiting comandas depend on a product and not on a comanda.
    // A comanda with two items makes two calls, both within its own pre-sale.
    for (const ComandaItem& item : comandas.getComandaItems(call.connection, comandaId))
        comandas.releaseBlockedComandas(call.connection, comanda->preSaleId, item.productId);
}

CustomActionOutcome acted(const std::optional<QString>& id) {
    // The id is optional and goes unchanged into the result and to addRef.
    CustomActionOutcome outcome;
    outcome.result.entityId = id;
    addRef(outcome.refreshed, EntityType::comanda, id);
    return outcome;
}

// A status change may release others of the pre-sale: all of them are re-read.
CustomActionOutcome withPreSaleComandas(const CustomActionCall& call, const QString& id) {
    // Begins with the comanda itself, so it is reported even if the lookup below finds nothing.
    // The siblings are appended without a check for repeats, and its id can therefore appear
    // twice.
    CustomActionOutcome outcome = acted(id);
    const ComandasDao& comandas = call.database.comandasDao();
    if (const std::optional<Comanda> comanda = comandas.getComandaById(call.connection, id))
        for (const Comanda& sibling : comandas.getComandasByPreSaleId(call.connection, comanda->preSaleId))
            outcome.refreshed.emplace_back(EntityType::comanda, sibling.id);
    return outcome;
}

CustomActionOutcome createComanda(const CustomActionCall& call) {
    const OperationData data = callData(call);
    NewComanda comanda;
    // The items keep the order in which the command lists them.
    for (const OperationData& item : requiredObjects(call, "items"))
        comanda.items.push_back(
            {item.requiredText("productId"), truncatedInteger(item, "quantity"), item.optionalText("notes")});
    comanda.areaId = data.requiredText("areaId");
    comanda.preSaleId = data.requiredText("preSaleId");
    comanda.workingTurnId = data.requiredText("workingTurnId");
    comanda.saleId = data.optionalText("saleId");
    // Without a status the default of NewComanda stays; a status that is sent must be a known
    // name.
    if (const std::optional<QString> status = data.optionalText("status"))
        comanda.status = statusNamed(*status);
    comanda.dependsOnProductId = data.optionalText("dependsOnProductId");
    comanda.priority = data.strictInteger("priority");
    comanda.turnNumber = data.strictInteger("turnNumber");
    comanda.id = data.optionalText("id");
    const ComandasDao& comandas = call.database.comandasDao();
    // From here on the returned id is used and not comanda.id, which is empty when the command
    // names none.
    const QString id = comandas.createComanda(call.connection, comanda);
    CustomActionOutcome outcome = acted(id);
    // The items are read back because their ids are not part of the input and are needed for the
    // refresh list.
    for (const ComandaItem& item : comandas.getComandaItems(call.connection, id))
        outcome.refreshed.emplace_back(EntityType::comandaItem, item.id);
    // The pre-sale is reported as well, so that its row is refreshed along with the new comanda.
    outcome.refreshed.emplace_back(EntityType::preSale, comanda.preSaleId);
    return outcome;
}

CustomActionOutcome updateComandaStatus(const CustomActionCall& call) {
    const QString id = existingComanda(call);
    const OperationData data = callData(call);
    const ComandaStatus status = statusNamed(data.requiredText("status"));
    // The name was resolved above, so a wrong status fails before the write. "force" counts as
    // false when left out.
    call.database.comandasDao().updateComandaStatus(call.connection, id, status,
                                                    data.boolean("force", false));
    // Just these two statuses trigger a release; after another status the waiting comandas are
    // left as they are. The release precedes withPreSaleComandas, which is what gets the released
    // ones into the reply.
    if (status == ComandaStatus::listo || status == ComandaStatus::entregado)
        releaseComandaDependents(call, id);
    return withPreSaleComandas(call, id);
}

CustomActionOutcome updateComandaSendStrategy(const CustomActionCall& call) {
    const QString id = existingComanda(call);
    const OperationData data = callData(call);
    // Despite the action's name, the field read is "status" and it must be a comanda status, not a
    // send strategy.
    call.database.comandasDao().updateComandaSendStrategy(call.connection, id,
                                                          statusNamed(data.requiredText("status")),
                                                          data.optionalText("dependsOnProductId"));
    return withPreSaleComandas(call, id);
}

CustomActionOutcome cancelComanda(const CustomActionCall& call) {
    const QString id = existingComanda(call);
    const OperationData data = callData(call);
    call.database.comandasDao().cancelComanda(call.connection, id, data.requiredText("reason"),
                                              data.boolean("force", false));
    // Cancelling needs no status test, as a cancelled comanda is no longer going to prepare its
    // products. As above, the release comes after the write and before the reply.
    releaseComandaDependents(call, id);
    return withPreSaleComandas(call, id);
}

CustomActionOutcome updateComandaPriority(const CustomActionCall& call) {
    const QString id = existingComanda(call);
    call.database.comandasDao().updateComandaPriority(call.connection, id,
                                                      truncatedInteger(callData(call), "priority"));
    // A priority touches no other comanda, so this one alone is reported.
    return acted(id);
}

CustomActionOutcome reorderComandasInArea(const CustomActionCall& call) {
    const QString areaId = callData(call).requiredText("areaId");
    const ComandasDao& comandas = call.database.comandasDao();
    comandas.reorderComandasInArea(call.connection, areaId, requiredTexts(call, "orderedComandaIds"));
    CustomActionOutcome outcome;
    // The area is read again in full and not just the ids sent, so comandas of the area that the
    // command left out are refreshed too.
    for (const Comanda& comanda : comandas.getComandasByArea(call.connection, areaId))
        outcome.refreshed.emplace_back(EntityType::comanda, comanda.id);
    return outcome;
}

CustomActionOutcome releaseBlockedComandas(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // The DAO returns the comandas it released, and the reply is built from that list without
    // another read.
    const std::vector<Comanda> released = call.database.comandasDao().releaseBlockedComandas(
        call.connection, data.requiredText("preSaleId"), data.requiredText("dependsOnProductId"));
    CustomActionOutcome outcome;
    Json ids = Json::array();
    for (const Comanda& comanda : released) {
        // Json stores std::string, hence the conversion, which yields UTF-8.
        ids.push_back(comanda.id.toStdString());
        outcome.refreshed.emplace_back(EntityType::comanda, comanda.id);
    }
    // The ids go out twice, as data for the caller and as rows to refresh. If nothing was
    // released, the data is {"released": []} and there is nothing to refresh.
    outcome.result.data = Json{{"released", std::move(ids)}};
    return outcome;
}

CustomActionOutcome itemOutcome(const CustomActionCall& call, const std::optional<QString>& itemId,
                                const QString& comandaId) {
    CustomActionOutcome outcome;
    outcome.result.entityId = itemId;
    // Without an item id from the DAO, the entity id of the command is used for the refresh, while
    // the result's entity id stays empty.
    addRef(outcome.refreshed, EntityType::comandaItem, itemId ? itemId : call.entityId);
    addRef(outcome.refreshed, EntityType::comanda, comandaId);
    return outcome;
}

CustomActionOutcome upsertComandaItem(const CustomActionCall& call) {
    const OperationData data = callData(call);
    ComandaItemsCompanion item{.comandaId = data.requiredText("comandaId"),
                               .productId = data.requiredText("productId"),
                               .quantity = truncatedInteger(data, "quantity")};
    // The notes are set only when the command has the key, which keeps "not sent" apart from "sent
    // without text".
    if (call.data->contains("notes"))
        item.notes = data.optionalText("notes");
    const QString id = call.database.comandasDao().upsertComandaItem(call.connection, item);
    return itemOutcome(call, id, item.comandaId.value());
}

CustomActionOutcome updateComandaItemNotes(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString comandaId = data.requiredText("comandaId");
    // The item is found by comanda and product. The returned id is optional, and itemOutcome
    // handles the case where there is none.
    const std::optional<QString> id = call.database.comandasDao().updateComandaItemNotes(
        call.connection, comandaId, data.requiredText("productId"), data.optionalText("notes"));
    return itemOutcome(call, id, comandaId);
}

} // namespace

// Plain functions suffice as handlers here, since none of them shares a wrapper that needs a
// captured change.
void addComandaActions(CustomActionTable& table) {
    const QString comanda = QStringLiteral("comanda");
    table.add(comanda, QStringLiteral("createComanda"), createComanda);
    table.add(comanda, QStringLiteral("updateComandaStatus"), updateComandaStatus);
    table.add(comanda, QStringLiteral("updateComandaSendStrategy"), updateComandaSendStrategy);
    table.add(comanda, QStringLiteral("updateComandaPriority"), updateComandaPriority);
    table.add(comanda, QStringLiteral("reorderComandasInArea"), reorderComandasInArea);
    table.add(comanda, QStringLiteral("releaseBlockedComandas"), releaseBlockedComandas);
    table.add(comanda, QStringLiteral("upsertComandaItem"), upsertComandaItem);
    table.add(comanda, QStringLiteral("updateComandaItemNotes"), updateComandaItemNotes);
    table.add(comanda, QStringLiteral("cancelComanda"), cancelComanda);
}

} // namespace brixo
