/*
 * Declares the local storage of comandas behind the ComandasRepository interface. Reads answer
 * once through a task, watch methods return streams, and writes take a report that the single
 * LocalWriter member runs with them. Writes that yield a value take a ResultReport of that same
 * type, the others a WriteReport.
 */
#pragma once

#include "data/repositories/comandas_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

// A declaration is enough here, since this header only names the type in a reference parameter.
class SyncInterceptor;

// The comandas on this PC's database. Nothing is reported by the repository itself: each write runs the
// caller's report in its own transaction, and a write without one reports nothing.
class LocalComandasRepository final : public ComandasRepository {
public:
    LocalComandasRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Comanda>> getAll() override;
    QCoro::Task<std::optional<Comanda>> getById(QString id) override;
    // Default arguments follow the static type of the call: through a ComandasRepository
    // reference, that class's defaults apply and not these. Keep the two in step.
    QCoro::Task<QString> createComanda(ComandaRequest comanda, ResultReport<QString> report = {}) override;
    QCoro::Task<QString> upsertComandaItem(QString comandaId, QString productId, qint64 quantity,
                                           ResultReport<QString> report = {}) override;
    QCoro::Task<std::vector<ComandaItem>> getComandaItems(QString comandaId) override;
    QCoro::Task<std::vector<Comanda>> getComandasByPreSaleId(QString preSaleId) override;
    QCoro::Task<std::vector<Comanda>> getComandasByPreSaleAndProduct(QString preSaleId,
                                                                     QString productId) override;
    QCoro::Task<qint64> getPendingComandasCountByWorkingTurn(QString workingTurnId) override;
    // Returns no value, so the report has only what its caller gave it to work with.
    QCoro::Task<> updateComandaStatus(QString comandaId, ComandaStatus status,
                                      WriteReport report = {}) override;
    QCoro::Task<> updateComandaSendStrategy(QString comandaId, ComandaStatus status,
                                            std::optional<QString> dependsOnProductId,
                                            WriteReport report = {}) override;
    // The result is the DAO's own optional and can be empty even when the write went through
    // without an error.
    QCoro::Task<std::optional<QString>>
    updateComandaItemNotes(QString comandaId, QString productId, std::optional<QString> notes,
                           ResultReport<std::optional<QString>> report = {}) override;
    QCoro::Task<> cancelComanda(QString comandaId, std::optional<QString> reason,
                                WriteReport report = {}) override;
    // One transaction: either every waiting comanda of the product is released or none is.
    QCoro::Task<std::vector<Comanda>>
    releaseBlockedComandas(QString preSaleId, QString dependsOnProductId,
                           ResultReport<std::vector<Comanda>> report = {}) override;
    // Returns ComandaPriority entries instead of whole comandas, and the report is typed for the
    // same list.
    QCoro::Task<std::vector<ComandaPriority>>
    reorderComandasInArea(QString areaId, QStringList orderedComandaIds,
                          ResultReport<std::vector<ComandaPriority>> report = {}) override;
    // Arguments are taken once when the stream is made; watching other areas needs a new stream.
    WatchStream<std::vector<Comanda>> watchActiveComandasByAreas(QStringList areaIds) override;
    WatchStream<std::vector<ComandaWithItems>>
    watchComandasWithItemsByAreas(QStringList areaIds, std::optional<ComandaStatus> status,
                                  std::optional<QString> workingTurnId) override;
    WatchStream<std::vector<ComandaWithItems>> watchComandasWithItemsByPreSale(QString preSaleId) override;
    WatchStream<std::vector<ComandaHistoryEntry>>
    watchComandasHistory(ComandaHistoryFilters filters) override;

private:
    // Looks the DAO up through the writer at each call, so no second reference to it has to be
    // kept. It returns a reference, which the read lambdas bind directly so that they do not
    // depend on this.
    [[nodiscard]] const ComandasDao& dao() const { return m_writer.database().comandasDao(); }

    // The class's only state; reads, writes and streams all pass through it.
    LocalWriter m_writer;
};

} // namespace brixo
