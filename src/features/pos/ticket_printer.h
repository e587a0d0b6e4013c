#pragma once

#include "data/converters/sale_tax_breakdown.h"
#include "data/enums/user_role.h"
#include "data/records/product.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brixo {

class ProductRepository;
class SalesRepository;

// One line of a pre-sale ticket: the ticket prints the line before its discount, and its notes.
struct PreSaleTicketLine {
    QString productName;
    qint64 quantity = 0;
    double unitPrice = 0;
    double lineTotal = 0;
    double lineSubtotal = 0;
    std::optional<QString> notes;
    friend bool operator==(const PreSaleTicketLine&, const PreSaleTicketLine&) = default;
};

// A cart printed before it is paid.
struct PreSaleTicket {
    QString cartName;
    QList<PreSaleTicketLine> lines;
    SaleTaxBreakdown taxBreakdown;
    double taxableBase = 0;
    double grandTotal = 0;
};

// The print job of a paid sale: "ticket_" + its id.
[[nodiscard]] QString saleTicketJobName(const QString& saleId);
// The print job of a pre-sale: "pre_venta_" + the time in milliseconds since the epoch.
[[nodiscard]] QString preSaleTicketJobName(qint64 epochMilliseconds);
// Only admins, managers and cashiers print pre-sales.
[[nodiscard]] bool canPrintPreSale(std::optional<UserRole> role);

// Builds and prints the 80 mm tickets of the counter; a failure reaches the caller.
class TicketPrinter {
public:
    virtual ~TicketPrinter() = default;
    [[nodiscard]] virtual QCoro::Task<> printSaleTicket(std::vector<SaleItem> items,
                                                        std::vector<Product> products, Sale sale) = 0;
    [[nodiscard]] virtual QCoro::Task<> printPreSaleTicket(PreSaleTicket ticket) = 0;
    // Hands the sale's ticket over without printing it, as the transaction screens offer it.
    [[nodiscard]] virtual QCoro::Task<> shareSaleTicket(std::vector<SaleItem> items,
                                                        std::vector<Product> products, Sale sale) = 0;
};

// A printer that draws nothing and records the job each print would start: the tests' counter printer.
class RecordingTicketPrinter : public TicketPrinter {
public:
    // The clock of the pre-sale job names; the system clock by default.
    explicit RecordingTicketPrinter(std::function<qint64()> epochMilliseconds = {});

    QCoro::Task<> printSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override;
    QCoro::Task<> printPreSaleTicket(PreSaleTicket ticket) override;
    // Recorded as "share ticket_" + the sale's id.
    QCoro::Task<> shareSaleTicket(std::vector<SaleItem> items, std::vector<Product> products,
                                  Sale sale) override;

    [[nodiscard]] const QList<QString>& jobs() const { return m_jobs; }
    [[nodiscard]] const std::vector<PreSaleTicket>& preSales() const { return m_preSales; }
    // The next print fails with this text.
    void failNext(const QString& error) { m_failure = error; }

private:
    void failIfAsked();

    std::function<qint64()> m_clock;
    QList<QString> m_jobs;
    std::vector<PreSaleTicket> m_preSales;
    std::optional<QString> m_failure;
};

// After a payment: reads the sale back and prints it. A sale that cannot be read prints nothing and is no
// failure; any other failure answers its text, for the screen's notice.
[[nodiscard]] QCoro::Task<std::optional<QString>>
printPaidSale(QString saleId, SalesRepository& sales, ProductRepository& products, TicketPrinter& printer);
// How a stored sale's ticket leaves: printed, as after a payment, or shared, as the transaction screens do.
enum class TicketHandover { print, share };
// Prints or shares a stored sale with its lines and all products; a failure answers its text.
[[nodiscard]] QCoro::Task<std::optional<QString>> handOverStoredSale(Sale sale, SalesRepository& sales,
                                                                     ProductRepository& products,
                                                                     TicketPrinter& printer,
                                                                     TicketHandover how);

} // namespace brixo
