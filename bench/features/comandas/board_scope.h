#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/providers/area_commands.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "features/comandas/comanda_board_model.h"
#include "features/comandas/comandas_filter.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QTemporaryDir>
#include <memory>

namespace brixo::bench {

// The open carts take no part in the comanda screens.
class NoOpenCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// A server PC's database and services with a signed-in manager; the board is made once the data is in.
struct ComandasScope {
    ComandasScope() {
        mode.setMode(SyncOperationMode::server);
        acting.signIn({"u", "Ana", UserRole::manager});
    }

    void openBoard(const QString& turnId) {
        auth.signIn(UserViewModel{.id = "u", .name = "Ana", .role = UserRole::manager});
        turns.setTurn(WorkingTurnViewModel{.id = turnId, .openedByUserId = "u", .startTime = {}});
        board = std::make_unique<ComandaBoardModel>(ComandaBoardModel::Dependencies{
            repositories, auth, turns, filter, service, commands, notifications, areaCommands});
    }

    QTemporaryDir directory;
    AppDatabase database{directory.path()};
    OperationModeHolder mode;
    SignedInUserHolder acting;
    AuditService audit{database, acting};
    SyncInterceptor interceptor{database, audit, mode};
    RepositoryProviders repositories{database, interceptor, mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    MemoryWorkingTurnSource turns;
    NotificationCenter notifications;
    NoOpenCarts carts;
    ComandaService service{[this] { return repositories.comandasRepository(); }, auth, mode, interceptor,
                           audit};
    ComandaServiceMoves moves{service};
    ComandaCommands commands{repositories, moves};
    AreaCommands areaCommands{repositories, carts, moves};
    ComandasFilterNotifier filter;
    std::unique_ptr<ComandaBoardModel> board;
};

} // namespace brixo::bench
