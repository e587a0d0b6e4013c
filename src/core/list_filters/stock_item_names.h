#pragma once

#include "data/daos/stock_item_name.h"
#include "data/enums/stock_entity_type.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>

namespace brixo {

class RepositoryProviders;

// The names of every product and every ingredient by id, read once for one emission of a stock list.
struct StockItemNames {
    QHash<QString, StockItemName> products;
    QHash<QString, StockItemName> ingredients;

    [[nodiscard]] const StockItemName* find(StockEntityType type, const QString& id) const;
};

// Through the repositories of the PC's mode at the call; no repositories give no names.
[[nodiscard]] QCoro::Task<StockItemNames> readStockItemNames(RepositoryProviders* repositories);

} // namespace brixo
