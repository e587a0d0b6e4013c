/*
 * Keeps the comandas of the shown cart's pre-sale in step with its lines. A change of send
 * strategy takes a turn in the queue, is checked against the cart and the started comandas, is
 * stored on the line and then carried to the comandas; if no comanda comes of it, the line is put
 * back. The other methods take no turn themselves and serve that change or the changes of lines
 * and quantities. Repository writes carry a report for the sync interceptor when shouldSync()
 * holds, and an empty one otherwise.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/comanda_service.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "features/cart/cart_notifier.h"
#include "network/interceptor/sync_interceptor.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace brixo {

namespace {

bool isUnstarted(ComandaStatus status) {
    return status == ComandaStatus::pendiente || status == ComandaStatus::bloqueado;
}

// Defined by exclusion: any status that is neither unstarted nor cancelled counts, entregado
// included, and so would a status added later.
bool isStarted(ComandaStatus status) {
    return !isUnstarted(status) && status != ComandaStatus::cancelado;
}

// Call it only inside a catch block: it reads the exception being handled.
void logNonFatal(const QString& what) {
    AppLogger::debug(what + errorText(std::current_exception()));
}

} // namespace

// The turn is a local of the coroutine, so it is held until the do-method has finished. The
// arguments are taken by value because the frame must own them while it waits.
QCoro::Task<bool> CartNotifier::setSendStrategy(ProductViewModel product, SendStrategy strategy,
                                                std::optional<ProductViewModel> dependsOn) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_return co_await doSetSendStrategy(std::move(product), strategy, std::move(dependsOn));
}

// Mistakes of the caller throw (a product not in the cart, a missing dependsOn); what a user can
// run into is notified and gives false.
QCoro::Task<bool> CartNotifier::doSetSendStrategy(ProductViewModel product, SendStrategy strategy,
                                                  std::optional<ProductViewModel> dependsOn) {
    const CartInstanceViewModel& shown = activeInstance();
    const CartItemViewModel* line = shown.lineOf(product.id);
    if (!line)
        throw StateError(QStringLiteral("Product not in cart"));
    const bool afterReady = strategy == SendStrategy::afterProductReady;
    if (afterReady && !dependsOn)
        throw std::invalid_argument("dependsOn is required for afterProductReady");
    const AppLocalizations& texts = currentL10n();
    // The first rule that applies gives the message. Self-dependency needs its own test: for a
    // product without a dependency the cycle walk starts at the product, finds no link and answers
    // false.
    QString refusal;
    if (afterReady && dependsOn->id == product.id)
        refusal = texts.sUnProductoNoPuedeDependerDeSiMismo();
    else if (afterReady && !shown.lineOf(dependsOn->id))
        refusal = texts.sElProductoDelQueDependeDebeEstarEn();
    else if (strategy != SendStrategy::notSent && !line->hasArea())
        refusal = texts.sEsteProductoNoTieneAreaDePreparacion();
    else if (afterReady && wouldCreateDependencyCycle(product.id, dependsOn->id))
        refusal = texts.sNoSePermiteUnaDependenciaCiclica();
    if (!refusal.isEmpty()) {
        notifyFailure(refusal);
        co_return false;
    }
    // Copied before the first co_await, because shown and line refer to cart state that may be
    // replaced while this coroutine waits. The previous values serve to put the line back below.
    const QString cartId = shown.id;
    const SendStrategy previousStrategy = line->effectiveSendStrategy();
    const std::optional<QString> previousDependency = line->dependsOnProductId;
    const bool started = co_await hasStartedComandaForProduct(product.id);
    // Stays true when there is nothing to cancel. All comandas are checked for a started one
    // before any is cancelled, so a refusal for that reason leaves the others standing.
    bool cancelled = true;
    if (!started && strategy == SendStrategy::notSent)
        cancelled = co_await cancelComandaForProduct(product.id);
    if (started || !cancelled) {
        notifyFailure(texts.sNoSePuedeCambiarLaMarchaComandaEnPreparacion());
        co_return false;
    }
    // Any other strategy clears the dependency, even when the caller passed a product in
    // dependsOn.
    const std::optional<QString> dependency =
        afterReady ? std::optional<QString>(dependsOn->id) : std::nullopt;
    co_await writeSendStrategy(cartId, product.id, strategy, dependency);
    const QString dependencyText =
        afterReady ? QStringLiteral(" (depende de ") + dependsOn->name + u')' : QString();
    co_await logCartAction(cartId, QStringLiteral("Estrategia de marcha: ") + product.name +
                                       QStringLiteral(" -> ") + toName(strategy) + dependencyText);
    // The comandas were already cancelled above, so there is nothing to make.
    if (strategy == SendStrategy::notSent)
        co_return true;
    // Without a comanda the line goes back to what it was, so that it never claims to be sent when it is not.
    bool made = false;
    // The exception is kept and rethrown later because co_await is not allowed in a catch block,
    // and putting the line back has to wait for a write.
    std::exception_ptr failure;
    try {
        // A line that waits for another product gets a blocked comanda with that dependency; any
        // other sent line gets a pending one with none.
        made = co_await ensureComandaForProduct(
            product.id, afterReady ? ComandaStatus::bloqueado : ComandaStatus::pendiente, dependency);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!made)
        co_await writeSendStrategy(cartId, product.id, previousStrategy, previousDependency);
    if (failure)
        std::rethrow_exception(failure);
    co_return made;
}

// Stores first and changes the line in memory after, so a write that throws leaves the shown state
// as it was. Putting a line back takes the same path, so it is reported too.
QCoro::Task<> CartNotifier::writeSendStrategy(QString cartId, QString productId, SendStrategy strategy,
                                              std::optional<QString> dependsOnProductId) {
    CartLineReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const CartLineCapture& stored) {
            return interceptor.syncCartItemUpsert(stored);
        };
    }
    co_await repositories().carts->updateItemSendStrategy(cartId, productId, strategy, dependsOnProductId,
                                                          std::move(report));
    updateLine(cartId, productId, [&](CartItemViewModel& line) {
        line.sendStrategy = strategy;
        line.dependsOnProductId = dependsOnProductId;
    });
}

// True means the product has a comanda that is not cancelled. Unstarted ones are brought to the
// wanted status and dependency; a started one is left alone but still counts, so no second one is
// made beside it. With one cancelado and one pendiente, a call for bloqueado updates the second
// and creates nothing; with only the cancelado, a new comanda is created.
QCoro::Task<bool> CartNotifier::ensureComandaForProduct(QString productId, ComandaStatus status,
                                                        std::optional<QString> dependsOnProductId) {
    const CartInstanceViewModel& shown = activeInstance();
    if (!shown.hasPreSale())
        co_return false;
    const QString preSaleId = *shown.preSaleId;
    const CartRepositories repos = repositories();
    const std::vector<Comanda> comandas =
        co_await repos.comandas->getComandasByPreSaleAndProduct(preSaleId, productId);
    bool anyLeft = false;
    for (const Comanda& comanda : comandas) {
        if (comanda.status == ComandaStatus::cancelado)
            continue;
        anyLeft = true;
        // A comanda that already matches needs neither a write nor a report.
        const bool unchanged = comanda.status == status && comanda.dependsOnProductId == dependsOnProductId;
        if (!isUnstarted(comanda.status) || unchanged)
            continue;
        WriteReport report;
        if (shouldSync())
            report =
                m_services.interceptor.syncComandaStatusUpdate(comanda.id, status, dependsOnProductId, true);
        co_await repos.comandas->updateComandaSendStrategy(comanda.id, status, dependsOnProductId,
                                                           std::move(report));
    }
    if (!anyLeft) {
        const bool created =
            co_await createComandaForProduct(preSaleId, productId, status, dependsOnProductId);
        if (!created)
            co_return false;
    }
    // The other product may be resolved already when this comanda is blocked, so the release is
    // tried at once instead of waiting for a later change of that product.
    if (status == ComandaStatus::bloqueado && dependsOnProductId)
        co_await releaseIfParentResolved(preSaleId, *dependsOnProductId);
    co_return true;
}

// Gives false when the line or its area is missing, when there is no current turn, or when the
// area no longer exists; only the last is notified here. The caller of ensureComandaForProduct
// then puts the line back.
QCoro::Task<bool> CartNotifier::createComandaForProduct(QString preSaleId, QString productId,
                                                        ComandaStatus status,
                                                        std::optional<QString> dependsOnProductId) {
    const CartItemViewModel* line = activeInstance().lineOf(productId);
    if (!line || !line->hasArea())
        co_return false;
    const QString areaId = *line->product.areaId;
    // Quantity and note are copied now, since the line pointer must not be used after the waits
    // below.
    const NewComandaItem item{.productId = productId, .quantity = line->quantity, .notes = line->notes};
    const std::optional<WorkingTurnViewModel> turn = co_await m_services.turns.currentTurn();
    if (!turn)
        co_return false;
    const CartRepositories repos = repositories();
    const std::optional<Area> area = co_await repos.areas->getById(areaId);
    // The product holds just the area's id, which can outlast the area itself.
    if (!area) {
        notifyFailure(currentL10n().sElAreaDePreparacionYaNoExisteAsigne());
        co_return false;
    }
    ResultReport<QString> report;
    if (shouldSync()) {
        // The comanda's id exists only once it is stored, so the report is a function of that id.
        // It joins two captures in one and records the comanda before the pre-sale.
        report = [&interceptor = m_services.interceptor, preSaleId](const QString& comandaId) {
            Capture comanda = interceptor.syncComandaCreate(comandaId);
            Capture preSale = interceptor.syncPreSaleCreate(preSaleId);
            return Capture([comanda, preSale](CaptureRecorder& recorder) {
                comanda(recorder);
                preSale(recorder);
            });
        };
    }
    ComandaRequest request{.areaId = areaId,
                           .preSaleId = preSaleId,
                           .workingTurnId = turn->id,
                           .status = status,
                           .dependsOnProductId = dependsOnProductId,
                           .items = {item}};
    co_await repos.comandas->createComanda(std::move(request), std::move(report));
    co_return true;
}

// True means that no comanda of the product stands in the way any more, which includes a cart
// without a pre-sale and a product without comandas. False tells the caller to keep the line as it
// is.
QCoro::Task<bool> CartNotifier::cancelComandaForProduct(QString productId) {
    const CartInstanceViewModel& shown = activeInstance();
    if (!shown.hasPreSale())
        co_return true;
    const QString preSaleId = *shown.preSaleId;
    const std::vector<Comanda> comandas =
        co_await repositories().comandas->getComandasByPreSaleAndProduct(preSaleId, productId);
    const QString reason = currentL10n().sEstrategiaDeMarchaCambiadaANoMarchado();
    for (const Comanda& comanda : comandas) {
        if (comanda.status == ComandaStatus::cancelado)
            continue;
        if (isStarted(comanda.status))
            co_return false;
        // A comanda left on the board would be made without its line: the removal stops here.
        bool failed = false;
        // A failure is logged and turned into false, so callers see a refusal and not an
        // exception.
        try {
            co_await m_services.comandas.cancelCartComanda(preSaleId, comanda, reason);
        } catch (...) {
            logNonFatal(QStringLiteral("cancelComanda failed (non-fatal): "));
            failed = true;
        }
        if (failed)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> CartNotifier::hasStartedComandaForProduct(QString productId) {
    const CartInstanceViewModel& shown = activeInstance();
    if (!shown.hasPreSale())
        co_return false;
    const std::vector<Comanda> comandas =
        co_await repositories().comandas->getComandasByPreSaleAndProduct(*shown.preSaleId, productId);
    // False for an empty list: a product without comandas has none started.
    co_return std::any_of(comandas.cbegin(), comandas.cend(),
                          [](const Comanda& comanda) { return isStarted(comanda.status); });
}

// Looks at the whole pre-sale, not at one product, for operations that touch every line of the
// cart.
QCoro::Task<bool> CartNotifier::hasStartedComanda(QString preSaleId) {
    const std::vector<Comanda> comandas = co_await repositories().comandas->getComandasByPreSaleId(preSaleId);
    co_return std::any_of(comandas.cbegin(), comandas.cend(),
                          [](const Comanda& comanda) { return isStarted(comanda.status); });
}

// Follows the stored dependencies from dependsOnId and looks for productId. If C waits for B and B
// for A, asking A to wait for C goes C, B and then meets A: true. A product without a line or a
// dependency ends the walk with false. The two ids must differ, which the caller checks first.
bool CartNotifier::wouldCreateDependencyCycle(const QString& productId, const QString& dependsOnId) const {
    const CartInstanceViewModel& shown = activeInstance();
    // A product seen twice is a loop already stored: the walk stops there rather than going round.
    QSet<QString> seen;
    QString current = dependsOnId;
    while (!seen.contains(current)) {
        seen.insert(current);
        const CartItemViewModel* line = shown.lineOf(current);
        if (!line || !line->dependsOnProductId)
            return false;
        if (*line->dependsOnProductId == productId)
            return true;
        current = *line->dependsOnProductId;
    }
    // With B and C already waiting for each other, asking A to wait for B goes B, C and back to B,
    // so the new dependency is refused although A is not in the loop.
    return true;
}

// This method does not check the state of the other product itself; the repository picks what to
// release and hands it to the report. A failure is only logged, because the line and its comanda
// are already stored and stay valid as blocked.
QCoro::Task<> CartNotifier::releaseIfParentResolved(QString preSaleId, QString productId) {
    ResultReport<std::vector<Comanda>> report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const std::vector<Comanda>& released) {
            // One capture is made for each released comanda, and together they are replayed as a
            // single one, in the same order.
            std::vector<Capture> reports;
            for (const Comanda& comanda : released)
                reports.push_back(interceptor.syncComandaStatusUpdate(comanda.id, ComandaStatus::pendiente));
            return Capture([reports = std::move(reports)](CaptureRecorder& recorder) {
                for (const Capture& one : reports)
                    one(recorder);
            });
        };
    }
    try {
        co_await repositories().comandas->releaseBlockedComandas(preSaleId, productId, std::move(report));
    } catch (...) {
        logNonFatal(QStringLiteral("releaseBlockedComandas failed (non-fatal): "));
    }
}

// Once the product has left the cart, comandas blocked on it have nothing to wait for and become
// pending. Those blocked on another product stay blocked.
QCoro::Task<> CartNotifier::releaseDependentsOfRemovedProduct(QString preSaleId, QString productId) {
    const std::vector<Comanda> comandas = co_await repositories().comandas->getComandasByPreSaleId(preSaleId);
    for (const Comanda& comanda : comandas) {
        if (comanda.status == ComandaStatus::bloqueado && comanda.dependsOnProductId == productId)
            co_await releaseComanda(comanda.id);
    }
}

// A failure ends here with a log line, so the caller's loop goes on to the next comanda.
QCoro::Task<> CartNotifier::releaseComanda(QString comandaId) {
    WriteReport report;
    if (shouldSync())
        report = m_services.interceptor.syncComandaStatusUpdate(comandaId, ComandaStatus::pendiente);
    try {
        co_await repositories().comandas->updateComandaStatus(comandaId, ComandaStatus::pendiente,
                                                              std::move(report));
    } catch (...) {
        logNonFatal(QStringLiteral("Sync failed (non-fatal) for released comanda: "));
    }
}

// The quantity is the line's new total, not the difference: going from 2 to 3 units passes 3.
// Cancelled and delivered comandas keep their old amount, while one in preparation is still
// updated.
QCoro::Task<> CartNotifier::syncComandaItemQuantity(QString productId, qint64 quantity) {
    const CartInstanceViewModel& shown = activeInstance();
    if (!shown.hasPreSale())
        co_return;
    const CartRepositories repos = repositories();
    const std::vector<Comanda> comandas =
        co_await repos.comandas->getComandasByPreSaleAndProduct(*shown.preSaleId, productId);
    for (const Comanda& comanda : comandas) {
        if (comanda.status == ComandaStatus::cancelado || comanda.status == ComandaStatus::entregado)
            continue;
        ResultReport<QString> report;
        if (shouldSync()) {
            report = [&interceptor = m_services.interceptor, comandaId = comanda.id, productId,
                      quantity](const QString& itemId) {
                // An empty item id is sent as no line id; the comanda and product ids still say
                // which item is meant.
                return interceptor.syncComandaItemUpdate(
                    {.comandaId = comandaId,
                     .lineId = itemId.isEmpty() ? std::nullopt : std::optional<QString>(itemId),
                     .productId = productId,
                     .quantity = quantity});
            };
        }
        // Each comanda has its own try, so one that fails neither stops the others nor undoes the
        // change of the cart line.
        try {
            co_await repos.comandas->upsertComandaItem(comanda.id, productId, quantity, std::move(report));
        } catch (...) {
            logNonFatal(QStringLiteral("upsertComandaItem failed (non-fatal): "));
        }
    }
}

} // namespace brixo
