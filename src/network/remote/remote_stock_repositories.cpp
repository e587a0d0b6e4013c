/*
 * Reads and writes waste records, purchases, returns, stock movements, expenses and fixed expenses
 * through server queries and commands. Writes pack their input into Json with Params, send a
 * custom command and then check the reply, while plain waste updates and deletions hand the
 * CommandResult back to the caller. Reads convert rows with the fromJson of each record or with a
 * small reader for summaries. A query name ends in its entity, as in watchAllReturns:return, and
 * must be spelled as the server knows it. The repositories share no state with each other.
 */
#include "network/remote/remote_stock_repositories.h"

#include "data/records/server_rows.h"
#include "network/commands/sync_date.h"

#include <nlohmann/json.hpp>

namespace brixo {

namespace remote {

namespace {

// Shared by createPurchase and updatePurchase, so both commands send lines of the same shape. The
// ids of the ingredient and the product go through filter() and the two figures through put(). No
// items give [] and not null, because the result starts as an array.
Json purchaseLines(const std::vector<PurchaseItemInput>& items) {
    Json lines = Json::array();
    for (const PurchaseItemInput& item : items)
        lines.push_back(Params()
                            .filter("ingredientId", item.ingredientId)
                            .filter("productId", item.productId)
                            .put("quantity", Json(item.quantity))
                            .put("unitaryPriceBuy", Json(item.unitaryPriceBuy))
                            .json());
    return lines;
}

} // namespace

// Reads the one summary row and its list of totals by reason. The entries keep the server's order
// and are not merged, so a reason listed twice would appear twice.
ReturnsSummary readReturnsSummary(const QueryRows& rows) {
    const Json row = firstOrEmpty(rows);
    ReturnsSummary summary;
    for (const Json& entry : list(row, "byReason")) {
        const QString name = text(entry, "reason");
        const std::optional<ReturnReason> reason = enumFromName<ReturnReason>(name);
        // An unknown reason stops the whole read. Skipping the entry instead would leave the
        // totals by reason short of the overall figures below, with nothing to show for it.
        if (!reason)
            throw RecordReadError(QStringLiteral("No ReturnReason is named \"%1\"").arg(name));
        summary.byReason.push_back(ReturnReasonTotal{whole(entry, "count"), *reason, real(entry, "total")});
    }
    // The overall figures are the server's own and are not summed from byReason.
    summary.count = whole(row, "count");
    summary.totalReturns = real(row, "totalReturns");
    return summary;
}

} // namespace remote

using namespace remote;

// --- Waste records ---

RemoteMermaRepository::RemoteMermaRepository(RemoteContext context)
    : m_remote(std::move(context)) {}

// Uses a watch query for a single read: first() gives one row set to await instead of a stream.
// The query is written out here because this class does not derive from BaseRemoteRepository.
QCoro::Task<std::vector<Merma>> RemoteMermaRepository::getAll() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("watchAll:merma"));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &Merma::fromJson);
}

