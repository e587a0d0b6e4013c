#pragma once

#include "data/records/area.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// Preparation areas.
class AreasRepository : public ReadOnlyRepository<Area>,
                        public WatchableRepository<Area>,
                        public WriteRepository<Area> {
public:
    // Active areas by name.
    [[nodiscard]] virtual QCoro::Task<std::vector<Area>> getActiveAreas() = 0;
};

} // namespace brixo
