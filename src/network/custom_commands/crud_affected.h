#pragma once

#include "data/enums/entity_type.h"
#include "network/commands/database_operations.h"

#include <QString>

namespace brixo {

class AppDatabase;
class Connection;

// What a delete of the row takes along (children, reported deleted) and the rows it changes (relatives,
// re-read after it), in the order read and not de-duplicated. Only reads; runs inside the command's
// transaction before the delete, and for a waste record's update once before and once after it.
[[nodiscard]] AffectedRows captureCrudAffected(Connection& connection, AppDatabase& database,
                                               EntityType entity, const QString& id);

} // namespace brixo
