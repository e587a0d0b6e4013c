/*
 * Writes one server row of reference data into the replica: recipe lines, audit log, exchange
 * rates, categories, payment methods, taxes, fixed expenses, areas, suppliers, customers and
 * user-area links. Each function checks the identifying keys first and writes nothing without
 * them, then fills a struct and passes it to the entity's DAO on the caller's connection. Where no
 * DAO upsert is used, the function looks for the row or tries an update first and creates it only
 * if that finds none. Both steps use the same connection, so they see the rows already written by
 * the caller's transaction.
 */
#include "data/app_database/app_database.h"
#include "data/models/schedule_data.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/replica/replica_rows.h"
#include "network/replica/replica_support.h"

namespace brixo::replica {

// A recipe line is identified by its product and ingredient together, so an "id" in the map is not
// looked at.
void upsertProductIngredient(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> productId = fields.optionalText("productId");
    const std::optional<QString> ingredientId = fields.optionalText("ingredientId");
    if (!productId || !ingredientId)
        return;
    const double quantity = fields.real("quantity", 0.0);
    const ProductsDao& products = store.database.productsDao();
    // Update first, insert only when the update reports 0 lines changed. For a new pair with
    // quantity 0.5 the update gives 0 and the line is added; applying the same map again updates
    // that line instead of adding a second one. A missing quantity counts as 0.0 and overwrites
    // the stored one.
    if (products.updateIngredientQuantity(store.connection, *productId, *ingredientId, quantity) == 0)
        products.addIngredientToProduct(store.connection, *productId, *ingredientId, quantity);
}

void upsertAuditLogRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    const std::optional<AuditAction> action = fields.enumName<AuditAction>("action");
    // The action has no sensible fallback, so its absence fails the row. The dereference of action
    // below relies on fail not returning.
    if (!action)
        fields.fail("action", "is required");
    // User id, name, role and entity id stay empty when not sent, but a missing entity type
    // becomes an empty string. The date is read leniently, unlike the strict dates of most other
    // rows here.
    store.database.auditLogsDao().upsertLog(
        store.connection,
        {.id = *id,
         .action = *action,
         .entityType = fields.optionalText("entityType").value_or(QString()),
         .entityId = fields.optionalText("entityId"),
         .details = fields.optionalText("details"),
         .userId = fields.optionalText("userId"),
         .userName = fields.optionalText("userName"),
         .userRole = fields.enumName<UserRole>("userRole"),
         .createdAt = fields.lenientDate("createdAt").value_or(QDateTime::currentDateTime())});
}

void upsertExchangeRate(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // A missing rate becomes 1.0, not the 0.0 used for the other numbers in this code that stand
    // for amounts.
    store.database.exchangeRatesDao().upsertExchangeRate(
        store.connection,
        {.id = *id,
         .currencyId = fields.requiredText("currencyId"),
         .rate = fields.real("rate", 1.0),
         .createdAt = fields.lenientDate("createdAt").value_or(QDateTime::currentDateTime())});
}

void upsertProductCategory(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    // The reader passed as the last argument decides how the shared row builder reads its dates;
    // categories use the strict one.
    if (const std::optional<QString> id = fields.optionalText("id"))
        store.database.productCategoriesDao().upsertCategory(
            store.connection,
            categoryRow<ProductCategoriesCompanion>(*id, fields, &OperationData::strictDate));
}

void upsertExpenseCategory(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    // Same builder as the product categories; only the companion type and the DAO differ, so a
    // change to categoryRow affects both.
    if (const std::optional<QString> id = fields.optionalText("id"))
        store.database.expenseCategoriesDao().upsertCategory(
            store.connection,
            categoryRow<ExpenseCategoriesCompanion>(*id, fields, &OperationData::strictDate));
}

void upsertPaymentMethod(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // The row is built by the shared paymentMethodRow, here with strict dates.
    store.database.paymentMethodsDao().upsertPaymentMethod(
        store.connection, paymentMethodRow(*id, fields, &OperationData::strictDate));
}

void upsertTax(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Icon and colour are left out of this initializer on purpose of the checks below: a value set
    // here would count as supplied even when the server sent none.
    TaxesCompanion tax{.id = *id,
                       .name = fields.optionalText("name").value_or(QString()),
                       .rate = fields.real("rate", 0.0),
                       .isActive = fields.boolean("isActive", true),
                       .startDate = fields.strictDate("startDate"),
                       .endDate = fields.strictDate("endDate"),
                       .note = fields.optionalText("note")};
    // The server's looks: a row stored without them keeps its own.
    if (fields.containsKey("iconCode"))
        tax.iconCode = fields.strictInteger("iconCode");
    // Checked apart from the icon, so a map that has only "colorValue" supplies the colour and
    // leaves the icon unsupplied.
    if (fields.containsKey("colorValue"))
        tax.colorValue = fields.strictInteger("colorValue");
    // Has to run before the write, since it fills both times in the companion.
    setServerTimes(tax, fields, &OperationData::strictDate);
    // Find then write: the DAO's update writes the supplied columns onto a stored row.
    const TaxesDao& taxes = store.database.taxesDao();
    if (taxes.getTaxById(store.connection, *id))
        taxes.updateTax(store.connection, tax);
    else
        taxes.createTax(store.connection, tax);
}

