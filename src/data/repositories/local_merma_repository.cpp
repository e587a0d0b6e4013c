/*
 * Reads, records, edits and deletes waste records through the LocalWriter. A new record uses the
 * report the caller supplies, while edits and deletes are reported through the interceptor.
 */
#include "data/repositories/local_merma_repository.h"

namespace brixo {

LocalMermaRepository::LocalMermaRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Merma>> LocalMermaRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllMermas(c); });
}

QCoro::Task<QString> LocalMermaRepository::createMerma(NewMerma merma, ResultReport<QString> report) {
    auto change = [&](Connection& c) { return dao().createMerma(c, merma); };
    co_return co_await m_writer.applyWithResult<QString>(change, std::move(report));
}

QCoro::Task<CommandResult> LocalMermaRepository::update(Merma merma) {
    // Carries just the fields an edit may change, plus the id that finds the record.
    const MermaUpdate change{.id = merma.id,
                             .entityType = merma.entityType,
                             .entityId = merma.entityId,
                             .reason = merma.reason,
                             .quantity = merma.quantity,
                             .description = merma.description};
    auto body = [&](Connection& c) {
        // Must be read before the update, because the report compares the old record with the new
        // one and the old values are gone afterwards.
        const std::optional<Merma> before = dao().getMermaById(c, change.id);
        // Refuses an unknown record before anything is read from `before`.
        dao().updateMerma(c, change);
        const std::optional<Merma> after = dao().getMermaById(c, change.id);
        return m_writer.interceptor().syncMermaUpdate(*before, *after);
    };
    co_await m_writer.write(std::move(body));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalMermaRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteMerma(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncMermaDelete(id));
}

WatchStream<std::vector<Merma>> LocalMermaRepository::watchAllMermas(MermaFilters filters) {
    // Drops the search text, so the stream also holds records that do not match it; the other
    // filters still apply. The filters are a copy, so the caller's own keep their text.
    filters.searchQuery.reset();
    return m_writer.stream(dao().watchAllMermas(filters));
}

} // namespace brixo
