/*
 * Loads a user's carts into one in-memory state and writes added, switched and removed carts
 * through the repositories. A rebuild spawns runBuild, which waits for its turn in m_queue,
 * obtains the user and the active taxes, reads the stored carts and publishes through setData,
 * which emits stateChanged. The cart operations take turns in the same queue, so they do not
 * interleave with a build. State can still be replaced in memory during a co_await, so an
 * operation reads it again and finds its cart by id before publishing. Until a build has produced
 * data, requireState throws.
 */
#include "features/cart/cart_notifier.h"

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/services/signal_wait.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/tax_state.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

const QString firstCartName = QStringLiteral("Cliente 1");

// A build resumed after its notifier went (the scope closed while a write was on the worker) stops before it
// reaches the scope's services through the repositories.
void requireOpen(const std::weak_ptr<bool>& alive) {
    // The error thrown here is not shown to anyone: the catch in runBuild tests the same weak
    // pointer first and returns before touching a member.
    if (alive.expired())
        throw StateError(QStringLiteral("Carrito cerrado"));
}

// The entity types whose replicated changes make a client build its carts again.
const QStringList cartEntityTypes = {QStringLiteral("cartInstance"), QStringLiteral("cartItem"),
                                     QStringLiteral("preSale"), QStringLiteral("comanda"),
                                     QStringLiteral("comandaItem")};

// The state shown while nobody is signed in. It holds one cart, not an empty list, because
// activeInstance and total index into the list.
CartStateViewModel placeholderState() {
    CartInstanceViewModel cart;
    cart.name = firstCartName;
    cart.isActive = true;
    return CartStateViewModel{{cart}, 0};
}

// Joins a stored line with its product. A line stored without a send strategy is shown as notSent.
CartItemViewModel storedLine(const CartItem& item, const Product& product) {
    CartItemViewModel line;
    line.product = ProductViewModel::fromEntity(product);
    line.quantity = item.quantity;
    line.discountType = discountTypeFromString(item.discountType);
    line.discountValue = item.discountValue;
    line.sendStrategy = item.sendStrategy.value_or(SendStrategy::notSent);
    line.dependsOnProductId = item.dependsOnProductId;
    line.notes = item.notes;
    return line;
}

// Gives -1 when no cart has the id, so callers test for a negative index before using it.
qsizetype indexOfCart(const CartStateViewModel& state, const QString& cartId) {
    const auto found =
        std::find_if(state.instances.cbegin(), state.instances.cend(),
                     [&cartId](const CartInstanceViewModel& cart) { return cart.id == cartId; });
    return found == state.instances.cend() ? -1 : found - state.instances.cbegin();
}

// Converts to the container that m_builtTaxes uses, so the two can be compared and carts can take
// the list directly.
QList<Tax> taxList(const std::vector<Tax>& taxes) {
    return QList<Tax>(taxes.cbegin(), taxes.cend());
}

// The statuses in which a comanda may still be cancelled together with its cart;
// cancelUnstartedComandas skips the others.
bool isUnstarted(ComandaStatus status) {
    return status == ComandaStatus::pendiente || status == ComandaStatus::bloqueado;
}

} // namespace

CartNotifier::CartNotifier(CartServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    connect(&m_services.auth, &AuthSession::authStateChanges, this, &CartNotifier::rebuild);
    connect(&m_services.auth, &AuthSession::userChanged, this, &CartNotifier::rebuild);
    connect(&m_services.taxes, &TaxState::activeTaxesChanged, this, &CartNotifier::taxesMayHaveChanged);
    rebuild();
}

CartNotifier::~CartNotifier() = default;

double CartNotifier::total() const {
    return m_data ? m_data->activeInstance().grandTotal() : 0.0;
}

void CartNotifier::rebuild() {
    // Bumping the number at the request, not at the start of the build, makes older builds stale
    // at once. With requests 4 and 5 queued, build 4 gets its turn, sees 5 and returns, and only
    // build 5 reads the repositories.
    const quint64 generation = ++m_buildGeneration;
    spawn(runBuild(generation));
}

