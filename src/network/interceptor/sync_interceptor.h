#pragma once

#include "data/enums/audit_action.h"
#include "data/enums/comanda_status.h"
#include "data/enums/send_strategy.h"
#include "data/enums/stock_entity_type.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/committed_change.h"
#include "network/commands/operation.h"
#include "network/commands/sync_operation_mode.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace brixo {

class AppDatabase;
class AuditService;
class ChangeBroadcaster;
class Command;
class Connection;
class SyncClientLink;
struct Currency;
struct Customer;
struct Expense;
struct ExpenseCategory;
struct FixedExpense;
struct Ingredient;
struct Merma;
struct PurchaseItem;
struct Product;
struct ProductCategory;
struct Supplier;
struct Tax;
struct User;

// One operation a client PC sends after the commit. The propagation of an audit row is best effort: its
// failure is only logged; any other failure ends the send and reaches the writer.
struct OutgoingOperation {
    Operation operation;
    bool bestEffort = false;
};

// What a capture's database step leaves to go out after the commit, for the mode it was recorded in.
struct CapturedChanges {
    SyncOperationMode mode = SyncOperationMode::local;
    // Server: the journalled changes in sequence order (an audit row's "auditLog" create before its entity
    // change), broadcast by send().
    std::vector<CommittedChange> journalled;
    // Client: the operations to send as commands, in the order they were recorded.
    std::vector<OutgoingOperation> outgoing;
    // The audit rows the step wrote.
    std::vector<QString> auditLogIds;
};

// What a database step needs of the UI thread, read there before the work is posted: the operation mode
// and the signed-in user at that moment.
struct CaptureContext {
    SyncOperationMode mode = SyncOperationMode::local;
    std::optional<ActingUser> user;
};

// A cart line as the point of sale left it: the tab, product and quantity, and the optional line values.
struct CartLineCapture {
    QString tabId;
    QString productId;
    qint64 quantity = 0;
    std::optional<QString> notes;
    std::optional<QString> discountType;
    std::optional<double> discountValue;
    std::optional<SendStrategy> sendStrategy;
    std::optional<QString> dependsOnProductId;
};

// A comanda line whose quantity or notes changed; without a line id it is named by comanda and product.
struct ComandaLineCapture {
    QString comandaId;
    std::optional<QString> lineId;
    QString productId;
    qint64 quantity = 0;
    std::optional<QString> notes;
    bool updateNotes = false;
};

class SyncInterceptor;
class CaptureRecorder;

// A capture's database step, made by a capture method: reads, the audit row and the routing of its
// operations, in that order. It holds copies of what it was given, so it may be made on any thread and
// run on the worker.
using Capture = std::function<void(CaptureRecorder&)>;

// Both steps, in order, in the one write they report; an empty step is left out.
[[nodiscard]] Capture both(Capture first, Capture second);

// The journal of one database step, on the worker inside the write's transaction. Every failure (an
// audit row, a sync-log append, a read) is thrown and rolls the write back with it.
class CaptureRecorder {
public:
    CaptureRecorder(const SyncInterceptor& interceptor, Connection& connection,
                    const CaptureContext& context);

    [[nodiscard]] Connection& connection() const { return m_connection; }
    [[nodiscard]] AppDatabase& database() const;
    [[nodiscard]] SyncOperationMode mode() const { return m_context.mode; }

    // Writes the audit row of the signed-in user (nothing while nobody is signed in) and, on a server or a
    // client, records its "auditLog" create. The row's id, or nullopt.
    std::optional<QString> logAudit(AuditAction action, const std::optional<QString>& entityId,
                                    const QString& entityType,
                                    const std::optional<QString>& details = std::nullopt);
    // Server: appends the operation to the sync log. Client: keeps it to send, unless its data carries
    // "stockDelta", "returnedTotal" or "returnedQuantity" (relative changes the server makes itself).
    // Local: nothing.
    void route(Operation operation);
    // Writes the audit row of the signed-in user on this PC only, as AuditService::log does (nothing
    // while nobody is signed in). The row's id, or nullopt.
    std::optional<QString> logLocalAudit(AuditAction action, const QString& entityType,
                                         const std::optional<QString>& details);
    // Runs the step in a savepoint of its own, so that a failing report does not undo the write it reports:
    // should the step fail, what it wrote and recorded is undone and its failure answered (null when it
    // succeeded).
    std::exception_ptr attempt(const Capture& step);

    [[nodiscard]] CapturedChanges finish() &&;

private:
    void record(Operation operation, bool bestEffort);

    const SyncInterceptor& m_interceptor;
    Connection& m_connection;
    const CaptureContext& m_context;
    CapturedChanges m_changes;
};

