/*
 * Takes payment for the active cart and turns it into a stored sale. processPayment lets one
 * payment in at a time, waits for its turn in the operation queue and hands over to
 * doProcessPayment. That takes a copy of the cart, runs the refusal checks, and stores the sale
 * through one checkout call. Until checkout returns, an error makes the payment fail with a
 * notice; after it, errors are only logged and the sale id is still returned. The follow-up steps
 * then send unsent lines, release blocked comandas, report the sale and empty the tab for the next
 * customer.
 */
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/user_view_model.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "features/cart/cart_notifier.h"
#include "network/interceptor/sync_interceptor.h"

#include <algorithm>

namespace brixo {

namespace {

// Clears the payment flag on every way out, a failing notice included.
class PaymentFlag {
public:
    // Sets the flag without looking at its old value, so the caller must have tested it first;
    // otherwise a second holder would clear it while the first is still paying.
    explicit PaymentFlag(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    // A copy would clear the flag when it died, while the original was still meant to hold it.
    PaymentFlag(const PaymentFlag&) = delete;
    PaymentFlag& operator=(const PaymentFlag&) = delete;
    ~PaymentFlag() { m_flag = false; }

private:
    // A reference, so the flag has to outlive this object.
    bool& m_flag;
};

// Copies the amounts as the cart computes them now, so the sale line agrees with the cart totals.
// Three units at 10.00 with a 10 % discount give a discountAmount of 3.00 and a total of 27.00.
SaleItemInput saleLineOf(const CartItemViewModel& line) {
    return SaleItemInput{
        .productId = line.product.id,
        .quantity = line.quantity,
        .price = line.product.unitaryPriceSell,
        .total = line.lineTotal(),
        .discountType = line.discountType ? std::optional<QString>(toName(*line.discountType)) : std::nullopt,
        .discountValue = line.discountValue,
        .discountAmount = line.discountAmount()};
}

// Reads *cart.preSaleId unchecked, so it may run only after paymentRefused has returned false for
// this cart.
CheckoutRequest checkoutOf(const CartInstanceViewModel& cart, const WorkingTurnViewModel& turn,
                           const UserViewModel& user, const CartNotifier::PaymentRequest& payment) {
    // The discount field is the line discounts plus the cart-wide one, while discountType and
    // discountValue describe the cart-wide one alone. A cart with 3.00 off one line and no cart
    // discount therefore has a discount of 3.00 and no type.
    NewSale sale{.amountPaid = payment.amountPaid,
                 .change = payment.change,
                 .currencyId = payment.currencyId,
                 .customerId = payment.customerId,
                 .discount = cart.totalDiscount(),
                 .discountType =
                     cart.discountType ? std::optional<QString>(toName(*cart.discountType)) : std::nullopt,
                 .discountValue = cart.discountValue,
                 .evidence = payment.evidence,
                 .exchangeRate = payment.exchangeRate,
                 .paymentMethod = payment.paymentMethod,
                 .servedByUserId = user.id,
                 .subtotal = cart.cartSubtotal(),
                 .taxAmount = cart.totalTaxAmount(),
                 .taxBreakdown = cart.taxBreakdown(),
                 .taxRate = cart.taxRateSum(),
                 .total = cart.grandTotal(),
                 .workingTurnId = turn.id};
    for (const CartItemViewModel& line : cart.items)
        sale.items.push_back(saleLineOf(line));
    return CheckoutRequest{.cartInstanceId = cart.id, .preSaleId = *cart.preSaleId, .sale = std::move(sale)};
}

// A report in its own transaction whose failure is only logged.
QCoro::Task<> reportOnItsOwn(SyncInterceptor& interceptor, Capture capture, QString what) {
    // The capture and the label are taken by value, so they live in the coroutine's frame across
    // the wait. The interceptor is a reference and must outlive it.
    try {
        co_await interceptor.capture(std::move(capture));
    } catch (...) {
        AppLogger::debug(QStringLiteral("Sync failed (non-fatal) for ") + what + QStringLiteral(": ") +
                         errorText(std::current_exception()));
    }
}

} // namespace

QCoro::Task<std::optional<QString>> CartNotifier::processPayment(std::optional<QString> currencyId,
                                                                 std::optional<QString> customerId,
                                                                 std::optional<QString> evidence,
                                                                 QString paymentMethod, double amountPaid,
                                                                 double change, double exchangeRate) {
    // Tested and set before the first wait, so a second tap while one is queued or running is refused.
    if (m_paymentInProgress)
        co_return std::nullopt;
    // Declared before the queue turn and so destroyed after it: the flag stays set until this
    // payment has let go of its turn.
    const PaymentFlag flag(m_paymentInProgress);
    const OperationQueue::Turn turn = co_await m_queue.turn();
    PaymentRequest request{.currencyId = std::move(currencyId),
                           .customerId = std::move(customerId),
                           .evidence = std::move(evidence),
                           .paymentMethod = std::move(paymentMethod),
                           .amountPaid = amountPaid,
                           .change = change,
                           .exchangeRate = exchangeRate};
    // Kept in a variable so that the notice is raised after the handler has ended.
    std::exception_ptr failure;
    try {
        co_return co_await doProcessPayment(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty result covers a refused, a failed and a repeated payment alike. The caller can't
    // tell them apart; the first two raise a notice, the repeated one stays silent.
    notify(AppException::unknown(QVariant(errorText(failure))));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> CartNotifier::doProcessPayment(PaymentRequest request) {
    // One copy, taken before the first wait. The checks, the stored amounts and the follow-up
    // steps all use it, so they agree even if the shown cart changes in between.
    const CartInstanceViewModel cart = activeInstance();
    const std::optional<WorkingTurnViewModel> turn = co_await m_services.turns.currentTurn();
    // Must come before checkoutOf: a false result is what makes *turn and *cart.preSaleId valid
    // below.
    const bool refused = co_await paymentRefused(cart, turn);
    if (refused)
        co_return std::nullopt;
    const UserViewModel user = co_await requireUser();
    ResultReport<CheckoutResult> report;
    if (shouldSync()) {
        // The sale id exists only once checkout has a result, so the report is passed as a
        // function of that result. It captures the interceptor alone, by reference.
        report = [&interceptor = m_services.interceptor](const CheckoutResult& sold) {
            return interceptor.syncSale(sold.saleId);
        };
    }
    // The sale's report commits with the sale: when it fails nothing is stored and the cart is as it was.
    const CheckoutResult sold =
        co_await repositories().sales->checkout(checkoutOf(cart, *turn, user, request), std::move(report));
    // From here the sale is stored: what follows may fail without turning the payment into a failed one.
    try {
        // Two pre-sales are in play here: the copied cart still names the paid one, and
        // sold.preSaleId is the one for the next sale.
        co_await finishPaidSale(cart, turn->id, sold.preSaleId);
    } catch (...) {
        AppLogger::debug(QStringLiteral("After-payment step failed (non-fatal) for sale ") + sold.saleId +
                         QStringLiteral(": ") + errorText(std::current_exception()));
        // The error may have come before startNextSale updated the cart held in memory.
        rebuild();
    }
    co_return sold.saleId;
}

// The order matters: the first three steps need the paid cart, and the last one empties it. An
// exception that leaves a step goes to the handler in doProcessPayment, and the later steps don't
// run.
QCoro::Task<> CartNotifier::finishPaidSale(CartInstanceViewModel cart, QString turnId,
                                           QString nextPreSaleId) {
    co_await sendRemainingLines(cart);
    co_await releaseOrphanedBlockedComandas(*cart.preSaleId);
    if (shouldSync())
        co_await reportPaidSale(turnId, *cart.preSaleId, nextPreSaleId);
    // The cart can be moved only here, after the last use of its lines and pre-sale id.
    co_await startNextSale(std::move(cart), nextPreSaleId);
}

QCoro::Task<> CartNotifier::sendRemainingLines(const CartInstanceViewModel& cart) {
    for (const CartItemViewModel& line : cart.items) {
        // A line with no strategy counts as notSent and is sent if it has an area. Lines without
        // an area, or with another strategy, are left alone.
        if (!line.hasArea() || line.effectiveSendStrategy() != SendStrategy::notSent)
            continue;
        // One line's failure leaves the others to be sent.
        try {
            static_cast<void>(
                co_await doSetSendStrategy(line.product, SendStrategy::immediate, std::nullopt));
        } catch (...) {
            AppLogger::debug(QStringLiteral("Sync failed (non-fatal) for comanda send strategy: ") +
                             errorText(std::current_exception()));
        }
    }
}

// Releases a blocked comanda when nothing it depends on is still in play, meaning the parent
// product has no comanda in this pre-sale or only cancelled ones.
QCoro::Task<> CartNotifier::releaseOrphanedBlockedComandas(QString preSaleId) {
    const CartRepositories repos = repositories();
    const std::vector<Comanda> comandas = co_await repos.comandas->getComandasByPreSaleId(preSaleId);
    for (const Comanda& comanda : comandas) {
        // A blocked comanda that names no parent product is skipped, as there is nothing to check
        // it against.
        if (comanda.status != ComandaStatus::bloqueado || !comanda.dependsOnProductId)
            continue;
        const std::vector<Comanda> parents =
            co_await repos.comandas->getComandasByPreSaleAndProduct(preSaleId, *comanda.dependsOnProductId);
        // Parents that are cancelado and cancelado give false, and so does an empty list, so the
        // comanda is released. A single parent in any other status keeps it blocked.
        const bool waitsForOne = std::any_of(parents.cbegin(), parents.cend(), [](const Comanda& parent) {
            return parent.status != ComandaStatus::cancelado;
        });
        if (!waitsForOne)
            co_await releaseComanda(comanda.id);
    }
}

QCoro::Task<> CartNotifier::reportPaidSale(QString turnId, QString paidPreSaleId, QString nextPreSaleId) {
    SyncInterceptor& interceptor = m_services.interceptor;
    std::vector<LoggedReport> reports{
        {interceptor.syncWorkingTurnSalesUpdate(turnId), QStringLiteral("working turn sales")},
        {interceptor.syncPreSalePaid(paidPreSaleId), QStringLiteral("pre-sale paid")}};
    // The creation report is added only if the next pre-sale is found in storage; the other two go
    // out regardless.
    const std::optional<PreSale> next = co_await repositories().preSales->getById(nextPreSaleId);
    if (next)
        reports.push_back({interceptor.syncPreSaleCreate(next->id), QStringLiteral("new pre-sale create")});
    // One transaction and one commit for the three, each still failing on its own.
    co_await reportOnItsOwn(interceptor, eachOnItsOwn(std::move(reports)), QStringLiteral("paid sale"));
}

// Uses the pre-sale id from checkout as it is, unless syncing is on: then the stored cart is
// cleared and the id comes from createPreSale. The cart in memory is updated after that, so a
// storage error leaves it untouched.
QCoro::Task<> CartNotifier::startNextSale(CartInstanceViewModel paid, QString nextPreSaleId) {
    const QString cartId = paid.id;
    QString preSaleId = nextPreSaleId;
    if (shouldSync()) {
        const CartRepositories repos = repositories();
        co_await repos.carts->clearCart(cartId);
        // The tab's active pre-sale: the one the checkout opened.
        preSaleId = co_await repos.preSales->createPreSale(cartId);
    }
    updateCart(cartId, [&preSaleId](CartInstanceViewModel& cart) {
        cart.items.clear();
        cart.preSaleId = preSaleId;
    });
    // The next customer at this till is someone else: the last one's name and discount would be booked to
    // them.
    const bool hadCustomer = m_customers.remove(cartId) > 0;
    // The discount is read from the copy made before payment. A removed customer alone is enough
    // to reset it, and when both apply the text names the customer.
    if (hadCustomer || paid.discountType || paid.discountValue != 0.0)
        co_await writeCartDiscount(cartId, std::nullopt, 0.0,
                                   hadCustomer ? QStringLiteral("Cliente removido")
                                               : QStringLiteral("Descuento global removido"));
}

// Stops at the first reason found and raises one notice for it. The checks on values already at
// hand come first, the storage reads last. A false result guarantees that the turn is present and
// open and that the cart has a pre-sale id.
QCoro::Task<bool> CartNotifier::paymentRefused(const CartInstanceViewModel& cart,
                                               const std::optional<WorkingTurnViewModel>& turn) {
    const AppLocalizations& texts = currentL10n();
    if (cart.items.isEmpty()) {
        notifyFailure(texts.sElCarritoEstaVacio());
        co_return true;
    }
    if (!turn || !turn->isOpen()) {
        notify(AppException::noOpenWorkingTurn());
        co_return true;
    }
    if (!cart.hasPreSale()) {
        notifyFailure(texts.sNoPreSaleLinkedToCart());
        co_return true;
    }
    // Read from storage because the cart holds only the id, not the status. A pre-sale that can't
    // be found is refused like an inactive one.
    const std::optional<PreSale> preSale = co_await repositories().preSales->getById(*cart.preSaleId);
    if (!preSale || preSale->status != PreSaleStatus::active) {
        notifyFailure(texts.sLaPreVentaNoEstaEnEstadoActivo());
        co_return true;
    }
    const bool shortOfStock = co_await stockIsShort(cart);
    if (shortOfStock) {
        notify(AppException::noStock());
        co_return true;
    }
    co_return false;
}

QCoro::Task<bool> CartNotifier::stockIsShort(const CartInstanceViewModel& cart) {
    const CartRepositories repos = repositories();
    QStringList productIds;
    for (const CartItemViewModel& line : cart.items)
        productIds.append(line.product.id);
    // Only product ids are passed, no quantities, so the answer concerns the stored stock as it
    // stands, not the stock less what this cart holds.
    const bool enough = co_await repos.products->areStocksNonNegative(productIds);
    co_return !enough;
}

} // namespace brixo
