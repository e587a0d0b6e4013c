#pragma once

#include "core/session/user_view_model.h"
#include "features/comandas/comanda_card_list_model.h"
#include "features/comandas/comandas_filter.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

namespace brixo {

// What the board asks the repository for: the areas and the status the viewer may see.
struct BoardQuery {
    QStringList areaIds; // empty: nothing to show
    std::optional<ComandaStatus> status;
    friend bool operator==(const BoardQuery&, const BoardQuery&) = default;
};

// A waiter sees only ready comandas whatever the filter; an area worker only their own areas.
[[nodiscard]] BoardQuery boardQuery(const UserViewModel& viewer, const ComandasFilter& filter,
                                    const std::vector<Area>& areas);

// Each comanda with its area, or a placeholder "Área eliminada" (inactive, made at the epoch) when the
// area is gone.
[[nodiscard]] std::vector<BoardEntry> boardEntries(std::vector<ComandaWithItems> comandas,
                                                   const QHash<QString, Area>& areas);

struct AreaGroup {
    Area area;
    std::vector<BoardEntry> entries;
};

// Entries by area id in stream order; groups by name in code-unit order (no collation), equal names in
// first-seen order.
[[nodiscard]] std::vector<AreaGroup> groupByArea(std::vector<BoardEntry> entries);

// The ids after moving the one at `from` to `to`, `to` counted once it is taken out.
[[nodiscard]] QStringList reorderedIds(QStringList ids, int from, int to);

} // namespace brixo
