#pragma once

#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"

namespace brixo {

// The shape most appliers share: nothing without data unless a delete; a delete by the entity id; else an
// upsert of the row named by data "id", nothing without it.
template <class Delete, class Upsert>
DatabaseOperations::Applier upsertApplier(Delete remove, Upsert upsert) {
    return [remove, upsert](Connection& connection, const Operation& operation, const ActingUserContext&) {
        if (operation.type() == OperationType::delete_) {
            remove(connection, operation.entityId());
            return;
        }
        if (!operation.data())
            return;
        const OperationData data(*operation.data());
        if (const std::optional<QString> id = data.optionalText("id"))
            upsert(connection, *id, data);
    };
}

// The same, but a row without data "id" is written under the operation's entity id.
template <class Delete, class Upsert>
DatabaseOperations::Applier upsertOrEntityIdApplier(Delete remove, Upsert upsert) {
    return [remove, upsert](Connection& connection, const Operation& operation,
                            const ActingUserContext& actingUser) {
        if (operation.type() == OperationType::delete_) {
            remove(connection, operation.entityId());
            return;
        }
        if (!operation.data())
            return;
        const OperationData data(*operation.data());
        upsert(connection, data.optionalText("id").value_or(operation.entityId()), data, actingUser);
    };
}

} // namespace brixo