// Sends the waste record and returns its id. The enums travel as names through toName, not as
// numbers, so renaming a value changes what the server receives. The report argument is not
// called.
QCoro::Task<QString> RemoteMermaRepository::createMerma(NewMerma merma, ResultReport<QString>) {
    const Json data = Params()
                          .put("entityType", toName(merma.entityType))
                          .put("entityId", merma.entityId)
                          .put("reason", toName(merma.reason))
                          .put("quantity", Json(merma.quantity))
                          .filter("description", merma.description)
                          .put("userId", merma.userId)
                          .filter("workingTurnId", merma.workingTurnId)
                          .json();
    QCoro::Task<CommandResult> sending = m_remote.send(
        Command::custom(QStringLiteral("createMerma"), QStringLiteral("merma"), std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    // The reply is checked before its id is read. Unlike createPurchase and createReturn, an
    // accepted reply without an id is no error here, so the returned string may be empty and
    // callers must allow for that.
    requireAccepted(result);
    co_return entityIdOrEmpty(result);
}

// Not a coroutine: it passes on the task of send() and checks nothing. The caller has to await it
// and look at the CommandResult to learn whether the server accepted the change.
QCoro::Task<CommandResult> RemoteMermaRepository::update(Merma merma) {
    return m_remote.send(Command::update(QStringLiteral("merma"), merma.id, merma.toJson()));
}

// As with update(), a refusal is found only in the CommandResult that the caller awaits.
QCoro::Task<CommandResult> RemoteMermaRepository::deleteById(QString id) {
    return m_remote.send(Command::delete_(QStringLiteral("merma"), std::move(id)));
}

WatchStream<std::vector<Merma>> RemoteMermaRepository::watchAllMermas(MermaFilters filters) {
    return m_remote.rowStream<Merma>(QStringLiteral("watchAllMermas:merma"),
                                     Params()
                                         .range(filters.startDate, filters.endDate)
                                         .filter("reason", filters.reason)
                                         .filter("entityType", filters.entityType),
                                     &Merma::fromJson);
}

// --- Purchases: a purchase made on a client names no supplier ---

RemotePurchaseRepository::RemotePurchaseRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("purchase")) {}

// The server gives the purchase its id, which comes back as the entity id of the command. A reply
// without one counts as a failure, since the caller would have nothing to refer to.
QCoro::Task<QString> RemotePurchaseRepository::createPurchase(PurchaseRequest purchase) {
    const Json data = Params()
                          .put("userId", purchase.userId)
                          .filter("workingTurnId", purchase.workingTurnId)
                          .filter("notes", purchase.notes)
                          .put("items", purchaseLines(purchase.items))
                          .json();
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("createPurchase"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    co_return requireEntityId(result, QStringLiteral("createPurchase failed"));
}

// Sends the full list of lines it was given and not a difference from the stored ones, so the
// caller must pass the lines that stay unchanged too. The id travels inside the data, because the
// separate argument for it in the command is nullopt.
QCoro::Task<> RemotePurchaseRepository::updatePurchase(QString id, std::vector<PurchaseItemInput> items,
                                                       std::optional<QString> notes) {
    const Json data = Params().put("id", id).filter("notes", notes).put("items", purchaseLines(items)).json();
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("updatePurchase"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    requireAccepted(result, QStringLiteral("updatePurchase failed"));
}

// One row holds the purchase together with its lines, which is why readServerPurchase is used here
// and Purchase::fromJson in the list below. No row gives nullopt.
QCoro::Task<std::optional<PurchaseWithItems>> RemotePurchaseRepository::getPurchaseWithItems(QString id) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getPurchaseWithItems:purchase"), Params().put("id", id));
    const QueryRows rows = co_await std::move(reading);
    if (rows.empty())
        co_return std::nullopt;
    co_return readServerPurchase(rows.front());
}

// These rows are read as bare purchases; the lines of one purchase come from getPurchaseWithItems.
WatchStream<std::vector<Purchase>> RemotePurchaseRepository::watchAllPurchases(PurchaseFilters filters) {
    return m_remote.rowStream<Purchase>(QStringLiteral("watchAllPurchases:purchase"),
                                        Params()
                                            .range(filters.startDate, filters.endDate)
                                            .filter("userId", filters.userId)
                                            .put("searchQuery", filters.searchQuery),
                                        &Purchase::fromJson);
}

// --- Returns ---

RemoteReturnRepository::RemoteReturnRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("return")) {}

// Each line names the sale line it gives back and a quantity, for example 2 of a line sold as 5.
// No price or amount is sent, so the value of the return is left to the server. The report
// argument is not called, and the new id is required in the reply.
QCoro::Task<QString> RemoteReturnRepository::createReturn(NewReturn saleReturn, ResultReport<QString>) {
    Json items = Json::array();
    for (const ReturnItemInput& item : saleReturn.items)
        items.push_back(
            Params().put("saleItemId", item.saleItemId).put("quantity", Json(item.quantity)).json());
    // items is moved in because it is not needed again; data is complete before the command is
    // built.
    const Json data = Params()
                          .put("saleId", saleReturn.saleId)
                          .put("reason", toName(saleReturn.reason))
                          .put("userId", saleReturn.userId)
                          .filter("notes", saleReturn.notes)
                          .put("items", std::move(items))
                          .json();
    QCoro::Task<CommandResult> sending =
        m_remote.send(Command::custom(QStringLiteral("createReturn"), m_entityType, std::nullopt, data));
    const CommandResult result = co_await std::move(sending);
    co_return requireEntityId(result, QStringLiteral("createReturn failed"));
}

WatchStream<std::vector<SaleReturn>> RemoteReturnRepository::watchAllReturns(ReturnFilters filters) {
    return m_remote.rowStream<SaleReturn>(QStringLiteral("watchAllReturns:return"),
                                          Params()
                                              .range(filters.startDate, filters.endDate)
                                              .filter("reason", filters.reason)
                                              .filter("userId", filters.userId)
                                              .put("searchQuery", filters.searchQuery),
                                          &SaleReturn::fromJson);
}

// The reader takes the whole reply and not one row, hence stream() where the list above uses
// rowStream().
WatchStream<ReturnsSummary> RemoteReturnRepository::watchReturnsSummary(std::optional<QDateTime> startDate,
                                                                        std::optional<QDateTime> endDate) {
    return m_remote.stream<ReturnsSummary>(QStringLiteral("watchReturnsSummary:return"),
                                           Params().range(startDate, endDate), &readReturnsSummary);
}

// --- Stock ledger ---

RemoteStockMovementRepository::RemoteStockMovementRepository(RemoteContext context)
    : m_remote(std::move(context)) {}

// Like the waste records, the ledger is read once through its watch query, with no range or
// filter.
QCoro::Task<std::vector<StockMovement>> RemoteStockMovementRepository::getAll() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("watchAll:stockMovement"));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &StockMovement::fromJson);
}

