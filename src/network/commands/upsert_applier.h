#pragma once

#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"

#include <concepts>

namespace brixo {

// What an upsert does when its data has no "id".
enum class MissingId { skip, useEntityId };

// The shape most appliers share: nothing without data unless a delete; a delete by the entity id; else an
// upsert of the row named by data "id". The upsert may also take the acting user.
template <MissingId missingId = MissingId::skip, class Delete, class Upsert>
DatabaseOperations::Applier upsertApplier(Delete remove, Upsert upsert) {
    return [remove, upsert](Connection& connection, const Operation& operation,
                            const ActingUserContext& actingUser) {
        if (operation.type() == OperationType::delete_) {
            remove(connection, operation.entityId());
            return;
        }
        if (!operation.data())
            return;
        const OperationData data(*operation.data());
        std::optional<QString> id = data.optionalText("id");
        if (!id && missingId == MissingId::useEntityId)
            id = operation.entityId();
        if (!id)
            return;
        if constexpr (std::invocable<Upsert, Connection&, const QString&, const OperationData&,
                                     const ActingUserContext&>)
            upsert(connection, *id, data, actingUser);
        else
            upsert(connection, *id, data);
    };
}

} // namespace brixo
