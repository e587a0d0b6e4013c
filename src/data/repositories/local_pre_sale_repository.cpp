/*
 * Reads pre-sales and writes them together with the report the caller supplies. Both writes end in
 * storedPreSaleReport, which fetches the pre-sale on the write's own connection and hands it to
 * that report.
 */
#include "data/repositories/local_pre_sale_repository.h"

namespace brixo {

namespace {

// Gives an empty capture when the id has no row, so the caller's report never receives a missing
// pre-sale.
Capture storedPreSaleReport(const PreSalesDao& dao, Connection& connection, const QString& id,
                            const PreSaleReport& report) {
    const std::optional<PreSale> preSale = dao.getPreSaleById(connection, id);
    return preSale ? reportOf<PreSale>(report, *preSale) : Capture{};
}

} // namespace

LocalPreSaleRepository::LocalPreSaleRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::optional<PreSale>> LocalPreSaleRepository::getById(QString id) {
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getPreSaleById(c, id); });
}

QCoro::Task<std::optional<PreSale>> LocalPreSaleRepository::getByCartInstanceId(QString cartInstanceId) {
    return m_writer.read([&dao = dao(), cartInstanceId](Connection& c) {
        return dao.getPreSaleByCartInstanceId(c, cartInstanceId);
    });
}

QCoro::Task<QString> LocalPreSaleRepository::createPreSale(QString cartInstanceId, PreSaleReport report) {
    auto body = [&](Connection& c) {
        // The tab's active pre-sale is answered as it is: nothing was written, so nothing is reported.
        const std::optional<PreSale> active = dao().getPreSaleByCartInstanceId(c, cartInstanceId);
        // The DAO may answer with the id of the pre-sale already active. If that was A and A comes
        // back, nothing is reported; if B comes back, B is new and is reported. The lookup has to
        // come first, as afterwards it could find the new one.
        QString id = dao().createPreSale(c, cartInstanceId);
        Capture capture = active && active->id == id ? Capture{} : storedPreSaleReport(dao(), c, id, report);
        // The id is moved out last, since building the capture still needs it.
        return Reported<QString>{std::move(id), std::move(capture)};
    };
    co_return co_await m_writer.writeWithResult<QString>(std::move(body));
}

QCoro::Task<> LocalPreSaleRepository::resetToActive(QString preSaleId, PreSaleReport report) {
    auto body = [&](Connection& c) {
        dao().resetToActive(c, preSaleId);
        return storedPreSaleReport(dao(), c, preSaleId, report);
    };
    co_await m_writer.write(std::move(body));
}

} // namespace brixo
