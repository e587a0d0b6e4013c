#include "network/replica/replica_rules.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/operation.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/replica/client_database_operations.h"

namespace brixo::replica {

namespace {

using RowReader = void (*)(const ReplicaStore&, const Json&);

// The common shape: a delete by the entity id, needing no data; a create or update is the row reader's.
template <class Delete>
void rowRule(const ReplicaStore& store, const Operation& operation, Delete remove, RowReader upsert) {
    if (operation.type() == OperationType::delete_)
        remove(store.connection, operation.entityId());
    else if (const Json* data = changeData(operation))
        upsert(store, *data);
}

// The row a "stockDelta" change moves: its "id", else the operation's entity id. The server reports its
// relative stock changes this way, without the row.
QString stockTarget(const OperationData& fields, const Operation& operation) {
    return fields.optionalText("id").value_or(operation.entityId());
}

void applyProductOperation(const ReplicaStore& store, const Operation& operation) {
    const ProductsDao& products = store.database.productsDao();
    if (operation.type() == OperationType::delete_) {
        products.deleteProduct(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    if (!fields.has("stockDelta")) {
        upsertProduct(store, *data);
        return;
    }
    const QString id = stockTarget(fields, operation);
    const qint64 delta = fields.integer("stockDelta", 0);
    if (!products.applyStockDelta(store.connection, id, delta))
        throw StateError(QStringLiteral("Stock insuficiente para producto %1 con delta %2")
                             .arg(id, QString::number(delta)));
}

void applyIngredientOperation(const ReplicaStore& store, const Operation& operation) {
    const IngredientsDao& ingredients = store.database.ingredientsDao();
    if (operation.type() == OperationType::delete_) {
        ingredients.deleteById(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    if (!fields.has("stockDelta")) {
        upsertIngredient(store, *data);
        return;
    }
    const QString id = stockTarget(fields, operation);
    const double delta = fields.real("stockDelta", 0.0);
    if (!ingredients.applyStockDelta(store.connection, id, delta))
        throw StateError(
            QStringLiteral("Stock insuficiente para ingrediente %1 con delta %2").arg(id, realText(delta)));
}

void applyProductIngredientOperation(const ReplicaStore& store, const Operation& operation) {
    if (operation.type() == OperationType::delete_) {
        const QStringList parts = operation.entityId().split(QLatin1Char('|'));
        if (parts.size() == 2)
            store.database.productsDao().removeIngredientFromProduct(store.connection, parts[0], parts[1]);
    } else if (const Json* data = changeData(operation)) {
        upsertProductIngredient(store, *data);
    }
}

void applyAppSettingOperation(const ReplicaStore& store, const Operation& operation) {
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
    if (key && value && !local.contains(*key))
        settings.set(store.connection, *key, *value);
}

// A link named "<userId>:<areaId>" is every link of that pair; a change with "areaIds" replaces all of a
// user's links, and one in row form (as the server reports its committed links) writes that link by id.
void applyUserAreaOperation(const ReplicaStore& store, const Operation& operation) {
    const UsersDao& users = store.database.usersDao();
    const QString& entityId = operation.entityId();
    if (operation.type() == OperationType::delete_) {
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
    const std::optional<QString> userId = fields.optionalText("userId");
    if (!userId)
        return;
    if (fields.has("areaIds"))
        users.replaceUserAreas(store.connection, *userId, fields.textList("areaIds"));
    else
        upsertUserAreaRow(store, *data);
}

template <class Dao, class Result>
auto deleteWith(const Dao& dao, Result (Dao::*remove)(Connection&, const QString&) const) {
    return [&dao, remove](Connection& connection, const QString& id) { (dao.*remove)(connection, id); };
}

} // namespace

const Json* changeData(const Operation& operation) {
    const std::optional<Json>& data = operation.data();
    if (!data || data->is_null() || (data->is_object() && data->empty()))
        return nullptr;
    return &*data;
}

void applyRule(const ReplicaStore& store, EntityType entity, const Operation& operation) {
    AppDatabase& db = store.database;
    const ReplicaStore& s = store;
    const Operation& op = operation;
    switch (entity) {
    case EntityType::product:
        return applyProductOperation(s, op);
    case EntityType::currency:
        return rowRule(s, op, deleteWith(db.currenciesDao(), &CurrenciesDao::deleteCurrency), upsertCurrency);
    case EntityType::ingredient:
        return applyIngredientOperation(s, op);
    case EntityType::user:
        return rowRule(s, op, deleteWith(db.usersDao(), &UsersDao::deleteUser), upsertUser);
    case EntityType::sale:
        return rowRule(s, op, deleteWith(db.salesDao(), &SalesDao::deleteSale), upsertSale);
    case EntityType::saleItem:
        return rowRule(s, op, deleteWith(db.salesDao(), &SalesDao::deleteSaleItem), upsertSaleItem);
    case EntityType::workingTurn:
        return rowRule(s, op, deleteWith(db.workingTurnsDao(), &WorkingTurnsDao::deleteWorkingTurn),
                       upsertWorkingTurn);
    case EntityType::customer:
        return rowRule(s, op, deleteWith(db.customersDao(), &CustomersDao::deleteCustomer), upsertCustomer);
    case EntityType::supplier:
        return rowRule(s, op, deleteWith(db.suppliersDao(), &SuppliersDao::deleteSupplier), upsertSupplier);
    case EntityType::expense:
        return rowRule(s, op, deleteWith(db.expensesDao(), &ExpensesDao::deleteExpense), upsertExpense);
    case EntityType::purchase:
        return rowRule(s, op, deleteWith(db.purchasesDao(), &PurchasesDao::deletePurchase), upsertPurchase);
    case EntityType::purchaseItem:
        return rowRule(s, op, deleteWith(db.purchasesDao(), &PurchasesDao::deletePurchaseItem),
                       upsertPurchaseItem);
    case EntityType::saleReturn:
        return rowRule(s, op, deleteWith(db.returnsDao(), &ReturnsDao::deleteSaleReturn), upsertSaleReturn);
    case EntityType::saleReturnItem:
        return rowRule(s, op, deleteWith(db.returnsDao(), &ReturnsDao::deleteSaleReturnItem),
                       upsertSaleReturnItem);
    case EntityType::stockMovement:
        return rowRule(s, op, deleteWith(db.stockMovementsDao(), &StockMovementsDao::deleteMovement),
                       upsertStockMovement);
    case EntityType::appSetting:
        return applyAppSettingOperation(s, op);
    case EntityType::area:
        return rowRule(s, op, deleteWith(db.areasDao(), &AreasDao::deleteArea), upsertArea);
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
        return rowRule(s, op, deleteWith(db.expenseCategoriesDao(), &ExpenseCategoriesDao::deleteCategory),
                       upsertExpenseCategory);
    case EntityType::cartInstance:
        return applyCartInstanceOperation(s, op);
    case EntityType::cartItem:
        return applyCartItemOperation(s, op);
    case EntityType::fixedExpense:
        return rowRule(s, op, deleteWith(db.fixedExpensesDao(), &FixedExpensesDao::deleteFixedExpense),
                       upsertFixedExpense);
    case EntityType::paymentMethod:
        return rowRule(s, op, deleteWith(db.paymentMethodsDao(), &PaymentMethodsDao::deletePaymentMethod),
                       upsertPaymentMethod);
    case EntityType::tax:
        return rowRule(s, op, deleteWith(db.taxesDao(), &TaxesDao::deleteTax), upsertTax);
    case EntityType::productCategory:
        return rowRule(s, op, deleteWith(db.productCategoriesDao(), &ProductCategoriesDao::deleteCategory),
                       upsertProductCategory);
    case EntityType::exchangeRate:
        return rowRule(s, op, deleteWith(db.exchangeRatesDao(), &ExchangeRatesDao::deleteExchangeRate),
                       upsertExchangeRate);
    case EntityType::auditLog:
        return rowRule(s, op, deleteWith(db.auditLogsDao(), &AuditLogsDao::deleteLog), upsertAuditLogRow);
    case EntityType::productIngredient:
        return applyProductIngredientOperation(s, op);
    }
}

} // namespace brixo::replica
