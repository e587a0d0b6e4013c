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

// The index of the names last read, kept while a read answers the same names: comparing the lists costs
// less than hashing them again, and a join over the same index knows that an unchanged row keeps its name.
class StockItemNameIndex {
public:
    [[nodiscard]] std::shared_ptr<const StockItemNames> of(const StockItemNameLists& lists);

private:
    StockItemNameLists m_lists;
    std::shared_ptr<const StockItemNames> m_names;
};

// Through the repositories of the PC's mode at the call; no repositories give no names.
[[nodiscard]] QCoro::Task<StockItemNameLists> readStockItemNames(RepositoryProviders* repositories);

} // namespace brixo