void CartNotifier::replicaChanged(const QStringList& entityTypes) {
    const bool touchesCarts = std::any_of(entityTypes.cbegin(), entityTypes.cend(),
                                          [](const QString& type) { return cartEntityTypes.contains(type); });
    if (touchesCarts)
        rebuild();
}

void CartNotifier::taxesMayHaveChanged() {
    // Set on every delivery, even when no rebuild follows, because firstActiveTaxes waits for this
    // flag.
    m_activeTaxesSeen = true;
    // A build that failed for want of the taxes is tried again once they come.
    const bool failed = m_status == Status::error && m_services.taxes.error().isEmpty();
    // m_builtTaxes is empty when signed out or before a first successful build, so a tax change
    // then causes no rebuild by comparison. A signal that delivers the same list again causes none
    // either.
    if (failed || (m_builtTaxes && *m_builtTaxes != taxList(m_services.taxes.activeTaxes())))
        rebuild();
}

QCoro::Task<> CartNotifier::runBuild(quint64 generation) {
    // The weak pointer lives in the coroutine frame, so it can still be tested after the notifier
    // is destroyed; members may be used only after that test.
    const std::weak_ptr<bool> alive = m_alive;
    const OperationQueue::Turn turn = co_await m_queue.turn();
    if (alive.expired())
        co_return;
    // A newer request waits behind this one and reads newer inputs.
    if (generation != m_buildGeneration)
        co_return;
    // Loading is shown only when there is nothing to show. With data present the former carts stay
    // visible during the rebuild.
    if (!m_data && m_status != Status::loading) {
        m_status = Status::loading;
        emit stateChanged();
    }
    try {
        const std::optional<UserViewModel> user = co_await m_services.auth.currentUser();
        if (alive.expired())
            co_return;
        // Signed out: the remembered customers are dropped so that they do not reach the next
        // user's carts, and the built taxes are reset so that tax changes start no comparison with
        // a former build.
        if (!user) {
            m_customers.clear();
            m_builtTaxes.reset();
            setData(placeholderState());
            co_return;
        }
        const QList<Tax> taxes = co_await firstActiveTaxes();
        if (alive.expired())
            co_return;
        CartStateViewModel state = co_await build(*user, taxes);
        // Inputs may have changed during the awaits. The newer request is already queued and will
        // publish, so this result is discarded.
        if (alive.expired() || generation != m_buildGeneration)
            co_return;
        // Recorded only together with the carts built from these taxes, since taxesMayHaveChanged
        // compares new taxes with what is shown.
        m_builtTaxes = taxes;
        setData(std::move(state));
    } catch (...) {
        // A failure of a superseded build is dropped like its result, so it cannot replace the
        // state with an error just before the newer build runs.
        if (alive.expired() || generation != m_buildGeneration)
            co_return;
        m_data.reset();
        m_status = Status::error;
        m_error = errorText(std::current_exception());
        emit stateChanged();
    }
}

QCoro::Task<QList<Tax>> CartNotifier::firstActiveTaxes() {
    TaxState& taxes = m_services.taxes;
    // Starts the streams on the first read.
    static_cast<void>(taxes.activeTaxes());
    // A stream started again for another connection still holds the former one's failure.
    while (!m_activeTaxesSeen || taxes.activeLoading()) {
        // Resumed only while this notifier lives.
        SignalWait changed(&taxes, &TaxState::activeTaxesChanged, this);
        // The signal may arrive while the taxes are still loading, so the loop tests both
        // conditions again after each wake-up.
        co_await changed;
    }
    const std::vector<Tax>& active = taxes.activeTaxes();
    // An error counts only when there are no taxes. If some are held despite an error, the build
    // goes on with them; an empty list without an error means no active taxes.
    if (active.empty() && !taxes.error().isEmpty())
        throw StateError(taxes.error());
    co_return taxList(active);
}

