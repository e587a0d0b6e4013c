/*
 * Turns a sale or a pre-sale into a ticket document, puts it on paper or hands it over as a PDF,
 * and records the result. The two print calls build the document and go through printOrShare,
 * while shareSaleTicket goes straight to the sharing service. The audit entry comes last, so an
 * exception from building or sharing leaves none. The coroutines use this object and its
 * referenced services after each wait, so all of them must outlive any unfinished task.
 */
#include "features/tickets/ticket_printing.h"

#include "core/components/platform_image.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/providers/app_language_state.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/payment_method_repository.h"
#include "features/tickets/ticket_config_notifier.h"
#include "features/tickets/ticket_output.h"
#include "network/commands/audit_service.h"

#include <QDateTime>

namespace brixo {
namespace {

QString saleFileName(const QString& saleId) {
    return saleTicketJobName(saleId) + QStringLiteral(".pdf");
}

} // namespace

TicketBusiness ticketBusiness(AppSettingsState& settings) {
    // While the settings are loading or have failed, the result is empty rather than an error, so
    // a ticket is still built, without its business lines.
    if (settings.loading() || !settings.error().isEmpty())
        return {};
    return {settings.value(QStringLiteral("businessName")), settings.value(QStringLiteral("businessAddress")),
            settings.value(QStringLiteral("businessPhone")), settings.value(QStringLiteral("businessTaxId")),
            decodeBusinessLogo(settings.value(QStringLiteral("businessLogo")))};
}

AppTicketPrinter::AppTicketPrinter(Services services)
    : m_services(std::move(services)) {
    // Services may come without a clock. printPreSaleTicket calls it unchecked, and calling an
    // empty std::function throws, so the default is set here.
    if (!m_services.clock)
        m_services.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// The id is taken by value because it must survive the wait in the coroutine's own frame: it is
// also the answer when no label is found.
QCoro::Task<QString> AppTicketPrinter::paymentMethodName(QString id) {
    try {
        QCoro::Task<std::optional<PaymentMethodModel>> reading =
            m_services.repositories.paymentMethodRepository()->getById(id);
        const std::optional<PaymentMethodModel> method = co_await std::move(reading);
        if (method)
            co_return method->label;
    } catch (...) {
        // A failed read costs the ticket only the method's label. The exception is logged and ends
        // here, and the stored id is returned below.
        AppLogger::debug(QStringLiteral("Ticket payment method not read: ") +
                         errorText(std::current_exception()));
    }
    co_return id;
}

QCoro::Task<TicketDocument> AppTicketPrinter::saleDocument(std::vector<SaleItem> items,
                                                           std::vector<Product> products, Sale sale) {
    // The name is awaited first. The business data, layout and language are read after that wait,
    // so a change made during it still reaches the ticket.
    QCoro::Task<QString> naming = paymentMethodName(sale.paymentMethod);
    const QString method = co_await std::move(naming);
    co_return saleTicket(ticketBusiness(m_services.settings), currentTicketConfig(m_services.settings), items,
                         products, sale, method, l10nForLanguage(m_services.language.language()));
}

QCoro::Task<> AppTicketPrinter::printSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                                Sale sale) {
    // Copied before the sale is moved into saleDocument, because the job name, the file name and
    // the audit entry still need it.
    const QString saleId = sale.id;
    // Each call is made before its co_await: GCC 12 destroys the temporaries of a co_await expression
    // twice, which releases the sale's id once too often.
    QCoro::Task<TicketDocument> building =
        saleDocument(std::move(items), std::move(products), std::move(sale));
    TicketDocument document = co_await std::move(building);
    // The lambda holds its own copy of the id, as it is stored and called inside another
    // coroutine.
    QCoro::Task<Handed> printing = printOrShare(saleTicketJobName(saleId), std::move(document),
                                                [saleId] { return saleFileName(saleId); });
    const Handed handed = co_await std::move(printing);
    co_await auditSale(saleId, handed);
}

QCoro::Task<> AppTicketPrinter::auditSale(QString saleId, Handed handed) {
    // A cancelled ticket leaves no audit entry.
    if (handed == Handed::nothing)
        co_return;
    const QString details = handed == Handed::printed ? currentL10n().sImprimirTicketDeVenta()
                                                      : currentL10n().sCompartirTicketDeVenta();
    // A share is logged under the same action as a print; only the details text tells them apart.
    QCoro::Task<std::optional<QString>> logging =
        m_services.audit.log(AuditAction::printTicket, QStringLiteral("sale"), saleId, details);
    co_await std::move(logging);
}

QCoro::Task<> AppTicketPrinter::printPreSaleTicket(PreSaleTicket ticket) {
    // The cart name stands in the audit entry where a sale's entry has the sale's id.
    const QString cartName = ticket.cartName;
    TicketDocument document =
        preSaleTicket(ticketBusiness(m_services.settings), currentTicketConfig(m_services.settings), ticket,
                      QDateTime::currentDateTime(), l10nForLanguage(m_services.language.language()));
    // The file's time is read again when it is needed.
    auto clock = m_services.clock;
    QCoro::Task<Handed> printing = printOrShare(preSaleTicketJobName(clock()), std::move(document), [clock] {
        return preSaleTicketJobName(clock()) + QStringLiteral(".pdf");
    });
    if (co_await std::move(printing) == Handed::nothing)
        co_return;
    QCoro::Task<std::optional<QString>> logging =
        m_services.audit.log(AuditAction::printTicket, QStringLiteral("pre_sale"), cartName,
                             currentL10n().sImprimirTicketDePreVenta());
    co_await std::move(logging);
}

QCoro::Task<> AppTicketPrinter::shareSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                                Sale sale) {
    const QString saleId = sale.id;
    QCoro::Task<TicketDocument> building =
        saleDocument(std::move(items), std::move(products), std::move(sale));
    const QByteArray bytes = TicketGenerator::pdf(co_await std::move(building));
    QCoro::Task<bool> sharing = m_services.sharing.shareFile(bytes, saleFileName(saleId));
    const bool shared = co_await std::move(sharing);
    // The plain yes or no is mapped to Handed so that auditSale treats a cancelled share like a
    // cancelled print.
    co_await auditSale(saleId, shared ? Handed::shared : Handed::nothing);
}

QCoro::Task<AppTicketPrinter::Handed> AppTicketPrinter::printOrShare(QString jobName, TicketDocument document,
                                                                     std::function<QString()> fileName) {
    // Rendered before printing starts, so a document that cannot be turned into a PDF ends the
    // call before anything reaches a printer. The bytes are then ready for the fallback.
    const QByteArray bytes = TicketGenerator::pdf(document);
    PrintOutcome outcome = PrintOutcome::failed;
    try {
        // print takes the document by reference. It is this coroutine's own parameter, so it stays
        // alive until the awaited print is over.
        QCoro::Task<PrintOutcome> printing = m_services.printing.print(jobName, document);
        outcome = co_await std::move(printing);
    } catch (...) {
        // The outcome carries the failure out of the handler, because C++ does not allow co_await
        // inside a catch block and sharing has to wait.
        outcome = PrintOutcome::failed;
    }
    if (outcome == PrintOutcome::printed)
        co_return Handed::printed;
    // Reached both for a print that was cancelled or had no printer and for one that failed.
    // fileName is called only here, and an exception from sharing is not caught but goes to the
    // caller.
    QCoro::Task<bool> sharing = m_services.sharing.shareFile(bytes, fileName());
    co_return co_await std::move(sharing) ? Handed::shared : Handed::nothing;
}

} // namespace brixo
