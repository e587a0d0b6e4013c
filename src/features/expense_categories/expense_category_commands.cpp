/*
 * Turns the save and the delete of an expense category into one repository call each. orThrow
 * awaits the call and throws on a failed result, so the lines after it run only when the write
 * went through.
 */
#include "features/expense_categories/expense_category_commands.h"

#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/records/expense_category.h"
#include "data/repositories/expense_category_repository.h"
#include "network/commands/command_gateway.h"

namespace brixo {

ExpenseCategoryCommands::ExpenseCategoryCommands(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {}

QCoro::Task<QString> ExpenseCategoryCommands::save(std::optional<ExpenseCategory> existing, QString name,
                                                   qint64 iconCode, qint64 colorValue) {
    ExpenseCategory row{};
    // Starting from the given row carries its id and creation time into the update; only the name,
    // icon and colour are replaced below.
    if (existing)
        row = *existing;
    else
        row.id = generateUuid();
    row.name = name.trimmed();
    row.iconCode = iconCode;
    row.colorValue = colorValue;
    const auto repository = m_repositories.expenseCategoryRepository();
    auto write = existing ? repository->update(row) : repository->create(row);
    co_await orThrow(std::move(write));
    co_return row.name;
}

QCoro::Task<> ExpenseCategoryCommands::remove(QString id) {
    const auto repository = m_repositories.expenseCategoryRepository();
    auto write = repository->deleteById(id);
    co_await orThrow(std::move(write));
}

} // namespace brixo
