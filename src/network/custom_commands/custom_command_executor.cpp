/*
 * Runs one custom command from its names to the row changes it caused. The action is looked up in
 * a table by entity type and name and called with references to the command's inputs; it answers
 * with a result and two lists of rows, deleted and refreshed. resolveOps then merges those lists
 * into one operation per row, using the same connection so that the action's own writes are seen,
 * and sorts them by rank. installServerExecutors fills the table and must run before custom
 * commands can reach this code through the hook.
 */
#include "network/custom_commands/custom_command_executor.h"

#include "core/exceptions/dao_errors.h"
#include "network/custom_commands/admin_actions.h"
#include "network/custom_commands/cart_actions.h"
#include "network/custom_commands/comanda_actions.h"
#include "network/custom_commands/crud_executors.h"
#include "network/custom_commands/pre_sale_actions.h"
#include "network/custom_commands/sale_actions.h"
#include "network/custom_commands/stock_actions.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace brixo {

namespace {

// The entity-type names that offer custom actions; a return's is "return", not "saleReturn".
const QStringList& customEntityTypes() {
    // This list is checked before the action table, so actions registered under a name that is
    // missing here are refused. A new entity type needs an entry in both.
    static const QStringList names{
        QStringLiteral("product"),      QStringLiteral("ingredient"),    QStringLiteral("cart"),
        QStringLiteral("sale"),         QStringLiteral("purchase"),      QStringLiteral("return"),
        QStringLiteral("merma"),        QStringLiteral("stockMovement"), QStringLiteral("workingTurn"),
        QStringLiteral("comanda"),      QStringLiteral("preSale"),       QStringLiteral("user"),
        QStringLiteral("fixedExpense"), QStringLiteral("expense"),       QStringLiteral("auditLog"),
        QStringLiteral("appSetting"),   QStringLiteral("currency")};
    return names;
}

using RowRef = std::pair<EntityType, QString>;

} // namespace

CustomCommandExecutor::CustomCommandExecutor(AppDatabase& database, const DatabaseOperations& operations,
                                             std::shared_ptr<const CustomActionTable> actions)
    : m_database(database)
    , m_operations(operations)
    , m_actions(std::move(actions)) {}

std::pair<CustomCommandResult, std::vector<Operation>> CustomCommandExecutor::executeCustomAndCollect(
    Connection& connection, const QString& customAction, const std::optional<Json>& data,
    const std::optional<QString>& entityId, const QString& entityType,
    const ActingUserContext& actingUser) const {
    // An absent data becomes an empty object, so actions started from here always find a value.
    // The call holds it by reference, which is why it lives in a local until the action has
    // returned.
    const std::optional<Json> workingData = data ? data : std::optional<Json>(Json::object());
    CustomActionOutcome outcome =
        executeCustom(connection, customAction, workingData, entityId, entityType, actingUser.actingUser());
    // This comes after the action, since the re-reads have to show the rows as the action left
    // them.
    std::vector<Operation> operations = resolveOps(connection, outcome.refreshed, outcome.deleted);
    return {std::move(outcome.result), std::move(operations)};
}

CustomActionOutcome CustomCommandExecutor::executeCustom(Connection& connection, const QString& customAction,
                                                         const std::optional<Json>& data,
                                                         const std::optional<QString>& entityId,
                                                         const QString& entityType,
                                                         const std::optional<ActingUser>& actingUser) const {
    // The type is tested apart from the action so that the two failures carry different messages.
    if (!customEntityTypes().contains(entityType))
        throw UnsupportedError(QStringLiteral("Unknown entity type for custom command: ") + entityType);
    const CustomAction* action = m_actions->find(entityType, customAction);
    if (!action)
        throw UnsupportedError(QStringLiteral("Unknown ") + entityType + QStringLiteral(" custom action: ") +
                               customAction);
    const CustomActionCall call{connection, m_database, m_operations, data, entityId, actingUser};
    return (*action)(call);
}

