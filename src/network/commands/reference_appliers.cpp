#include "network/commands/reference_appliers.h"

#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

namespace {

constexpr qint64 defaultPaymentIconCode = 0xE5C9;
constexpr qint64 defaultPaymentColorValue = 0xFF9E9E9E;

PaymentMethodsCompanion paymentMethodOf(const QString& id, const OperationData& data) {
    PaymentMethodsCompanion row;
    row.id = id;
    row.label = data.optionalText("label").value_or(QString());
    row.iconCode = data.strictInteger("iconCode").value_or(defaultPaymentIconCode);
    row.colorValue = data.strictInteger("colorValue").value_or(defaultPaymentColorValue);
    row.requiresEvidence = data.boolean("requiresEvidence", false);
    row.isBuiltIn = data.boolean("isBuiltIn", false);
    row.active = data.boolean("active", true);
    row.sortOrder = data.strictInteger("sortOrder").value_or(0);
    row.createdAt = data.date("createdAt").value_or(QDateTime::currentDateTime());
    row.updatedAt = data.date("updatedAt");
    return row;
}

template <class Companion> Companion categoryOf(const QString& id, const OperationData& data) {
    Companion row;
    row.id = id;
    row.name = data.requiredText("name");
    row.iconCode = data.strictInteger("iconCode");
    row.colorValue = data.strictInteger("colorValue");
    row.createdAt = data.date("createdAt").value_or(QDateTime::currentDateTime());
    return row;
}

} // namespace

void registerReferenceAppliers(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(EntityType::paymentMethod,
                          upsertApplier(
                              [&database](Connection& c, const QString& id) {
                                  database.paymentMethodsDao().deletePaymentMethod(c, id);
                              },
                              [&database](Connection& c, const QString& id, const OperationData& data) {
                                  database.paymentMethodsDao().upsertPaymentMethod(c,
                                                                                   paymentMethodOf(id, data));
                              }));
    operations.setApplier(EntityType::productCategory,
                          upsertApplier(
                              [&database](Connection& c, const QString& id) {
                                  database.productCategoriesDao().deleteCategory(c, id);
                              },
                              [&database](Connection& c, const QString& id, const OperationData& data) {
                                  database.productCategoriesDao().upsertCategory(
                                      c, categoryOf<ProductCategoriesCompanion>(id, data));
                              }));
    operations.setApplier(EntityType::expenseCategory,
                          upsertApplier(
                              [&database](Connection& c, const QString& id) {
                                  database.expenseCategoriesDao().deleteCategory(c, id);
                              },
                              [&database](Connection& c, const QString& id, const OperationData& data) {
                                  database.expenseCategoriesDao().upsertCategory(
                                      c, categoryOf<ExpenseCategoriesCompanion>(id, data));
                              }));
}

} // namespace brixo
