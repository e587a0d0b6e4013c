/*
 * Writes product categories through the repository taken from the shared providers. Both commands
 * build the write first and then await it through orThrow, so a caller learns of a refusal by
 * exception and of success by the task simply ending.
 */
#include "features/product_categories/product_category_commands.h"

#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/records/product_category.h"
#include "data/repositories/product_category_repository.h"
#include "network/commands/command_gateway.h"

#include <QDateTime>

namespace brixo {

ProductCategoryCommands::ProductCategoryCommands(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {}

QCoro::Task<> ProductCategoryCommands::save(std::optional<ProductCategory> existing, QString name,
                                            qint64 iconCode, qint64 colorValue) {
    ProductCategory row{};
    if (existing) {
        // Copying the whole row keeps the id and creation time; only the three values set below
        // are replaced.
        row = *existing;
    } else {
        // A new category gets its id and creation time here, before the repository sees it.
        row.id = generateUuid();
        row.createdAt = QDateTime::currentDateTime();
    }
    row.name = name.trimmed();
    row.iconCode = iconCode;
    row.colorValue = colorValue;
    const auto repository = m_repositories.productCategoryRepository();
    auto write = existing ? repository->update(row) : repository->create(row);
    co_await orThrow(std::move(write));
}

QCoro::Task<> ProductCategoryCommands::remove(QString id) {
    const auto repository = m_repositories.productCategoryRepository();
    auto write = repository->deleteById(id);
    co_await orThrow(std::move(write));
}

} // namespace brixo
