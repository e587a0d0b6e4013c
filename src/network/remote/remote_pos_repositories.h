/*
 * Declares the classes through which point-of-sale code reaches the server, each behind a
 * repository interface. Pre-sales, comandas and working turns build on BaseRemoteRepository, which
 * holds the context and entity type they use; the cart class implements its interface directly and
 * holds its own context. One-off calls are tasks to await and the watch methods return streams.
 * The two readers in namespace remote turn a server row into a combined record.
 */
#pragma once

#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/working_turn_repository.h"
#include "network/remote/base_remote_repository.h"

namespace brixo {

// The point of sale of a client PC: carts, pre-sales, comandas and working turns, each write one command
// the server runs; the reports of the local repositories are not used, since the server journals.

class RemoteCartRepository final : public CartRepository {
public:
    // Takes the context by value and moves it into m_remote, so the caller's copy isn't needed
    // afterwards.
    explicit RemoteCartRepository(RemoteContext context);

    // The default for report is chosen by the static type of the object the call is made on, not
    // by the override that runs, so keep the defaults here the same as those in CartRepository.
    QCoro::Task<QString> createCartInstance(QString name, QString userId,
                                            CartInstanceReport report = {}) override;
    QCoro::Task<std::optional<CartInstance>> getCartInstanceById(QString id) override;
    QCoro::Task<std::vector<CartInstanceWithItems>> getCartInstancesForUser(QString userId) override;
    QCoro::Task<> updateCartInstance(CartInstance instance, CartInstanceReport report = {}) override;
    QCoro::Task<> deleteCartInstance(QString id, WriteReport report = {}) override;
    QCoro::Task<> addItem(QString cartInstanceId, QString productId, qint64 quantity,
                          CartLineReport report = {}) override;
    // False means too little stock and is an ordinary answer to handle; other failures don't come
    // back as false. Callers must therefore check the value and also expect an error.
    QCoro::Task<bool> addItemReservingStock(QString cartInstanceId, QString productId, qint64 quantity,
                                            CartLineReport report = {}) override;
    QCoro::Task<> removeItem(QString cartInstanceId, QString productId, CartLineReport report = {}) override;
    QCoro::Task<> clearCart(QString cartInstanceId, ClearedLinesReport report = {}) override;
    QCoro::Task<> updateItemQuantity(QString cartInstanceId, QString productId, qint64 quantity,
                                     CartLineReport report = {}) override;
    QCoro::Task<> updateItemNotes(QString cartInstanceId, QString productId, std::optional<QString> notes,
                                  CartLineReport report = {}) override;
    QCoro::Task<> updateItemSendStrategy(QString cartInstanceId, QString productId, SendStrategy sendStrategy,
                                         std::optional<QString> dependsOnProductId,
                                         CartLineReport report = {}) override;
    QCoro::Task<> updateInstanceDiscount(QString cartInstanceId, std::optional<QString> discountType,
                                         double discountValue, CartInstanceReport report = {}) override;

private:
    // The action must point to text that outlives the call, such as a literal. The result is
    // nodiscard because the public methods have to pass the task on for their callers to await.
    [[nodiscard]] QCoro::Task<> cartCommand(const char* action, QString cartInstanceId,
                                            std::optional<Json> data = std::nullopt);

    // Held here because this class doesn't derive from BaseRemoteRepository, where the other three
    // find theirs.
    RemoteContext m_remote;
};

// Adds to the base the steps special to a pre-sale: making one from a cart, finding it by that
// cart and setting it back to active.
class RemotePreSaleRepository final : public BaseRemoteRepository<PreSale, PreSaleRepository> {
public:
    explicit RemotePreSaleRepository(RemoteContext context);

    // Returns the new id, or an empty string when the server accepts the command without naming
    // one.
    QCoro::Task<QString> createPreSale(QString cartInstanceId, PreSaleReport report = {}) override;
    QCoro::Task<std::optional<PreSale>> getByCartInstanceId(QString cartInstanceId) override;
    QCoro::Task<> resetToActive(QString preSaleId, PreSaleReport report = {}) override;
};

// Writes go out as commands, and the watch methods deliver the resulting state, so a screen that
// shows comandas should follow a stream and not rely on the values the writes return.
class RemoteComandasRepository final : public BaseRemoteRepository<Comanda, ComandasRepository> {
public:
    explicit RemoteComandasRepository(RemoteContext context);

