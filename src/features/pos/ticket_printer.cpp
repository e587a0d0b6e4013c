/*
 * Hands sale and pre-sale tickets to a TicketPrinter and turns failures into text for the screen.
 * After a payment, printPaidSale loads the sale and passes it to handOverStoredSale, which adds
 * the items and products and then prints or shares. Printers report failure by throwing; these two
 * functions catch it and answer an optional text, where none means there is nothing to report.
 * RecordingTicketPrinter stands in for a real printer and keeps what it was asked to do.
 */
#include "features/pos/ticket_printer.h"

#include "core/services/task_spawner.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"

#include <QDateTime>
#include <stdexcept>

namespace brixo {

QString saleTicketJobName(const QString& saleId) {
    return QStringLiteral("ticket_") + saleId;
}

QString preSaleTicketJobName(qint64 epochMilliseconds) {
    return QStringLiteral("pre_venta_") + QString::number(epochMilliseconds);
}

bool canPrintPreSale(std::optional<UserRole> role) {
    // An empty role equals none of the three, so the answer is false without a separate check.
    return role == UserRole::admin || role == UserRole::manager || role == UserRole::cashier;
}

RecordingTicketPrinter::RecordingTicketPrinter(std::function<qint64()> epochMilliseconds)
    : m_clock(epochMilliseconds ? std::move(epochMilliseconds)
                                : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void RecordingTicketPrinter::failIfAsked() {
    if (!m_failure)
        return;
    // The stored failure is cleared before the throw, so exactly one job fails and the next one
    // goes through.
    const QString failure = *std::exchange(m_failure, std::nullopt);
    throw std::runtime_error(failure.toStdString());
}

QCoro::Task<> RecordingTicketPrinter::printSaleTicket(std::vector<SaleItem>, std::vector<Product>,
                                                      Sale sale) {
    // Comes before the append so that a failed job leaves no record. The exception is raised
    // inside the coroutine and reaches whoever awaits the task.
    failIfAsked();
    m_jobs.append(saleTicketJobName(sale.id));
    co_return;
}

QCoro::Task<> RecordingTicketPrinter::shareSaleTicket(std::vector<SaleItem>, std::vector<Product>,
                                                      Sale sale) {
    failIfAsked();
    m_jobs.append(QStringLiteral("share ") + saleTicketJobName(sale.id));
    co_return;
}

QCoro::Task<> RecordingTicketPrinter::printPreSaleTicket(PreSaleTicket ticket) {
    failIfAsked();
    m_jobs.append(preSaleTicketJobName(m_clock()));
    m_preSales.push_back(std::move(ticket));
    co_return;
}

// The id is taken by value and lives in the coroutine, but the repositories and the printer are
// references that must stay alive until the task ends.
QCoro::Task<std::optional<QString>> printPaidSale(QString saleId, SalesRepository& sales,
                                                  ProductRepository& products, TicketPrinter& printer) {
    try {
        std::optional<Sale> sale = co_await sales.getSaleById(saleId);
        if (!sale)
            co_return std::nullopt;
        // Failures in this call come back as its text and are passed on unchanged; the catch below
        // serves the reading of the sale.
        co_return co_await handOverStoredSale(std::move(*sale), sales, products, printer,
                                              TicketHandover::print);
    } catch (...) {
        co_return errorText(std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> handOverStoredSale(Sale sale, SalesRepository& sales,
                                                       ProductRepository& products, TicketPrinter& printer,
                                                       TicketHandover how) {
    try {
        // The items are read while the sale is still whole; it is moved into the printer only in
        // the last step.
        std::vector<SaleItem> items = co_await sales.getSaleItems(sale.id);
        std::vector<Product> catalogue = co_await products.getAll();
        if (how == TicketHandover::share)
            co_await printer.shareSaleTicket(std::move(items), std::move(catalogue), std::move(sale));
        else
            co_await printer.printSaleTicket(std::move(items), std::move(catalogue), std::move(sale));
        co_return std::nullopt;
    } catch (...) {
        co_return errorText(std::current_exception());
    }
}

} // namespace brixo
