#pragma once

#include "data/daos/comandas_dao.h"
#include "data/enums/comanda_status.h"
#include "data/models/comanda_history_entry.h"
#include "data/records/comanda.h"
#include "data/records/comanda_item.h"
#include "data/records/server_rows.h"
#include "data/repositories/watch_stream.h"
#include "data/repositories/write_report.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brixo {

// A new comanda as the point of sale asks for it; the turn number, priority and id are assigned when it
// is stored.
struct ComandaRequest {
    QString areaId;
    QString preSaleId;
    QString workingTurnId;
    ComandaStatus status = ComandaStatus::pendiente;
    std::optional<QString> dependsOnProductId;
    std::vector<NewComandaItem> items;
};

// The order tickets of the preparation areas. Status moves follow the transition table (refused
// otherwise). The cart notifier and the comanda service report these writes through `report`.
class ComandasRepository {
public:
    virtual ~ComandasRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<Comanda>> getAll() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<Comanda>> getById(QString id) = 0;
    // The new comanda's id.
    [[nodiscard]] virtual QCoro::Task<QString> createComanda(ComandaRequest comanda,
                                                             ResultReport<QString> report = {}) = 0;
    // The id of the comanda's item of that product, inserted or updated; its notes stay.
    [[nodiscard]] virtual QCoro::Task<QString> upsertComandaItem(QString comandaId, QString productId,
                                                                 qint64 quantity,
                                                                 ResultReport<QString> report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<ComandaItem>> getComandaItems(QString comandaId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<Comanda>> getComandasByPreSaleId(QString preSaleId) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<Comanda>>
    getComandasByPreSaleAndProduct(QString preSaleId, QString productId) = 0;
    [[nodiscard]] virtual QCoro::Task<qint64> getPendingComandasCountByWorkingTurn(QString workingTurnId) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateComandaStatus(QString comandaId, ComandaStatus status,
                                                            WriteReport report = {}) = 0;
    // A waiting comanda's status and dependency.
    [[nodiscard]] virtual QCoro::Task<> updateComandaSendStrategy(QString comandaId, ComandaStatus status,
                                                                  std::optional<QString> dependsOnProductId,
                                                                  WriteReport report = {}) = 0;
    // The changed item's id, or none.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>>
    updateComandaItemNotes(QString comandaId, QString productId, std::optional<QString> notes,
                           ResultReport<std::optional<QString>> report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> cancelComanda(QString comandaId, std::optional<QString> reason,
                                                      WriteReport report = {}) = 0;
    // The released comandas as read (still "bloqueado").
    [[nodiscard]] virtual QCoro::Task<std::vector<Comanda>>
    releaseBlockedComandas(QString preSaleId, QString dependsOnProductId,
                           ResultReport<std::vector<Comanda>> report = {}) = 0;
    // The (id, priority) pairs that changed.
    [[nodiscard]] virtual QCoro::Task<std::vector<ComandaPriority>>
    reorderComandasInArea(QString areaId, QStringList orderedComandaIds,
                          ResultReport<std::vector<ComandaPriority>> report = {}) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<Comanda>>
    watchActiveComandasByAreas(QStringList areaIds) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<ComandaWithItems>>
    watchComandasWithItemsByAreas(QStringList areaIds, std::optional<ComandaStatus> status,
                                  std::optional<QString> workingTurnId) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<ComandaWithItems>>
    watchComandasWithItemsByPreSale(QString preSaleId) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<ComandaHistoryEntry>>
    watchComandasHistory(ComandaHistoryFilters filters) = 0;
};

} // namespace brixo
