#pragma once

#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "support/local_bench_scope.h"

namespace brixo::bench {

// A server PC on a database file of its own: the local PC's database, interceptor and repositories in the
// server mode, with the signed-in session stand-ins, the working turn, the notifications and the comanda
// service, as the composition root wires them.
struct ServerBenchScope : LocalBenchScope {
    ServerBenchScope();

    // Signs the user in for both the audit and the session.
    void signIn(const UserViewModel& user);

    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    MemoryWorkingTurnSource turns;
    NotificationCenter notifications;
    ComandaService comandas{[this] { return repositories.comandasRepository(); }, auth, mode, interceptor};
};

} // namespace brixo::bench
