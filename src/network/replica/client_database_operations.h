#pragma once

#include "data/enums/entity_type.h"
#include "data/records/json_value.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace brixo {

class AppDatabase;
class Connection;
class Operation;

// Writes what the server sends into a client PC's replica: single changes (change events and delta
// entries) and whole snapshots. It holds the database and nothing else; one is made per connection.
class ClientDatabaseOperations {
public:
    explicit ClientDatabaseOperations(AppDatabase& database);

    // One change on the database worker in a transaction of its own: a rule that fails half-way leaves
    // nothing of it for its retry. An unknown entity type writes nothing and only logs.
    QCoro::Task<> applyOperation(Operation operation);
    // The same inside the caller's transaction on the worker (a page of delta entries), as a savepoint.
    void applyOperation(Connection& connection, const Operation& operation) const;

    // Replaces the replica by the snapshot (table key to list of entity maps) in one transaction; any
    // failure leaves the replica as it was. The device-local settings and the sync journal stay.
    QCoro::Task<> applyFullSync(Json tables);
    void applyFullSync(Connection& connection, const Json& tables) const;

    // The entity type the operation's rule belongs to; none (logged) for a name that is no entity type.
    [[nodiscard]] static std::optional<EntityType> normalizeEntityType(const Operation& operation);

    // The application settings each PC keeps for itself: replication never writes or removes them.
    [[nodiscard]] static const QStringList& deviceLocalSettings();

private:
    AppDatabase& m_database;
};

} // namespace brixo