// Movements can be narrowed by period and type only. The repository has no method to write one.
WatchStream<std::vector<StockMovement>>
RemoteStockMovementRepository::watchAllMovements(StockMovementFilters filters) {
    return m_remote.rowStream<StockMovement>(
        QStringLiteral("watchAllMovements:stockMovement"),
        Params().range(filters.startDate, filters.endDate).filter("movementType", filters.movementType),
        &StockMovement::fromJson);
}

// --- Expenses ---

RemoteExpenseRepository::RemoteExpenseRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("expense")) {}

WatchStream<std::vector<Expense>> RemoteExpenseRepository::watchAllExpenses(ExpenseFilters filters) {
    return m_remote.rowStream<Expense>(QStringLiteral("watchAllExpenses:expense"),
                                       Params()
                                           .range(filters.startDate, filters.endDate)
                                           .filter("category", filters.category)
                                           .filter("userId", filters.userId)
                                           .put("searchQuery", filters.searchQuery),
                                       &Expense::fromJson);
}

// One row for each category, already grouped by the server. The lambda captures nothing, so it can
// outlive this call along with the stream.
WatchStream<std::vector<ExpenseCategorySummary>>
RemoteExpenseRepository::watchExpensesByCategory(std::optional<QDateTime> startDate,
                                                 std::optional<QDateTime> endDate) {
    return m_remote.rowStream<ExpenseCategorySummary>(
        QStringLiteral("watchExpensesByCategory:expense"), Params().range(startDate, endDate),
        [](const Json& row) {
            return ExpenseCategorySummary{text(row, "category"), whole(row, "count"), real(row, "total")};
        });
}

WatchStream<std::vector<ExpenseDaySummary>>
RemoteExpenseRepository::watchExpensesByDay(std::optional<QDateTime> startDate,
                                            std::optional<QDateTime> endDate) {
    return m_remote.rowStream<ExpenseDaySummary>(
        QStringLiteral("watchExpensesByDay:expense"), Params().range(startDate, endDate),
        [](const Json& row) {
            // date() here is the row reader, called with the row and a key. In
            // updateLastGeneratedDate below, a parameter of the same name hides it.
            return ExpenseDaySummary{date(row, "date"), real(row, "total")};
        });
}

// --- Fixed expenses ---

RemoteFixedExpenseRepository::RemoteFixedExpenseRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("fixedExpense")) {}

// The server has no query of its own for the active ones.
QCoro::Task<std::vector<FixedExpense>> RemoteFixedExpenseRepository::getActiveFixedExpenses() {
    // Reads every fixed expense and drops the inactive ones on the client. erase_if keeps the
    // order of the rest: with A active, B inactive and C active the result is A, C. If none is
    // active, the result is an empty vector.
    QCoro::Task<std::vector<FixedExpense>> reading = getAll();
    std::vector<FixedExpense> all = co_await std::move(reading);
    std::erase_if(all, [](const FixedExpense& expense) { return !expense.active; });
    co_return all;
}

// sendStrict gives back no CommandResult, so there is nothing to check after the await, unlike
// after send(). The new state is sent outright and not as a toggle, so repeating the call asks for
// the same state again.
QCoro::Task<> RemoteFixedExpenseRepository::updateActive(QString id, bool active) {
    QCoro::Task<> sending =
        m_remote.sendStrict(Command::custom(QStringLiteral("updateActive"), m_entityType, std::nullopt,
                                            Params().put("id", id).put("active", Json(active)).json()));
    co_await std::move(sending);
}

// An empty date is not held back: it also passes through syncDateJson and goes into the command
// under the date key. All dates sent from here must take that path, so that the server gets them
// in one format.
QCoro::Task<> RemoteFixedExpenseRepository::updateLastGeneratedDate(QString id,
                                                                    std::optional<QDateTime> date) {
    const Json data = Params().put("id", id).put("date", syncDateJson(date)).json();
    QCoro::Task<> sending = m_remote.sendStrict(
        Command::custom(QStringLiteral("updateLastGeneratedDate"), m_entityType, std::nullopt, data));
    co_await std::move(sending);
}

// Takes no range: only the active flag, the category and the search text narrow the list. With the
// active filter it can serve as the live counterpart of getActiveFixedExpenses.
WatchStream<std::vector<FixedExpense>>
RemoteFixedExpenseRepository::watchAllFixedExpenses(FixedExpenseFilters filters) {
    return m_remote.rowStream<FixedExpense>(QStringLiteral("watchAllFixedExpenses:fixedExpense"),
                                            Params()
                                                .filter("active", filters.active)
                                                .filter("category", filters.category)
                                                .put("searchQuery", filters.searchQuery),
                                            &FixedExpense::fromJson);
}

} // namespace brixo
