#pragma once

#include "data/enums/entity_type.h"
#include "network/replica/replica_rows.h"

namespace brixo {

class Operation;

namespace replica {

// Runs the rule of the entity type on the operation, inside the caller's transaction.
void applyRule(const ReplicaStore& store, EntityType entity, const Operation& operation);

// The data of a create or an update, or none when it carries nothing (an empty map included): such a
// change writes nothing.
[[nodiscard]] const Json* changeData(const Operation& operation);

// The rules of carts, pre-sales, comandas and waste records.
void applyCartItemOperation(const ReplicaStore& store, const Operation& operation);
void applyCartInstanceOperation(const ReplicaStore& store, const Operation& operation);
void applyPreSaleOperation(const ReplicaStore& store, const Operation& operation);
void applyComandaOperation(const ReplicaStore& store, const Operation& operation);
void applyComandaItemOperation(const ReplicaStore& store, const Operation& operation);
void applyMermaOperation(const ReplicaStore& store, const Operation& operation);

} // namespace replica
} // namespace brixo
