#include "features/stocks/stock_movement_rows.h"

#include "core/components/inventory_texts.h"
#include "core/l10n/app_localizations.h"
#include "data/enums/labels/enum_labels.h"

#include <cmath>

namespace brixo {
namespace {

enum Column { date, id, type, item, quantity, reason };

QString missingItemName(StockEntityType type, const QString& id) {
    return (type == StockEntityType::product ? QStringLiteral("Producto #") : QStringLiteral("Ingrediente #")) +
           id;
}

} // namespace

std::vector<MovementRow> joinMovements(std::vector<StockMovement> movements, const StockItemNames& names,
                                       const std::vector<MovementRow>& previous) {
    std::vector<MovementRow> rows;
    rows.reserve(movements.size());
    // The previous row expected next; one added or removed movement only shifts it.
    std::size_t next = 0;
    for (StockMovement& movement : movements) {
        const MovementRow* before = nullptr;
        if (next < previous.size() && previous[next]->movement.id == movement.id) {
            before = &previous[next];
            next += 1;
        } else if (next + 1 < previous.size() && previous[next + 1]->movement.id == movement.id) {
            before = &previous[next + 1];
            next += 2;
        }
        const StockItemName* name = names.find(movement.entityType, movement.entityId);
        const QString itemName = name ? name->name : missingItemName(movement.entityType, movement.entityId);
        const std::optional<UnitType> unit = name ? name->unit : std::nullopt;
        if (before && (*before)->movement == movement && (*before)->itemName == itemName &&
            (*before)->unit == unit) {
            rows.push_back(*before);
            continue;
        }
        auto row = std::make_shared<StockMovementRow>();
        row->itemName = itemName;
        row->unit = unit;
        row->searchText =
            QStringList{itemName, movement.reason.value_or(QString()), movement.id, movement.entityId}
                .join(QLatin1Char('\n'))
                .toLower();
        row->createdAtMs = movement.createdAt.toMSecsSinceEpoch();
        row->movement = std::move(movement);
        rows.push_back(std::move(row));
    }
    return rows;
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

bool isPositiveMovement(MovementType type, double quantity) {
    return type == MovementType::in_ || (type == MovementType::adjustment && quantity > 0);
}

QString signedQuantity(MovementType type, double quantity, std::optional<UnitType> unit) {
    QString text = (isPositiveMovement(type, quantity) ? QStringLiteral("+") : QStringLiteral("-")) +
                   QString::number(std::abs(quantity), 'f', 2);
    if (unit)
        text += QLatin1Char(' ') + unitAbbreviation(*unit);
    return text;
}

SortableTable<MovementRow> movementsTable(const AppLocalizations& texts) {
    using Row = MovementRow;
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
        return m.reason && !m.reason->isEmpty() ? *m.reason : QStringLiteral("-");
    }
    return {};
}

} // namespace brixo
