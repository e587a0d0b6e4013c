/*
 * Builds the deferred steps that record a data write twice, once as an audit entry and once as an
 * operation handed to the recorder. Calling a method records nothing; it returns a closure that
 * does the work when it is run with a CaptureRecorder. Plain creates, updates and deletes go
 * through two shared builders, whose closures hold all they need from the moment of the call. The
 * user and turn-opening closures instead read stored rows through the recorder's connection when
 * they run. In each closure the audit entry comes before the operation.
 */
#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "network/commands/entity_json.h"
#include "network/interceptor/capture_texts.h"
#include "network/interceptor/sync_interceptor.h"

#include <initializer_list>

namespace brixo {

namespace {

// Starts from Json::object(), so an empty list still gives an object and not null. Entries are
// assigned in order, so a key listed twice keeps its last value. The elements of an
// initializer_list are const, so the values are copied, not moved.
Json objectOf(std::initializer_list<std::pair<const char*, Json>> entries) {
    Json data = Json::object();
    for (const auto& [key, value] : entries)
        data[key] = value;
    return data;
}

// toStdString encodes as UTF-8, so accented text such as a cancellation reason keeps its
// characters.
Json textJson(const QString& text) {
    return text.toStdString();
}

// Absent text becomes JSON null, while text that is present but empty stays an empty string. The
// status update below relies on that null to send a cleared dependency.
Json textJson(const std::optional<QString>& text) {
    return text ? textJson(*text) : Json();
}

QString categoryAmount(const QString& category, double amount) {
    return category + QStringLiteral(": ") + twoDecimalsText(amount);
}

// The product fields that are routed; a field added to productToJson does not travel until its key
// is listed here. Create and update share the list, so both send the same shape. The array behind
// a namespace-scope initializer_list lives as long as the list itself, so later calls can keep
// reading it.
const std::initializer_list<const char*> productKeys{
    "id",     "name",   "code",   "unitaryPriceBuy", "unitaryPriceSell", "stock", "stockMin", "description",
    "active", "images", "areaId", "taxId",           "categoryId"};
const std::initializer_list<const char*> ingredientKeys{
    "id", "name", "code", "unitaryPriceBuy", "stock", "stockMin", "description", "unit", "images"};

} // namespace

// The parameters are taken by value and moved into the closure, which therefore owns its type, id,
// payload and details and may run after the caller's row is gone. The payload is the row as it was
// at the call; a change made to the row between the call and the run is not picked up.
Capture SyncInterceptor::upsertCapture(QString entityType, QString entityId, Json data, bool isUpdate,
                                       std::optional<QString> details) const {
    return [entityType = std::move(entityType), entityId = std::move(entityId), data = std::move(data),
            isUpdate, details = std::move(details)](CaptureRecorder& recorder) {
        // One flag picks both the audit action and the operation type, so the two records cannot
        // disagree on create or update.
        recorder.logAudit(isUpdate ? AuditAction::update : AuditAction::create, entityId, entityType,
                          details);
        recorder.route(capturedOperation(isUpdate ? OperationType::update : OperationType::create, entityType,
                                         entityId, data));
    };
}

// Needs only the type and the id, as the operation is built without a payload. No row is read, so
// it makes no difference whether the row still exists when the closure runs.
Capture SyncInterceptor::deleteCapture(QString entityType, QString entityId,
                                       std::optional<QString> details) const {
    return [entityType = std::move(entityType), entityId = std::move(entityId),
            details = std::move(details)](CaptureRecorder& recorder) {
        recorder.logAudit(AuditAction::delete_, entityId, entityType, details);
        recorder.route(capturedOperation(OperationType::delete_, entityType, entityId));
    };
}

Capture SyncInterceptor::syncCurrency(const Currency& row, bool isUpdate) const {
    // The details join code and name: code "EUR" with name "Euro" gives "EUR - Euro".
    return upsertCapture(QStringLiteral("currency"), row.id, currencyToJson(row), isUpdate,
                         row.code + QStringLiteral(" - ") + row.name);
}

Capture SyncInterceptor::syncCustomer(const Customer& row, bool isUpdate) const {
    // Only the keys named here are routed; any other field that customerToJson writes stays out of
    // the payload.
    return upsertCapture(QStringLiteral("customer"), row.id,
                         pickKeys(customerToJson(row), {"id", "name", "phone", "email", "address", "notes",
                                                    "defaultDiscountType", "defaultDiscountValue"}),
                         isUpdate, row.name);
}

Capture SyncInterceptor::syncExpense(const Expense& row, bool isUpdate) const {
    // The row's JSON is passed on whole, with no key selection, so a field added to expenseToJson
    // is routed without a change here.
    return upsertCapture(QStringLiteral("expense"), row.id, expenseToJson(row), isUpdate,
                         categoryAmount(row.category, row.amount));
}

Capture SyncInterceptor::syncExpenseCategory(const ExpenseCategory& row, bool isUpdate) const {
    return upsertCapture(QStringLiteral("expenseCategory"), row.id, expenseCategoryToJson(row), isUpdate,
                         row.name);
}

Capture SyncInterceptor::syncFixedExpense(const FixedExpense& row, bool isUpdate) const {
    return upsertCapture(QStringLiteral("fixedExpense"), row.id, fixedExpenseToJson(row), isUpdate,
                         categoryAmount(row.category, row.amount));
}

Capture SyncInterceptor::syncProductCategory(const ProductCategory& row, bool isUpdate) const {
    return upsertCapture(QStringLiteral("productCategory"), row.id, productCategoryToJson(row), isUpdate,
                         row.name);
}

Capture SyncInterceptor::syncSupplier(const Supplier& row, bool isUpdate) const {
    return upsertCapture(
        QStringLiteral("supplier"), row.id,
        pickKeys(supplierToJson(row), {"id", "name", "contact", "phone", "email", "address", "notes"}), isUpdate,
        row.name);
}

Capture SyncInterceptor::syncTax(const Tax& row, bool isUpdate) const {
    // The rate enters the details without scaling, so it is expected as a percentage: name "IVA"
    // with rate 21 reads "IVA - 21%".
    return upsertCapture(
        QStringLiteral("tax"), row.id,
        pickKeys(taxToJson(row), {"id", "name", "rate", "isActive", "startDate", "endDate", "note"}), isUpdate,
        row.name + QStringLiteral(" - ") + realNumberText(row.rate) + QStringLiteral("%"));
}

// The stored row and modules: the row handed in may carry the plain password of a create.
Capture SyncInterceptor::syncUser(const User& row, bool isUpdate) const {
    // The lookup waits until the closure runs, since the modules come from stored permissions and
    // not from the row.
    return [row, isUpdate](CaptureRecorder& recorder) {
        const UsersDao& users = recorder.database().usersDao();
        // Falls back to the row handed in when no stored user has this id, so a missing user does
        // not throw here, unlike a missing turn in syncWorkingTurnOpen.
        const User stored = users.getUserById(recorder.connection(), row.id).value_or(row);
        QList<BrixoModules> modules;
        for (const Permission& permission : users.getModulesForUser(recorder.connection(), row.id))
            modules.append(permission.module);
        // The key list is what keeps a password out of the payload, in the fallback case too. Do
        // not replace it with the whole userToJson result.
        const Json data = pickKeys(userToJson(stored, modules), {"id", "name", "role", "avatarPath", "modules"});
        const QString user = QStringLiteral("user");
        recorder.logAudit(isUpdate ? AuditAction::update : AuditAction::create, stored.id, user, stored.name);
        recorder.route(capturedOperation(isUpdate ? OperationType::update : OperationType::create, user,
                                         stored.id, data));
    };
}

Capture SyncInterceptor::syncIngredientCreate(const Ingredient& row) const {
    // Differs from syncIngredientUpdate only in the false flag, which makes both records a create.
    return upsertCapture(QStringLiteral("ingredient"), row.id, pickKeys(ingredientToJson(row), ingredientKeys),
                         false, row.name);
}

Capture SyncInterceptor::syncIngredientUpdate(const Ingredient& row) const {
    return upsertCapture(QStringLiteral("ingredient"), row.id, pickKeys(ingredientToJson(row), ingredientKeys),
                         true, row.name);
}

Capture SyncInterceptor::syncProductCreate(const Product& row) const {
    return upsertCapture(QStringLiteral("product"), row.id, pickKeys(productToJson(row), productKeys), false,
                         row.name);
}

Capture SyncInterceptor::syncProductUpdate(const Product& row) const {
    // The key list includes stock, so this sends the row's absolute value, whereas
    // syncProductStockDelta sends a change.
    return upsertCapture(QStringLiteral("product"), row.id, pickKeys(productToJson(row), productKeys), true,
                         row.name);
}

Capture SyncInterceptor::syncWorkingTurnOpen(const QString& turnId) const {
    return [turnId](CaptureRecorder& recorder) {
        // Read when the closure runs, because the caller gives only the id while the details and
        // the payload need the row. A missing turn throws before anything is logged or routed.
        const auto turn = dao::recordById<WorkingTurnsTable>(recorder.connection(), turnId);
        if (!turn)
            throw PlainError(QStringLiteral("Turno no encontrado: ") + turnId);
        const QString entity = QStringLiteral("workingTurn");
        recorder.logAudit(AuditAction::openWorkingTurn, turn->id, entity,
                          QStringLiteral("Efectivo inicial: ") + twoDecimalsText(turn->initialCash));
        recorder.route(capturedOperation(OperationType::create, entity, turn->id, workingTurnToJson(*turn)));
    };
}

Capture SyncInterceptor::syncComandaPriorityUpdate(const QString& comandaId, int priority) const {
    // A partial payload: priority 2 on comanda "c1" routes just id "c1" and priority 2, and the
    // audit text reads "Prioridad: 2".
    Json data = objectOf({{"id", textJson(comandaId)}, {"priority", priority}});
    return [comandaId, data = std::move(data), priority](CaptureRecorder& recorder) {
        const QString entity = QStringLiteral("comanda");
        recorder.logAudit(AuditAction::comandaUpdate, comandaId, entity,
                          QStringLiteral("Prioridad: ") + QString::number(priority));
        recorder.route(capturedOperation(OperationType::update, entity, comandaId, data));
    };
}

Capture SyncInterceptor::syncComandaStatusUpdate(const QString& comandaId, ComandaStatus status,
                                                 const std::optional<QString>& dependsOnProductId,
                                                 bool updateDependency) const {
    Json data = objectOf({{"id", textJson(comandaId)}, {"status", textJson(toName(status))}});
    // Keeps three cases apart: with the flag false the key is absent, with the flag true and no
    // product it is null, and with a product it holds that id. Always writing the key would make a
    // plain status change look like a cleared dependency.
    if (updateDependency)
        data["dependsOnProductId"] = textJson(dependsOnProductId);
    return [comandaId, data, status](CaptureRecorder& recorder) {
        const QString entity = QStringLiteral("comanda");
        recorder.logAudit(AuditAction::comandaUpdate, comandaId, entity,
                          QStringLiteral("Nuevo estado: ") + toName(status));
        recorder.route(capturedOperation(OperationType::update, entity, comandaId, data));
    };
}

Capture SyncInterceptor::syncComandaCancel(const QString& comandaId, const QString& reason) const {
    // A cancel is routed as an update that sets the status and the reason, not as a delete. Only
    // the audit action marks it as a cancel.
    const Json data = objectOf({{"id", textJson(comandaId)},
                                {"status", textJson(toName(ComandaStatus::cancelado))},
                                {"cancellationReason", textJson(reason)}});
    return [comandaId, data, reason](CaptureRecorder& recorder) {
        const QString entity = QStringLiteral("comanda");
        recorder.logAudit(AuditAction::comandaCancel, comandaId, entity, reason);
        recorder.route(capturedOperation(OperationType::update, entity, comandaId, data));
    };
}

Capture SyncInterceptor::syncCurrencyDelete(const QString& id) const {
    // The type string must stay equal to the one in syncCurrency, since a delete names its row by
    // type and id alone.
    return deleteCapture(QStringLiteral("currency"), id);
}

Capture SyncInterceptor::syncCustomerDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("customer"), id);
}

