/*
 * Registers the catalogue and document executors, then the capture of affected rows, on one
 * DatabaseOperations.
 */
#include "network/custom_commands/crud_executors.h"

#include "data/app_database/app_database.h"
#include "network/custom_commands/crud_affected.h"
#include "network/custom_commands/crud_executor_shapes.h"

namespace brixo {

void installCrudExecutors(DatabaseOperations& operations, AppDatabase& database) {
    crud::addCatalogueExecutors(operations, database);
    crud::addDocumentExecutors(operations, database);
    // The hook keeps `database` by reference, so the database must outlive every call of it.
    operations.setAffectedCapture([&database](Connection& connection, EntityType entity, const QString& id) {
        return captureCrudAffected(connection, database, entity, id);
    });
}

} // namespace brixo
