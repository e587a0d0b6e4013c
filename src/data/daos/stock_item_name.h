#pragma once

#include "data/enums/unit_type.h"

#include <QString>
#include <optional>

namespace brixo {

// A product's or an ingredient's name by id, for lists that show the item of a stock document: read
// without the pictures. Products have no unit.
struct StockItemName {
    QString id;
    QString name;
    std::optional<UnitType> unit;

    friend bool operator==(const StockItemName&, const StockItemName&) = default;
};

} // namespace brixo
