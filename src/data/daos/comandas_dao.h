#pragma once

#include "data/daos/dao_support.h"
#include "data/models/comanda_history_entry.h"
#include "data/records/server_rows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brixo {

struct NewComandaItem {
    QString productId;
    qint64 quantity = 0;
    std::optional<QString> notes;
};

struct NewComanda {
    QString areaId;
    std::vector<NewComandaItem> items;
    QString preSaleId;
    ComandaStatus status = ComandaStatus::pendiente;
    QString workingTurnId;
    std::optional<QString> dependsOnProductId;
    std::optional<QString> id;
    std::optional<qint64> priority; // next in the area when not given
    std::optional<QString> saleId;
    std::optional<qint64> turnNumber; // next in the working turn when not given
};

struct ComandaPriority {
    QString id;
    qint64 priority = 0;

    friend bool operator==(const ComandaPriority&, const ComandaPriority&) = default;
};

struct ComandaHistoryFilters {
    std::optional<QString> areaId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<ComandaStatus> status;
};

// The order tickets of the preparation areas: their queues, status machine and history. Lists come in
// queue order (priority ascending, then newest first). Runs on the database worker.
class ComandasDao {
public:
    QString createComanda(Connection& connection, const NewComanda& comanda) const;
    // Inserts, or writes the present members onto the item of the same comanda and product; that item keeps
    // its id unless takeGivenId (a replica's item then takes its server's id). The item's id.
    QString upsertComandaItem(Connection& connection, const ComandaItemsCompanion& companion,
                              bool takeGivenId = false) const;
    // Unless forced: the move must be in the transition table, and the comanda must still have the status
    // read when it is written (PlainError).
    void updateComandaStatus(Connection& connection, const QString& id, ComandaStatus status,
                             bool force = false) const;
    void cancelComanda(Connection& connection, const QString& id, const std::optional<QString>& reason,
                       bool force = false) const;
    void updateComandaSendStrategy(Connection& connection, const QString& id, ComandaStatus status,
                                   const std::optional<QString>& dependsOnProductId) const;
    // Once every comanda of the pre-sale holding the product is done, its held-back comandas waiting for
    // that product become pending; the list as read (still "bloqueado").
    std::vector<Comanda> releaseBlockedComandas(Connection& connection, const QString& preSaleId,
                                                const QString& dependsOnProductId) const;
    [[nodiscard]] std::vector<Comanda>
    getBlockedComandasByDependency(Connection& connection, const QString& preSaleId,
                                   const QString& dependsOnProductId) const;
    // The given ids of the area first, then the rest in queue order, numbered from 0; the changed pairs.
    std::vector<ComandaPriority> reorderComandasInArea(Connection& connection, const QString& areaId,
                                                       const QStringList& orderedComandaIds) const;
    int updateComandaPriority(Connection& connection, const QString& id, qint64 priority) const;
    std::optional<QString> updateComandaItemNotes(Connection& connection, const QString& comandaId,
                                                  const QString& productId,
                                                  const std::optional<QString>& notes) const;
    int deleteComanda(Connection& connection, const QString& id) const;
    // The rows as given: inserted, or the given columns set on the row with the same id.
    void upsertComandaRow(Connection& connection, const ComandasCompanion& companion) const;
    // The given columns set on the comanda with that id; the number of rows written (0 or 1).
    int updateComandaColumns(Connection& connection, const QString& id,
                             const ComandasCompanion& changes) const;
    void upsertComandaItemRow(Connection& connection, const ComandaItemsCompanion& companion) const;
    int deleteComandaItem(Connection& connection, const QString& id) const;

    [[nodiscard]] std::optional<Comanda> getComandaById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::vector<Comanda> getAllComandas(Connection& connection) const;
    [[nodiscard]] std::vector<Comanda> getComandasByArea(Connection& connection, const QString& areaId) const;
    [[nodiscard]] WatchQuery<std::vector<Comanda>> watchComandasByArea(const QString& areaId) const;
    // The ids and stored priorities of the area's comandas a board shows (neither delivered nor
    // cancelled), in queue order.
    [[nodiscard]] std::vector<ComandaPriority> getReorderableComandasByArea(Connection& connection,
                                                                            const QString& areaId) const;
    // pendiente, enPreparacion and listo.
    [[nodiscard]] std::vector<Comanda> getActiveComandasByAreas(Connection& connection,
                                                                const QStringList& areaIds) const;
    [[nodiscard]] WatchQuery<std::vector<Comanda>>
    watchActiveComandasByAreas(const QStringList& areaIds) const;
    [[nodiscard]] std::vector<Comanda> getComandasByPreSaleId(Connection& connection,
                                                              const QString& preSaleId) const;
    [[nodiscard]] std::vector<Comanda> getComandasByPreSaleAndProduct(Connection& connection,
                                                                      const QString& preSaleId,
                                                                      const QString& productId) const;
    // Neither delivered nor cancelled; held-back ones count.
    [[nodiscard]] qint64 getPendingComandasCountByWorkingTurn(Connection& connection,
                                                              const QString& workingTurnId) const;
    [[nodiscard]] std::vector<ComandaItem> getComandaItems(Connection& connection,
                                                           const QString& comandaId) const;
    [[nodiscard]] std::vector<ComandaItemWithProduct>
    getComandaItemsWithProduct(Connection& connection, const QString& comandaId) const;
    [[nodiscard]] std::vector<ComandaWithItems> getComandasWithItemsByPreSale(Connection& connection,
                                                                              const QString& preSaleId) const;
    [[nodiscard]] WatchQuery<std::vector<ComandaWithItems>>
    watchComandasWithItemsByPreSale(const QString& preSaleId) const;
    [[nodiscard]] std::vector<ComandaWithItems>
    getComandasWithItemsByAreas(Connection& connection, const QStringList& areaIds,
                                const std::optional<ComandaStatus>& status = std::nullopt,
                                const std::optional<QString>& workingTurnId = std::nullopt) const;
    [[nodiscard]] WatchQuery<std::vector<ComandaWithItems>>
    watchComandasWithItemsByAreas(const QStringList& areaIds, const std::optional<ComandaStatus>& status,
                                  const std::optional<QString>& workingTurnId) const;
    // Newest first.
    [[nodiscard]] std::vector<ComandaHistoryEntry>
    getComandasHistory(Connection& connection, const ComandaHistoryFilters& filters = {}) const;
    [[nodiscard]] WatchQuery<std::vector<ComandaHistoryEntry>>
    watchComandasHistory(const ComandaHistoryFilters& filters = {}) const;
};

// Throws PlainError("Transición de estado no válida: <from> → <to>") for a move the table does not allow.
void validateStatusTransition(ComandaStatus from, ComandaStatus to);

} // namespace brixo