// Turns the user's stored carts into a state without publishing it. A user without carts gets a
// first one, stored with its pre-sale, so the result has at least one instance.
QCoro::Task<CartStateViewModel> CartNotifier::build(const UserViewModel& user, const QList<Tax>& taxes) {
    const std::weak_ptr<bool> alive = m_alive;
    const CartRepositories repos = repositories();
    std::vector<CartWithItems> stored = co_await repos.carts->getCartInstancesForUser(user.id);
    // Repeated after the awaits here because the notifier may have gone during each of them.
    requireOpen(alive);
    CartStateViewModel state;
    if (stored.empty()) {
        CartInstanceViewModel cart;
        cart.id = co_await repos.carts->createCartInstance(firstCartName, user.id);
        requireOpen(alive);
        cart.preSaleId = co_await repos.preSales->createPreSale(cart.id);
        cart.name = firstCartName;
        cart.isActive = true;
        cart.activeTaxes = taxes;
        state.instances.append(std::move(cart));
        co_return state;
    }
    for (CartWithItems& cart : stored)
        state.instances.append(co_await buildCart(repos, std::move(cart), taxes));
    const auto shown = std::find_if(state.instances.cbegin(), state.instances.cend(),
                                    [](const CartInstanceViewModel& cart) { return cart.isActive; });
    // Without a cart stored as active the first one is shown. If the second and third of three are
    // both active, the index is 1, the first match.
    state.activeInstanceIndex = shown == state.instances.cend() ? 0 : shown - state.instances.cbegin();
    co_return state;
}

QCoro::Task<CartInstanceViewModel> CartNotifier::buildCart(const CartRepositories& repositories,
                                                           CartWithItems stored, const QList<Tax>& taxes) {
    const std::weak_ptr<bool> alive = m_alive;
    const CartInstance& instance = stored.instance;
    CartInstanceViewModel cart;
    cart.id = instance.id;
    cart.name = instance.name;
    cart.isActive = instance.isActive;
    cart.discountType = discountTypeFromString(instance.discountType);
    cart.discountValue = instance.discountValue;
    cart.activeTaxes = taxes;
    std::optional<PreSale> preSale = co_await repositories.preSales->getByCartInstanceId(instance.id);
    requireOpen(alive);
    // A cart found without a pre-sale gets one now. createPreSale returns only an id, so the
    // record is read back, and a missing record fails the whole build.
    if (!preSale) {
        const QString preSaleId = co_await repositories.preSales->createPreSale(instance.id);
        requireOpen(alive);
        preSale = co_await repositories.preSales->getById(preSaleId);
        requireOpen(alive);
        if (!preSale)
            throw StateError(QStringLiteral("Pre-venta no encontrada: ") + preSaleId);
    }
    cart.preSaleId = preSale->id;
    // The chosen customer is kept in m_customers, not taken from the stored cart, so it has to be
    // put back on each rebuild.
    if (const auto chosen = m_customers.constFind(cart.id); chosen != m_customers.cend()) {
        cart.selectedCustomerId = chosen->id;
        cart.selectedCustomerName = chosen->name;
    }
    for (const CartItemWithProduct& line : stored.items)
        cart.items.append(storedLine(line.first, line.second));
    co_return cart;
}

// --- Carts ---

QCoro::Task<> CartNotifier::addInstance(QString name) {
    // The turn is held until this coroutine ends. The do variants take none, which lets
    // doAddInstance call doSwitchInstance; taking a second turn there would wait behind the one
    // already held.
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_await doAddInstance(std::move(name));
}

QCoro::Task<> CartNotifier::switchInstance(CartInstanceViewModel cart) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    // Only the id is used, since the caller's copy of the cart may be older than the current
    // state.
    co_await doSwitchInstance(cart.id);
}