// The one place to which every write done directly on this PC's database is reported. A capture is split
// in two: its database step, run inside the write's own transaction (so the journal and the audit row
// commit or roll back with the write), and its send after the commit (server: the change events; client:
// the commands; local: nothing).
//
// A writer with its own run() body:
//     const CaptureContext context = interceptor.captureContext();          // UI thread
//     const Capture capture = interceptor.syncCurrency(row, isUpdate);
//     auto body = [&](Connection& c) {
//         return c.transaction([&] { dao.write(c, row); return interceptor.record(c, context, capture); });
//     };
//     co_await interceptor.send(co_await db.run(std::move(body)));
// A writer without one calls co_await interceptor.capture(interceptor.syncCurrency(row, isUpdate)).
class SyncInterceptor {
public:
    SyncInterceptor(AppDatabase& database, const AuditService& audit, const OperationModeHolder& mode);

    // The sync server's broadcast, while it runs; null otherwise (server changes are then only journalled).
    void setChangeBroadcaster(ChangeBroadcaster* broadcaster) { m_broadcaster = broadcaster; }
    // The sync client of a client PC; null otherwise.
    void setSyncClientLink(const SyncClientLink* client) { m_client = client; }

    [[nodiscard]] bool isServerMode() const;
    [[nodiscard]] bool isClientMode() const;

    // --- Core ---
    // UI thread: the mode and signed-in user for a step about to be posted.
    [[nodiscard]] CaptureContext captureContext() const;
    // Worker, inside the write's transaction: runs the step and returns what must go out after the commit.
    [[nodiscard]] CapturedChanges record(Connection& connection, const CaptureContext& context,
                                         const Capture& capture) const;
    // UI thread, after the commit. Server: broadcasts each journalled change; a failure is only logged.
    // Client: sends each operation as a command through the sync client's gateway; without a gateway it
    // logs "SyncInterceptor: no commandGateway available (not connected)" and completes. A refused command
    // raises its error message, or "Sync failed", and ends the send (the audit propagation's failure is
    // only logged). Local: nothing.
    QCoro::Task<> send(CapturedChanges changes);
    // For a writer without a transaction of its own: the step in its own run() and transaction, then send.
    QCoro::Task<> capture(Capture capture);
    // One ready operation, routed by mode in its own transaction.
    QCoro::Task<> onOperation(Operation operation);
    // One audit row (and its propagation) in its own transaction; the row's id, or nullopt.
    QCoro::Task<std::optional<QString>> logAudit(AuditAction action, std::optional<QString> entityId,
                                                 QString entityType,
                                                 std::optional<QString> details = std::nullopt);

    // The command a client sends for a captured operation: its own "cmd_" id (operation ids are unique per
    // process only), the operation's type, entity type, entity id, data and timestamp, no custom action.
    [[nodiscard]] static Command operationToCommand(const Operation& operation);

