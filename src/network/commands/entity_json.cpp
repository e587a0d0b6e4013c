/*
 * Turns one stored record into the JSON object that sync carries, with a function for each record
 * type. A function chains add() calls on a temporary EntityObject, each add() passes its field
 * through the entityValue overload for that type, and take() hands the collected fields over as
 * one Json. The order of the calls is therefore the order of the keys in the text. Keys are
 * spelled out by hand, so a member added to a record stays out of its JSON until a line is added
 * here. Values are written as the row holds them: nothing is checked, totalled or looked up, and
 * the functions keep no state between calls.
 */
#include "network/commands/entity_json.h"

#include "data/records/app_setting.h"
#include "data/records/area.h"
#include "data/records/audit_log.h"
#include "data/records/cart_instance.h"
#include "data/records/cart_item.h"
#include "data/records/comanda.h"
#include "data/records/comanda_item.h"
#include "data/records/currency.h"
#include "data/records/customer.h"
#include "data/records/exchange_rate.h"
#include "data/records/expense.h"
#include "data/records/expense_category.h"
#include "data/records/fixed_expense.h"
#include "data/records/ingredient.h"
#include "data/records/merma.h"
#include "data/records/payment_method.h"
#include "data/records/pre_sale.h"
#include "data/records/product.h"
#include "data/records/product_category.h"
#include "data/records/product_ingredient.h"
#include "data/records/purchase.h"
#include "data/records/purchase_item.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"
#include "data/records/sale_return.h"
#include "data/records/sale_return_item.h"
#include "data/records/stock_movement.h"
#include "data/records/supplier.h"
#include "data/records/tax.h"
#include "data/records/user.h"
#include "data/records/user_area.h"
#include "data/records/working_turn.h"
#include "network/commands/sync_date.h"

namespace brixo {

namespace {

// Values as the record JSON writes them, except dates, which the sync form writes as local ISO text.
template <class T> Json entityValue(const T& value) {
    // Takes every field type without an overload of its own below, so toJsonValue has to accept
    // that type. An optional of anything but QDateTime also comes here, since the template matches
    // it exactly.
    return toJsonValue(value);
}

// For a value that is already JSON, such as the module names in userToJson: it goes in as a copy,
// unchanged. A plain function wins over the template when both match exactly, while other types
// still prefer the template to a conversion into Json.
Json entityValue(const Json& value) {
    return value;
}

// The overloads for dates must stay above EntityObject. QDateTime lives outside this namespace, so
// a call from the add() template finds only what was declared before it; moved below, this
// overload would be passed over and the date would go to the template.
Json entityValue(const QDateTime& value) {
    return syncDateJson(value);
}

// Needed beside the plain date: an optional date would not convert to QDateTime but match the
// template exactly, and so miss the sync form.
Json entityValue(const std::optional<QDateTime>& value) {
    return syncDateJson(value);
}

// Each builder names every key once, so a field goes straight to the end of the object, without the
// search for an existing key that operator[] makes; the room for a usual row is taken at once.
class EntityObject {
public:
    // Sixteen is a starting size and no limit. A product with images adds 15 fields and fits,
    // while a sale adds 20, so its storage is reallocated on the way.
    EntityObject() { m_fields.reserve(16); }

    // Appends without looking at the value, so an empty optional still gets its key. Nothing
    // catches a key added twice: the object would hold both entries and a lookup would find the
    // first. The returned reference is to a temporary in the chains below, so it must not be kept
    // beyond the statement.
    template <class T> EntityObject& add(const char* key, const T& value) {
        m_fields.emplace_back(key, entityValue(value));
        return *this;
    }

    // With the flag off the builder comes back untouched and no key appears. With it on the key
    // appears even when the optional holds no images, so a reader can tell "not sent" from "none
    // stored".
    EntityObject& addImages(bool includeImages, const std::optional<QList<QByteArray>>& images) {
        return includeImages ? add("images", images) : *this;
    }

    // Ends the chain. The swap hands the whole field list to the new object without copying a key
    // or value, and leaves the builder empty, so a second call would return an object with no
    // fields. The Json must be made as an object first: get_ref throws on a null value.
    [[nodiscard]] Json take() {
        Json object(Json::value_t::object);
        object.get_ref<Json::object_t&>().swap(m_fields);
        return object;
    }

private:
    // The same container type that Json keeps inside an object, which is what lets take() swap it
    // in.
    Json::object_t m_fields;
};

// Fits a record type that has these five members. A key changed here changes for both expense and
// product categories; one that needs a key of its own has to leave this helper.
template <class Category> Json categoryToJson(const Category& row) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("iconCode", row.iconCode)
        .add("colorValue", row.colorValue)
        .add("createdAt", row.createdAt)
        .take();
}

} // namespace

