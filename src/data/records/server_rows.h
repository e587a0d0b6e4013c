#pragma once

#include "data/records/record_json.h"
#include "data/records/records.h"

#include <utility>
#include <vector>

namespace brixo {

// A cart or comanda line together with its product, the line first.
using CartItemWithProduct = std::pair<CartItem, Product>;
using ComandaItemWithProduct = std::pair<ComandaItem, Product>;

// Readers of the rows a server sends that nest records. Each nested object is read by its record's
// fromJson; a missing or null "items" gives no lines. Any malformed part fails the whole row
// (RecordReadError).

struct CartWithItems {
    CartInstance instance;
    std::vector<CartItemWithProduct> items;
};
// {"instance": CartInstance, "items": [{"item": CartItem, "product": Product}, ...]}
[[nodiscard]] CartWithItems readServerCart(const Json& row);

struct ComandaWithItems {
    Comanda comanda;
    std::vector<ComandaItemWithProduct> items;
};
// {"comanda": Comanda, "items": [{"item": ComandaItem, "product": Product}, ...]}
[[nodiscard]] ComandaWithItems readServerComanda(const Json& row);

struct PurchaseWithItems {
    Purchase purchase;
    std::vector<PurchaseItem> items;
};
// A Purchase row with its lines under the extra key "items".
[[nodiscard]] PurchaseWithItems readServerPurchase(const Json& row);

// A user row; the server leaves the password out, so a missing "password" reads as the empty text.
[[nodiscard]] User readServerUser(const Json& row);

} // namespace brixo
