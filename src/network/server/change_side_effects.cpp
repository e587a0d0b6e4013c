/*
 * Two stateless lookups shape what a changed row reports: one maps an entity type to the further
 * types it affects, the other prepares the row's data for sending. Both depend on their arguments
 * alone.
 */
#include "network/server/change_side_effects.h"

namespace brixo {

std::vector<EntityType> changeSideEffects(EntityType type) {
    using E = EntityType;
    switch (type) {
    // The lists are not followed further: a sale names product but not productIngredient, which
    // stands in product's own list.
    case E::sale:
        return {E::saleItem, E::product, E::ingredient};
    case E::purchase:
        return {E::purchaseItem, E::product, E::ingredient};
    case E::purchaseItem:
        return {E::product, E::ingredient};
    case E::saleReturn:
        return {E::saleReturnItem, E::saleItem, E::sale, E::product, E::ingredient};
    case E::merma:
        return {E::stockMovement, E::product, E::ingredient};
    case E::stockMovement:
        return {E::product, E::ingredient};
    case E::product:
    case E::ingredient:
        return {E::productIngredient};
    case E::user:
        return {E::userArea};
    case E::area:
        return {E::comanda, E::comandaItem, E::userArea, E::product};
    case E::cartInstance:
        return {E::cartItem, E::preSale};
    case E::comanda:
        return {E::comandaItem};
    case E::preSale:
    case E::workingTurn:
        return {E::comanda, E::comandaItem};
    case E::currency:
        return {E::exchangeRate};
    default:
        return {};
    }
}

Json sanitizedChangeData(const QString& entityType, Json data) {
    if (data.is_null())
        return Json::object();
    // The value is this function's own copy, so the caller's stays whole; erasing an absent key
    // does nothing.
    if (data.is_object() && entityTypeFromNameOrNull(entityType) == EntityType::user) {
        data.erase("password");
        data.erase("token");
    }
    return data;
}

} // namespace brixo
