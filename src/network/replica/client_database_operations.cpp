/*
 * Brings the local replica up to date, either with one operation or with a full snapshot. Each
 * path has a form that works in a transaction on a given connection, and a coroutine that hands
 * that form to the database's run. An operation has its entity type resolved and goes to
 * replica::applyRule. A snapshot clears the replicated tables and then feeds its lists to
 * snapshotReaders in the order of that array. The keys in deviceLocalSettings are passed to the
 * wipe and skipped when snapshot settings are written.
 */
#include "network/replica/client_database_operations.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/daos/replica_wipe.h"
#include "network/commands/operation.h"
#include "network/commands/operation_data.h"
#include "network/replica/replica_rules.h"

#include <array>
#include <utility>

namespace brixo {

namespace {

using RowReader = void (*)(const ReplicaStore&, const Json&);

// Needs both key and value. A snapshot row for "locale" is dropped, so the device keeps its own
// language whatever the snapshot says.
void upsertAppSetting(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> key = fields.optionalText("key");
    const std::optional<QString> value = fields.optionalText("value");
    if (key && value && !ClientDatabaseOperations::deviceLocalSettings().contains(*key))
        store.database.appSettingsDao().set(store.connection, *key, *value);
}

// Parents before the rows that refer to them.
constexpr std::array<std::pair<const char*, RowReader>, 32> snapshotReaders{{
    {"users", replica::upsertUser},
    {"areas", replica::upsertArea},
    {"workingTurns", replica::upsertWorkingTurn},
    {"taxes", replica::upsertTax},
    {"productCategories", replica::upsertProductCategory},
    {"products", replica::upsertProduct},
    {"currencies", replica::upsertCurrency},
    {"ingredients", replica::upsertIngredient},
    {"customers", replica::upsertCustomer},
    {"suppliers", replica::upsertSupplier},
    {"sales", replica::upsertSale},
    {"saleItems", replica::upsertSaleItem},
    {"purchases", replica::upsertPurchase},
    {"purchaseItems", replica::upsertPurchaseItem},
    {"saleReturns", replica::upsertSaleReturn},
    {"saleReturnItems", replica::upsertSaleReturnItem},
    {"expenses", replica::upsertExpense},
    {"stockMovements", replica::upsertStockMovement},
    {"mermas", replica::upsertMerma},
    {"appSettings", upsertAppSetting},
    {"productIngredients", replica::upsertProductIngredient},
    {"userAreas", replica::upsertUserAreaRow},
    {"exchangeRates", replica::upsertExchangeRate},
    {"expenseCategories", replica::upsertExpenseCategory},
    {"fixedExpenses", replica::upsertFixedExpense},
    {"paymentMethods", replica::upsertPaymentMethod},
    {"cartInstances", replica::upsertCartInstanceRow},
    {"cartItems", replica::upsertCartItemRow},
    {"preSales", replica::upsertPreSaleRow},
    {"comandas", replica::upsertComandaRow},
    {"comandaItems", replica::upsertComandaItemRow},
    {"auditLogs", replica::upsertAuditLogRow},
}};

} // namespace

ClientDatabaseOperations::ClientDatabaseOperations(AppDatabase& database)
    : m_database(database) {}

// The wipe and upsertAppSetting both use this one list, so a key added here affects both. The
// static is built on first use and lives on, which makes the returned reference valid for later
// callers.
const QStringList& ClientDatabaseOperations::deviceLocalSettings() {
    static const QStringList keys{QStringLiteral("themeMode"), QStringLiteral("locale"),
                                  QStringLiteral("autoUpdateEnabled"), QStringLiteral("ticketConfig")};
    return keys;
}

// Resolves "cart" and "return" here and looks other names up as they are. An unknown name is
// logged and gives nullopt, which applyOperation takes as nothing to do, not as an error.
std::optional<EntityType> ClientDatabaseOperations::normalizeEntityType(const Operation& operation) {
    const QString& name = operation.entityType();
    if (name == QLatin1String("cart")) {
        // "cart" stands for a cart or one of its lines, told apart by a non-null productId. Data
        // with productId "p1" is a line; data with a null productId, or an operation without data,
        // is the cart. The tests run in this order because at() needs an object that has the key.
        const std::optional<Json>& data = operation.data();
        const bool line =
            data && data->is_object() && data->contains("productId") && !data->at("productId").is_null();
        return line ? EntityType::cartItem : EntityType::cartInstance;
    }
    if (name == QLatin1String("return"))
        return EntityType::saleReturn;
    const std::optional<EntityType> entity = entityTypeFromNameOrNull(name);
    if (!entity)
        AppLogger::warning(QStringLiteral("Unknown entity type \"%1\", skipping operation").arg(name),
                           QStringLiteral("sync"));
    return entity;
}

// The type is resolved first, so a skipped operation opens no transaction. The rule runs inside
// one because it may take several writes, as when deleting a cart also deletes its pre-sales.
void ClientDatabaseOperations::applyOperation(Connection& connection, const Operation& operation) const {
    const std::optional<EntityType> entity = normalizeEntityType(operation);
    if (!entity)
        return;
    connection.transaction([&] { replica::applyRule({m_database, connection}, *entity, operation); });
}

// The operation is taken by value and copied into the lambda, so the caller's object may go away
// while the task waits. The lambda also holds this, which must outlive the task.
QCoro::Task<> ClientDatabaseOperations::applyOperation(Operation operation) {
    // A named lambda: GCC 12 mishandles a capturing temporary inside the co_await expression.
    auto apply = [this, operation](Connection& connection) { applyOperation(connection, operation); };
    co_await m_database.database().run(std::move(apply));
}

void ClientDatabaseOperations::applyFullSync(Connection& connection, const Json& tables) const {
    // Refused before the wipe: a snapshot that is no map of tables must not empty the replica.
    if (!tables.is_object())
        throw PlainError(QStringLiteral("Snapshot is not a map of tables"));
    // Wipe and refill share one transaction: if a reader throws on a bad row, the wipe must be
    // undone with it, or the replica would be left half filled.
    connection.transaction([&] {
        clearReplicatedTables(connection, deviceLocalSettings());
        const ReplicaStore store{m_database, connection};
        // The array sets the order, not the snapshot, and tables it does not list are ignored.
        for (const auto& [key, read] : snapshotReaders) {
            const auto rows = tables.find(key);
            // A missing or null table is skipped after the wipe, so its old rows do not come back.
            // Any other value that is not a list, such as an object, throws.
            if (rows == tables.end() || rows->is_null())
                continue;
            if (!rows->is_array())
                throw PlainError(QStringLiteral("Snapshot table %1 is not a list").arg(QLatin1String(key)));
            for (const Json& row : *rows)
                read(store, row);
        }
    });
}

QCoro::Task<> ClientDatabaseOperations::applyFullSync(Json tables) {
    auto apply = [this, tables](Connection& connection) { applyFullSync(connection, tables); };
    co_await m_database.database().run(std::move(apply));
}

} // namespace brixo