// With images the object has 15 keys, and "images" stands between "active" and "areaId"; without
// them it has 14 and "areaId" follows "active" directly.
Json productToJson(const Product& row, bool includeImages) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("code", row.code)
        .add("unitaryPriceBuy", row.unitaryPriceBuy)
        .add("unitaryPriceSell", row.unitaryPriceSell)
        .add("stock", row.stock)
        .add("stockMin", row.stockMin)
        .add("description", row.description)
        .add("active", row.active)
        .addImages(includeImages, row.images)
        .add("areaId", row.areaId)
        .add("taxId", row.taxId)
        .add("categoryId", row.categoryId)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json currencyToJson(const Currency& row) {
    return EntityObject()
        .add("id", row.id)
        .add("code", row.code)
        .add("name", row.name)
        .add("exchangeRate", row.exchangeRate)
        .add("symbol", row.symbol)
        .add("isBase", row.isBase)
        .take();
}

// Images are handled as for a product, here between "unit" and "createdAt".
Json ingredientToJson(const Ingredient& row, bool includeImages) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("code", row.code)
        .add("unitaryPriceBuy", row.unitaryPriceBuy)
        .add("stock", row.stock)
        .add("stockMin", row.stockMin)
        .add("description", row.description)
        .add("unit", row.unit)
        .addImages(includeImages, row.images)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

// Only the sale's own row: its items travel as separate objects that point back through "saleId".
// The amounts are not recomputed, so "total" and "returnedTotal" are as good as what was stored,
// and "total" is not reduced by the returns.
Json saleToJson(const Sale& row) {
    return EntityObject()
        .add("id", row.id)
        .add("subtotal", row.subtotal)
        .add("discount", row.discount)
        .add("discountType", row.discountType)
        .add("discountValue", row.discountValue)
        .add("taxRate", row.taxRate)
        .add("taxAmount", row.taxAmount)
        .add("taxBreakdown", row.taxBreakdown)
        .add("total", row.total)
        .add("paymentMethod", row.paymentMethod)
        .add("amountPaid", row.amountPaid)
        .add("change", row.change)
        .add("evidence", row.evidence)
        .add("createdAt", row.createdAt)
        .add("workingTurnId", row.workingTurnId)
        .add("currencyId", row.currencyId)
        .add("exchangeRate", row.exchangeRate)
        .add("customerId", row.customerId)
        .add("servedByUserId", row.servedByUserId)
        .add("returnedTotal", row.returnedTotal)
        .take();
}

// "quantity" and "returnedQuantity" go out side by side; a reader who wants what is left must
// subtract.
Json saleItemToJson(const SaleItem& row) {
    return EntityObject()
        .add("id", row.id)
        .add("saleId", row.saleId)
        .add("productId", row.productId)
        .add("quantity", row.quantity)
        .add("price", row.price)
        .add("total", row.total)
        .add("discountType", row.discountType)
        .add("discountValue", row.discountValue)
        .add("discountAmount", row.discountAmount)
        .add("returnedQuantity", row.returnedQuantity)
        .take();
}

// There is no "createdAt" here: the dates of this row are "startTime" and "endTime".
Json workingTurnToJson(const WorkingTurn& row) {
    return EntityObject()
        .add("id", row.id)
        .add("openedByUserId", row.openedByUserId)
        .add("closedByUserId", row.closedByUserId)
        .add("startTime", row.startTime)
        .add("endTime", row.endTime)
        .add("initialCash", row.initialCash)
        .add("accumulatedSales", row.accumulatedSales)
        .add("declaredCash", row.declaredCash)
        .add("notes", row.notes)
        .take();
}

