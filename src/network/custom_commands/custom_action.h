#pragma once

#include "data/enums/entity_type.h"
#include "network/commands/acting_user.h"
#include "network/commands/database_operations.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

class AppDatabase;
class Connection;

// One custom action's call, made on the database worker inside the command's transaction.
struct CustomActionCall {
    Connection& connection;
    AppDatabase& database;
    const DatabaseOperations& operations;
    const std::optional<Json>& data;
    const std::optional<QString>& entityId;
    const std::optional<ActingUser>& actingUser;
};

// What an action did: its result, the rows it removed, and the rows to re-read (a re-read row that is gone
// is reported as deleted).
struct CustomActionOutcome {
    CustomCommandResult result;
    std::vector<std::pair<EntityType, QString>> deleted;
    std::vector<std::pair<EntityType, QString>> refreshed;
};

using CustomAction = std::function<CustomActionOutcome(const CustomActionCall&)>;

// The custom actions by entity-type name and action name, both matched exactly.
class CustomActionTable {
public:
    void add(const QString& entityType, const QString& action, CustomAction run);
    [[nodiscard]] bool hasEntityType(const QString& entityType) const;
    [[nodiscard]] const CustomAction* find(const QString& entityType, const QString& action) const;

private:
    QHash<QString, QHash<QString, CustomAction>> m_actions;
};

} // namespace brixo
