#pragma once

#include "data/app_database/app_database.h"
#include "data/providers/repository_providers.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace brixo::bench {

// A local PC on a copy of the sales year with an open turn and a cart tab with its active pre-sale, for the
// benchmarks of what one checkout makes the screens' feeds do.
struct SalesYearCheckout {
    static constexpr int cartLines = 4;

    // The turn opens at turnStart (epoch seconds).
    explicit SalesYearCheckout(qint64 turnStart);

    // The cart's lines: one unit of each of the first products.
    void fillCart();
    // Pays the cart's lines at that time with that method; the tab's next pre-sale is the one paid next.
    void checkout(const QDateTime& at, const QString& method);

    QTemporaryDir directory;
    std::unique_ptr<AppDatabase> database;
    OperationModeHolder mode;
    SignedInUserHolder acting;
    std::unique_ptr<AuditService> audit;
    std::unique_ptr<SyncInterceptor> interceptor;
    std::unique_ptr<RepositoryProviders> repositories;
    QString preSaleId = QStringLiteral("bench-ps");
};

} // namespace brixo::bench
