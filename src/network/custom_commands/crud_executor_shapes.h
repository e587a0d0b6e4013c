#pragma once

#include "data/records/row_writer.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"

#include <QString>
#include <optional>

namespace brixo {

class AppDatabase;

namespace crud {

// The shape every CRUD executor shares: a delete by the entity id, whatever the data; nothing at all for
// a create or update without data.
template <class Delete, class Write> DatabaseOperations::Applier applier(Delete remove, Write write) {
    return [remove, write](Connection& connection, const Operation& operation,
                           const ActingUserContext& actingUser) {
        if (operation.type() == OperationType::delete_) {
            remove(connection, operation.entityId());
            return;
        }
        if (operation.data())
            write(connection, operation, *operation.data(), actingUser);
    };
}

// The row an upsert-style executor writes: data "id"; without it nothing is written.
[[nodiscard]] inline std::optional<QString> dataId(const Json& data) {
    return OperationData(data).optionalText("id");
}

// Writes the present columns onto the stored row with the companion's id; the others keep their values.
// (The DAOs' updates replace whole rows and refuse one whose required columns are absent.)
template <class Companion> void writeOntoStoredRow(Connection& connection, const Companion& row) {
    updateRows(connection, row, QStringLiteral("id = ?"), {row.id.value()});
}

void addCatalogueExecutors(DatabaseOperations& operations, AppDatabase& database);
void addDocumentExecutors(DatabaseOperations& operations, AppDatabase& database);

} // namespace crud
} // namespace brixo
