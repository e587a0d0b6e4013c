/*
 * Purchase reads, writes and live queries go to the purchases DAO through one writer, which pairs
 * each change with a Capture for syncing. Creation builds that report from the id the change
 * returns, deletion from the id alone, and an edit from the lines it read before replacing them.
 * Reads return the writer's task directly, while writes are coroutines that await it.
 */
#include "data/repositories/local_purchase_repository.h"

namespace brixo {

LocalPurchaseRepository::LocalPurchaseRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Purchase>> LocalPurchaseRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllPurchases(c); });
}

QCoro::Task<CommandResult> LocalPurchaseRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deletePurchase(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncPurchaseDelete(id));
}

QCoro::Task<QString> LocalPurchaseRepository::createPurchase(PurchaseRequest purchase) {
    // Kept as a local so that it outlives the awaited write, whose lambda only refers to it. The
    // supplier is left empty for purchases made here.
    const NewPurchase stored{.items = std::move(purchase.items),
                             .notes = std::move(purchase.notes),
                             .supplierId = std::nullopt,
                             .userId = std::move(purchase.userId),
                             .workingTurnId = std::move(purchase.workingTurnId)};
    auto change = [&](Connection& c) { return dao().createPurchase(c, stored); };
    ResultReport<QString> report = [this](const QString& id) {
        return m_writer.interceptor().syncPurchase(id);
    };
    co_return co_await m_writer.applyWithResult<QString>(change, std::move(report));
}

QCoro::Task<> LocalPurchaseRepository::updatePurchase(QString id, std::vector<PurchaseItemInput> items,
                                                      std::optional<QString> notes) {
    const PurchaseUpdate update{.id = id, .items = std::move(items), .notes = std::move(notes)};
    auto body = [&](Connection& c) {
        // The lines as stored before the edit, read in its transaction.
        const std::optional<PurchaseWithItems> previous = dao().getPurchaseWithItems(c, id);
        // For an unknown id the empty Capture ends the edit before the update runs.
        if (!previous)
            return Capture{};
        dao().updatePurchase(c, update);
        return m_writer.interceptor().syncPurchaseUpdate(id, previous->items);
    };
    co_await m_writer.write(std::move(body));
}

QCoro::Task<std::optional<PurchaseWithItems>> LocalPurchaseRepository::getPurchaseWithItems(QString id) {
    // The id is captured by copy because this function is no coroutine: its parameter is gone once
    // the task is returned.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getPurchaseWithItems(c, id); });
}

WatchStream<std::vector<Purchase>> LocalPurchaseRepository::watchAllPurchases(PurchaseFilters filters) {
    return m_writer.stream(dao().watchAllPurchases(filters));
}

} // namespace brixo
