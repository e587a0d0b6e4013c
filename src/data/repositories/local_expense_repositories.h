/*
 * Declares the local-database implementations of the expense, fixed expense and expense category
 * repositories. Each class keeps a single member, a LocalWriter built from the database and the
 * sync interceptor, and reaches its DAO through it. One-shot reads and writes give back tasks to
 * await, while the watch methods give back streams. Entities and ids are taken by value, so a
 * suspended coroutine owns its arguments and does not depend on the caller's.
 */
#pragma once

#include "data/repositories/expense_category_repository.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/fixed_expense_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

// createIfAbsent is not part of the overridden interface, so a caller needs this type, not
// ExpenseRepository, to reach it.
class LocalExpenseRepository : public ExpenseRepository {
public:
    LocalExpenseRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<Expense>> getAll() override;
    QCoro::Task<CommandResult> create(Expense entity) override;
    // Inserts and reports the expense only when no expense has its id; whether it did.
    [[nodiscard]] QCoro::Task<bool> createIfAbsent(Expense entity);
    QCoro::Task<CommandResult> update(Expense entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    WatchStream<std::vector<Expense>> watchAllExpenses(ExpenseFilters filters) override;
    WatchStream<std::vector<ExpenseCategorySummary>>
    watchExpensesByCategory(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) override;
    WatchStream<std::vector<ExpenseDaySummary>> watchExpensesByDay(std::optional<QDateTime> startDate,
                                                                   std::optional<QDateTime> endDate) override;

private:
    // Fetched through the writer at each call, so reads and writes use the DAO of the same
    // database the writer runs on.
    [[nodiscard]] const ExpensesDao& dao() const { return m_writer.database().expensesDao(); }

    LocalWriter m_writer;
};

// The generator's flag and date writes are reported as the stored fixed expense, without an audit row.
class LocalFixedExpenseRepository : public FixedExpenseRepository {
public:
    LocalFixedExpenseRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<FixedExpense>> getAll() override;
    QCoro::Task<CommandResult> create(FixedExpense entity) override;
    QCoro::Task<CommandResult> update(FixedExpense entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<std::vector<FixedExpense>> getActiveFixedExpenses() override;
    // This and the date write below share changeReported, which sends the full stored row after
    // the change.
    QCoro::Task<> updateActive(QString id, bool active) override;
    QCoro::Task<> updateLastGeneratedDate(QString id, std::optional<QDateTime> date) override;
    WatchStream<std::vector<FixedExpense>> watchAllFixedExpenses(FixedExpenseFilters filters) override;

private:
    [[nodiscard]] const FixedExpensesDao& dao() const { return m_writer.database().fixedExpensesDao(); }
    // Defined in the .cpp, where its callers are. A call from another source file would find no
    // body to instantiate.
    template <class Change> QCoro::Task<> changeReported(QString id, Change change);

    LocalWriter m_writer;
};

class LocalExpenseCategoryRepository : public ExpenseCategoryRepository {
public:
    LocalExpenseCategoryRepository(AppDatabase& database, SyncInterceptor& interceptor);
    QCoro::Task<std::vector<ExpenseCategory>> getAll() override;
    WatchStream<std::vector<ExpenseCategory>> watchAll() override;
    // The creation time is the given one, else the moment of the insert; an update keeps it.
    QCoro::Task<CommandResult> create(ExpenseCategory entity) override;
    QCoro::Task<CommandResult> update(ExpenseCategory entity) override;
    // Reports the stored name along with the id; when no row was deleted there is no report, yet
    // the answer is still success.
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    [[nodiscard]] const ExpenseCategoriesDao& dao() const { return m_writer.database().expenseCategoriesDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
