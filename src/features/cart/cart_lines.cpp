/*
 * Changes what a cart holds: its units, notes, discount and customer. The asynchronous operations
 * each take a turn in the queue before they touch the cart, so they run one after another; the
 * do-methods and helpers rely on that turn and take none. The work is checked against the cart and
 * its comandas, stored through the repositories, logged, and shown by updating the state in
 * memory. m_customers holds the chosen customer by cart id and is the source for the customer
 * shown in the state. Two plain methods at the end refresh product data in memory alone.
 */
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/user_view_model.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/product_repository.h"
#include "features/cart/cart_notifier.h"
#include "network/interceptor/sync_interceptor.h"

namespace brixo {

namespace {

// Names the started statuses one by one, so a status added later counts as not started here, while
// the function of the same name in cart_comandas.cpp would count it as started. Weigh a new status
// in both.
bool isStarted(ComandaStatus status) {
    return status == ComandaStatus::enPreparacion || status == ComandaStatus::listo ||
           status == ComandaStatus::entregado;
}

// Blank text and no note become the same value: "  sin sal " gives "sin sal", and "   " gives
// nullopt. This lets doSetItemNotes compare notes directly.
std::optional<QString> trimmedNote(const std::optional<QString>& note) {
    const QString trimmed = note.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// The turn must stay a named local: a temporary would be gone before the work starts.
QCoro::Task<bool> CartNotifier::addToCart(ProductViewModel product) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_return co_await doAddToCart(std::move(product));
}

QCoro::Task<bool> CartNotifier::removeFromCart(ProductViewModel product) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_return co_await doRemoveFromCart(std::move(product));
}

QCoro::Task<bool> CartNotifier::clearCart() {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_return co_await doClearCart();
}

QCoro::Task<bool> CartNotifier::setItemNotes(ProductViewModel product, std::optional<QString> note) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_return co_await doSetItemNotes(std::move(product), std::move(note));
}

QCoro::Task<> CartNotifier::applyGlobalDiscount(DiscountType kind, double value) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_await doApplyGlobalDiscount(kind, value);
}

QCoro::Task<> CartNotifier::clearGlobalDiscount() {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    // The chosen customer stays, because writeCartDiscount takes it from m_customers, which is not
    // touched here.
    co_await writeCartDiscount(activeInstance().id, std::nullopt, 0.0,
                               QStringLiteral("Descuento global removido"));
}

QCoro::Task<> CartNotifier::selectCustomer(QString customerId, QString customerName) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_await doSelectCustomer(std::move(customerId), std::move(customerName));
}

QCoro::Task<> CartNotifier::clearSelectedCustomer() {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    co_await doClearSelectedCustomer();
}

// Works on the cart it was given, since another cart may be shown by the time the turn comes.
QCoro::Task<> CartNotifier::cancelUnstartedComandasForInstance(CartInstanceViewModel cart) {
    const OperationQueue::Turn turn = co_await m_queue.turn();
    if (cart.hasPreSale())
        co_await cancelUnstartedComandas(*cart.preSaleId, currentL10n().sCarritoVaciadoAntesDelPago());
}

// Adds one unit. False means that nothing was added, and the reason has been notified: a failed
// write, or no stock.
QCoro::Task<bool> CartNotifier::doAddToCart(ProductViewModel product) {
    const CartInstanceViewModel& shown = activeInstance();
    // Id and name are copied because shown may no longer be valid after the waits below.
    const QString cartId = shown.id;
    const QString cartName = shown.name;
    const UserViewModel user = co_await requireUser();
    const CartRepositories repos = repositories();
    CartLineReport report;
    if (shouldSync()) {
        // The line's report is joined with one for the cart itself, built from the copied id, name
        // and user.
        report = [&interceptor = m_services.interceptor, cartId, cartName,
                  userId = user.id](const CartLineCapture& line) {
            return both(interceptor.syncCartInstanceCreate(cartId, cartName, userId, true),
                        interceptor.syncCartItemUpsert(line));
        };
    }
    // The reserved unit, the line and their reports commit together: when any fails, nothing of them is
    // stored, and no stop in between can leave the unit reserved for no line.
    bool added = false;
    std::exception_ptr failure;
    try {
        // Two ways to fail are kept apart: false means there was no unit to reserve, an exception
        // means the write failed.
        added = co_await repos.carts->addItemReservingStock(cartId, product.id, 1, std::move(report));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = errorText(failure);
        AppLogger::debug(QStringLiteral("Sync failed for addToCart ") + product.id +
                         QStringLiteral(", rolled back: ") + error);
        notify(AppException::unknown(QVariant(error)));
        co_return false;
    }
    if (!added) {
        notify(AppException::noStock());
        co_return false;
    }
    co_await logCartAction(cartId, QStringLiteral("Agregado: ") + product.name + QStringLiteral(" x1"));
    // Both are filled in by addUnit while updateCart runs, from the line as it is at that moment,
    // and read after it. For a new line sending stays false, so no comanda is touched.
    qint64 quantity = 1;
    bool sending = false;
    auto addUnit = [&](CartInstanceViewModel& cart) {
        for (CartItemViewModel& line : cart.items) {
            if (line.product.id != product.id)
                continue;
            // A line of 2 becomes 3, and 3 is also the total passed on to its comandas.
            quantity = ++line.quantity;
            sending = line.effectiveSendStrategy() != SendStrategy::notSent;
            return;
        }
        CartItemViewModel line;
        line.product = product;
        cart.items.append(std::move(line));
    };
    updateCart(cartId, addUnit);
    if (sending)
        co_await syncComandaItemQuantity(product.id, quantity);
    co_return true;
}