QCoro::Task<> CartNotifier::removeInstance(CartInstanceViewModel cart) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_await doRemoveInstance(cart.id);
}

QCoro::Task<> CartNotifier::doAddInstance(QString name) {
    // Taken before the switch at the end, so the audit entry goes to the cart that was shown when
    // the new one was requested.
    const QString shownId = activeInstance().id;
    const UserViewModel user = co_await requireUser();
    const CartRepositories repos = repositories();
    CartInstanceReport report;
    if (shouldSync()) {
        // Name and user id are captured by value because the report is handed on to the
        // repository. On a client PC it stays empty.
        report = [&interceptor = m_services.interceptor, name, userId = user.id](const CartInstance& tab) {
            return interceptor.syncCartInstanceCreate(tab.id, name, userId, false);
        };
    }
    CartInstanceViewModel cart;
    cart.id = co_await repos.carts->createCartInstance(name, user.id, std::move(report));
    cart.preSaleId = co_await repos.preSales->createPreSale(cart.id);
    cart.name = name;
    cart.activeTaxes = taxList(m_services.taxes.activeTaxes());
    // Read after the awaits, so in-memory changes made meanwhile are kept and the new cart is
    // appended to them.
    CartStateViewModel state = requireState();
    state.instances.append(cart);
    setData(std::move(state));
    co_await logCartAction(shownId, QStringLiteral("Nueva instancia: ") + name);
    co_await doSwitchInstance(cart.id);
}

QCoro::Task<> CartNotifier::doSwitchInstance(QString cartId) {
    if (indexOfCart(requireState(), cartId) < 0)
        co_return;
    const QString previousId = activeInstance().id;
    const CartRepositories repos = repositories();
    CartInstanceReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const CartInstance& tab) {
            return interceptor.syncCartInstanceUpdate(tab.id);
        };
    }
    // The order matters: the old cart is switched off first and the target on last. If both ids
    // are the same, the cart is written false, then true, and ends active.
    const std::array<std::pair<QString, bool>, 2> flags{{{previousId, false}, {cartId, true}}};
    for (const auto& [id, active] : flags) {
        std::optional<CartInstance> stored = co_await repos.carts->getCartInstanceById(id);
        if (!stored)
            continue;
        stored->isActive = active;
        co_await repos.carts->updateCartInstance(*stored, report);
    }
    CartStateViewModel state = requireState();
    const qsizetype target = indexOfCart(state, cartId);
    if (target < 0)
        co_return;
    state.activeInstanceIndex = target;
    setData(std::move(state));
}

QCoro::Task<> CartNotifier::doRemoveInstance(QString cartId) {
    const CartStateViewModel& current = requireState();
    const qsizetype index = indexOfCart(current, cartId);
    // The last cart cannot be removed, which keeps the list from becoming empty for
    // activeInstance.
    if (current.instances.size() < 2 || index < 0)
        co_return;
    // A copy, because the reference into the state may not survive the awaits below.
    const CartInstanceViewModel cart = current.instances.at(index);
    if (cart.hasPreSale()) {
        const bool started = co_await hasStartedComanda(*cart.preSaleId);
        if (started) {
            notifyFailure(currentL10n().sNoSePuedeEliminarUnProductoQueYa());
            co_return;
        }
        co_await cancelUnstartedComandas(*cart.preSaleId, currentL10n().sInstanciaDeCarritoEliminada());
    }
    const CartRepositories repos = repositories();
    // Gives back the units the lines held: a line with quantity 3 restores 3 units of its product.
    for (const CartItemViewModel& line : cart.items)
        co_await repos.products->restoreStock(line.product.id, line.quantity);
    WriteReport report;
    if (shouldSync())
        report = m_services.interceptor.syncCartInstanceDelete(cart.id);
    co_await repos.carts->deleteCartInstance(cart.id, std::move(report));
    // Follows the deletion, so a deletion that throws leaves the chosen customer in place.
    m_customers.remove(cart.id);
    co_await logCartAction(activeInstance().id, QStringLiteral("Instancia eliminada: ") + cart.name);
    CartStateViewModel state = requireState();
    if (const qsizetype gone = indexOfCart(state, cart.id); gone >= 0)
        state.instances.removeAt(gone);
    // The last remaining cart becomes the shown one, whichever was removed: from three carts two
    // remain and the index is 1.
    state.activeInstanceIndex = state.instances.size() - 1;
    setData(std::move(state));
}

