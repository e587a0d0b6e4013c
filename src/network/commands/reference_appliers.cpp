/*
 * Connects payment methods, product categories and expense categories to the DAOs that store them.
 * For each entity type, upsertApplier builds an applier from two lambdas: one deletes by the
 * operation's entity id, the other turns the sent data into a row through the shared row rules and
 * upserts it. An operation that is not a delete and has no data, or whose data has no "id",
 * changes nothing, because the default MissingId::skip applies.
 */
#include "network/commands/reference_appliers.h"

#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

// The lambdas hold the database by reference, so it must outlive the appliers registered here.
void registerReferenceAppliers(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(EntityType::paymentMethod,
                          upsertApplier(
                              [&database](Connection& c, const QString& id) {
                                  database.paymentMethodsDao().deletePaymentMethod(c, id);
                              },
                              [&database](Connection& c, const QString& id, const OperationData& data) {
                                  database.paymentMethodsDao().upsertPaymentMethod(
                                      c, paymentMethodRow(id, data, &OperationData::date));
                              }));
    operations.setApplier(
        EntityType::productCategory,
        upsertApplier(
            [&database](Connection& c, const QString& id) {
                database.productCategoriesDao().deleteCategory(c, id);
            },
            [&database](Connection& c, const QString& id, const OperationData& data) {
                // The template argument alone separates the two category kinds: both rows are
                // filled by the same rule.
                database.productCategoriesDao().upsertCategory(
                    c, categoryRow<ProductCategoriesCompanion>(id, data, &OperationData::date));
            }));
    operations.setApplier(
        EntityType::expenseCategory,
        upsertApplier(
            [&database](Connection& c, const QString& id) {
                database.expenseCategoriesDao().deleteCategory(c, id);
            },
            [&database](Connection& c, const QString& id, const OperationData& data) {
                database.expenseCategoriesDao().upsertCategory(
                    c, categoryRow<ExpenseCategoriesCompanion>(id, data, &OperationData::date));
            }));
}

} // namespace brixo
