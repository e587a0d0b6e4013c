#pragma once

#include "data/enums/entity_type.h"

namespace brixo {

// What the change broadcast needs of the live queries: to hear which entity types changed, so that the
// watched queries reading them are run again.
class QueryService {
public:
    virtual ~QueryService() = default;
    virtual void notifyChange(EntityType type) = 0;
};

} // namespace brixo