// Takes one unit away. A product that is not in the cart counts as done and gives true.
QCoro::Task<bool> CartNotifier::doRemoveFromCart(ProductViewModel product) {
    const CartInstanceViewModel& shown = activeInstance();
    const CartItemViewModel* line = shown.lineOf(product.id);
    if (!line)
        co_return true;
    // All that is needed later is copied here, since line and shown must not be used after the
    // first wait.
    const QString cartId = shown.id;
    const std::optional<QString> preSaleId = shown.preSaleId;
    const qint64 quantity = line->quantity;
    const bool sending = line->effectiveSendStrategy() != SendStrategy::notSent;
    const CartRepositories repos = repositories();
    // The last unit takes the line with it, so its comandas have to go first. Cancelling before
    // the stock is given back means that a refusal leaves both stock and line as they were.
    if (quantity == 1) {
        const bool cancelled = co_await cancelComandaForProduct(product.id);
        if (!cancelled) {
            notifyFailure(currentL10n().sNoSePuedeEliminarUnProductoQueYa());
            co_return false;
        }
        co_await repos.products->restoreStock(product.id, 1);
    } else {
        co_await repos.products->restoreStock(product.id, 1);
        // The comandas get what remains: taking one from 3 passes 2.
        if (sending)
            co_await syncComandaItemQuantity(product.id, quantity - 1);
    }
    CartLineReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const CartLineCapture& stored) {
            return interceptor.syncCartItemUpsert(stored);
        };
    }
    co_await repos.carts->removeItem(cartId, product.id, std::move(report));
    co_await logCartAction(cartId, QStringLiteral("Eliminado: ") + product.name + QStringLiteral(" x1"));
    // Finds the line again in the state it is given, and removes it at the last unit so that no
    // line with quantity 0 stays behind.
    auto takeUnit = [&product](CartInstanceViewModel& cart) {
        for (qsizetype i = 0; i < cart.items.size(); ++i) {
            if (cart.items[i].product.id != product.id)
                continue;
            if (cart.items[i].quantity <= 1)
                cart.items.removeAt(i);
            else
                --cart.items[i].quantity;
            return;
        }
    };
    updateCart(cartId, takeUnit);
    // Only when the whole line is gone do other products lose what they wait for. With units left,
    // their comandas stay blocked.
    if (quantity == 1 && preSaleId && !preSaleId->isEmpty())
        co_await releaseDependentsOfRemovedProduct(*preSaleId, product.id);
    co_return true;
}

QCoro::Task<bool> CartNotifier::doClearCart() {
    // A full copy, not a reference: the lines are still read after several waits.
    const CartInstanceViewModel cart = activeInstance();
    if (cart.hasPreSale()) {
        // As for a last unit: a started comanda keeps its lines (and their stock) in the cart.
        const bool started = co_await hasStartedComanda(*cart.preSaleId);
        if (started) {
            notifyFailure(currentL10n().sNoSePuedeEliminarUnProductoQueYa());
            co_return false;
        }
        co_await cancelUnstartedComandas(*cart.preSaleId, currentL10n().sCarritoVaciadoAntesDelPago());
    }
    const CartRepositories repos = repositories();
    // Each line gives back its whole quantity, so a line of 3 returns 3 units.
    for (const CartItemViewModel& line : cart.items)
        co_await repos.products->restoreStock(line.product.id, line.quantity);
    ClearedLinesReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const std::vector<CartLineCapture>& lines) {
            // Starts from a capture that records nothing and joins one for each cleared line, so
            // an empty list still gives a callable capture.
            Capture all = [](CaptureRecorder&) {};
            for (const CartLineCapture& line : lines)
                all = both(std::move(all), interceptor.syncCartItemUpsert(line));
            return all;
        };
    }
    co_await repos.carts->clearCart(cart.id, std::move(report));
    co_await repos.carts->updateInstanceDiscount(cart.id, std::nullopt, 0.0);
    // Without this, the next writeCartDiscount would put the old customer back on the emptied
    // cart.
    m_customers.remove(cart.id);
    co_await logCartAction(cart.id, QStringLiteral("Carrito vaciado"));
    // Only lines, discount and customer are reset; the cart keeps its id, name and pre-sale.
    auto empty = [](CartInstanceViewModel& stored) {
        stored.items.clear();
        stored.discountType.reset();
        stored.discountValue = 0.0;
        stored.selectedCustomerId.reset();
        stored.selectedCustomerName.reset();
    };
    updateCart(cart.id, empty);
    co_return true;
}

