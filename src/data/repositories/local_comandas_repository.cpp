/*
 * Runs the reads and writes of comandas against the local database through LocalWriter. Reads
 * return the writer's task directly and copy their arguments into the lambda. Writes are
 * coroutines that wrap one DAO call and hand it over with the caller's report, through apply when
 * there is no result and applyWithResult when there is one. Watch methods pass a DAO stream
 * through the writer. The rules on statuses and order are left to the DAO.
 */
#include "data/repositories/local_comandas_repository.h"

#include "data/app_database/app_database.h"

namespace brixo {

LocalComandasRepository::LocalComandasRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Comanda>> LocalComandasRepository::getAll() {
    // The init-capture binds a reference to the DAO itself, so the lambda needs neither this nor a
    // local that ends when the function returns.
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllComandas(c); });
}

QCoro::Task<std::optional<Comanda>> LocalComandasRepository::getById(QString id) {
    // id is captured by value because this plain function returns before the task is finished.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getComandaById(c, id); });
}

// The request is held in the coroutine's frame until the write is done, and the DAO's result goes
// back to the caller once the writer has finished.
QCoro::Task<QString> LocalComandasRepository::createComanda(ComandaRequest comanda,
                                                            ResultReport<QString> report) {
    auto create = [&](Connection& c) {
        // Fields are copied one by one, so a new field on ComandaRequest has no effect until it is
        // named here too.
        return dao().createComanda(c, NewComanda{.areaId = comanda.areaId,
                                                 .items = comanda.items,
                                                 .preSaleId = comanda.preSaleId,
                                                 .status = comanda.status,
                                                 .workingTurnId = comanda.workingTurnId,
                                                 .dependsOnProductId = comanda.dependsOnProductId});
    };
    // Moving the closure moves only its references, which still point into this coroutine's frame.
    // The co_await keeps that frame alive; returning the task without awaiting it would leave them
    // dangling.
    co_return co_await m_writer.applyWithResult<QString>(std::move(create), std::move(report));
}

QCoro::Task<QString> LocalComandasRepository::upsertComandaItem(QString comandaId, QString productId,
                                                                qint64 quantity,
                                                                ResultReport<QString> report) {
    auto upsert = [&](Connection& c) {
        // Only these three fields are set and the rest keep the companion's defaults, so this path
        // passes on no notes.
        return dao().upsertComandaItem(
            c, ComandaItemsCompanion{.comandaId = comandaId, .productId = productId, .quantity = quantity});
    };
    co_return co_await m_writer.applyWithResult<QString>(std::move(upsert), std::move(report));
}

QCoro::Task<std::vector<ComandaItem>> LocalComandasRepository::getComandaItems(QString comandaId) {
    return m_writer.read(
        [&dao = dao(), comandaId](Connection& c) { return dao.getComandaItems(c, comandaId); });
}

QCoro::Task<std::vector<Comanda>> LocalComandasRepository::getComandasByPreSaleId(QString preSaleId) {
    return m_writer.read(
        [&dao = dao(), preSaleId](Connection& c) { return dao.getComandasByPreSaleId(c, preSaleId); });
}

QCoro::Task<std::vector<Comanda>> LocalComandasRepository::getComandasByPreSaleAndProduct(QString preSaleId,
                                                                                          QString productId) {
    // Both ids are copied, as the lambda outlives this call's parameters.
    return m_writer.read([&dao = dao(), preSaleId, productId](Connection& c) {
        return dao.getComandasByPreSaleAndProduct(c, preSaleId, productId);
    });
}

// The count comes from the DAO's query, so no comandas are loaded here to be counted.
QCoro::Task<qint64> LocalComandasRepository::getPendingComandasCountByWorkingTurn(QString workingTurnId) {
    return m_writer.read([&dao = dao(), workingTurnId](Connection& c) {
        return dao.getPendingComandasCountByWorkingTurn(c, workingTurnId);
    });
}

// Passes the new status on without comparing it with the current one. The lambda returns nothing,
// hence apply and a plain WriteReport.
QCoro::Task<> LocalComandasRepository::updateComandaStatus(QString comandaId, ComandaStatus status,
                                                           WriteReport report) {
    auto move = [&](Connection& c) { dao().updateComandaStatus(c, comandaId, status); };
    co_await m_writer.apply(std::move(move), std::move(report));
}

