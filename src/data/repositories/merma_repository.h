#pragma once

#include "data/daos/mermas_dao.h"
#include "data/records/merma.h"
#include "data/repositories/repository_bases.h"
#include "data/repositories/write_report.h"

namespace brixo {

// Waste records, each taking its quantity out of the stock with one "out" movement.
class MermaRepository {
public:
    virtual ~MermaRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<Merma>> getAll() = 0;
    // The new record's id; the waste form reports it through `report`.
    [[nodiscard]] virtual QCoro::Task<QString> createMerma(NewMerma merma,
                                                           ResultReport<QString> report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> update(Merma merma) = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteById(QString id) = 0;
    // The filters' search text is not used.
    [[nodiscard]] virtual WatchStream<std::vector<Merma>> watchAllMermas(MermaFilters filters) = 0;
};

} // namespace brixo
