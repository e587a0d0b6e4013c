/*
 * Joins stock movements with their item names, searches them and lays them out as a sortable
 * table. joinMovements() makes shared, read-only rows and reuses those of the previous join that
 * still hold. searchMovements() picks among them by their prepared search text, and
 * movementsTable() and movementCellText() supply the columns and the printed cells.
 */
#include "features/stocks/stock_movement_rows.h"

#include "core/components/inventory_texts.h"
#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"

#include <cmath>

namespace brixo {
namespace {

// The order must match the columns in movementsTable(): movementCellText() casts a column index to
// this enum, and date is passed as the column the table opens with.
enum Column { date, id, type, item, quantity, reason };

QString missingItemName(StockEntityType type, const QString& id) {
    return (type == StockEntityType::product ? QStringLiteral("Producto #") : QStringLiteral("Ingrediente #")) +
           id;
}

// The previous row of the movement: the one expected next, or the one after it (one added or removed
// movement only shifts it).
const MovementRow* previousRow(const std::vector<MovementRow>& previous, std::size_t& next,
                               const QString& id) {
    // The position moves only on a match. With A, B, C before and X, A, B, C now, X matches
    // neither A nor B and the position stays, so A, B and C are then found in turn. With A
    // removed, B is found one further on and C is expected next. Two neighbouring rows removed
    // together are not bridged, and the rows after them are built anew.
    if (next < previous.size() && previous[next]->movement.id == id)
        return &previous[next++];
    if (next + 1 < previous.size() && previous[next + 1]->movement.id == id) {
        next += 2;
        return &previous[next - 1];
    }
    return nullptr;
}

// Name, reason, movement id and entity id, one per line, lower-cased; built in one buffer.
QString searchTextOf(const QString& itemName, const StockMovement& movement) {
    // The line breaks keep a search text from matching across the end of one field and the start
    // of the next; the 3 in the reserved size is for them.
    const QString reason = movement.reason.value_or(QString());
    QString text;
    text.reserve(itemName.size() + reason.size() + movement.id.size() + movement.entityId.size() + 3);
    text.append(itemName).append(u'\n').append(reason).append(u'\n').append(movement.id).append(u'\n');
    text.append(movement.entityId);
    return std::move(text).toLower();
}

MovementRow newRow(StockMovement&& movement, QString itemName, std::optional<UnitType> unit) {
    auto row = std::make_shared<StockMovementRow>();
    // The search text and the milliseconds are taken before the name and the movement are moved
    // into the row.
    row->searchText = searchTextOf(itemName, movement);
    row->itemName = std::move(itemName);
    row->unit = unit;
    row->createdAtMs = movement.createdAt.toMSecsSinceEpoch();
    row->movement = std::move(movement);
    return row;
}

} // namespace

JoinedMovements joinMovements(std::vector<StockMovement> movements,
                              std::shared_ptr<const StockItemNames> names, const JoinedMovements& previous) {
    JoinedMovements joined{.rows = {}, .names = std::move(names)};
    // Compares the pointers, not the contents: the same names object means that no item can have a
    // new name. A null pointer does not count as the same.
    const bool sameNames = joined.names && joined.names == previous.names;
    joined.rows.reserve(movements.size());
    std::size_t next = 0;
    for (StockMovement& movement : movements) {
        // Asked for each movement, even when the row cannot be reused, so that the position in the
        // previous rows keeps pace.
        const MovementRow* before = previousRow(previous.rows, next, movement.id);
        const bool unchanged = before && (*before)->movement == movement;
        if (unchanged && sameNames) {
            joined.rows.push_back(*before);
            continue;
        }
        const StockItemName* name =
            joined.names ? joined.names->find(movement.entityType, movement.entityId) : nullptr;
        QString itemName = name ? name->name : missingItemName(movement.entityType, movement.entityId);
        const std::optional<UnitType> unit = name ? name->unit : std::nullopt;
        // The names object may be new while this item kept its name and unit; the old row then
        // still holds. The movement is moved only when a new row is built.
        if (unchanged && (*before)->itemName == itemName && (*before)->unit == unit)
            joined.rows.push_back(*before);
        else
            joined.rows.push_back(newRow(std::move(movement), std::move(itemName), unit));
    }
    return joined;
}

std::vector<MovementRow> searchMovements(const std::vector<MovementRow>& rows, const QString& searchQuery) {
    if (searchQuery.isEmpty())
        return rows;
    const QString needle = searchQuery.toLower();
    std::vector<MovementRow> found;
    for (const MovementRow& row : rows)
        if (row->searchText.contains(needle))
            found.push_back(row);
    return found;
}

// The stored sign counts only for an adjustment; a type that is neither that nor an entry is
// negative even with a quantity above 0.
bool isPositiveMovement(MovementType type, double quantity) {
    return type == MovementType::in_ || (type == MovementType::adjustment && quantity > 0);
}

QString signedQuantity(MovementType type, double quantity, std::optional<UnitType> unit) {
    // The sign comes from the type, so the quantity's own is dropped: an adjustment of -2.5 gives
    // "-2.50" and not "--2.50".
    QString text = (isPositiveMovement(type, quantity) ? QStringLiteral("+") : QStringLiteral("-")) +
                   QString::number(std::abs(quantity), 'f', 2);
    if (unit)
        text += QLatin1Char(' ') + unitAbbreviation(*unit);
    return text;
}

SortableTable<MovementRow> movementsTable(const AppLocalizations& texts) {
    using Row = MovementRow;
    // The date column gives its instant as a double, which holds milliseconds exactly up to 2^53,
    // far past any real date.
    std::vector<SortableColumn<Row>> columns{
        {texts.sFecha(), [](const Row& r) { return SortValue(double(r->createdAtMs)); }, false, 120, true,
         [](const Row& r) { return SortValue(r->movement.createdAt); }},
        {QStringLiteral("ID"), [](const Row& r) { return SortValue(r->movement.id); }, false, 200},
        {texts.sTipo(), [](const Row& r) { return SortValue(label(r->movement.movementType)); }},
        {texts.sArticulo(), [](const Row& r) { return SortValue(r->itemName); }},
        {texts.sCantidad(), [](const Row& r) { return SortValue(r->movement.quantity); }, true},
        {texts.sMotivo(), [](const Row& r) { return SortValue(r->movement.reason.value_or(QString())); }},
    };
    return SortableTable<Row>(std::move(columns), date, false);
}

QString movementCellText(const MovementRow& row, int column) {
    const StockMovement& m = row->movement;
    switch (Column(column)) {
    case date:
        return m.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case id:
        return m.id;
    case type:
        return label(m.movementType);
    case item:
        return row->itemName;
    case quantity:
        return signedQuantity(m.movementType, m.quantity, row->unit);
    case reason:
        // A missing and an empty reason look the same in the table.
        return m.reason && !m.reason->isEmpty() ? *m.reason : QStringLiteral("-");
    }
    return {};
}

} // namespace brixo