    // --- Catalogue and administration captures ---
    // isUpdate: an update operation audited as update, else a create audited as create.
    [[nodiscard]] Capture syncCurrency(const Currency& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncCustomer(const Customer& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncExpense(const Expense& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncExpenseCategory(const ExpenseCategory& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncFixedExpense(const FixedExpense& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncProductCategory(const ProductCategory& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncSupplier(const Supplier& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncTax(const Tax& row, bool isUpdate = false) const;
    // Sends the user's stored modules, never a password.
    [[nodiscard]] Capture syncUser(const User& row, bool isUpdate = false) const;
    [[nodiscard]] Capture syncIngredientCreate(const Ingredient& row) const;
    [[nodiscard]] Capture syncIngredientUpdate(const Ingredient& row) const;
    [[nodiscard]] Capture syncProductCreate(const Product& row) const;
    [[nodiscard]] Capture syncProductUpdate(const Product& row) const;
    // The stored turn, read in the step.
    [[nodiscard]] Capture syncWorkingTurnOpen(const QString& turnId) const;
    [[nodiscard]] Capture syncComandaPriorityUpdate(const QString& comandaId, int priority) const;
    // dependsOnProductId is sent only with updateDependency (then also when null).
    [[nodiscard]] Capture
    syncComandaStatusUpdate(const QString& comandaId, ComandaStatus status,
                            const std::optional<QString>& dependsOnProductId = std::nullopt,
                            bool updateDependency = false) const;
    [[nodiscard]] Capture syncComandaCancel(const QString& comandaId, const QString& reason) const;

    // Deletes: one delete operation without data, audited as delete without details.
    [[nodiscard]] Capture syncCurrencyDelete(const QString& id) const;
    [[nodiscard]] Capture syncCustomerDelete(const QString& id) const;
    [[nodiscard]] Capture syncExpenseDelete(const QString& id) const;
    // The audit row names the deleted category.
    [[nodiscard]] Capture syncExpenseCategoryDelete(const QString& id, const QString& name) const;
    [[nodiscard]] Capture syncFixedExpenseDelete(const QString& id) const;
    [[nodiscard]] Capture syncMermaDelete(const QString& id) const;
    [[nodiscard]] Capture syncProductCategoryDelete(const QString& id) const;
    [[nodiscard]] Capture syncPurchaseDelete(const QString& id) const;
    [[nodiscard]] Capture syncSaleReturnDelete(const QString& id) const;
    [[nodiscard]] Capture syncSaleDelete(const QString& id) const;
    [[nodiscard]] Capture syncSupplierDelete(const QString& id) const;
    [[nodiscard]] Capture syncTaxDelete(const QString& id) const;
    [[nodiscard]] Capture syncUserDelete(const QString& id) const;

    // --- Waste and returns ---
    // The stored waste record, its stock delta (a product's as the whole number the DAO applied) and its
    // stock movement.
    [[nodiscard]] Capture syncMerma(const Merma& row) const;
    [[nodiscard]] Capture syncMermaUpdate(const Merma& before, const Merma& after) const;
    // The stored return with its lines under their stored ids, the stock given back, and the sale and its
    // lines as whole rows.
    [[nodiscard]] Capture syncSaleReturn(const QString& returnId) const;

    // --- Point of sale, stock, purchases and settings ---
    // A cart line; quantity 0 removes it on the replicas. Every data key is sent, null when not given.
    [[nodiscard]] Capture syncCartItemUpsert(const CartLineCapture& line) const;
    [[nodiscard]] Capture syncCartInstanceCreate(const QString& tabId, const QString& name,
                                                 const QString& userId, bool isActive = false) const;
    // The tab as stored (replicas need its user and name; a cleared discount type goes as null).
    [[nodiscard]] Capture syncCartInstanceUpdate(const QString& tabId) const;
    [[nodiscard]] Capture syncCartInstanceDelete(const QString& tabId) const;
    // The pre-sale, comanda (with its lines), sale (with its lines under their own ids) and turn as stored,
    // read in the step.
    [[nodiscard]] Capture syncPreSaleCreate(const QString& preSaleId) const;
    [[nodiscard]] Capture syncPreSalePaid(const QString& preSaleId) const;
    [[nodiscard]] Capture syncComandaCreate(const QString& comandaId) const;
    [[nodiscard]] Capture syncComandaItemUpdate(const ComandaLineCapture& line) const;
    [[nodiscard]] Capture syncSale(const QString& saleId) const;
    [[nodiscard]] Capture syncWorkingTurnSalesUpdate(const QString& turnId) const;
    [[nodiscard]] Capture syncWorkingTurnClose(const QString& turnId) const;
    // Relative stock changes: a server journals them, a client never sends them.
    [[nodiscard]] Capture syncProductStockDelta(const QString& productId, qint64 delta) const;
    [[nodiscard]] Capture syncIngredientStockDelta(const QString& ingredientId, double delta) const;
    // The stored purchase and lines; each line is followed by its stock delta and its item's whole row.
    [[nodiscard]] Capture syncPurchase(const QString& purchaseId) const;
    // previousLines: the lines as stored before the edit, each sent as a delete.
    [[nodiscard]] Capture syncPurchaseUpdate(const QString& purchaseId,
                                             const std::vector<PurchaseItem>& previousLines) const;
    // The audit entry holds the redacted value, the operation the whole value.
    [[nodiscard]] Capture syncAppSetting(const QString& key, const QString& value) const;
    // "Logo actualizado" or the no-logo text for the logo; any other value cut to 200 characters.
    [[nodiscard]] static QString redactSettingValue(const QString& key, const QString& value);

private:
    friend class CaptureRecorder;

    [[nodiscard]] Capture upsertCapture(QString entityType, QString entityId, Json data, bool isUpdate,
                                        std::optional<QString> details) const;
    [[nodiscard]] Capture deleteCapture(QString entityType, QString entityId,
                                        std::optional<QString> details = std::nullopt) const;
    void broadcast(const std::vector<CommittedChange>& changes) const;
    QCoro::Task<> sendCommands(std::vector<OutgoingOperation> outgoing) const;

    AppDatabase& m_database;
    const AuditService& m_audit;
    const OperationModeHolder& m_mode;
    ChangeBroadcaster* m_broadcaster = nullptr;
    const SyncClientLink* m_client = nullptr;
};

// A report whose failure is only logged, as "Sync failed (non-fatal) for " + what + ": " + the error.
struct LoggedReport {
    Capture capture;
    QString what;
};
// The reports as one step, each in a savepoint of its own: a failing one is undone and logged, and the
// others are kept, all in the one transaction the step runs in.
[[nodiscard]] Capture eachOnItsOwn(std::vector<LoggedReport> reports);

// A captured change: a new operation id and the capture time.
[[nodiscard]] Operation capturedOperation(OperationType type, QString entityType, QString entityId,
                                          std::optional<Json> data = std::nullopt);
// How much a stock moved, for a server's clients: update "product" or "ingredient" with data
// {id, stockDelta}. A product's delta is a whole number.
[[nodiscard]] Operation stockDeltaOperation(StockEntityType entityType, const QString& entityId,
                                            double delta);

// A server PC's route for AuditService's entries: each in its own transaction, journalled and broadcast.
[[nodiscard]] AuditService::JournalledWrite journalledAuditWrite(SyncInterceptor& interceptor);

} // namespace brixo
