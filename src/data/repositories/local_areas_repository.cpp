/*
 * Keeps areas in the local database and reports writes as operations. One-time reads run a DAO
 * call as a database task. Create and update share one path that stores the row, reads it back and
 * builds the operation from what was found, while a delete builds its operation from the id alone.
 */
#include "data/repositories/local_areas_repository.h"

#include "data/app_database/app_database.h"
#include "data/records/json_value.h"
#include "data/repositories/local_writer.h"
#include "network/interceptor/sync_interceptor.h"

namespace brixo {

namespace {

const QString entityType = QStringLiteral("area");

// A field not set here stays absent and is left out of the write, so a new column has to be added
// here to be stored and in payloadOf to be reported.
AreasCompanion companionOf(const Area& area) {
    AreasCompanion companion;
    companion.id = area.id;
    companion.name = area.name;
    companion.description = area.description;
    companion.iconCode = area.iconCode;
    companion.colorValue = area.colorValue;
    companion.active = area.active;
    return companion;
}

Json payloadOf(const Area& area) {
    return Json::object({
        {"id", toJsonValue(area.id)},
        {"name", toJsonValue(area.name)},
        {"description", toJsonValue(area.description)},
        {"iconCode", toJsonValue(area.iconCode)},
        {"colorValue", toJsonValue(area.colorValue)},
        {"active", toJsonValue(area.active)},
    });
}

} // namespace

LocalAreasRepository::LocalAreasRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_database(database)
    , m_writer(database, interceptor) {}

QCoro::Task<std::vector<Area>> LocalAreasRepository::getAll() {
    auto read = [this](Connection& connection) { return m_database.areasDao().getAllAreas(connection); };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::optional<Area>> LocalAreasRepository::getById(QString id) {
    auto read = [this, id](Connection& connection) { return m_database.areasDao().getAreaById(connection, id); };
    co_return co_await m_database.database().run(std::move(read));
}

WatchStream<std::vector<Area>> LocalAreasRepository::watchAll() {
    return databaseStream(m_database.database(), m_database.areasDao().watchAllAreas());
}

QCoro::Task<std::vector<Area>> LocalAreasRepository::getActiveAreas() {
    auto read = [this](Connection& connection) { return m_database.areasDao().getActiveAreas(connection); };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<CommandResult> LocalAreasRepository::create(Area area) {
    // The area moves into the parameter of write, whose coroutine frame then owns it after this
    // function has returned.
    return write(std::move(area), OperationType::create);
}

QCoro::Task<CommandResult> LocalAreasRepository::update(Area area) {
    return write(std::move(area), OperationType::update);
}

QCoro::Task<CommandResult> LocalAreasRepository::write(Area area, OperationType type) {
    // The report carries the row as stored, read back in the write's transaction.
    auto store = [this, &area, type](Connection& connection) {
        const AreasDao& dao = m_database.areasDao();
        // A create goes on with the id the DAO returns, not with area.id; an update runs as the
        // left side of the comma expression, which then yields area.id.
        const QString id = type == OperationType::create ? dao.createArea(connection, companionOf(area))
                                                         : (dao.updateArea(connection, companionOf(area)), area.id);
        Capture capture;
        // If no row is found under the id, the capture stays empty and the write has no operation
        // to report.
        if (const std::optional<Area> stored = dao.getAreaById(connection, id))
            capture = routeOperations({capturedOperation(type, entityType, id, payloadOf(*stored))});
        return capture;
    };
    // store refers to this frame's area, so the write has to be awaited before the function ends.
    co_await m_writer.write(std::move(store));
    co_return localSuccess();
}

QCoro::Task<CommandResult> LocalAreasRepository::deleteById(QString id) {
    auto remove = [this, &id](Connection& connection) {
        m_database.areasDao().deleteArea(connection, id);
        // The row is already deleted here, so the operation carries the id and no payload.
        return routeOperations({capturedOperation(OperationType::delete_, entityType, id)});
    };
    co_await m_writer.write(std::move(remove));
    co_return localSuccess();
}

} // namespace brixo
