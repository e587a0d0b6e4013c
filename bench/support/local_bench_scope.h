#pragma once

#include "data/app_database/app_database.h"
#include "data/providers/repository_providers.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QString>
#include <QTemporaryDir>

namespace brixo::bench {

// A PC in the local mode on a database file of its own: the database, the interceptor with its audit and
// the repositories, as the composition root wires them.
struct LocalBenchScope {
    // Ingredients "i<n>", named "Ingrediente <n>" with the code "ING-<n>", each of that price, stock and
    // stored unit name, in one transaction.
    void insertIngredients(int count, double price, double stock, const QString& unit);

    QTemporaryDir directory;
    AppDatabase database{directory.path()};
    OperationModeHolder mode;
    SignedInUserHolder acting;
    AuditService audit{database, acting};
    SyncInterceptor interceptor{database, audit, mode};
    RepositoryProviders repositories{database, interceptor, mode};
};

} // namespace brixo::bench