// Status and dependency go into one DAO call, so they change within the same write. An empty
// dependsOnProductId is passed on as it is.
QCoro::Task<> LocalComandasRepository::updateComandaSendStrategy(QString comandaId, ComandaStatus status,
                                                                 std::optional<QString> dependsOnProductId,
                                                                 WriteReport report) {
    auto change = [&](Connection& c) {
        dao().updateComandaSendStrategy(c, comandaId, status, dependsOnProductId);
    };
    co_await m_writer.apply(std::move(change), std::move(report));
}

// The optional is used in two ways: as a parameter it carries the new notes, as a result it is
// whatever the DAO returned, so callers must be ready for an empty one.
QCoro::Task<std::optional<QString>>
LocalComandasRepository::updateComandaItemNotes(QString comandaId, QString productId,
                                                std::optional<QString> notes,
                                                ResultReport<std::optional<QString>> report) {
    auto change = [&](Connection& c) { return dao().updateComandaItemNotes(c, comandaId, productId, notes); };
    co_return co_await m_writer.applyWithResult<std::optional<QString>>(std::move(change), std::move(report));
}

// The reason may be empty and is handed to the DAO in that form.
QCoro::Task<> LocalComandasRepository::cancelComanda(QString comandaId, std::optional<QString> reason,
                                                     WriteReport report) {
    auto cancel = [&](Connection& c) { dao().cancelComanda(c, comandaId, reason); };
    co_await m_writer.apply(std::move(cancel), std::move(report));
}

// The DAO's list is both the result and the type the report is declared with, so the caller need
// not query again to learn what was released.
QCoro::Task<std::vector<Comanda>>
LocalComandasRepository::releaseBlockedComandas(QString preSaleId, QString dependsOnProductId,
                                                ResultReport<std::vector<Comanda>> report) {
    auto release = [&](Connection& c) {
        return dao().releaseBlockedComandas(c, preSaleId, dependsOnProductId);
    };
    co_return co_await m_writer.applyWithResult<std::vector<Comanda>>(std::move(release), std::move(report));
}

// The order of orderedComandaIds is the input that matters; the list is passed on without sorting
// or removing duplicates.
QCoro::Task<std::vector<ComandaPriority>>
LocalComandasRepository::reorderComandasInArea(QString areaId, QStringList orderedComandaIds,
                                               ResultReport<std::vector<ComandaPriority>> report) {
    auto reorder = [&](Connection& c) { return dao().reorderComandasInArea(c, areaId, orderedComandaIds); };
    co_return co_await m_writer.applyWithResult<std::vector<ComandaPriority>>(std::move(reorder),
                                                                              std::move(report));
}

// Not a coroutine: the area list is given to the DAO while the stream is being built.
WatchStream<std::vector<Comanda>> LocalComandasRepository::watchActiveComandasByAreas(QStringList areaIds) {
    return m_writer.stream(dao().watchActiveComandasByAreas(areaIds));
}

// The two optional filters are passed on unchanged, empty or not, so their effect is settled by
// the DAO's query.
WatchStream<std::vector<ComandaWithItems>> LocalComandasRepository::watchComandasWithItemsByAreas(
    QStringList areaIds, std::optional<ComandaStatus> status, std::optional<QString> workingTurnId) {
    return m_writer.stream(dao().watchComandasWithItemsByAreas(areaIds, status, workingTurnId));
}

WatchStream<std::vector<ComandaWithItems>>
LocalComandasRepository::watchComandasWithItemsByPreSale(QString preSaleId) {
    return m_writer.stream(dao().watchComandasWithItemsByPreSale(preSaleId));
}

WatchStream<std::vector<ComandaHistoryEntry>>
LocalComandasRepository::watchComandasHistory(ComandaHistoryFilters filters) {
    // All filtering is the DAO's; the filters are fixed for this stream, and other filters need a
    // new call.
    return m_writer.stream(dao().watchComandasHistory(filters));
}

} // namespace brixo
