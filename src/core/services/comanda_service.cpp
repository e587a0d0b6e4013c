/*
 * Carries out a user's moves, cancellations and reorderings of comandas. Moves and cancellations
 * write first, then release the comandas waiting on the same products, then report the change
 * followed by the released ones. A failure while releasing is held back until those reports are
 * made and then thrown on, because the earlier writes already stand. Reordering differs: its
 * reports are handed to the repository as a callback. On a client PC the report steps are skipped.
 */
#include "core/services/comanda_service.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/repositories/comandas_repository.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/capture_texts.h"
#include "network/interceptor/sync_interceptor.h"

#include <exception>

namespace brixo {

namespace {

QString refusalText(ComandaRight right) {
    const AppLocalizations& texts = currentL10n();
    switch (right) {
    case ComandaRight::manageStatus:
        return texts.sNoTienePermisosParaGestionarElEstadoDe();
    case ComandaRight::deliver:
        return texts.sNoTienePermisosParaEntregarComandas();
    case ComandaRight::reorder:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        break;
    }
    return texts.sNoTienePermisosParaReordenarComandas();
}

// The two statuses after which waiting comandas are released; other moves write and report the
// status alone.
bool releasesDependents(ComandaStatus status) {
    return status == ComandaStatus::listo || status == ComandaStatus::entregado;
}

Capture priorityUpdate(const SyncInterceptor& interceptor, const ComandaPriority& pair) {
    return interceptor.syncComandaPriorityUpdate(pair.id, static_cast<int>(pair.priority));
}

// The drop's reports, in the drop's own transaction, so that one drop is one commit: the pairs' reports in
// order, then the drop's audit row. The pairs go as one step; should it fail, each pair is reported alone,
// so that one refused report keeps the others and logs its own line. No report's failure undoes the drop.
Capture reorderReports(const SyncInterceptor& interceptor, const QString& areaId,
                       const std::vector<ComandaPriority>& pairs) {
    // Built before the lambda and moved into it, together with the details text, so the returned
    // capture does not refer to the caller's vector.
    std::vector<LoggedReport> each;
    each.reserve(pairs.size());
    for (const ComandaPriority& pair : pairs)
        each.push_back({priorityUpdate(interceptor, pair), QStringLiteral("comanda priority update")});
    return [each = std::move(each),
            details = comandaReorderDetails(areaId, pairs.size())](CaptureRecorder& recorder) {
        const Capture all = [&each](CaptureRecorder& inner) {
            for (const LoggedReport& report : each)
                report.capture(inner);
        };
        // A result that is set means failure. With three pairs and the second refused, the joint
        // step fails and all three are then reported separately.
        if (recorder.attempt(all))
            eachOnItsOwn(each)(recorder);
        const Capture audit = [&details](CaptureRecorder& inner) {
            inner.logLocalAudit(AuditAction::comandaUpdate, QStringLiteral("comanda_priority"), details);
        };
        // The audit row is an attempt of its own after the pairs, so its failure only writes a
        // debug line.
        if (const std::exception_ptr failure = recorder.attempt(audit))
            AppLogger::debug(QStringLiteral("AuditService: failed to log ") +
                                 toDiagnosticString(AuditAction::comandaUpdate) + QStringLiteral(": ") +
                                 errorText(failure),
                             QStringLiteral("audit"));
    };
}

} // namespace

ComandaService::ComandaService(ComandasRepositorySource repositories, AuthSession& auth,
                               const OperationModeHolder& mode, SyncInterceptor& interceptor)
    : m_repositories(std::move(repositories))
    , m_auth(auth)
    , m_mode(mode)
    , m_interceptor(interceptor) {}

QCoro::Task<std::vector<Comanda>> ComandaService::advanceStatus(Comanda comanda, ComandaStatus status) {
    // The right needed follows from the target status, and a refusal throws before anything is
    // written.
    co_await requireRight(rightForStatus(status));
    co_return co_await moveAndRelease(std::move(comanda), status, releasesDependents(status));
}

QCoro::Task<std::vector<Comanda>> ComandaService::deliverComanda(Comanda comanda) {
    // Asked before the status test, so a user without the right gets the refusal text whatever the
    // comanda's status.
    co_await requireRight(ComandaRight::deliver);
    // The row as the caller read it; the data layer checks the move again against the stored status.
    if (comanda.status != ComandaStatus::listo)
        throw PlainError(currentL10n().sSoloSePuedenEntregarComandasListas());
    // The literal true has to agree with releasesDependents, which names entregado as a releasing
    // status.
    co_return co_await moveAndRelease(std::move(comanda), ComandaStatus::entregado, true);
}

QCoro::Task<> ComandaService::cancelComanda(Comanda comanda, QString reason) {
    co_await requireRight(ComandaRight::manageStatus);
    co_await cancelAndRelease(std::move(comanda), std::move(reason));
}

QCoro::Task<> ComandaService::cancelCartComanda(QString preSaleId, Comanda comanda, QString reason) {
    // Both tests use the comanda as the caller passed it and come before any write; no right is
    // asked for here.
    if (comanda.preSaleId != preSaleId)
        throw PlainError(QStringLiteral("Comanda no encontrada: ") + comanda.id);
    if (comanda.status != ComandaStatus::pendiente && comanda.status != ComandaStatus::bloqueado)
        throw PlainError(QStringLiteral("No se puede cancelar una comanda en estado ") +
                         toName(comanda.status));
    co_await cancelAndRelease(std::move(comanda), std::move(reason));
}

QCoro::Task<> ComandaService::cancelAndRelease(Comanda comanda, QString reason) {
    // Fetched once and passed on, so the cancellation and the releases go to the same repository
    // even if the mode changes during an await.
    const std::shared_ptr<ComandasRepository> repository = m_repositories();
    // A failure here leaves the method at once: nothing has been released or reported.
    co_await repository->cancelComanda(comanda.id, reason);
    std::vector<Comanda> released;
    std::exception_ptr failure;
    try {
        co_await releaseInto(repository, comanda.preSaleId, comanda.id, released);
    } catch (...) {
        // C++ allows no co_await inside a handler, so the exception is kept, the reports are
        // awaited below, and it is thrown again at the end.
        failure = std::current_exception();
    }
    if (shouldSync()) {
        co_await report(m_interceptor.syncComandaCancel(comanda.id, reason),
                        QStringLiteral("comanda cancel"));
        // Runs after the cancellation's own report and covers a partly filled list too, when a
        // later product failed.
        co_await reportReleased(released);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::vector<ComandaPriority>>
ComandaService::reorderComandasInArea(QString areaId, QStringList orderedComandaIds) {
    co_await requireRight(ComandaRight::reorder);
    const std::shared_ptr<ComandasRepository> repository = m_repositories();
    if (shouldSync()) {
        // The repository gets a callback that builds the reports from the pairs actually written.
        // The area id is copied into it; an empty result yields an empty Capture, hence neither
        // reports nor an audit row.
        ResultReport<std::vector<ComandaPriority>> reports =
            [&interceptor = m_interceptor, areaId](const std::vector<ComandaPriority>& written) {
                return written.empty() ? Capture{} : reorderReports(interceptor, areaId, written);
            };
        co_return co_await repository->reorderComandasInArea(areaId, orderedComandaIds, std::move(reports));
    }
    // A client's drop is reported and audited by the server.
    co_return co_await repository->reorderComandasInArea(areaId, orderedComandaIds);
}

QCoro::Task<std::vector<Comanda>> ComandaService::releaseBlockedDependents(QString preSaleId,
                                                                           Comanda comanda) {
    // Nothing is caught here: if a product fails, the caller gets the exception and not the
    // comandas already released.
    std::vector<Comanda> released;
    co_await releaseInto(m_repositories(), preSaleId, comanda.id, released);
    co_return released;
}

// An empty role stands both for nobody signed in and for a failed read; hasComandaRight then
// decides on the empty value.
QCoro::Task<std::optional<UserRole>> ComandaService::currentUserRole() {
    std::optional<UserRole> role;
    try {
        const std::optional<UserViewModel> user = co_await m_auth.currentUser();
        if (user)
            role = user->role;
    } catch (...) {
        // A sign-in state that cannot be read counts as nobody signed in.
    }
    co_return role;
}

QCoro::Task<> ComandaService::requireRight(ComandaRight right) {
    const std::optional<UserRole> role = co_await currentUserRole();
    if (!hasComandaRight(role, right))
        throw PlainError(refusalText(right));
}

// The repository is held by value for the whole task, while `released` is a reference, so the
// caller must keep its vector alive until the task ends.
QCoro::Task<> ComandaService::releaseInto(std::shared_ptr<ComandasRepository> repository, QString preSaleId,
                                          QString comandaId, std::vector<Comanda>& released) {
    const std::vector<ComandaItem> items = co_await repository->getComandaItems(comandaId);
    for (const ComandaItem& item : items) {
        std::vector<Comanda> freed = co_await repository->releaseBlockedComandas(preSaleId, item.productId);
        // Added after each product: if the third of three items throws, the vector still holds
        // what the first two released. A comanda without items releases nothing.
        released.insert(released.end(), std::make_move_iterator(freed.begin()),
                        std::make_move_iterator(freed.end()));
    }
}

QCoro::Task<std::vector<Comanda>> ComandaService::moveAndRelease(Comanda comanda, ComandaStatus status,
                                                                 bool releases) {
    const std::shared_ptr<ComandasRepository> repository = m_repositories();
    // A refused or failed write throws from here, before any release or report.
    co_await repository->updateComandaStatus(comanda.id, status);
    std::vector<Comanda> released;
    std::exception_ptr failure;
    if (releases) {
        // The status is written: it and whatever was released before a failure are still reported.
        try {
            co_await releaseInto(repository, comanda.preSaleId, comanda.id, released);
        } catch (...) {
            // Kept for after the reports, as in cancelAndRelease; the caller then gets the
            // exception instead of the list.
            failure = std::current_exception();
        }
    }
    // Failed sends are swallowed in report, so they do not take the place of the failure rethrown
    // below.
    co_await reportStatus(comanda.id, status, released);
    if (failure)
        std::rethrow_exception(failure);
    co_return released;
}

// Read at each use, so a mode changed during an operation counts for the reports still to come.
bool ComandaService::shouldSync() const {
    return !m_mode.isClientMode();
}

QCoro::Task<> ComandaService::reportStatus(QString comandaId, ComandaStatus status,
                                           std::vector<Comanda> released) {
    if (!shouldSync())
        co_return;
    co_await report(m_interceptor.syncComandaStatusUpdate(comandaId, status),
                    QStringLiteral("comanda status"));
    co_await reportReleased(released);
}

// The records still carry the status they were read with, so the new status pendiente is named
// outright. One await per comanda keeps the reports in release order.
QCoro::Task<> ComandaService::reportReleased(const std::vector<Comanda>& released) {
    for (const Comanda& comanda : released)
        co_await report(m_interceptor.syncComandaStatusUpdate(comanda.id, ComandaStatus::pendiente),
                        QStringLiteral("released comanda"));
}

// Each call has its own try block, which is what lets the loop over released comandas go on after
// one report fails.
QCoro::Task<> ComandaService::report(std::function<void(CaptureRecorder&)> capture, QString what) {
    try {
        co_await m_interceptor.capture(std::move(capture));
    } catch (...) {
        AppLogger::debug(QStringLiteral("Sync failed (non-fatal) for ") + what + QStringLiteral(": ") +
                         errorText(std::current_exception()));
    }
}

// The port returns no value, so the released list is dropped here; refusals and failures still
// pass through to the caller.
QCoro::Task<> ComandaServiceMoves::deliverComanda(Comanda comanda) {
    co_await m_service.deliverComanda(std::move(comanda));
}

QCoro::Task<> ComandaServiceMoves::advanceStatus(Comanda comanda, ComandaStatus status) {
    co_await m_service.advanceStatus(std::move(comanda), status);
}

} // namespace brixo
