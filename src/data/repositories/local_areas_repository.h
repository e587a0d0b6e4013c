#pragma once

#include "data/repositories/areas_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

class SyncInterceptor;

// Preparation areas on this PC's database. Each write is reported as an operation of its own, without an
// audit entry, in the write's transaction; every write answers with success and no entity id.
class LocalAreasRepository final : public AreasRepository {
public:
    LocalAreasRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Area>> getAll() override;
    QCoro::Task<std::optional<Area>> getById(QString id) override;
    // Newest first.
    WatchStream<std::vector<Area>> watchAll() override;
    QCoro::Task<std::vector<Area>> getActiveAreas() override;
    QCoro::Task<CommandResult> create(Area area) override;
    QCoro::Task<CommandResult> update(Area area) override;
    // Refused while any comanda names the area.
    QCoro::Task<CommandResult> deleteById(QString id) override;

private:
    [[nodiscard]] QCoro::Task<CommandResult> write(Area area, OperationType type);

    AppDatabase& m_database;
    LocalWriter m_writer;
};

} // namespace brixo
