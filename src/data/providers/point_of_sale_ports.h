#pragma once

#include "data/enums/comanda_status.h"

#include <QCoroTask>
#include <QString>

namespace brixo {

struct Comanda;
struct ProductViewModel;

// What the catalogue and area commands ask of the open carts; the point of sale's cart notifier does it.
class OpenCartUpdates {
public:
    virtual ~OpenCartUpdates() = default;
    // The carts show the product's new name, prices and area at once.
    [[nodiscard]] virtual QCoro::Task<> refreshProductInCart(ProductViewModel product) = 0;
    // The product of every open cart line that pointed to the area loses it.
    [[nodiscard]] virtual QCoro::Task<> clearAreaForCartItems(QString areaId) = 0;
};

// The comanda moves of a comanda card; the point of sale's comanda service checks rights and transitions
// and reports the changes.
class ComandaMoves {
public:
    virtual ~ComandaMoves() = default;
    [[nodiscard]] virtual QCoro::Task<> deliverComanda(Comanda comanda) = 0;
    [[nodiscard]] virtual QCoro::Task<> advanceStatus(Comanda comanda, ComandaStatus status) = 0;
};

} // namespace brixo
