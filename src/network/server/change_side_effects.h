#pragma once

#include "data/enums/entity_type.h"
#include "data/records/json_value.h"

#include <QString>
#include <vector>

namespace brixo {

// The types whose stored values a change of the type also changes (a sale moves stock, a recipe row
// follows its product), in the order the live queries are told; empty for a type that only marks itself.
[[nodiscard]] std::vector<EntityType> changeSideEffects(EntityType type);

// The row data a change sends: a user's without "password" and "token", every other as given; an absent
// value is the empty map.
[[nodiscard]] Json sanitizedChangeData(const QString& entityType, Json data);

} // namespace brixo
