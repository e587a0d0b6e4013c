/*
 * Takes a payment from the tap to the printed ticket, and prints pre-sale tickets. pay() stores
 * the customer and requests the dialog; confirm() then starts runPayment, which pays, asks for the
 * dialog to close and prints. The work runs in spawned coroutines that the screen may not outlive,
 * so each checks a QPointer to this object after a wait before touching it. Outcomes leave as
 * signals.
 */
#include "features/pos/pos_payment_flow.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"

namespace brixo {

namespace {

// QVariantMap::value gives an invalid variant for a missing key, so missing, undefined and null
// all read as none.
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

PosPaymentFlow::PosPaymentFlow(QObject* parent)
    : QObject(parent) {}

void PosPaymentFlow::setServices(PosServices* services) {
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

void PosPaymentFlow::setPaying(bool paying) {
    if (m_paying == paying)
        return;
    m_paying = paying;
    emit payingChanged();
}

PosPayment PosPaymentFlow::paymentFrom(const QVariantMap& payment) {
    const QVariant rate = payment.value(QStringLiteral("exchangeRate"));
    return {.currencyId = optionalText(payment.value(QStringLiteral("currencyId"))),
            .evidence = optionalText(payment.value(QStringLiteral("evidence"))),
            .method = payment.value(QStringLiteral("method")).toString(),
            .amountPaid = payment.value(QStringLiteral("amountPaid")).toDouble(),
            .change = payment.value(QStringLiteral("change")).toDouble(),
            .exchangeRate = rate.isValid() && !rate.isNull() ? rate.toDouble() : 1.0};
}

void PosPaymentFlow::pay() {
    if (!m_services)
        return;
    const std::optional<PosActiveCart> cart = m_services->cart().activeCart();
    if (!cart)
        return;
    m_customerId = cart->customerId;
    emit paymentDialogRequested(cart->grandTotal);
}

void PosPaymentFlow::confirm(const QVariantMap& payment) {
    if (!m_services)
        return;
    spawn(runPayment(paymentFrom(payment), m_customerId));
}

// The parameters are taken by value because they must live across the waits, when the caller's map
// may be gone.
QCoro::Task<> PosPaymentFlow::runPayment(PosPayment payment, std::optional<QString> customerId) {
    const QPointer<PosPaymentFlow> self(this);
    // The local copy keeps payment and printing on the same services even if setServices changes
    // the member during the wait.
    const QPointer<PosServices> services = m_services;
    setPaying(true);
    const std::optional<QString> saleId =
        co_await services->cart().processPayment(std::move(payment), std::move(customerId));
    // This must come before setPaying, which writes to a member. The payment itself has already
    // been carried out.
    if (!self)
        co_return;
    setPaying(false);
    // A refusal or failure was notified by the payment; the dialog stays as it is.
    if (!saleId || !services)
        co_return;
    // The sale exists by now, so the dialog closes and success is announced without waiting for
    // the printer. A print failure is only reported afterwards.
    emit paymentDialogCloseRequested();
    emit succeeded(currentL10n().sPagoProcesadoExitosamente());
    // The shared pointers stay in the coroutine frame, because printPaidSale receives plain
    // objects that must live until it finishes.
    const std::shared_ptr<SalesRepository> sales = services->repositories().salesRepository();
    const std::shared_ptr<ProductRepository> products = services->repositories().productRepository();
    const std::optional<QString> printFailure =
        co_await printPaidSale(*saleId, *sales, *products, services->printer());
    if (self && printFailure)
        emit failed(currentL10n().sNoSePudoImprimirElValeE(*printFailure));
}

void PosPaymentFlow::printPreSale() {
    if (!m_services || !m_services->canPrintPreSale())
        return;
    std::optional<PosActiveCart> cart = m_services->cart().activeCart();
    if (!cart)
        return;
    spawn(runPreSale(std::move(cart->ticket)));
}

QCoro::Task<> PosPaymentFlow::runPreSale(PreSaleTicket ticket) {
    const QPointer<PosPaymentFlow> self(this);
    // Fetched before the wait, so m_services is not read after it.
    TicketPrinter& printer = m_services->printer();
    std::optional<QString> failure;
    try {
        co_await printer.printPreSaleTicket(std::move(ticket));
    } catch (...) {
        // Only the text is kept here; the signal waits for the check of self below. Paid tickets
        // need no such catch, as printPaidSale returns its failure.
        failure = errorText(std::current_exception());
    }
    if (self && failure)
        emit failed(currentL10n().sNoSePudoImprimirLaPreVentaE(*failure));
}

} // namespace brixo
