/*
 * Declares the client-side repositories for stock documents and expenses, one for each repository
 * interface. Four derive from BaseRemoteRepository, which supplies the RemoteContext, the entity
 * type and shared methods such as getAll. The waste and stock movement classes implement their
 * interfaces directly, so they hold a context themselves and write out their own getAll. Get and
 * create methods are coroutines to be awaited; watch methods return streams.
 */
#pragma once

#include "data/repositories/expense_repository.h"
#include "data/repositories/fixed_expense_repository.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/purchase_repository.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/stock_movement_repository.h"
#include "network/remote/base_remote_repository.h"

namespace brixo {

// Stock documents and expenses of a client PC: waste records, purchases, returns, the stock ledger,
// expenses and fixed expenses.

class RemoteMermaRepository final : public MermaRepository {
public:
    explicit RemoteMermaRepository(RemoteContext context);

    QCoro::Task<std::vector<Merma>> getAll() override;
    // Returns the id of the new record, or an empty string if the server accepted it without
    // sending one.
    QCoro::Task<QString> createMerma(NewMerma merma, ResultReport<QString> report = {}) override;
    // The awaited CommandResult may be a refusal, so callers must check it; the same holds for
    // deleteById.
    QCoro::Task<CommandResult> update(Merma merma) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    WatchStream<std::vector<Merma>> watchAllMermas(MermaFilters filters) override;

private:
    // Held here because no remote base class supplies it. It is set in the constructor and used by
    // all the methods.
    RemoteContext m_remote;
};

class RemotePurchaseRepository final : public BaseRemoteRepository<Purchase, PurchaseRepository> {
public:
    explicit RemotePurchaseRepository(RemoteContext context);

    QCoro::Task<QString> createPurchase(PurchaseRequest purchase) override;
    // Awaits the server's answer and returns no value, so a refusal can reach the caller only as
    // an exception.
    QCoro::Task<> updatePurchase(QString id, std::vector<PurchaseItemInput> items,
                                 std::optional<QString> notes) override;
    // nullopt means that the server returned no purchase for the id.
    QCoro::Task<std::optional<PurchaseWithItems>> getPurchaseWithItems(QString id) override;
    WatchStream<std::vector<Purchase>> watchAllPurchases(PurchaseFilters filters) override;
};

class RemoteReturnRepository final : public BaseRemoteRepository<SaleReturn, ReturnRepository> {
public:
    explicit RemoteReturnRepository(RemoteContext context);

    QCoro::Task<QString> createReturn(NewReturn saleReturn, ResultReport<QString> report = {}) override;
    WatchStream<std::vector<SaleReturn>> watchAllReturns(ReturnFilters filters) override;
    // Either end of the period may be left empty, and both are handed on as they are.
    WatchStream<ReturnsSummary> watchReturnsSummary(std::optional<QDateTime> startDate,
                                                    std::optional<QDateTime> endDate) override;
};

// Read-only: the ledger can be listed or watched from here, but no method adds or changes a
// movement.
class RemoteStockMovementRepository final : public StockMovementRepository {
public:
    explicit RemoteStockMovementRepository(RemoteContext context);

    QCoro::Task<std::vector<StockMovement>> getAll() override;
    WatchStream<std::vector<StockMovement>> watchAllMovements(StockMovementFilters filters) override;

private:
    RemoteContext m_remote;
};

class RemoteExpenseRepository final : public BaseRemoteRepository<Expense, ExpenseRepository> {
public:
    explicit RemoteExpenseRepository(RemoteContext context);

    WatchStream<std::vector<Expense>> watchAllExpenses(ExpenseFilters filters) override;
    WatchStream<std::vector<ExpenseCategorySummary>>
    watchExpensesByCategory(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) override;
    WatchStream<std::vector<ExpenseDaySummary>> watchExpensesByDay(std::optional<QDateTime> startDate,
                                                                   std::optional<QDateTime> endDate) override;
};

class RemoteFixedExpenseRepository final : public BaseRemoteRepository<FixedExpense, FixedExpenseRepository> {
public:
    explicit RemoteFixedExpenseRepository(RemoteContext context);

    // Costs a read of all fixed expenses, since the selection is made after they arrive.
    QCoro::Task<std::vector<FixedExpense>> getActiveFixedExpenses() override;
    QCoro::Task<> updateActive(QString id, bool active) override;
    QCoro::Task<> updateLastGeneratedDate(QString id, std::optional<QDateTime> date) override;
    WatchStream<std::vector<FixedExpense>> watchAllFixedExpenses(FixedExpenseFilters filters) override;
};

namespace remote {
// Throws RecordReadError if the row names a return reason that ReturnReason does not have, so a
// new reason must be added to the client's enum as well.
[[nodiscard]] ReturnsSummary readReturnsSummary(const QueryRows& rows);
} // namespace remote

} // namespace brixo
