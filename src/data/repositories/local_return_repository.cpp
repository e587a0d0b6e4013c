/*
 * Return records are read, created, deleted and watched through one writer over the returns DAO.
 * Deletion builds its own sync report from the id, whereas creation takes the report from its
 * caller and hands it on with the change. Watches wrap the DAO's queries as streams.
 */
#include "data/repositories/local_return_repository.h"

namespace brixo {

LocalReturnRepository::LocalReturnRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<SaleReturn>> LocalReturnRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllReturns(c); });
}

QCoro::Task<CommandResult> LocalReturnRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteSaleReturn(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncSaleReturnDelete(id));
}

QCoro::Task<QString> LocalReturnRepository::createReturn(NewReturn saleReturn, ResultReport<QString> report) {
    // The lambda refers to saleReturn, which stays alive in this coroutine's frame until the
    // awaited write has finished.
    auto change = [&](Connection& c) { return dao().createReturn(c, saleReturn); };
    co_return co_await m_writer.applyWithResult<QString>(change, std::move(report));
}

WatchStream<std::vector<SaleReturn>> LocalReturnRepository::watchAllReturns(ReturnFilters filters) {
    return m_writer.stream(dao().watchAllReturns(filters));
}

WatchStream<ReturnsSummary> LocalReturnRepository::watchReturnsSummary(std::optional<QDateTime> startDate,
                                                                       std::optional<QDateTime> endDate) {
    return m_writer.stream(dao().watchReturnsSummary(startDate, endDate));
}

} // namespace brixo
