/*
 * Runs the reads, watches and writes of expenses, fixed expenses and expense categories against
 * the local database. An entity is first copied into a companion; lambdas that write it, read the
 * row back and build the report are then handed to the repository's LocalWriter, which calls them
 * with a connection. Creates and updates are reported from the row as read back, so the report
 * carries what the database holds and not what the caller passed. Deletes are reported from the
 * id, for a category with its name as well. Plain reads and streams pass through the same writer
 * and report nothing.
 */
#include "data/repositories/local_expense_repositories.h"

#include "network/commands/entity_json.h"

namespace brixo {
namespace {

// The expense's own date: a generated one is dated at its occurrence, and an edit keeps it.
ExpensesCompanion expenseCompanion(const Expense& row) {
    ExpensesCompanion companion{.id = row.id,
                                .category = row.category,
                                .description = row.description,
                                .amount = row.amount,
                                .userId = row.userId};
    // An invalid date is left out of the companion instead of being written, so the companion then
    // says nothing about createdAt.
    if (row.createdAt.isValid())
        companion.createdAt = row.createdAt;
    return companion;
}

// Copies the schedule fields too, so a full update writes back the generation date and active flag
// the caller's entity holds. updateActive and updateLastGeneratedDate use DAO calls of their own.
FixedExpensesCompanion fixedExpenseCompanion(const FixedExpense& row) {
    return {.id = row.id,
            .category = row.category,
            .description = row.description,
            .amount = row.amount,
            .userId = row.userId,
            .frequency = row.frequency,
            .frequencyInterval = row.frequencyInterval,
            .scheduleData = row.scheduleData,
            .lastGeneratedDate = row.lastGeneratedDate,
            .endDate = row.endDate,
            .active = row.active};
}

// Leaves createdAt unset because its source differs: create takes the entity's own date, update
// the one in the stored row.
ExpenseCategoriesCompanion expenseCategoryCompanion(const ExpenseCategory& row) {
    return {.id = row.id, .name = row.name, .iconCode = row.iconCode, .colorValue = row.colorValue};
}

} // namespace

// --- Expenses ---

LocalExpenseRepository::LocalExpenseRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<Expense>> LocalExpenseRepository::getAll() {
    // The lambda holds the DAO reference and not this: the function is no coroutine and returns
    // the task without waiting for it.
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllExpenses(c); });
}

QCoro::Task<CommandResult> LocalExpenseRepository::create(Expense entity) {
    // The lambdas below refer to this local. That holds because it lives in the coroutine's frame
    // until the awaited create is finished.
    const ExpensesCompanion companion = expenseCompanion(entity);
    auto insert = [&](Connection& c) { return dao().createExpense(c, companion); };
    // The id comes from the writer, not from entity.id, so the row read back is the one the insert
    // step answered for.
    auto read = [&](Connection& c, const QString& id) { return dao().getExpenseById(c, id); };
    auto report = [this](const Expense& row) { return m_writer.interceptor().syncExpense(row); };
    co_return co_await m_writer.create(insert, read, report, true);
}

// The flag and the report leave the body together as one Reported value. A second call with the
// same id gives false and an empty capture, so the same expense is not announced twice.
QCoro::Task<bool> LocalExpenseRepository::createIfAbsent(Expense entity) {
    const ExpensesCompanion companion = expenseCompanion(entity);
    auto body = [&](Connection& c) {
        // The insert itself tells whether it wrote; no separate lookup decides it beforehand.
        if (!dao().insertExpenseIfAbsent(c, companion))
            return Reported<bool>{false, Capture{}};
        // Read on the same connection as the insert, so the new row is visible here and the report
        // gets its stored values. If no row comes back the answer is still true, with nothing to
        // report.
        const std::optional<Expense> row = dao().getExpenseById(c, entity.id);
        return Reported<bool>{true, row ? m_writer.interceptor().syncExpense(*row) : Capture{}};
    };
    co_return co_await m_writer.writeWithResult<bool>(std::move(body));
}

QCoro::Task<CommandResult> LocalExpenseRepository::update(Expense entity) {
    const ExpensesCompanion companion = expenseCompanion(entity);
    // An upsert of the whole companion: the entity must be complete, as a field the caller left at
    // its default is written with that default. Only an invalid createdAt is held back.
    auto write = [&](Connection& c) { dao().upsertExpense(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getExpenseById(c, id); };
    auto report = [this](const Expense& row) { return m_writer.interceptor().syncExpense(row, true); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalExpenseRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteExpense(c, id); };
    // The report is an argument of the call, so it is built before the row is deleted. That works
    // because it needs nothing but the id.
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncExpenseDelete(id));
}

// The filters are fixed when the stream is made; showing other ones takes a new call and a new
// stream.
WatchStream<std::vector<Expense>> LocalExpenseRepository::watchAllExpenses(ExpenseFilters filters) {
    return m_writer.stream(dao().watchAllExpenses(filters));
}

WatchStream<std::vector<ExpenseCategorySummary>>
LocalExpenseRepository::watchExpensesByCategory(std::optional<QDateTime> startDate,
                                                std::optional<QDateTime> endDate) {
    // A missing bound goes to the DAO as it is; no default range is put in here.
    return m_writer.stream(dao().watchExpensesByCategory(startDate, endDate));
}

WatchStream<std::vector<ExpenseDaySummary>>
LocalExpenseRepository::watchExpensesByDay(std::optional<QDateTime> startDate,
                                           std::optional<QDateTime> endDate) {
    return m_writer.stream(dao().watchExpensesByDay(startDate, endDate));
}

// --- Fixed expenses ---

LocalFixedExpenseRepository::LocalFixedExpenseRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<FixedExpense>> LocalFixedExpenseRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllFixedExpenses(c); });
}

