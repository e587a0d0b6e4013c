#include "features/expense_categories/expense_category_commands.h"

#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/records/expense_category.h"
#include "data/repositories/expense_category_repository.h"
#include "network/commands/audit_service.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

// A local or server PC's repository reports the write with its audit row already.
QCoro::Task<> auditOnClient(AuditService& audit, bool client, AuditAction action, QString id, QString name) {
    if (!client)
        co_return;
    const QString entityType = QStringLiteral("expenseCategory");
    std::optional<QString> entityId = std::move(id);
    std::optional<QString> details = std::move(name);
    (void)co_await audit.log(action, entityType, std::move(entityId), std::move(details));
}

} // namespace

ExpenseCategoryCommands::ExpenseCategoryCommands(RepositoryProviders& repositories, AuditService& audit,
                                                 QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_audit(audit) {}

QCoro::Task<QString> ExpenseCategoryCommands::save(std::optional<ExpenseCategory> existing, QString name,
                                                   qint64 iconCode, qint64 colorValue) {
    ExpenseCategory row{};
    if (existing)
        row = *existing;
    else
        row.id = generateUuid();
    row.name = name.trimmed();
    row.iconCode = iconCode;
    row.colorValue = colorValue;
    const bool client = m_repositories.clientMode();
    const auto repository = m_repositories.expenseCategoryRepository();
    auto write = existing ? repository->update(row) : repository->create(row);
    co_await orThrow(std::move(write));
    const AuditAction action = existing ? AuditAction::update : AuditAction::create;
    co_await auditOnClient(m_audit, client, action, row.id, row.name);
    co_return row.name;
}

QCoro::Task<> ExpenseCategoryCommands::remove(QString id, QString name) {
    const bool client = m_repositories.clientMode();
    const auto repository = m_repositories.expenseCategoryRepository();
    auto write = repository->deleteById(id);
    co_await orThrow(std::move(write));
    co_await auditOnClient(m_audit, client, AuditAction::delete_, std::move(id), std::move(name));
}

} // namespace brixo
