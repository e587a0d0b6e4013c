#pragma once

#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/dao_test_database.h"
#include "data/repositories/local_working_turn_repository.h"
#include "features/working_turns/current_working_turn.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <memory>

namespace brixo::test {

// A server PC's database with its working-turn repository, a sign-in stand-in and the working-turn state
// over them; the comanda count and the expected cash are read from the same file.
struct TurnScope {
    TurnScope();

    // Stores the user and signs it in (for the turn state and the audit alike).
    void signIn(const QString& id, UserRole role);
    void addOpenTurn(const QString& id, const QString& openerId, double initialCash = 0);
    void addComanda(const QString& id, const QString& turnId, const QString& status);
    // A paid sale of the turn in the method with this label ("Efectivo", "Tarjeta").
    void addSale(const QString& turnId, double total, const QString& method);
    [[nodiscard]] QCoro::Task<qint64> pendingComandas(QString turnId);
    [[nodiscard]] QCoro::Task<ZReport> zReport(QString turnId);

    DaoTestDatabase db;
    OperationModeHolder operationMode;
    SignedInUserHolder acting;
    AuditService audit{db.app(), acting};
    SyncInterceptor interceptor{db.app(), audit, operationMode};
    std::shared_ptr<LocalWorkingTurnRepository> repository =
        std::make_shared<LocalWorkingTurnRepository>(db.app(), interceptor);
    SyncModeNotifier mode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{mode, settings};
    CurrentWorkingTurn turns{WorkingTurnServices{
        auth, [this] { return std::static_pointer_cast<WorkingTurnRepository>(repository); },
        [this](QString id) { return pendingComandas(std::move(id)); },
        [this](QString id) { return zReport(std::move(id)); }}};
};

} // namespace brixo::test
