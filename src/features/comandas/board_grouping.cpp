/*
 * Pure steps between the repository and the board's rows: boardQuery narrows what is asked for,
 * boardEntries joins each comanda to its area, and groupByArea turns the flat list into one group
 * per area. reorderedIds works out the new sequence for a drop. They hold no state, and the
 * vectors are taken by value so their rows can be moved along.
 */
#include "features/comandas/board_grouping.h"

#include <algorithm>

namespace brixo {

BoardQuery boardQuery(const UserViewModel& viewer, const ComandasFilter& filter,
                      const std::vector<Area>& areas) {
    BoardQuery query;
    query.status =
        viewer.role == UserRole::waiter ? std::optional(ComandaStatus::listo) : selectedStatus(filter.status);
    if (viewer.role == UserRole::areaWorker) {
        query.areaIds = viewer.areaIds;
    } else if (filter.areaId) {
        // This branch also serves a waiter: the chosen area still narrows the query, though the
        // chosen status does not.
        query.areaIds = {*filter.areaId};
    } else {
        for (const Area& area : areas)
            query.areaIds.append(area.id);
    }
    return query;
}

std::vector<BoardEntry> boardEntries(std::vector<ComandaWithItems> comandas,
                                     const QHash<QString, Area>& areas) {
    std::vector<BoardEntry> entries;
    entries.reserve(comandas.size());
    for (auto& row : comandas) {
        Area area;
        if (const auto found = areas.constFind(row.comanda.areaId); found != areas.constEnd()) {
            area = *found;
        } else {
            // Keeping the missing area's id lets groupByArea hold two deleted areas apart although
            // both show the same name.
            area.id = row.comanda.areaId;
            area.name = QStringLiteral("Área eliminada");
            area.active = false;
            area.createdAt = QDateTime::fromSecsSinceEpoch(0);
        }
        entries.push_back({std::move(row.comanda), std::move(row.items), std::move(area)});
    }
    return entries;
}

std::vector<AreaGroup> groupByArea(std::vector<BoardEntry> entries) {
    std::vector<AreaGroup> groups;
    // By id: every entry of an area carries the same area, and ids compare far cheaper than whole rows.
    QHash<QString, std::size_t> byId;
    for (auto& entry : entries) {
        auto found = byId.constFind(entry.area.id);
        if (found == byId.constEnd()) {
            // The size before the push is the index the new group is about to get.
            found = byId.insert(entry.area.id, groups.size());
            groups.push_back({entry.area, {}});
        }
        groups[*found].entries.push_back(std::move(entry));
    }
    // QString's operator< compares UTF-16 code units.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const AreaGroup& a, const AreaGroup& b) { return a.area.name < b.area.name; });
    return groups;
}

QStringList reorderedIds(QStringList ids, int from, int to) {
    if (from < 0 || from >= ids.size())
        return ids;
    const QString moved = ids.takeAt(from);
    // The clamp uses the shortened list: moving index 0 of a, b, c, d to 2 gives b, c, a, d, and 3
    // or more puts a last.
    ids.insert(std::clamp(to, 0, int(ids.size())), moved);
    return ids;
}

} // namespace brixo
