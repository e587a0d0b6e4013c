#pragma once

#include "features/reports/inventory_stock_item.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The stock table's filter, kept for the run so that it survives leaving the inventory tab. Each operation
// replaces the whole state.
class InventoryStockFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the report providers")
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    // InventoryStockStatusFilter and InventoryStockTypeFilter as their declaration indexes.
    Q_PROPERTY(int status READ statusIndex WRITE setStatusIndex NOTIFY changed)
    Q_PROPERTY(int type READ typeIndex WRITE setTypeIndex NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] const InventoryStockFilterState& state() const { return m_state; }
    [[nodiscard]] QString searchQuery() const { return m_state.searchQuery; }
    [[nodiscard]] int statusIndex() const { return int(m_state.status); }
    [[nodiscard]] int typeIndex() const { return int(m_state.type); }

    // The text untrimmed; status and type kept.
    Q_INVOKABLE void setSearchQuery(const QString& text);
    void setStatus(InventoryStockStatusFilter status);
    void setType(InventoryStockTypeFilter type);
    void setStatusIndex(int status) { setStatus(InventoryStockStatusFilter(status)); }
    void setTypeIndex(int type) { setType(InventoryStockTypeFilter(type)); }
    Q_INVOKABLE void clearAll();

signals:
    void changed();

private:
    void replace(InventoryStockFilterState next);

    InventoryStockFilterState m_state;
};

} // namespace brixo
