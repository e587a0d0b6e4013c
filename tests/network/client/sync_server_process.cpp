#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/app_database/app_database.h"
#include "data/repositories/local_product_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"
#include "network/server/web_socket_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace brixo;

namespace {

QCoro::Task<> reserveOne(LocalProductRepository& products, QString productId) {
    try {
        co_await products.reserveStock(std::move(productId), 1);
    } catch (...) {
        AppLogger::warning(QStringLiteral("Reservation failed: ") + errorText(std::current_exception()));
    }
}

} // namespace

// A shop's server PC for the reliability test: its sync server on 127.0.0.1 at the given port over the file
// in the given folder, and its own counter reserving a unit of stock every few milliseconds, until killed.
// Arguments: folder, port, comma-separated product ids.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    AppLogger::setSink([](const LogRecord&) {});
    AppDatabase database(arguments.at(1));
    WebSocketServerOptions options;
    options.port = arguments.at(2).toUShort();
    options.address = QHostAddress::LocalHost;
    WebSocketServer server(database, std::move(options));
    SignedInUserHolder users;
    users.signIn({QStringLiteral("admin"), QStringLiteral("Admin"), UserRole::admin});
    AuditService audit(database, users);
    OperationModeHolder mode;
    mode.setMode(SyncOperationMode::server);
    SyncInterceptor interceptor(database, audit, mode);
    interceptor.setChangeBroadcaster(&server);
    LocalProductRepository products(database, interceptor);

    // The port of a killed run may take a moment to be free again.
    for (int attempt = 0; !server.isRunning(); ++attempt) {
        try {
            server.start();
        } catch (const std::exception& error) {
            if (attempt == 100) {
                std::fprintf(stderr, "%s\n", error.what());
                return 1;
            }
            QTest::qWait(100);
        }
    }
    const QStringList productIds = arguments.at(3).split(QLatin1Char(','));
    int next = 0;
    QTimer counter;
    const QString stop = arguments.at(1) + QStringLiteral("/stop");
    QObject::connect(&counter, &QTimer::timeout, [&] {
        // The test's file there ends the writes, so that the clients can be compared with a quiet server.
        if (QFile::exists(stop))
            return;
        spawn(reserveOne(products, productIds.at(next++ % productIds.size())));
    });
    counter.start(15);
    std::printf("listening\n");
    std::fflush(stdout);
    return application.exec();
}