Json customerToJson(const Customer& row) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("phone", row.phone)
        .add("email", row.email)
        .add("address", row.address)
        .add("notes", row.notes)
        .add("defaultDiscountType", row.defaultDiscountType)
        .add("defaultDiscountValue", row.defaultDiscountValue)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json supplierToJson(const Supplier& row) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("contact", row.contact)
        .add("phone", row.phone)
        .add("email", row.email)
        .add("address", row.address)
        .add("notes", row.notes)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json expenseToJson(const Expense& row) {
    return EntityObject()
        .add("id", row.id)
        .add("category", row.category)
        .add("description", row.description)
        .add("amount", row.amount)
        .add("userId", row.userId)
        .add("createdAt", row.createdAt)
        .take();
}

Json purchaseToJson(const Purchase& row) {
    return EntityObject()
        .add("id", row.id)
        .add("supplierId", row.supplierId)
        .add("total", row.total)
        .add("notes", row.notes)
        .add("userId", row.userId)
        .add("workingTurnId", row.workingTurnId)
        .add("createdAt", row.createdAt)
        .take();
}

// Both "ingredientId" and "productId" are written for every row, and nothing here checks which of
// them is set.
Json purchaseItemToJson(const PurchaseItem& row) {
    return EntityObject()
        .add("id", row.id)
        .add("purchaseId", row.purchaseId)
        .add("ingredientId", row.ingredientId)
        .add("productId", row.productId)
        .add("quantity", row.quantity)
        .add("unitaryPriceBuy", row.unitaryPriceBuy)
        .add("total", row.total)
        .take();
}

Json saleReturnToJson(const SaleReturn& row) {
    return EntityObject()
        .add("id", row.id)
        .add("saleId", row.saleId)
        .add("reason", row.reason)
        .add("notes", row.notes)
        .add("userId", row.userId)
        .add("total", row.total)
        .add("createdAt", row.createdAt)
        .take();
}

// Carries no price or product, which have to be reached through "saleItemId".
Json saleReturnItemToJson(const SaleReturnItem& row) {
    return EntityObject()
        .add("id", row.id)
        .add("returnId", row.returnId)
        .add("saleItemId", row.saleItemId)
        .add("quantity", row.quantity)
        .take();
}

// "entityId" means something only together with "entityType", so the two keys must stay together.
// The same holds for mermaToJson and auditLogToJson.
Json stockMovementToJson(const StockMovement& row) {
    return EntityObject()
        .add("id", row.id)
        .add("entityType", row.entityType)
        .add("entityId", row.entityId)
        .add("movementType", row.movementType)
        .add("quantity", row.quantity)
        .add("reason", row.reason)
        .add("userId", row.userId)
        .add("workingTurnId", row.workingTurnId)
        .add("createdAt", row.createdAt)
        .take();
}

