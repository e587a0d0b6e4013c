#pragma once

#include "core/components/inventory_item_view_model.h"
#include "data/providers/area_commands.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "features/comandas/comanda_board_model.h"
#include "features/comandas/comandas_filter.h"
#include "support/server_bench_scope.h"

#include <memory>

namespace brixo::bench {

// The open carts take no part in the comanda screens.
class NoOpenCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// A server PC with a signed-in manager and the comanda commands; the board is made once the data is in.
struct ComandasScope : ServerBenchScope {
    void openBoard(const QString& turnId) {
        signIn(UserViewModel{.id = "u", .name = "Ana", .role = UserRole::manager});
        turns.setTurn(WorkingTurnViewModel{.id = turnId, .openedByUserId = "u", .startTime = {}});
        board = std::make_unique<ComandaBoardModel>(ComandaBoardModel::Dependencies{
            repositories, auth, turns, filter, comandas, commands, notifications, areaCommands});
    }

    NoOpenCarts carts;
    ComandaServiceMoves moves{comandas};
    ComandaCommands commands{repositories, moves};
    AreaCommands areaCommands{repositories, carts, moves};
    ComandasFilterNotifier filter;
    std::unique_ptr<ComandaBoardModel> board;
};

} // namespace brixo::bench
