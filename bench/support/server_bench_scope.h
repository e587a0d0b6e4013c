#pragma once

#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/providers/repository_providers.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QTemporaryDir>

namespace brixo::bench {

// A server PC on a database file of its own: the database, the interceptor with its audit, the repositories,
// the signed-in session stand-ins, the working turn, the notifications and the comanda service, as the
// composition root wires them.
struct ServerBenchScope {
    ServerBenchScope();

    // Signs the user in for both the audit and the session.
    void signIn(const UserViewModel& user);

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
    ComandaService comandas{[this] { return repositories.comandasRepository(); }, auth, mode, interceptor,
                            audit};
};

} // namespace brixo::bench