// The note is refused once any comanda of the product has started, because the kitchen may already
// be working from the old one. False means there is no such line or that refusal; true includes a
// note that did not change.
QCoro::Task<bool> CartNotifier::doSetItemNotes(ProductViewModel product, std::optional<QString> note) {
    const CartInstanceViewModel& shown = activeInstance();
    const CartItemViewModel* line = shown.lineOf(product.id);
    if (!line)
        co_return false;
    const std::optional<QString> newNote = trimmedNote(note);
    // Compared after trimming, so added spaces cause no write, log entry or report.
    if (newNote == line->notes)
        co_return true;
    const QString cartId = shown.id;
    const std::optional<QString> preSaleId = shown.preSaleId;
    const qint64 quantity = line->quantity;
    const CartRepositories repos = repositories();
    // All comandas are looked at before anything is written, so one that has started leaves the
    // note unchanged everywhere. Cancelled ones are left out of the copy.
    std::vector<Comanda> waiting;
    if (shown.hasPreSale()) {
        const std::vector<Comanda> comandas =
            co_await repos.comandas->getComandasByPreSaleAndProduct(*preSaleId, product.id);
        for (const Comanda& comanda : comandas) {
            if (isStarted(comanda.status)) {
                notifyFailure(currentL10n().sNoSePuedeEditarLaNotaComandaEnPreparacion());
                co_return false;
            }
            if (comanda.status != ComandaStatus::cancelado)
                waiting.push_back(comanda);
        }
    }
    CartLineReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const CartLineCapture& stored) {
            return interceptor.syncCartItemUpsert(stored);
        };
    }
    co_await repos.carts->updateItemNotes(cartId, product.id, newNote, std::move(report));
    updateLine(cartId, product.id, [&newNote](CartItemViewModel& stored) { stored.notes = newNote; });
    co_await logCartAction(cartId, QStringLiteral("Nota ") + product.name + QStringLiteral(": ") +
                                       newNote.value_or(QStringLiteral("(sin nota)")));
    // Comes last: the line's note is already stored, and a comanda that fails to take it does not
    // undo that.
    co_await copyNoteToComandas(product.id, newNote, quantity, std::move(waiting));
    co_return true;
}

// Expects comandas already filtered by doSetItemNotes and does not check their status again. The
// quantity goes into the report only; the stored item keeps its own.
QCoro::Task<> CartNotifier::copyNoteToComandas(QString productId, std::optional<QString> note,
                                               qint64 quantity, std::vector<Comanda> comandas) {
    const CartRepositories repos = repositories();
    for (const Comanda& comanda : comandas) {
        ResultReport<std::optional<QString>> report;
        if (shouldSync()) {
            report = [&interceptor = m_services.interceptor, comandaId = comanda.id, productId, quantity,
                      note](const std::optional<QString>& itemId) {
                // A removed note is sent as an empty optional, so updateNotes marks the notes as
                // part of the change. The quantity update in cart_comandas.cpp sets neither field.
                return interceptor.syncComandaItemUpdate({.comandaId = comandaId,
                                                          .lineId = itemId,
                                                          .productId = productId,
                                                          .quantity = quantity,
                                                          .notes = note,
                                                          .updateNotes = true});
            };
        }
        // Caught for each comanda, so that one failure does not keep the note from the rest.
        try {
            co_await repos.comandas->updateComandaItemNotes(comanda.id, productId, note, std::move(report));
        } catch (...) {
            AppLogger::debug(QStringLiteral("updateComandaItemNotes failed (non-fatal): ") +
                             errorText(std::current_exception()));
        }
    }
}

// The limits themselves are allowed: 0 for any kind and 100 for a percentage. Only percentages
// have an upper limit, so 150 is refused as a percentage but passes as another kind.
QCoro::Task<> CartNotifier::doApplyGlobalDiscount(DiscountType kind, double value) {
    const QString cartId = activeInstance().id;
    if (value < 0.0) {
        notifyFailure(currentL10n().sElDescuentoNoPuedeSerNegativo());
        co_return;
    }
    if (kind == DiscountType::percentage && value > 100.0) {
        notifyFailure(currentL10n().sElDescuentoNoPuedeExceder100());
        co_return;
    }
    co_await writeCartDiscount(cartId, kind, value,
                               QStringLiteral("Descuento global: ") + toName(kind) + u' ' +
                                   QString::number(value, 'f', 2));
}

