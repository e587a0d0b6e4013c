#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/area_commands.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/comandas/comanda_board_model.h"
#include "features/comandas/comandas_filter.h"

#include <QCoroTask>
#include <memory>

namespace brixo::test {

// The open carts are not part of these screens; area commands only need something to hand them.
class NoOpenCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// A server PC's database, services and session, with a board over them and helpers to seed comandas.
struct ComandasFixture {
    ComandasFixture();

    void signIn(UserRole role, QStringList areaIds = {}, QString id = QStringLiteral("viewer"));
    void openTurn(const QString& id = QStringLiteral("turn"));
    // A comanda of the open turn with one item per product, created `minutesAgo` before now.
    QString addComanda(const QString& areaId, ComandaStatus status, std::vector<QString> products = {},
                       qint64 minutesAgo = 0);
    [[nodiscard]] ComandaBoardModel& board() { return boardModel; }
    // Lets the watches deliver what the writes so far caused.
    void settle();
    [[nodiscard]] QStringList groupNames();
    [[nodiscard]] QStringList cardIds(const QString& areaId);

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    MemoryWorkingTurnSource turns;
    NotificationCenter notifications;
    NoOpenCarts carts;
    ComandaService service{[this] { return repositories.comandasRepository(); }, auth, scope.mode,
                           scope.interceptor};
    ComandaServiceMoves moves{service};
    ComandaCommands commands{repositories, moves};
    AreaCommands areaCommands{repositories, carts, moves};
    ComandasFilterNotifier filter;
    // The text form of each published exception (message and wrapped error).
    QStringList notices;
    ComandaBoardModel boardModel{ComandaBoardModel::Dependencies{repositories, auth, turns, filter, service,
                                                                 commands, notifications, areaCommands}};
    int m_sequence = 0;
};

} // namespace brixo::test
