#pragma once

#include "data/enums/entity_type.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brixo {

// The entity types whose changes make a query type's rows stale; empty for a type read once and never
// refreshed.
[[nodiscard]] const std::vector<EntityType>& queryDependencies(const QString& queryType);
// Every query type with dependencies, in the table's order.
[[nodiscard]] QStringList queriesWithDependencies();

} // namespace brixo