// The common path for every change of discount or customer on a cart that keeps its lines. Without
// a kind, callers pass 0.0. The state in memory changes only after the write has succeeded.
QCoro::Task<> CartNotifier::writeCartDiscount(QString cartId, std::optional<DiscountType> kind, double value,
                                              QString details) {
    CartInstanceReport report;
    if (shouldSync()) {
        report = [&interceptor = m_services.interceptor](const CartInstance& tab) {
            return interceptor.syncCartInstanceUpdate(tab.id);
        };
    }
    const std::optional<QString> kindName = kind ? std::optional<QString>(toName(*kind)) : std::nullopt;
    co_await repositories().carts->updateInstanceDiscount(cartId, kindName, value, std::move(report));
    co_await logCartAction(cartId, details);
    auto setDiscount = [&](CartInstanceViewModel& cart) {
        cart.discountType = kind;
        cart.discountValue = value;
        // The customer comes from m_customers and not from the arguments, so callers that change
        // it must update the map before they call. No entry means no customer.
        const auto chosen = m_customers.constFind(cart.id);
        cart.selectedCustomerId =
            chosen == m_customers.cend() ? std::nullopt : std::optional<QString>(chosen->id);
        cart.selectedCustomerName =
            chosen == m_customers.cend() ? std::nullopt : std::optional<QString>(chosen->name);
    };
    updateCart(cartId, setDiscount);
}

// The customer's default discount replaces the one the cart had, even when the customer has none.
// An id without a stored customer is still assigned, with no discount.
QCoro::Task<> CartNotifier::doSelectCustomer(QString customerId, QString customerName) {
    const QString cartId = activeInstance().id;
    const std::optional<Customer> customer = co_await repositories().customers->getCustomerById(customerId);
    std::optional<DiscountType> kind =
        customer ? discountTypeFromString(customer->defaultDiscountType) : std::nullopt;
    double value = customer ? customer->defaultDiscountValue : 0.0;
    // The default discount is checked as a discount typed at the counter; a refused one gives none.
    if (kind && value < 0.0) {
        notifyFailure(currentL10n().sElDescuentoNoPuedeSerNegativo());
        kind.reset();
    } else if (kind == DiscountType::percentage && value > 100.0) {
        // Only the discount is refused, not the customer: a default of 120 percent is notified and
        // dropped, and the customer is assigned with no kind and 0.0.
        notifyFailure(currentL10n().sElDescuentoNoPuedeExceder100());
        kind.reset();
    }
    // Keeps the pair consistent, so no value is stored without a kind.
    if (!kind)
        value = 0.0;
    // Must come before writeCartDiscount, which reads the customer to show from this map.
    m_customers.insert(cartId, ChosenCustomer{customerId, customerName});
    co_await writeCartDiscount(cartId, kind, value, QStringLiteral("Cliente asignado: ") + customerName);
}

// Takes the discount away with the customer, including one entered by hand after the customer was
// chosen.
QCoro::Task<> CartNotifier::doClearSelectedCustomer() {
    const QString cartId = activeInstance().id;
    m_customers.remove(cartId);
    co_await writeCartDiscount(cartId, std::nullopt, 0.0, QStringLiteral("Cliente removido"));
}

// Covers every cart in the state, not just the shown one, and replaces only the product data;
// quantity, note and strategy stay. It edits a copy and sets it only if a line differed, so an
// unchanged product publishes no new state.
void CartNotifier::refreshProductInCart(const ProductViewModel& product) {
    if (!m_data)
        return;
    CartStateViewModel state = *m_data;
    bool changed = false;
    for (CartInstanceViewModel& cart : state.instances) {
        for (CartItemViewModel& line : cart.items) {
            if (line.product.id == product.id && line.product != product) {
                line.product = product;
                changed = true;
            }
        }
    }
    if (changed)
        setData(std::move(state));
}

// Removes the area from the lines in memory, in every cart, and stores nothing. Comandas already
// made are not touched.
void CartNotifier::clearAreaForCartItems(const QString& areaId) {
    if (!m_data)
        return;
    CartStateViewModel state = *m_data;
    bool changed = false;
    for (CartInstanceViewModel& cart : state.instances) {
        for (CartItemViewModel& line : cart.items) {
            // A line without an area never matches, since an empty optional is not equal to any
            // id.
            if (line.product.areaId == areaId) {
                line.product.areaId.reset();
                changed = true;
            }
        }
    }
    if (changed)
        setData(std::move(state));
}

} // namespace brixo
