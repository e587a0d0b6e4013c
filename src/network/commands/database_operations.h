#pragma once

#include "data/enums/entity_type.h"
#include "data/records/json_value.h"
#include "network/commands/operation.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

class ActingUserContext;
class AppDatabase;
class Connection;

// Rows that go together with an entity (children) and rows whose stored values change with it (relatives).
struct AffectedRows {
    std::vector<std::pair<EntityType, QString>> children;
    std::vector<std::pair<EntityType, QString>> relatives;
};

// What a custom action returns to the executor.
struct CustomCommandResult {
    std::optional<QString> entityId;
    std::optional<Json> data;
};

// The server's applier of entity changes. Every call runs on the database worker inside the caller's
// transaction; it applies one operation through its entity's applier and describes what really changed as
// canonical full-row updates and deletes re-read from the database.
class DatabaseOperations {
public:
    using Applier = std::function<void(Connection&, const Operation&, const ActingUserContext&)>;
    using AffectedCapture = std::function<AffectedRows(Connection&, EntityType, const QString& id)>;
    using CustomActions = std::function<std::pair<CustomCommandResult, std::vector<Operation>>(
        Connection&, const QString& customAction, const std::optional<Json>& data,
        const std::optional<QString>& entityId, const QString& entityType, const ActingUserContext&)>;

    explicit DatabaseOperations(AppDatabase& database);

    // The appliers, the capture of what a delete takes along and the custom actions that other parts of the
    // executor provide.
    void setApplier(EntityType entity, Applier applier);
    void setAffectedCapture(AffectedCapture capture);
    void setCustomActions(CustomActions actions);

    [[nodiscard]] std::vector<Operation> executeAndCollect(Connection& connection, const Operation& operation,
                                                           const ActingUserContext& actingUser) const;
    // An entity name outside EntityType fails with "Unknown entity type: " + the name.
    void execute(Connection& connection, const Operation& operation,
                 const ActingUserContext& actingUser) const;
    [[nodiscard]] std::pair<CustomCommandResult, std::vector<Operation>>
    executeCustomAndCollect(Connection& connection, const QString& customAction,
                            const std::optional<Json>& data, const std::optional<QString>& entityId,
                            const QString& entityType, const ActingUserContext& actingUser) const;

    // A delete when `deleted` or when the row is gone, else a full-row update with the row as stored. The
    // operations of one command pass one timestamp: reading the local clock costs a time-zone check.
    [[nodiscard]] Operation
    canonicalOperation(Connection& connection, EntityType entity, const QString& id, bool deleted = false,
                       bool includeImages = true,
                       const QDateTime& timestamp = QDateTime::currentDateTime()) const;
    [[nodiscard]] std::optional<Json> fetchEntityJson(Connection& connection, EntityType entity,
                                                      const QString& id, bool includeImages) const;

private:
    [[nodiscard]] AffectedRows captureAffected(Connection& connection, EntityType entity,
                                               const QString& id) const;

    AppDatabase& m_database;
    std::array<Applier, enumCount<EntityType>()> m_appliers;
    AffectedCapture m_affectedCapture;
    CustomActions m_customActions;
};

} // namespace brixo
