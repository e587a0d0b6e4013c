/*
 * Carries out the commands on pre-sales: opening one, settling it against a sale, cancelling it
 * and making it active again. The handlers take their input from the call, write through the
 * pre-sales DAO on the call's own connection, and answer with the pre-sale's id plus the rows to
 * re-read. They are reached through the table that addPreSaleActions fills, keyed by entity and
 * action name.
 */
#include "network/custom_commands/pre_sale_actions.h"

#include "data/app_database/app_database.h"
#include "network/custom_commands/custom_action_support.h"

namespace brixo {

namespace {

CustomActionOutcome preSaleOutcome(const QString& id) {
    CustomActionOutcome outcome;
    outcome.result.entityId = id;
    outcome.refreshed.emplace_back(EntityType::preSale, id);
    return outcome;
}

// The id comes back from the DAO, so this handler, unlike the other three, asks for no entity id.
// The cart may be absent from the payload, which is why it travels as an optional right through to
// addRef.
CustomActionOutcome createPreSale(const CustomActionCall& call) {
    const std::optional<QString> cartInstanceId = callData(call).optionalText("cartInstanceId");
    CustomActionOutcome outcome =
        preSaleOutcome(call.database.preSalesDao().createPreSale(call.connection, cartInstanceId));
    addRef(outcome.refreshed, EntityType::cartInstance, cartInstanceId);
    return outcome;
}

CustomActionOutcome markAsPaid(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    call.database.preSalesDao().markAsPaid(call.connection, id, callData(call).requiredText("saleId"));
    return preSaleOutcome(id);
}

CustomActionOutcome markAsCancelled(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    call.database.preSalesDao().markAsCancelled(call.connection, id);
    return preSaleOutcome(id);
}

// Unconditional but for the row itself: a missing pre-sale is not reported as reset.
CustomActionOutcome resetToActive(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    requireRow(call.database.preSalesDao().getPreSaleById(call.connection, id).has_value(),
               QStringLiteral("Pre-venta no encontrada: "), id);
    call.database.preSalesDao().resetToActive(call.connection, id);
    return preSaleOutcome(id);
}

} // namespace

void addPreSaleActions(CustomActionTable& table) {
    const QString preSale = QStringLiteral("preSale");
    table.add(preSale, QStringLiteral("createPreSale"), createPreSale);
    table.add(preSale, QStringLiteral("markAsPaid"), markAsPaid);
    table.add(preSale, QStringLiteral("markAsCancelled"), markAsCancelled);
    table.add(preSale, QStringLiteral("resetToActive"), resetToActive);
}

} // namespace brixo
