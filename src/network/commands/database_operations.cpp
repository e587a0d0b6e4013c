/*
 * Applies operations to the database and reports what they changed as new operations that carry
 * the stored rows. execute finds the applier registered for the entity type and runs it.
 * executeAndCollect wraps that call: it captures related rows beforehand where needed, then reads
 * the affected rows back through canonicalOperation and fetchEntityJson. Everything runs on the
 * connection the caller passes, so the reads see writes it has not committed yet. Custom actions
 * bypass the appliers and go to one installed handler.
 */
#include "network/commands/database_operations.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "network/commands/admin_appliers.h"
#include "network/commands/catalog_appliers.h"
#include "network/commands/comanda_appliers.h"
#include "network/commands/entity_json.h"
#include "network/commands/line_rows.h"
#include "network/commands/pos_appliers.h"
#include "network/commands/reference_appliers.h"
#include "network/commands/waste_record_applier.h"

namespace brixo {

namespace {

// An absent row stays nullopt and the writer is not called; canonicalOperation later reads that
// nullopt as a deletion.
template <class Row, class Writer> std::optional<Json> jsonOf(const std::optional<Row>& row, Writer write) {
    return row ? std::optional<Json>(write(*row)) : std::nullopt;
}

// Table is named by the caller and fixes the record type that the writer must accept.
template <class Table, class Writer>
std::optional<Json> readById(Connection& connection, const QString& id, Writer write) {
    return jsonOf(dao::recordById<Table>(connection, id), write);
}

std::optional<Json> readProductIngredient(Connection& connection, const QString& id) {
    // This row is named by two ids joined with a bar: "p1|i7" looks for product p1 and ingredient
    // i7. An id with no bar or with two, such as "p1" or "a|b|c", is treated like a row that does
    // not exist.
    const QStringList parts = id.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto row = dao::selectRecord<ProductIngredientsTable>(
        connection,
        QStringLiteral("SELECT * FROM product_ingredients WHERE product_id = ? AND ingredient_id = ?"),
        {parts[0], parts[1]});
    return row ? std::optional<Json>(productIngredientToJson(*row)) : std::nullopt;
}

std::optional<Json> readUser(Connection& connection, const UsersDao& users, const QString& id) {
    const std::optional<User> user = users.getUserById(connection, id);
    if (!user)
        return std::nullopt;
    QList<BrixoModules> modules;
    // The modules live in permission rows, not in the user's own row, so they are read separately
    // and only once the user is found.
    for (const Permission& permission : users.getModulesForUser(connection, id))
        modules.append(permission.module);
    return userToJson(*user, modules);
}

} // namespace

DatabaseOperations::DatabaseOperations(AppDatabase& database)
    : m_database(database) {
    // The members are already constructed when this body runs, so appliers can be stored in this
    // object although its constructor has not finished.
    registerReferenceAppliers(*this, database);
    registerCatalogAppliers(*this, database);
    registerAdminAppliers(*this, database);
    registerPosAppliers(*this, database);
    registerComandaAppliers(*this, database);
    registerWasteRecordApplier(*this, database);
}

// Replaces any applier set before for the entity, so the last registration wins. The slot is the
// enum's numeric value, the same index that execute uses.
void DatabaseOperations::setApplier(EntityType entity, Applier applier) {
    m_appliers[std::size_t(entity)] = std::move(applier);
}

void DatabaseOperations::setAffectedCapture(AffectedCapture capture) {
    m_affectedCapture = std::move(capture);
}

void DatabaseOperations::setCustomActions(CustomActions actions) {
    m_customActions = std::move(actions);
}

// With no capture installed the result is empty, and executeAndCollect then reports the main row
// alone.
AffectedRows DatabaseOperations::captureAffected(Connection& connection, EntityType entity,
                                                 const QString& id) const {
    return m_affectedCapture ? m_affectedCapture(connection, entity, id) : AffectedRows{};
}

// Returns the main row first, then its former children as deletions, then its relatives as they
// now stand. If the capture lists two children and one relative for a deleted sale, the result
// holds four operations: the sale's deletion, two child deletions and the relative's current
// state.
std::vector<Operation> DatabaseOperations::executeAndCollect(Connection& connection,
                                                             const Operation& operation,
                                                             const ActingUserContext& actingUser) const {
    const EntityType entity = entityTypeFromName(operation.entityType());
    const bool deleting = operation.type() == OperationType::delete_;
    const bool mermaUpdate = entity == EntityType::merma && operation.type() == OperationType::update;
    const QString& id = operation.entityId();
    // Has to precede execute, because after a delete the rows that link the children and relatives
    // may be gone. A merma update is captured too, as its sets of children and relatives can
    // differ before and after.
    const AffectedRows before =
        deleting || mermaUpdate ? captureAffected(connection, entity, id) : AffectedRows{};
    // A line named by its natural key is reported under its row id, read before a delete removes it.
    const std::optional<QString> storedBefore = storedLineId(connection, entity, id);

    execute(connection, operation, actingUser);

    const std::optional<QString> storedAfter = deleting ? std::nullopt : storedLineId(connection, entity, id);
    // The id found after the write wins, then the one found before it, then the id as given. A new
    // line sent under its natural key has only the first; a deleted line has only the second.
    const QString canonicalId = storedAfter.value_or(storedBefore.value_or(id));
    // One time is shared by all operations of this batch.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<Operation> result{canonicalOperation(connection, entity, canonicalId, deleting, true, now)};
    // Old children are reported as deleted without looking them up. In a merma update this must
    // come before the current children are added below, so that a child whose id appears in both
    // captures ends up present for whoever applies the list in order.
    for (const auto& [kind, childId] : before.children)
        result.push_back(canonicalOperation(connection, kind, childId, true, true, now));
    // Relatives are read back rather than presumed to exist: one that is gone comes out as a
    // deletion. Their images are left out, unlike those of the main row.
    for (const auto& [kind, relativeId] : before.relatives)
        result.push_back(canonicalOperation(connection, kind, relativeId, false, false, now));
    if (mermaUpdate) {
        // A second capture finds rows that the update has newly tied to the merma. Repeats are
        // kept: with relative A before and A and B after, the list holds A twice and B once, both
        // copies of A showing the same stored row.
        const AffectedRows after = captureAffected(connection, entity, id);
        for (const auto& [kind, relativeId] : after.relatives)
            result.push_back(canonicalOperation(connection, kind, relativeId, false, false, now));
        for (const auto& [kind, childId] : after.children)
            result.push_back(canonicalOperation(connection, kind, childId, false, false, now));
    }
    return result;
}

void DatabaseOperations::execute(Connection& connection, const Operation& operation,
                                 const ActingUserContext& actingUser) const {
    const EntityType entity = entityTypeFromName(operation.entityType());
    const Applier& applier = m_appliers[std::size_t(entity)];
    // Checked before the call, since invoking an empty std::function would throw
    // std::bad_function_call without naming the entity.
    if (!applier)
        throw UnsupportedError(QStringLiteral("No applier for entity type: ") + toName(entity));
    applier(connection, operation, actingUser);
}

std::pair<CustomCommandResult, std::vector<Operation>>
DatabaseOperations::executeCustomAndCollect(Connection& connection, const QString& customAction,
                                            const std::optional<Json>& data,
                                            const std::optional<QString>& entityId, const QString& entityType,
                                            const ActingUserContext& actingUser) const {
    // Until setCustomActions installs a handler, every custom action is answered as unknown.
    if (!m_customActions)
        throw UnsupportedError(QStringLiteral("Unknown custom action: ") + customAction);
    return m_customActions(connection, customAction, data, entityId, entityType, actingUser);
}

// Describes a row as the database holds it now, under a newly generated operation id, whatever
// kind of write led to it.
Operation DatabaseOperations::canonicalOperation(Connection& connection, EntityType entity, const QString& id,
                                                 bool deleted, bool includeImages,
                                                 const QDateTime& timestamp) const {
    std::optional<Json> row = deleted ? std::nullopt : fetchEntityJson(connection, entity, id, includeImages);
    // The type follows from whether a row was found, so a create is reported as an update, and an
    // update whose row cannot be found becomes a deletion without data.
    const OperationType type = row ? OperationType::update : OperationType::delete_;
    return {generateCanonicalOperationId(), type, toName(entity), id, std::move(row), timestamp};
}

std::optional<Json> DatabaseOperations::fetchEntityJson(Connection& connection, EntityType entity,
                                                        const QString& id, bool includeImages) const {
    Connection& c = connection;
    // There is no default case, so a compiler that checks enum switches can warn when a new entity
    // type has no branch here.
    switch (entity) {
    case EntityType::product:
        // includeImages has an effect only for products and ingredients; the other branches ignore
        // it.
        return readById<ProductsTable>(c, id,
                                       [&](const Product& row) { return productToJson(row, includeImages); });
    case EntityType::currency:
        return readById<CurrenciesTable>(c, id, currencyToJson);
    case EntityType::ingredient:
        return readById<IngredientsTable>(
            c, id, [&](const Ingredient& row) { return ingredientToJson(row, includeImages); });
    case EntityType::user:
        return readUser(c, m_database.usersDao(), id);
    case EntityType::sale:
        return readById<SalesTable>(c, id, saleToJson);
    case EntityType::saleItem:
        return readById<SaleItemsTable>(c, id, saleItemToJson);
    case EntityType::workingTurn:
        return readById<WorkingTurnsTable>(c, id, workingTurnToJson);
    case EntityType::customer:
        return readById<CustomersTable>(c, id, customerToJson);
    case EntityType::supplier:
        return readById<SuppliersTable>(c, id, supplierToJson);
    case EntityType::expense:
        return readById<ExpensesTable>(c, id, expenseToJson);
    case EntityType::purchase:
        return readById<PurchasesTable>(c, id, purchaseToJson);
    case EntityType::purchaseItem:
        return readById<PurchaseItemsTable>(c, id, purchaseItemToJson);
    case EntityType::saleReturn:
        return readById<SaleReturnsTable>(c, id, saleReturnToJson);
    case EntityType::saleReturnItem:
        return readById<SaleReturnItemsTable>(c, id, saleReturnItemToJson);
    case EntityType::stockMovement:
        return readById<StockMovementsTable>(c, id, stockMovementToJson);
    case EntityType::appSetting: {
        // A setting's id is its key, and the DAO returns just the value, so the JSON is put
        // together from the two.
        const std::optional<QString> value = m_database.appSettingsDao().get(c, id);
        return value ? std::optional<Json>(appSettingToJson(id, *value)) : std::nullopt;
    }
    case EntityType::area:
        return readById<AreasTable>(c, id, areaToJson);
    case EntityType::comanda:
        return readById<ComandasTable>(c, id, comandaToJson);
    case EntityType::comandaItem:
        // Uses its own lookup instead of readById, as cartItem does; both are line rows.
        return jsonOf(comandaItemById(c, id), comandaItemToJson);
    case EntityType::userArea:
        return readById<UserAreasTable>(c, id, userAreaToJson);
    case EntityType::preSale:
        return readById<PreSalesTable>(c, id, preSaleToJson);
    case EntityType::merma:
        return readById<MermasTable>(c, id, mermaToJson);
    case EntityType::expenseCategory:
        return readById<ExpenseCategoriesTable>(c, id, expenseCategoryToJson);
    case EntityType::cartInstance:
        return readById<CartInstancesTable>(c, id, cartInstanceToJson);
    case EntityType::cartItem:
        return jsonOf(cartLineById(c, id), cartItemToJson);
    case EntityType::fixedExpense:
        return readById<FixedExpensesTable>(c, id, fixedExpenseToJson);
    case EntityType::paymentMethod:
        return readById<PaymentMethodsTable>(c, id, paymentMethodToJson);
    case EntityType::tax:
        return readById<TaxesTable>(c, id, taxToJson);
    case EntityType::productCategory:
        return readById<ProductCategoriesTable>(c, id, productCategoryToJson);
    case EntityType::exchangeRate:
        return readById<ExchangeRatesTable>(c, id, exchangeRateToJson);
    case EntityType::auditLog:
        return readById<AuditLogsTable>(c, id, auditLogToJson);
    case EntityType::productIngredient:
        // The id holds two keys, so the single-id lookup of readById does not fit.
        return readProductIngredient(c, id);
    }
    // Reached only by a value outside the enumerators listed above; canonicalOperation would turn
    // it into a deletion.
    return std::nullopt;
}

} // namespace brixo
