/*
 * Reads and changes the preparation areas through the shared DAO helpers, on the connection given
 * to each call. The object keeps no state of its own, and the watch repeats the plain read of all
 * areas. Deleting is the one operation that looks at another table first.
 */
#include "data/daos/areas_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"

namespace brixo {

std::vector<Area> AreasDao::getAllAreas(Connection& connection) const {
    return dao::selectRecords<AreasTable>(connection,
                                          QStringLiteral("SELECT * FROM areas ORDER BY created_at DESC"));
}

WatchQuery<std::vector<Area>> AreasDao::watchAllAreas() const {
    // Captures a copy of the DAO, so the query does not depend on this object's lifetime.
    return [dao = *this](Connection& connection) { return dao.getAllAreas(connection); };
}

std::vector<Area> AreasDao::getActiveAreas(Connection& connection) const {
    return dao::selectRecords<AreasTable>(
        connection, QStringLiteral("SELECT * FROM areas WHERE active = 1 ORDER BY name ASC"));
}

std::optional<Area> AreasDao::getAreaById(Connection& connection, const QString& id) const {
    return dao::recordById<AreasTable>(connection, id);
}

QString AreasDao::createArea(Connection& connection, const AreasCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool AreasDao::updateArea(Connection& connection, const AreasCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int AreasDao::deleteArea(Connection& connection, const QString& id) const {
    // One matching comanda is enough to refuse, and the throw comes before the delete, so the area
    // stays.
    if (!connection.select(QStringLiteral("SELECT 1 FROM comandas WHERE area_id = ? LIMIT 1"), {id}).empty())
        throw PlainError(currentL10n().sNoSePuedeEliminarElAreaPorqueTiene());
    return dao::deleteById(connection, AreasTable::info(), id);
}

} // namespace brixo
