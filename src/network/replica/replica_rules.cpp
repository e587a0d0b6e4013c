/*
 * Carries out one change on the replica by choosing a rule from its entity type. applyRule is the
 * entry: most types go to rowRule, which deletes through a DAO or passes the data to a row reader,
 * and products and ingredients go through stockRowRule, which also accepts relative stock changes.
 * Settings, recipe lines and user-area links have rules of their own here because their identity
 * or their data does not fit that shape. changeData decides for these rules whether a create or
 * update has anything to write. No rule here opens a transaction, so the caller's transaction has
 * to undo the writes when one throws.
 */
#include "network/replica/replica_rules.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/operation.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/replica/client_database_operations.h"

#include <type_traits>

namespace brixo::replica {

namespace {

using RowReader = void (*)(const ReplicaStore&, const Json&);

// The common shape: a delete by the entity id through the entity's DAO, needing no data; a create or update
// is the row reader's.
template <auto daoOf, auto remove, RowReader upsert>
void rowRule(const ReplicaStore& store, const Operation& operation) {
    // The delete is tested first, so data that comes with it is not read. Its result is discarded:
    // whether a row was there makes no difference to this rule.
    if (operation.type() == OperationType::delete_)
        (void)((store.database.*daoOf)().*remove)(store.connection, operation.entityId());
    else if (const Json* data = changeData(operation))
        upsert(store, *data);
}

// Products and ingredients: the row shape, or a "stockDelta" change moving the stock of its "id" (else the
// operation's entity id) without the row, as the server reports its relative stock changes. Products count
// whole units, ingredients any amount.
template <auto daoOf, auto remove, RowReader upsert, auto applyDelta, class Delta>
void stockRowRule(const ReplicaStore& store, const Operation& operation, const char* what) {
    // A delete is given no data here, so it takes the same exit as an empty change and rowRule
    // carries it out by entity id.
    const Json* data = operation.type() == OperationType::delete_ ? nullptr : changeData(operation);
    // Only a change with "stockDelta" goes on below; its other row fields are then not written,
    // even if they are in the map.
    if (!data || !OperationData(*data).has("stockDelta"))
        return rowRule<daoOf, remove, upsert>(store, operation);
    const OperationData fields(*data);
    // The id in the data wins over the operation's entity id, which is used only when the map has
    // none.
    const QString id = fields.optionalText("id").value_or(operation.entityId());
    Delta delta{};
    QString deltaText;
    // Chosen at compile time from Delta: qint64 for products, double for ingredients. The text is
    // kept only for the error message.
    if constexpr (std::is_integral_v<Delta>) {
        delta = fields.integer("stockDelta", 0);
        deltaText = QString::number(delta);
    } else {
        delta = fields.real("stockDelta", 0.0);
        deltaText = realText(delta);
    }
    // A false result becomes an exception, so the change fails instead of being skipped. For
    // {"id": "p1", "stockDelta": -3} on a product, the DAO gets -3, and if it refuses, the message
    // reads "Stock insuficiente para producto p1 con delta -3".
    if (!((store.database.*daoOf)().*applyDelta)(store.connection, id, delta))
        throw StateError(QStringLiteral("Stock insuficiente para %1 %2 con delta %3")
                             .arg(QLatin1String(what), id, deltaText));
}

void applyProductIngredientOperation(const ReplicaStore& store, const Operation& operation) {
    if (operation.type() == OperationType::delete_) {
        // The entity id of a recipe line is the product and ingredient joined by a bar: "p1|i1"
        // removes ingredient i1 from product p1. An id that does not split into exactly two parts,
        // such as "p1" or "a|b|c", removes nothing.
        const QStringList parts = operation.entityId().split(QLatin1Char('|'));
        if (parts.size() == 2)
            store.database.productsDao().removeIngredientFromProduct(store.connection, parts[0], parts[1]);
    } else if (const Json* data = changeData(operation)) {
        upsertProductIngredient(store, *data);
    }
}

void applyAppSettingOperation(const ReplicaStore& store, const Operation& operation) {
    // The device-local list is checked on both paths, for a delete against the entity id and for a
    // write against the key in the data. Dropping either check would let the server change what
    // this PC keeps for itself.
    const QStringList& local = ClientDatabaseOperations::deviceLocalSettings();
    const AppSettingsDao& settings = store.database.appSettingsDao();
    if (operation.type() == OperationType::delete_) {
        if (!local.contains(operation.entityId()))
            settings.remove(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    const std::optional<QString> key = fields.optionalText("key");
    const std::optional<QString> value = fields.optionalText("value");
    // Both key and value are needed. A change with a key but no value leaves the stored setting as
    // it is, and the entity id is not used in place of a missing key.
    if (key && value && !local.contains(*key))
        settings.set(store.connection, *key, *value);
}

// A link named "<userId>:<areaId>" is every link of that pair; a change with "areaIds" replaces all of a
// user's links, and one in row form (as the server reports its committed links) writes that link by id.
void applyUserAreaOperation(const ReplicaStore& store, const Operation& operation) {
    const UsersDao& users = store.database.usersDao();
    const QString& entityId = operation.entityId();
    if (operation.type() == OperationType::delete_) {
        // Splits at the first colon: "u1:a1" gives user u1 and area a1. Without a colon the whole
        // text is taken as the id of a single link.
        const qsizetype at = entityId.indexOf(QLatin1Char(':'));
        if (at < 0)
            users.deleteUserArea(store.connection, entityId);
        else
            users.deleteUserAreaLinks(store.connection, entityId.left(at), entityId.mid(at + 1));
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    // The user is needed by both forms of the change, so its absence is tested before they part.
    const std::optional<QString> userId = fields.optionalText("userId");
    if (!userId)
        return;
    // Has to be tested before the row form: a map with "areaIds" needs no link id, and
    // upsertUserAreaRow would write nothing for a map without one.
    if (fields.has("areaIds"))
        users.replaceUserAreas(store.connection, *userId, fields.textList("areaIds"));
    else
        upsertUserAreaRow(store, *data);
}

} // namespace

// The result points into the operation's own data, so it must not be kept longer than the
// operation, and data() has to hand out a reference, not a copy. {} gives null, {"id": "x"} gives
// a pointer. An empty array is not filtered out and reaches the rule.
const Json* changeData(const Operation& operation) {
    const std::optional<Json>& data = operation.data();
    if (!data || data->is_null() || (data->is_object() && data->empty()))
        return nullptr;
    return &*data;
}

void applyRule(const ReplicaStore& store, EntityType entity, const Operation& operation) {
    using D = AppDatabase;
    // Short names for the table below; both are references, so nothing is copied.
    const ReplicaStore& s = store;
    const Operation& op = operation;
    // Each entity's rule: the common row shape with the entity's DAO, delete and row reader, or its own.
    switch (entity) {
    // The DAO accessor, delete method and row reader are template arguments fixed at compile time.
    // A new type of the common shape needs only one more case, but the DAO methods named must not
    // be overloaded, as auto could not tell which one is meant.
    case EntityType::product:
        return stockRowRule<&D::productsDao, &ProductsDao::deleteProduct, upsertProduct,
                            &ProductsDao::applyStockDelta, qint64>(s, op, "producto");
    case EntityType::currency:
        return rowRule<&D::currenciesDao, &CurrenciesDao::deleteCurrency, upsertCurrency>(s, op);
    // double keeps fractions, so a delta of -0.25 reaches the ingredient's stock unrounded.
    case EntityType::ingredient:
        return stockRowRule<&D::ingredientsDao, &IngredientsDao::deleteById, upsertIngredient,
                            &IngredientsDao::applyStockDelta, double>(s, op, "ingrediente");
    case EntityType::user:
        return rowRule<&D::usersDao, &UsersDao::deleteUser, upsertUser>(s, op);
    case EntityType::sale:
        return rowRule<&D::salesDao, &SalesDao::deleteSale, upsertSale>(s, op);
    // Sale lines share the DAO of sales but have their own delete and reader, so this case removes
    // or writes one line by its own id.
    case EntityType::saleItem:
        return rowRule<&D::salesDao, &SalesDao::deleteSaleItem, upsertSaleItem>(s, op);
    case EntityType::workingTurn:
        return rowRule<&D::workingTurnsDao, &WorkingTurnsDao::deleteWorkingTurn, upsertWorkingTurn>(s, op);
    case EntityType::customer:
        return rowRule<&D::customersDao, &CustomersDao::deleteCustomer, upsertCustomer>(s, op);
    case EntityType::supplier:
        return rowRule<&D::suppliersDao, &SuppliersDao::deleteSupplier, upsertSupplier>(s, op);
    case EntityType::expense:
        return rowRule<&D::expensesDao, &ExpensesDao::deleteExpense, upsertExpense>(s, op);
    case EntityType::purchase:
        return rowRule<&D::purchasesDao, &PurchasesDao::deletePurchase, upsertPurchase>(s, op);
    case EntityType::purchaseItem:
        return rowRule<&D::purchasesDao, &PurchasesDao::deletePurchaseItem, upsertPurchaseItem>(s, op);
    case EntityType::saleReturn:
        return rowRule<&D::returnsDao, &ReturnsDao::deleteSaleReturn, upsertSaleReturn>(s, op);
    case EntityType::saleReturnItem:
        return rowRule<&D::returnsDao, &ReturnsDao::deleteSaleReturnItem, upsertSaleReturnItem>(s, op);
    case EntityType::stockMovement:
        return rowRule<&D::stockMovementsDao, &StockMovementsDao::deleteMovement, upsertStockMovement>(s, op);
    case EntityType::appSetting:
        return applyAppSettingOperation(s, op);
    case EntityType::area:
        return rowRule<&D::areasDao, &AreasDao::deleteArea, upsertArea>(s, op);
    // Comandas, their items, pre-sales, carts and waste records go to rules declared in
    // replica_rules.h, which receive the whole operation, deletes included.
    case EntityType::comanda:
        return applyComandaOperation(s, op);
    case EntityType::comandaItem:
        return applyComandaItemOperation(s, op);
    case EntityType::userArea:
        return applyUserAreaOperation(s, op);
    case EntityType::preSale:
        return applyPreSaleOperation(s, op);
    case EntityType::merma:
        return applyMermaOperation(s, op);
    case EntityType::expenseCategory:
        return rowRule<&D::expenseCategoriesDao, &ExpenseCategoriesDao::deleteCategory,
                       upsertExpenseCategory>(s, op);
    case EntityType::cartInstance:
        return applyCartInstanceOperation(s, op);
    case EntityType::cartItem:
        return applyCartItemOperation(s, op);
    case EntityType::fixedExpense:
        return rowRule<&D::fixedExpensesDao, &FixedExpensesDao::deleteFixedExpense, upsertFixedExpense>(s,
                                                                                                        op);
    case EntityType::paymentMethod:
        return rowRule<&D::paymentMethodsDao, &PaymentMethodsDao::deletePaymentMethod, upsertPaymentMethod>(
            s, op);
    case EntityType::tax:
        return rowRule<&D::taxesDao, &TaxesDao::deleteTax, upsertTax>(s, op);
    case EntityType::productCategory:
        return rowRule<&D::productCategoriesDao, &ProductCategoriesDao::deleteCategory,
                       upsertProductCategory>(s, op);
    case EntityType::exchangeRate:
        return rowRule<&D::exchangeRatesDao, &ExchangeRatesDao::deleteExchangeRate, upsertExchangeRate>(s,
                                                                                                        op);
    case EntityType::auditLog:
        return rowRule<&D::auditLogsDao, &AuditLogsDao::deleteLog, upsertAuditLogRow>(s, op);
    // The pair of ids in the entity id rules out rowRule here, since its delete passes one id to
    // the DAO.
    case EntityType::productIngredient:
        return applyProductIngredientOperation(s, op);
    }
}

} // namespace brixo::replica