    QCoro::Task<QString> createComanda(ComandaRequest comanda, ResultReport<QString> report = {}) override;
    QCoro::Task<QString> upsertComandaItem(QString comandaId, QString productId, qint64 quantity,
                                           ResultReport<QString> report = {}) override;
    QCoro::Task<std::vector<ComandaItem>> getComandaItems(QString comandaId) override;
    QCoro::Task<std::vector<Comanda>> getComandasByPreSaleId(QString preSaleId) override;
    QCoro::Task<std::vector<Comanda>> getComandasByPreSaleAndProduct(QString preSaleId,
                                                                     QString productId) override;
    // Answers 0 when the server sends no row.
    QCoro::Task<qint64> getPendingComandasCountByWorkingTurn(QString workingTurnId) override;
    QCoro::Task<> updateComandaStatus(QString comandaId, ComandaStatus status,
                                      WriteReport report = {}) override;
    QCoro::Task<> updateComandaSendStrategy(QString comandaId, ComandaStatus status,
                                            std::optional<QString> dependsOnProductId,
                                            WriteReport report = {}) override;
    QCoro::Task<std::optional<QString>>
    updateComandaItemNotes(QString comandaId, QString productId, std::optional<QString> notes,
                           ResultReport<std::optional<QString>> report = {}) override;
    QCoro::Task<> cancelComanda(QString comandaId, std::optional<QString> reason,
                                WriteReport report = {}) override;
    // The list returned by this class is always empty; the released comandas reach clients by the
    // server's broadcast.
    QCoro::Task<std::vector<Comanda>>
    releaseBlockedComandas(QString preSaleId, QString dependsOnProductId,
                           ResultReport<std::vector<Comanda>> report = {}) override;
    // The returned priorities mirror the requested order, counted from zero, with one entry for
    // each id passed in.
    QCoro::Task<std::vector<ComandaPriority>>
    reorderComandasInArea(QString areaId, QStringList orderedComandaIds,
                          ResultReport<std::vector<ComandaPriority>> report = {}) override;
    WatchStream<std::vector<Comanda>> watchActiveComandasByAreas(QStringList areaIds) override;
    WatchStream<std::vector<ComandaWithItems>>
    watchComandasWithItemsByAreas(QStringList areaIds, std::optional<ComandaStatus> status,
                                  std::optional<QString> workingTurnId) override;
    WatchStream<std::vector<ComandaWithItems>> watchComandasWithItemsByPreSale(QString preSaleId) override;
    WatchStream<std::vector<ComandaHistoryEntry>>
    watchComandasHistory(ComandaHistoryFilters filters) override;

private:
    // Runs a query whose rows are bare comandas. Params is a finished Json, so callers end their
    // Params chain with json().
    [[nodiscard]] QCoro::Task<std::vector<Comanda>> comandasOf(const char* query, Json params);
};

// getOpenTurn gives the state once and watchOpenTurn keeps following it; in both, nullopt means
// that no turn is open.
class RemoteWorkingTurnRepository final : public BaseRemoteRepository<WorkingTurn, WorkingTurnRepository> {
public:
    explicit RemoteWorkingTurnRepository(RemoteContext context);

    QCoro::Task<std::optional<WorkingTurn>> getOpenTurn() override;
    WatchStream<std::optional<WorkingTurn>> watchOpenTurn() override;
    WatchStream<std::vector<WorkingTurnWithUser>> watchWorkingTurns(WorkingTurnFilters filters) override;
    // The closing data is taken as one value, so declared cash, notes and closing user reach the
    // server together.
    QCoro::Task<> closeTurn(QString turnId, TurnClosing closing) override;
    QCoro::Task<> updateWorkingTurnSales(QString turnId, double amount) override;
};

namespace remote {
// Reads one row of the history query. Declared in the header, so it can be used without a
// repository.
[[nodiscard]] ComandaHistoryEntry readComandaHistoryEntry(const Json& row);
// Expects both "workingTurn" and "user" in the row, as neither has an optional place in the
// result.
[[nodiscard]] WorkingTurnWithUser readWorkingTurnWithUser(const Json& row);
} // namespace remote

} // namespace brixo
