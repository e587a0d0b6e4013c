#pragma once

#include "data/enums/unit_type.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// A product's or an ingredient's name by id, for lists that show the item of a stock document: read
// without the pictures. Products have no unit.
struct StockItemName {
    QString id;
    QString name;
    std::optional<UnitType> unit;

    friend bool operator==(const StockItemName&, const StockItemName&) = default;
};

// Every product's and every ingredient's name, as the DAOs list them.
struct StockItemNameLists {
    std::vector<StockItemName> products;
    std::vector<StockItemName> ingredients;

    friend bool operator==(const StockItemNameLists&, const StockItemNameLists&) = default;
};

} // namespace brixo