QCoro::Task<CommandResult> LocalFixedExpenseRepository::create(FixedExpense entity) {
    const FixedExpensesCompanion companion = fixedExpenseCompanion(entity);
    auto insert = [&](Connection& c) { return dao().createFixedExpense(c, companion); };
    // As with expenses, the row is fetched again by the id the writer passes, and report sees that
    // row instead of the entity.
    auto read = [&](Connection& c, const QString& id) { return dao().getFixedExpenseById(c, id); };
    auto report = [this](const FixedExpense& row) { return m_writer.interceptor().syncFixedExpense(row); };
    co_return co_await m_writer.create(insert, read, report, true);
}

QCoro::Task<CommandResult> LocalFixedExpenseRepository::update(FixedExpense entity) {
    const FixedExpensesCompanion companion = fixedExpenseCompanion(entity);
    auto write = [&](Connection& c) { dao().upsertFixedExpense(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getFixedExpenseById(c, id); };
    auto report = [this](const FixedExpense& row) {
        return m_writer.interceptor().syncFixedExpense(row, true);
    };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalFixedExpenseRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteFixedExpense(c, id); };
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncFixedExpenseDelete(id));
}

QCoro::Task<std::vector<FixedExpense>> LocalFixedExpenseRepository::getActiveFixedExpenses() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getActiveFixedExpenses(c); });
}

// Applies a small change, then reports the whole row as it stands after it. Both happen in one
// body on one connection, so the payload holds the new flag or date beside the untouched fields.
// An id without a row yields an empty capture.
template <class Change> QCoro::Task<> LocalFixedExpenseRepository::changeReported(QString id, Change change) {
    // Other PCs would otherwise generate the same expense again, or keep a switched-off one running.
    auto body = [&](Connection& c) {
        change(c);
        const std::optional<FixedExpense> row = dao().getFixedExpenseById(c, id);
        // Built directly as an update operation instead of through syncFixedExpense, which the
        // full update uses.
        return row ? routeOperation(capturedOperation(OperationType::update, QStringLiteral("fixedExpense"),
                                                      id, fixedExpenseToJson(*row)))
                   : Capture{};
    };
    co_await m_writer.write(std::move(body));
}

QCoro::Task<> LocalFixedExpenseRepository::updateActive(QString id, bool active) {
    // Refers to id and active in this coroutine's frame, which stays alive while changeReported is
    // awaited. Returning that task without awaiting it would leave the references dangling.
    auto change = [&](Connection& c) { dao().updateActive(c, id, active); };
    co_await changeReported(id, change);
}

QCoro::Task<> LocalFixedExpenseRepository::updateLastGeneratedDate(QString id,
                                                                   std::optional<QDateTime> date) {
    // An empty date is handed on to the DAO like a real one, not skipped, and the row is reported
    // either way.
    auto change = [&](Connection& c) { dao().updateLastGeneratedDate(c, id, date); };
    co_await changeReported(id, change);
}

WatchStream<std::vector<FixedExpense>>
LocalFixedExpenseRepository::watchAllFixedExpenses(FixedExpenseFilters filters) {
    return m_writer.stream(dao().watchAllFixedExpenses(filters));
}

// --- Expense categories ---

LocalExpenseCategoryRepository::LocalExpenseCategoryRepository(AppDatabase& database,
                                                               SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<ExpenseCategory>> LocalExpenseCategoryRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllCategories(c); });
}

WatchStream<std::vector<ExpenseCategory>> LocalExpenseCategoryRepository::watchAll() {
    return m_writer.stream(dao().watchAllCategories());
}

QCoro::Task<CommandResult> LocalExpenseCategoryRepository::create(ExpenseCategory entity) {
    ExpenseCategoriesCompanion companion = expenseCategoryCompanion(entity);
    if (entity.createdAt.isValid())
        companion.createdAt = entity.createdAt;
    auto insert = [&](Connection& c) { return dao().createCategory(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getCategoryById(c, id); };
    auto report = [this](const ExpenseCategory& row) { return m_writer.interceptor().syncExpenseCategory(row); };
    co_return co_await m_writer.create(insert, read, report, true);
}

QCoro::Task<CommandResult> LocalExpenseCategoryRepository::update(ExpenseCategory entity) {
    // Looks the category up twice: before the write for the creation time to keep, after it for
    // the report. A category created on Monday and renamed on Friday stays dated Monday, whatever
    // createdAt the given entity holds. Without a stored row, createdAt stays unset and the upsert
    // still runs.
    auto body = [&](Connection& c) {
        ExpenseCategoriesCompanion companion = expenseCategoryCompanion(entity);
        // The whole-row replace would otherwise date the category at its edit.
        if (const auto stored = dao().getCategoryById(c, entity.id))
            companion.createdAt = stored->createdAt;
        dao().upsertCategory(c, companion);
        const auto row = dao().getCategoryById(c, entity.id);
        return row ? m_writer.interceptor().syncExpenseCategory(*row, true) : Capture{};
    };
    co_await m_writer.write(std::move(body));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalExpenseCategoryRepository::deleteById(QString id) {
    auto body = [&](Connection& c) {
        // Read before the delete, since the report needs the name and the row is gone afterwards.
        const auto stored = dao().getCategoryById(c, id);
        // The delete stands left of the || so that it runs even when the lookup found nothing.
        // Zero deleted rows, or no stored name, means nothing to report.
        if (dao().deleteCategory(c, id) == 0 || !stored)
            return Capture{};
        return m_writer.interceptor().syncExpenseCategoryDelete(id, stored->name);
    };
    co_await m_writer.write(std::move(body));
    // Reached whenever the write did not throw, so deleting an unknown id also answers success.
    co_return localSuccess();
}

} // namespace brixo
