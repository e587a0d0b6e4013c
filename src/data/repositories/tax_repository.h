#pragma once

#include "data/records/tax.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

class TaxRepository : public WatchableRepository<Tax>, public WriteRepository<Tax> {
public:
    // The taxes in force when the stream is made (switched on, within their dates).
    [[nodiscard]] virtual WatchStream<std::vector<Tax>> watchActiveTaxes() = 0;
};

} // namespace brixo