// One failed cancellation does not stop the rest. With three pendiente comandas of which the
// second throws, the first and third are cancelled and the result is false.
QCoro::Task<bool> CartNotifier::cancelUnstartedComandas(QString preSaleId, QString reason) {
    const CartRepositories repos = repositories();
    const std::vector<Comanda> comandas = co_await repos.comandas->getComandasByPreSaleId(preSaleId);
    bool allCancelled = true;
    for (const Comanda& comanda : comandas) {
        if (!isUnstarted(comanda.status))
            continue;
        try {
            co_await m_services.comandas.cancelCartComanda(preSaleId, comanda, reason);
        } catch (...) {
            allCancelled = false;
            AppLogger::debug(QStringLiteral("cancelComanda failed (non-fatal): ") +
                             errorText(std::current_exception()));
        }
    }
    co_return allCancelled;
}

// --- Shared helpers ---

const CartStateViewModel& CartNotifier::requireState() const {
    // Also reached after a failed build, since that resets the data.
    if (!m_data)
        throw StateError(QStringLiteral("Cart state is not loaded yet"));
    return *m_data;
}

QCoro::Task<UserViewModel> CartNotifier::requireUser() {
    const std::optional<UserViewModel> user = co_await m_services.auth.currentUser();
    if (!user)
        throw StateError(currentL10n().sNoAuthenticatedUser());
    co_return *user;
}

const CartInstanceViewModel& CartNotifier::activeInstance() const {
    const CartStateViewModel& state = requireState();
    // at() needs a valid index, so code that changes the list must set activeInstanceIndex to
    // match before setData.
    return state.instances.at(state.activeInstanceIndex);
}

bool CartNotifier::shouldSync() const {
    return !m_services.mode.isClientMode();
}

// Replaces the state as a whole and clears an earlier error before emitting, so listeners see
// data, status and error that agree.
void CartNotifier::setData(CartStateViewModel state) {
    m_data = std::move(state);
    m_status = Status::data;
    m_error.clear();
    emit stateChanged();
}

void CartNotifier::updateCart(const QString& cartId,
                              const std::function<void(CartInstanceViewModel&)>& change) {
    if (!m_data)
        return;
    const qsizetype index = indexOfCart(*m_data, cartId);
    if (index < 0)
        return;
    // The change works on a copy, so if it throws, the published state is untouched and no signal
    // is sent.
    CartStateViewModel state = *m_data;
    change(state.instances[index]);
    setData(std::move(state));
}

void CartNotifier::updateLine(const QString& cartId, const QString& productId,
                              const std::function<void(CartItemViewModel&)>& change) {
    auto onCart = [&](CartInstanceViewModel& cart) {
        for (CartItemViewModel& line : cart.items) {
            if (line.product.id == productId)
                change(line);
        }
    };
    // When the cart exists but has no line for the product, the state is set again unchanged and
    // stateChanged is still emitted.
    updateCart(cartId, onCart);
}

QCoro::Task<> CartNotifier::logCartAction(QString cartId, QString details) {
    // The audit service logs and swallows its own failures.
    co_await m_services.audit.log(AuditAction::cartAction, QStringLiteral("cart"), cartId, details);
}

void CartNotifier::notify(const AppException& exception) {
    m_services.notifications.notify(exception);
}

void CartNotifier::notifyFailure(const QString& text) {
    notify(AppException::unknown(QVariant(text)));
}

} // namespace brixo
