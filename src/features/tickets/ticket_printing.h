#pragma once

#include "features/pos/ticket_printer.h"
#include "features/tickets/ticket_generator.h"

#include <functional>

namespace brixo {

class AppLanguageState;
class AppSettingsState;
class AuditService;
class RepositoryProviders;
class TicketPrintService;
class TicketShareService;

// The business lines as the settings map holds them now; none of them while it has not come or failed.
[[nodiscard]] TicketBusiness ticketBusiness(AppSettingsState& settings);

// The counter's and the transaction screens' tickets: built from the stored business data and layout in
// the chosen language, printed, or handed over as a PDF when nothing printed, then audited as what
// happened: a print, a share, or nothing when both were cancelled. A failure to build or to hand over ends
// the call before its audit entry.
class AppTicketPrinter : public TicketPrinter {
public:
    struct Services {
        AppSettingsState& settings;
        AppLanguageState& language;
        AuditService& audit;
        TicketPrintService& printing;
        TicketShareService& sharing;
        // The payment methods that name a sale's method on its ticket.
        RepositoryProviders& repositories;
        // Milliseconds since the epoch, for the pre-sale's job and file names.
        std::function<qint64()> clock;
    };

    explicit AppTicketPrinter(Services services);

    QCoro::Task<> printSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override;
    QCoro::Task<> printPreSaleTicket(PreSaleTicket ticket) override;
    QCoro::Task<> shareSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override;

private:
    [[nodiscard]] QCoro::Task<TicketDocument> saleDocument(std::vector<SaleItem> items,
                                                           std::vector<Product> products, Sale sale);
    // The method's name; the stored text when no method has that id any more or it cannot be read.
    [[nodiscard]] QCoro::Task<QString> paymentMethodName(QString id);
    enum class Handed { printed, shared, nothing };
    // Prints; when nothing printed, shares the bytes under the file name.
    QCoro::Task<Handed> printOrShare(QString jobName, TicketDocument document,
                                     std::function<QString()> fileName);
    QCoro::Task<> auditSale(QString saleId, Handed handed);

    Services m_services;
};

} // namespace brixo
