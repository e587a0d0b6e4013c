#pragma once

#include "data/daos/comandas_dao.h"
#include "data/enums/comanda_status.h"
#include "data/enums/user_role.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/records/comanda.h"
#include "network/commands/comanda_rights.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

class AuthSession;
class CaptureRecorder;
class ComandasRepository;
class OperationModeHolder;
class SyncInterceptor;

// The comandas repository of the PC's current mode, asked anew at every call.
using ComandasRepositorySource = std::function<std::shared_ptr<ComandasRepository>()>;

// The one place where a user moves a comanda, cancels it or reorders an area. Each operation checks the
// signed-in user's right before anything is read, writes through the repository, frees the comandas of
// the same pre-sale that were waiting for its products, and reports every change, except on a client PC,
// where the server records and broadcasts the commands itself. A report's failure never fails the
// operation: it is logged and the next report is still made. Data-layer refusals reach the caller
// unchanged. Every call reads the user, the mode and the repository anew; the service keeps no state.
class ComandaService {
public:
    ComandaService(ComandasRepositorySource repositories, AuthSession& auth, const OperationModeHolder& mode,
                   SyncInterceptor& interceptor);

    // The comandas the move released (as read, still "bloqueado"); only listo and entregado release.
    [[nodiscard]] QCoro::Task<std::vector<Comanda>> advanceStatus(Comanda comanda, ComandaStatus status);
    // Only a comanda that the caller read as listo; the released comandas.
    [[nodiscard]] QCoro::Task<std::vector<Comanda>> deliverComanda(Comanda comanda);
    // Only a pendiente or bloqueado comanda (the data layer refuses the others); a cancelled comanda counts
    // as done for the comandas waiting on its products.
    [[nodiscard]] QCoro::Task<> cancelComanda(Comanda comanda, QString reason);
    // A cart's own cancellation (a last unit, notSent, emptying, removing, a payment's undo), made for
    // whoever works the cart, without the manage-status right: only an unstarted comanda of that cart's
    // pre-sale ("No se puede cancelar una comanda en estado " + status otherwise).
    [[nodiscard]] QCoro::Task<> cancelCartComanda(QString preSaleId, Comanda comanda, QString reason);
    // The (id, priority) pairs that were written; an audit entry when there is at least one (on a client PC
    // the server writes it).
    [[nodiscard]] QCoro::Task<std::vector<ComandaPriority>>
    reorderComandasInArea(QString areaId, QStringList orderedComandaIds);
    // For each product of the comanda, in item order, the comandas of the pre-sale that waited for it and
    // are free now. Reports nothing itself.
    [[nodiscard]] QCoro::Task<std::vector<Comanda>> releaseBlockedDependents(QString preSaleId,
                                                                             Comanda comanda);

private:
    QCoro::Task<> requireRight(ComandaRight right);
    QCoro::Task<> cancelAndRelease(Comanda comanda, QString reason);
    [[nodiscard]] QCoro::Task<std::optional<UserRole>> currentUserRole();
    // Releases into `released` as it goes, so that what was written is known when a later step fails.
    QCoro::Task<> releaseInto(std::shared_ptr<ComandasRepository> repository, QString preSaleId,
                              QString comandaId, std::vector<Comanda>& released);
    QCoro::Task<std::vector<Comanda>> moveAndRelease(Comanda comanda, ComandaStatus status, bool releases);
    [[nodiscard]] bool shouldSync() const;
    QCoro::Task<> reportStatus(QString comandaId, ComandaStatus status, std::vector<Comanda> released);
    QCoro::Task<> reportReleased(const std::vector<Comanda>& released);
    // The report's database step in its own transaction, then its send; a failure is logged with `what`.
    QCoro::Task<> report(std::function<void(CaptureRecorder&)> capture, QString what);

    ComandasRepositorySource m_repositories;
    AuthSession& m_auth;
    const OperationModeHolder& m_mode;
    SyncInterceptor& m_interceptor;
};

// The moves of a comanda card, as the comanda commands ask for them, made by the service.
class ComandaServiceMoves final : public ComandaMoves {
public:
    explicit ComandaServiceMoves(ComandaService& service)
        : m_service(service) {}

    QCoro::Task<> deliverComanda(Comanda comanda) override;
    QCoro::Task<> advanceStatus(Comanda comanda, ComandaStatus status) override;

private:
    ComandaService& m_service;
};

} // namespace brixo
