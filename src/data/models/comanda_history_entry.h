#pragma once

#include "data/records/area.h"
#include "data/records/cart_instance.h"
#include "data/records/comanda.h"
#include "data/records/server_rows.h"
#include "data/records/user.h"
#include "data/records/working_turn.h"

#include <optional>
#include <vector>

namespace brixo {

// A comanda for the comanda history, with the rows it refers to; a part is absent when its row is missing.
struct ComandaHistoryEntry {
    Comanda comanda;
    std::optional<Area> area;
    std::vector<ComandaItemWithProduct> items; // lines whose product no longer exists are left out
    std::optional<CartInstance> cartInstance;  // the cart of the comanda's pre-sale
    std::optional<User> user;                  // the user of that cart
    std::optional<WorkingTurn> workingTurn;

    friend bool operator==(const ComandaHistoryEntry&, const ComandaHistoryEntry&) = default;
};

} // namespace brixo
