#pragma once

#include "core/components/serial_join.h"
#include "core/list_filters/filtered_list_model.h"
#include "core/list_filters/list_filters.h"
#include "features/stocks/stock_movement_rows.h"

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brixo {

// The stock movements of the filter's dates and type, each emission joined with the item names and then
// searched on this PC.
class StockMovementsModel : public FilteredListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::StockMovementsFilter* filter READ filter WRITE setFilter NOTIFY dependenciesChanged)

public:
    explicit StockMovementsModel(QObject* parent = nullptr);
    ~StockMovementsModel() override;

    [[nodiscard]] StockMovementsFilter* filter() const { return m_filter; }
    void setFilter(StockMovementsFilter* filter);
    [[nodiscard]] SortableTableModel* table() const override;
    // The rows shown, in the source's order.
    [[nodiscard]] const std::vector<MovementRow>& shown() const;

    // The badge and colour of a table row: movementType (stored name), positive.
    Q_INVOKABLE [[nodiscard]] QVariantMap rowInfo(int row) const;
    [[nodiscard]] QString filterDescription() const override;

protected:
    WatchHandle startWatch(RepositoryProviders& repositories) override;
    void dropJoins() override { m_join.reset(); }
    bool showSearched(const QString& searchQuery) override;

private:
    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<StockMovementsFilter> m_filter;
    StockItemNameIndex m_names;
    SerialJoin<std::vector<StockMovement>, StockItemNameLists, JoinedMovements> m_join;
    JoinedMovements m_joined;
};

} // namespace brixo
