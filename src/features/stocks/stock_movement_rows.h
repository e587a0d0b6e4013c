#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/stock_item_names.h"
#include "data/records/stock_movement.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// A movement with the name of its item and, for an ingredient, its unit; with its search texts
// lower-cased once per emission, so that a keystroke only compares.
struct StockMovementRow {
    QString itemName;
    StockMovement movement;
    std::optional<UnitType> unit;
    QString searchText; // name, reason, movement id and entity id, lower-cased, one per line
    // The date's instant, taken once: each conversion of a local time looks the time zone up again.
    qint64 createdAtMs = 0;
};
using MovementRow = std::shared_ptr<const StockMovementRow>;

// The rows of one join and the names they were joined with.
struct JoinedMovements {
    std::vector<MovementRow> rows;
    std::shared_ptr<const StockItemNames> names;
};

// One row per movement in the source's order; an item that no longer exists is "Producto #" or
// "Ingrediente #" and its id, with no unit. A row of the previous join (in the same order) whose movement
// and item are unchanged is taken over, so that an emission with one new movement builds one row; over
// the previous join's own names an unchanged movement is not looked up again.
[[nodiscard]] JoinedMovements joinMovements(std::vector<StockMovement> movements,
                                            std::shared_ptr<const StockItemNames> names,
                                            const JoinedMovements& previous = {});
// The rows whose name, reason, movement id or entity id holds the lower-cased search text (not trimmed).
[[nodiscard]] std::vector<MovementRow> searchMovements(const std::vector<MovementRow>& rows,
                                                       const QString& searchQuery);

// "+" for an entry and an adjustment above 0, "-" otherwise; two decimals of the size; the unit after a
// blank: "-2.50 kg", "+3.00", "-0.00".
[[nodiscard]] QString signedQuantity(MovementType type, double quantity, std::optional<UnitType> unit);
[[nodiscard]] bool isPositiveMovement(MovementType type, double quantity);

// Date, id, type, item, quantity, reason; opened newest first.
[[nodiscard]] SortableTable<MovementRow> movementsTable(const AppLocalizations& texts);
[[nodiscard]] QString movementCellText(const MovementRow& row, int column);

} // namespace brixo