Json areaToJson(const Area& row) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("description", row.description)
        .add("iconCode", row.iconCode)
        .add("colorValue", row.colorValue)
        .add("active", row.active)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json comandaToJson(const Comanda& row) {
    return EntityObject()
        .add("id", row.id)
        .add("areaId", row.areaId)
        .add("preSaleId", row.preSaleId)
        .add("saleId", row.saleId)
        .add("workingTurnId", row.workingTurnId)
        .add("status", row.status)
        .add("dependsOnProductId", row.dependsOnProductId)
        .add("cancellationReason", row.cancellationReason)
        .add("turnNumber", row.turnNumber)
        .add("priority", row.priority)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json comandaItemToJson(const ComandaItem& row) {
    return EntityObject()
        .add("id", row.id)
        .add("comandaId", row.comandaId)
        .add("productId", row.productId)
        .add("quantity", row.quantity)
        .add("notes", row.notes)
        .take();
}

// This link has an "id" of its own, unlike the one in productIngredientToJson.
Json userAreaToJson(const UserArea& row) {
    return EntityObject().add("id", row.id).add("userId", row.userId).add("areaId", row.areaId).take();
}

Json preSaleToJson(const PreSale& row) {
    return EntityObject()
        .add("id", row.id)
        .add("cartInstanceId", row.cartInstanceId)
        .add("saleId", row.saleId)
        .add("status", row.status)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json mermaToJson(const Merma& row) {
    return EntityObject()
        .add("id", row.id)
        .add("entityType", row.entityType)
        .add("entityId", row.entityId)
        .add("reason", row.reason)
        .add("quantity", row.quantity)
        .add("description", row.description)
        .add("userId", row.userId)
        .add("workingTurnId", row.workingTurnId)
        .add("createdAt", row.createdAt)
        .take();
}

Json cartInstanceToJson(const CartInstance& row) {
    return EntityObject()
        .add("id", row.id)
        .add("userId", row.userId)
        .add("name", row.name)
        .add("isActive", row.isActive)
        .add("discountType", row.discountType)
        .add("discountValue", row.discountValue)
        .take();
}

Json cartItemToJson(const CartItem& row) {
    return EntityObject()
        .add("id", row.id)
        .add("cartInstanceId", row.cartInstanceId)
        .add("productId", row.productId)
        .add("quantity", row.quantity)
        .add("discountType", row.discountType)
        .add("discountValue", row.discountValue)
        .add("sendStrategy", row.sendStrategy)
        .add("dependsOnProductId", row.dependsOnProductId)
        .add("notes", row.notes)
        .take();
}

// The schedule is passed on as stored; no next date is worked out here.
Json fixedExpenseToJson(const FixedExpense& row) {
    return EntityObject()
        .add("id", row.id)
        .add("category", row.category)
        .add("description", row.description)
        .add("amount", row.amount)
        .add("userId", row.userId)
        .add("frequency", row.frequency)
        .add("frequencyInterval", row.frequencyInterval)
        .add("scheduleData", row.scheduleData)
        .add("lastGeneratedDate", row.lastGeneratedDate)
        .add("endDate", row.endDate)
        .add("active", row.active)
        .add("createdAt", row.createdAt)
        .take();
}

Json paymentMethodToJson(const PaymentMethod& row) {
    return EntityObject()
        .add("id", row.id)
        .add("label", row.label)
        .add("iconCode", row.iconCode)
        .add("colorValue", row.colorValue)
        .add("requiresEvidence", row.requiresEvidence)
        .add("isBuiltIn", row.isBuiltIn)
        .add("active", row.active)
        .add("sortOrder", row.sortOrder)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json taxToJson(const Tax& row) {
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("rate", row.rate)
        .add("isActive", row.isActive)
        .add("startDate", row.startDate)
        .add("endDate", row.endDate)
        .add("note", row.note)
        .add("iconCode", row.iconCode)
        .add("colorValue", row.colorValue)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

Json exchangeRateToJson(const ExchangeRate& row) {
    return EntityObject()
        .add("id", row.id)
        .add("currencyId", row.currencyId)
        .add("rate", row.rate)
        .add("createdAt", row.createdAt)
        .take();
}

// The user's name and role come from the log row itself, not from the user record, so a later
// change to the user does not alter them here.
Json auditLogToJson(const AuditLog& row) {
    return EntityObject()
        .add("id", row.id)
        .add("action", row.action)
        .add("entityType", row.entityType)
        .add("entityId", row.entityId)
        .add("details", row.details)
        .add("userId", row.userId)
        .add("userName", row.userName)
        .add("userRole", row.userRole)
        .add("createdAt", row.createdAt)
        .take();
}

Json productIngredientToJson(const ProductIngredient& row) {
    return EntityObject()
        .add("productId", row.productId)
        .add("ingredientId", row.ingredientId)
        .add("quantity", row.quantity)
        .take();
}

// The caller must supply the modules of this same user, as nothing here ties the list to the row.
Json userToJson(const User& row, const QList<BrixoModules>& modules) {
    // Starts as an array so that a user without modules gets [] instead of null.
    Json names = Json::array();
    // Names keep the order of the list, and a module listed twice appears twice. Json holds its
    // strings as UTF-8, which toStdString produces.
    for (const BrixoModules module : modules)
        names.push_back(toName(module).toStdString());
    return EntityObject()
        .add("id", row.id)
        .add("name", row.name)
        .add("role", row.role)
        .add("avatarPath", row.avatarPath)
        .add("modules", names)
        .add("createdAt", row.createdAt)
        .add("updatedAt", row.updatedAt)
        .take();
}

// Takes the two texts instead of a record. The value is not parsed, and "key" is what identifies
// the setting, as there is no "id".
Json appSettingToJson(const QString& key, const QString& value) {
    return EntityObject().add("key", key).add("value", value).take();
}

// The shared template is visible in this file only, so each category type needs a named function
// for callers. The resulting JSON does not say which kind of category it is; that has to travel
// beside it.
Json expenseCategoryToJson(const ExpenseCategory& row) {
    return categoryToJson(row);
}

Json productCategoryToJson(const ProductCategory& row) {
    return categoryToJson(row);
}

} // namespace brixo