void upsertFixedExpense(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Read ahead of the row because two columns depend on it: the frequency and the default
    // schedule. A map with neither "frequency" nor "scheduleData" gets the frequency for "monthly"
    // and that frequency's default schedule as JSON.
    const FixedExpenseFrequency frequency = fixedExpenseFrequencyFromDbValue(
        fields.optionalText("frequency").value_or(QStringLiteral("monthly")));
    // A schedule that was sent is stored as it came, without a check against the frequency. A
    // missing interval becomes 1 and a missing "active" becomes true.
    store.database.fixedExpensesDao().upsertFixedExpense(
        store.connection,
        {.id = *id,
         .category = fields.optionalText("category").value_or(QStringLiteral("Otro")),
         .description = fields.requiredText("description"),
         .amount = fields.real("amount", 0.0),
         .userId = fields.requiredText("userId"),
         .frequency = frequency,
         .frequencyInterval = fields.integer("frequencyInterval", 1),
         .scheduleData = fields.optionalText("scheduleData").value_or(ScheduleData::defaultFor(frequency).toJson()),
         .lastGeneratedDate = fields.strictDate("lastGeneratedDate"),
         .endDate = fields.strictDate("endDate"),
         .active = fields.boolean("active", true),
         .createdAt = fields.strictDate("createdAt").value_or(QDateTime::currentDateTime())});
}

void upsertArea(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Unlike a tax, an area has its icon and colour assigned on each write, whether or not their
    // keys were sent.
    AreasCompanion area{.id = *id,
                        .name = fields.requiredText("name"),
                        .description = fields.optionalText("description"),
                        .iconCode = fields.strictInteger("iconCode"),
                        .colorValue = fields.strictInteger("colorValue"),
                        .active = fields.boolean("active", true)};
    // An "updatedAt" that is absent becomes the apply time, while one sent as null stays null.
    setServerTimes(area, fields, &OperationData::strictDate);
    const AreasDao& areas = store.database.areasDao();
    // The lookup chooses between update and create, so applying the same area twice ends in an
    // update, not a second create.
    if (areas.getAreaById(store.connection, *id))
        areas.updateArea(store.connection, area);
    else
        areas.createArea(store.connection, area);
}

void upsertSupplier(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    SuppliersCompanion supplier{.id = *id,
                                .name = fields.requiredText("name"),
                                .contact = fields.optionalText("contact"),
                                .phone = fields.optionalText("phone"),
                                .email = fields.optionalText("email"),
                                .address = fields.optionalText("address"),
                                .notes = fields.optionalText("notes")};
    // Suppliers take the lenient date reader where areas and taxes take the strict one; the choice
    // covers both times of the row.
    setServerTimes(supplier, fields, &OperationData::lenientDate);
    const SuppliersDao& suppliers = store.database.suppliersDao();
    // Find then write on one connection, so a supplier created earlier in the same transaction is
    // found and updated.
    if (suppliers.getSupplierById(store.connection, *id))
        suppliers.updateSupplier(store.connection, supplier);
    else
        suppliers.createSupplier(store.connection, supplier);
}

void upsertCustomer(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    CustomersCompanion customer{.id = *id,
                                .name = fields.requiredText("name"),
                                .phone = fields.optionalText("phone"),
                                .email = fields.optionalText("email"),
                                .address = fields.optionalText("address"),
                                .notes = fields.optionalText("notes"),
                                .defaultDiscountType = fields.optionalText("defaultDiscountType"),
                                .defaultDiscountValue = fields.real("defaultDiscountValue", 0.0)};
    // Lenient dates, as for suppliers.
    setServerTimes(customer, fields, &OperationData::lenientDate);
    const CustomersDao& customers = store.database.customersDao();
    // The id read from the map serves both the lookup and the companion, so the row tested is the
    // row written.
    if (customers.getCustomerById(store.connection, *id))
        customers.updateCustomer(store.connection, customer);
    else
        customers.createCustomer(store.connection, customer);
}

void upsertUserAreaRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Writes this one link and leaves the user's other links alone; replacing a whole set is done
    // by the user-area rule through replaceUserAreas.
    store.database.usersDao().upsertUserArea(
        store.connection,
        {.id = *id, .userId = fields.requiredText("userId"), .areaId = fields.requiredText("areaId")});
}

} // namespace brixo::replica