std::vector<Operation> CustomCommandExecutor::resolveOps(Connection& connection,
                                                         const std::vector<RowRef>& refresh,
                                                         const std::vector<RowRef>& deleted) const {
    // Each row once, where it was first named: a re-read replaces a delete of the same row, and a row named
    // again is not read again (nothing writes between the reads). The rank is kept beside the operation so
    // that sorting compares numbers, and the operations of one command share one reading of the clock.
    struct Ranked {
        int rank;
        // True for an entry from the refresh list; such an entry is final and is not replaced.
        bool reRead;
        Operation operation;
    };
    const QDateTime timestamp = QDateTime::currentDateTime();
    // Maps each row to its index in `ranked`. The indexes hold only until the sort below, after
    // which the map is not used.
    std::map<RowRef, std::size_t> positions;
    std::vector<Ranked> ranked;
    const auto store = [&](const RowRef& row, bool reRead) {
        // The index offered is the one the entry gets from push_back below; for a row already
        // known, `at` keeps the old index.
        const auto [at, added] = positions.try_emplace(row, ranked.size());
        // A known row goes on only when a re-read meets a stored delete. A second delete, or a
        // second re-read, returns here before the row is read again.
        if (!added && (!reRead || ranked[at->second].reRead))
            return;
        Ranked entry{entityRank(row.first), reRead,
                     m_operations.canonicalOperation(connection, row.first, row.second, !reRead, false,
                                                     timestamp)};
        if (added)
            ranked.push_back(std::move(entry));
        else
            ranked[at->second] = std::move(entry);
    };
    // Deletes go first, so within one rank they precede rows that were only refreshed. With A
    // deleted and then A and B refreshed, A is re-read but keeps index 0, and B gets index 1.
    for (const RowRef& row : deleted)
        store(row, false);
    for (const RowRef& row : refresh)
        store(row, true);
    // The sort must be stable to keep that first-named order among equal ranks. A saleItem (2), a
    // sale (1) and a row of an unlisted kind (0) come out as unlisted kind, sale, saleItem.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    std::vector<Operation> operations;
    operations.reserve(ranked.size());
    for (Ranked& entry : ranked)
        operations.push_back(std::move(entry.operation));
    return operations;
}

// Kinds not listed fall to rank 0 without any warning from the default branch, so a new document
// header or line kind has to be added here or its operations will come too early.
int CustomCommandExecutor::entityRank(EntityType entity) {
    switch (entity) {
    case EntityType::sale:
    case EntityType::purchase:
    case EntityType::saleReturn:
    case EntityType::comanda:
    case EntityType::preSale:
    case EntityType::cartInstance:
        return 1;
    case EntityType::saleItem:
    case EntityType::purchaseItem:
    case EntityType::saleReturnItem:
    case EntityType::comandaItem:
    case EntityType::cartItem:
    case EntityType::productIngredient:
    case EntityType::userArea:
        return 2;
    default:
        return 0;
    }
}

void installServerExecutors(DatabaseOperations& operations, AppDatabase& database) {
    auto actions = std::make_shared<CustomActionTable>();
    addSaleActions(*actions);
    addCartActions(*actions);
    addPreSaleActions(*actions);
    addComandaActions(*actions);
    addStockActions(*actions);
    addAdminActions(*actions);
    installCrudExecutors(operations, database);
    // The hook below captures a copy of this executor, and the copies share the finished table.
    // The executor refers to `operations` and `database`, so both must stay in place for as long
    // as the hook can be called.
    CustomCommandExecutor executor(database, operations, std::move(actions));
    operations.setCustomActions([executor](Connection& connection, const QString& customAction,
                                           const std::optional<Json>& data,
                                           const std::optional<QString>& entityId, const QString& entityType,
                                           const ActingUserContext& actingUser) {
        return executor.executeCustomAndCollect(connection, customAction, data, entityId, entityType,
                                                actingUser);
    });
}

} // namespace brixo