Capture SyncInterceptor::syncExpenseDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("expense"), id);
}

Capture SyncInterceptor::syncExpenseCategoryDelete(const QString& id, const QString& name) const {
    // The caller supplies the name, which becomes the audit details; the closure does not look it
    // up.
    return deleteCapture(QStringLiteral("expenseCategory"), id, name);
}

Capture SyncInterceptor::syncFixedExpenseDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("fixedExpense"), id);
}

Capture SyncInterceptor::syncMermaDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("merma"), id);
}

Capture SyncInterceptor::syncProductCategoryDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("productCategory"), id);
}

Capture SyncInterceptor::syncPurchaseDelete(const QString& id) const {
    // Routes one operation for the purchase itself. No line deletes and no stock deltas are sent
    // from here.
    return deleteCapture(QStringLiteral("purchase"), id);
}

Capture SyncInterceptor::syncSaleReturnDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("saleReturn"), id);
}

Capture SyncInterceptor::syncSaleDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("sale"), id);
}

Capture SyncInterceptor::syncSupplierDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("supplier"), id);
}

Capture SyncInterceptor::syncTaxDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("tax"), id);
}

Capture SyncInterceptor::syncUserDelete(const QString& id) const {
    return deleteCapture(QStringLiteral("user"), id);
}

} // namespace brixo
