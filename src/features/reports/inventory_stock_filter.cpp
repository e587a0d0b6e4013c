/*
 * Routes every setter through replace, the one place that stores the filter state and emits
 * changed.
 */
#include "features/reports/inventory_stock_filter.h"

namespace brixo {

void InventoryStockFilter::setSearchQuery(const QString& text) {
    replace({text, m_state.status, m_state.type});
}

void InventoryStockFilter::setStatus(InventoryStockStatusFilter status) {
    replace({m_state.searchQuery, status, m_state.type});
}

void InventoryStockFilter::setType(InventoryStockTypeFilter type) {
    replace({m_state.searchQuery, m_state.status, type});
}

void InventoryStockFilter::clearAll() {
    replace({});
}

void InventoryStockFilter::replace(InventoryStockFilterState next) {
    // Setting what is already set emits nothing, so listeners do not run again without a change.
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit changed();
}

} // namespace brixo
