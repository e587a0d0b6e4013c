#pragma once

#include "core/components/sortable_table_model.h"
#include "features/reports/inventory_stock_item.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brixo {

class ReportProviders;
class AppLocalizations;

// The nine columns of the stock table, sorted by stock ascending at first: the items out of stock and low
// in stock come first. Numbers sort and export as numbers.
[[nodiscard]] SortableTable<InventoryStockItem> stockTable(const AppLocalizations& texts);
[[nodiscard]] QString stockCellText(const InventoryStockItem& item, int column);

// The stock table of the inventory report: the filtered stock items in the sortable table, its count pill
// and the filter description its exports carry. The filter itself lives in the report providers, so it
// outlives the table.
class InventoryStockTableModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/reports/report_providers.h")
    Q_PROPERTY(brixo::ReportProviders* providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(brixo::SortableTableModel* table READ table CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    Q_PROPERTY(int activeFilters READ activeFilters NOTIFY filterChanged)
    Q_PROPERTY(QString filterDescription READ filterDescription NOTIFY filterChanged)

public:
    explicit InventoryStockTableModel(QObject* parent = nullptr);
    ~InventoryStockTableModel() override;

    [[nodiscard]] ReportProviders* providers() const { return m_providers; }
    void setProviders(ReportProviders* providers);
    [[nodiscard]] SortableTableModel* table() const;

    [[nodiscard]] bool loading() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] int count() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] int activeFilters() const;
    [[nodiscard]] QString filterDescription() const;
    // The drop-downs' labels in the current language, by the filters' declaration indexes.
    Q_INVOKABLE [[nodiscard]] static QStringList typeLabels();
    Q_INVOKABLE [[nodiscard]] static QStringList statusLabels();

    // What a row's badges and figures show: status (InventoryStockStatus index) and its label, whether it
    // is a product, the type label, the unit cost and the stock value.
    Q_INVOKABLE [[nodiscard]] QVariantMap rowInfo(int row) const;

signals:
    void providersChanged();
    void stateChanged();
    void filterChanged();

private:
    void attach();
    void detach();
    void showRows();
    void onFilterChanged();

    class Table;
    std::unique_ptr<Table> m_table;
    QPointer<ReportProviders> m_providers;
};

} // namespace brixo
