#pragma once

#include "data/enums/entity_type.h"
#include "data/records/cart_item.h"
#include "data/records/comanda_item.h"

#include <QString>
#include <optional>

namespace brixo {

class Connection;

// Cart lines and comanda items are at most one per product, so besides their row id they are named by
// their parent and product: "<cartInstanceId>_<productId>" and "<comandaId>:<productId>".
[[nodiscard]] std::optional<CartItem> findCartLine(Connection& connection, const QString& cartInstanceId,
                                                   const QString& productId);
[[nodiscard]] std::optional<ComandaItem> findComandaItem(Connection& connection, const QString& comandaId,
                                                         const QString& productId);

// The row with that id, else the row of the natural key the id spells.
[[nodiscard]] std::optional<CartItem> cartLineById(Connection& connection, const QString& id);
[[nodiscard]] std::optional<ComandaItem> comandaItemById(Connection& connection, const QString& id);

// The stored row id of a cart line or comanda item named either way; none for other kinds or no row.
[[nodiscard]] std::optional<QString> storedLineId(Connection& connection, EntityType entity,
                                                  const QString& id);

} // namespace brixo
