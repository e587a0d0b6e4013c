#pragma once

#include "network/custom_commands/custom_action.h"

#include <memory>

namespace brixo {

// Runs a client's custom command inside the mutation service's transaction: one action found by entity-type
// and action name, then every row it touched re-read and ranked into canonical row changes.
class CustomCommandExecutor {
public:
    CustomCommandExecutor(AppDatabase& database, const DatabaseOperations& operations,
                          std::shared_ptr<const CustomActionTable> actions);

    [[nodiscard]] std::pair<CustomCommandResult, std::vector<Operation>>
    executeCustomAndCollect(Connection& connection, const QString& customAction,
                            const std::optional<Json>& data, const std::optional<QString>& entityId,
                            const QString& entityType, const ActingUserContext& actingUser) const;

    // The action alone; an entity type without custom actions fails with "Unknown entity type for custom
    // command: " + the name, an action its type does not offer with "Unknown <type> custom action: " + it.
    [[nodiscard]] CustomActionOutcome executeCustom(Connection& connection, const QString& customAction,
                                                    const std::optional<Json>& data,
                                                    const std::optional<QString>& entityId,
                                                    const QString& entityType,
                                                    const std::optional<ActingUser>& actingUser) const;

    // One operation per touched row (a refreshed row as re-read, without images), ordered by rank: rows
    // that others refer to, then document headers, then their lines.
    [[nodiscard]] std::vector<Operation>
    resolveOps(Connection& connection, const std::vector<std::pair<EntityType, QString>>& refresh,
               const std::vector<std::pair<EntityType, QString>>& deleted) const;

    [[nodiscard]] static int entityRank(EntityType entity);

private:
    AppDatabase& m_database;
    const DatabaseOperations& m_operations;
    std::shared_ptr<const CustomActionTable> m_actions;
};

// The server's executors of custom commands and CRUD commands, set as the hooks of `operations`.
void installServerExecutors(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
