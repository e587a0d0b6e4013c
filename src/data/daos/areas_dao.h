#pragma once

#include "data/daos/dao_support.h"
#include "data/records/area.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Preparation areas (kitchen, bar). Runs on the database worker.
class AreasDao {
public:
    // Newest first.
    [[nodiscard]] std::vector<Area> getAllAreas(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Area>> watchAllAreas() const;
    // Active areas by name.
    [[nodiscard]] std::vector<Area> getActiveAreas(Connection& connection) const;
    [[nodiscard]] std::optional<Area> getAreaById(Connection& connection, const QString& id) const;
    QString createArea(Connection& connection, const AreasCompanion& companion) const;
    bool updateArea(Connection& connection, const AreasCompanion& companion) const;
    // Refused (PlainError, in the current language) while any comanda, of whatever status, names the area.
    int deleteArea(Connection& connection, const QString& id) const;
};

} // namespace brixo
