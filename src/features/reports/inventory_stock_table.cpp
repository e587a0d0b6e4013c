/*
 * Shows the report providers' filtered stock rows in a sortable table. Setting the providers
 * connects to their row feed and their filter and acquires the feed; replacing them or destroying
 * the model releases it again. A change of the feed refreshes the rows and the loading state,
 * while a change of the filter refreshes the description that exports carry. The filtering itself
 * happens behind the feed. Before any providers are set, the model counts as loading.
 */
#include "features/reports/inventory_stock_table.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "features/reports/report_providers.h"
#include "features/reports/report_rules.h"

namespace brixo {
namespace {

// The order must match the column list in stockTable, since these values are the column indexes:
// stock is 3, the fourth entry, and is also passed as the column sorted at first.
enum Column { type, code, name, stock, minimum, unit, unitCost, stockValue, status };

} // namespace

SortableTable<InventoryStockItem> stockTable(const AppLocalizations& texts) {
    using Item = InventoryStockItem;
    // Numbers are handed over raw and formatted only in stockCellText; compared as text, 100 would
    // come before 20. Type, unit and status sort by their labels, not by enum order.
    std::vector<SortableColumn<Item>> columns{
        {texts.sTipo(), [](const Item& i) { return SortValue(label(i.entityType)); }, false, 130},
        {texts.productCodeLabel(), [](const Item& i) { return SortValue(i.code); }, false, 130},
        {texts.sArticulo(), [](const Item& i) { return SortValue(i.name); }, false, 240},
        {texts.sStock(), [](const Item& i) { return SortValue(i.stock); }, true, 120},
        {texts.sMinimo(), [](const Item& i) { return SortValue(i.stockMin); }, true, 120},
        {texts.sUnidad(), [](const Item& i) { return SortValue(i.unitLabel()); }, false, 150},
        {texts.sCostoUnitario(), [](const Item& i) { return SortValue(i.unitCost); }, true, 140},
        {texts.sValorStock(), [](const Item& i) { return SortValue(i.stockValue()); }, true, 140},
        {texts.productStatus(), [](const Item& i) { return SortValue(label(i.status())); }, false, 140},
    };
    return SortableTable<Item>(std::move(columns), stock, true);
}

QString stockCellText(const InventoryStockItem& item, int column) {
    switch (Column(column)) {
    case type:
        return label(item.entityType);
    case code:
        return item.code;
    case name:
        return item.name;
    case stock:
        return report_texts::quantity(item.stock);
    case minimum:
        return report_texts::quantity(item.stockMin);
    case unit:
        return item.unitLabel();
    case unitCost:
        return CurrencyFormatter::formatPrice(item.unitCost);
    case stockValue:
        return CurrencyFormatter::formatPrice(item.stockValue());
    case status:
        return label(item.status());
    }
    return {};
}

// Defined here, so the header needs only a forward declaration. The column titles are taken in the
// language current at construction.
class InventoryStockTableModel::Table : public SortableTableModelOf<InventoryStockItem> {
public:
    Table()
        : SortableTableModelOf<InventoryStockItem>(stockTable(currentL10n()), stockCellText) {
        setExportFileName(QStringLiteral("existencias_inventario"));
    }
};

InventoryStockTableModel::InventoryStockTableModel(QObject* parent)
    : QObject(parent)
    , m_table(std::make_unique<Table>()) {
    m_table->setLoading(true);
}

// Must stay in this file, where Table is complete, for the unique_ptr to delete it. Detaching
// gives back the feed acquired in attach.
InventoryStockTableModel::~InventoryStockTableModel() {
    detach();
}

SortableTableModel* InventoryStockTableModel::table() const {
    return m_table.get();
}

void InventoryStockTableModel::setProviders(ReportProviders* providers) {
    // Returning early for the same object avoids a needless release and acquire of the feed.
    if (m_providers == providers)
        return;
    // Has to run before the assignment, because it works on the old providers.
    detach();
    m_providers = providers;
    attach();
    emit providersChanged();
    emit stateChanged();
    emit filterChanged();
}

void InventoryStockTableModel::attach() {
    if (!m_providers)
        return;
    auto& rows = m_providers->filteredInventoryStockItemsProvider;
    // Connected before acquire, so that a change raised while acquiring is not missed. The two
    // direct calls at the end show what is already there, for which no signal may come.
    connect(&rows, &ReportFeed::changed, this, &InventoryStockTableModel::showRows);
    connect(m_providers->stockFilter(), &InventoryStockFilter::changed, this,
            &InventoryStockTableModel::onFilterChanged);
    rows.acquire();
    onFilterChanged();
    showRows();
}

void InventoryStockTableModel::detach() {
    // The QPointer reads null once the providers are destroyed, and then there is no feed left to
    // release.
    if (!m_providers)
        return;
    // Disconnected before the release, so that a change raised by it does not reach this model.
    disconnect(&m_providers->filteredInventoryStockItemsProvider, nullptr, this, nullptr);
    disconnect(m_providers->stockFilter(), nullptr, this, nullptr);
    m_providers->filteredInventoryStockItemsProvider.release();
}

void InventoryStockTableModel::showRows() {
    const auto& rows = m_providers->filteredInventoryStockItemsProvider;
    m_table->setLoading(loading());
    // After an error the table is emptied even if the feed still has a value, so old rows do not
    // stand beside an error. stateChanged follows last because count() reads the table's rows.
    m_table->setRows(rows.hasValue() && rows.error().isEmpty() ? rows.value()
                                                               : std::vector<InventoryStockItem>{});
    emit stateChanged();
}

void InventoryStockTableModel::onFilterChanged() {
    // The table holds the subtitle as plain text, so it has to be set again at each change of the
    // filter.
    m_table->setExportSubtitle(filterDescription());
    emit filterChanged();
}

bool InventoryStockTableModel::loading() const {
    if (!m_providers)
        return true;
    const auto& rows = m_providers->filteredInventoryStockItemsProvider;
    // An error ends the loading state. Without one, a feed that is reloading counts as loading
    // even when it already has a value, and so does an idle feed that has none yet.
    return rows.error().isEmpty() && (rows.loading() || !rows.hasValue());
}

QString InventoryStockTableModel::errorText() const {
    // An error is held back while the feed loads, so the last failure does not show during a new
    // attempt.
    return m_providers && !m_providers->filteredInventoryStockItemsProvider.loading()
               ? m_providers->filteredInventoryStockItemsProvider.error()
               : QString();
}

int InventoryStockTableModel::count() const {
    return m_table->rowCount();
}

QString InventoryStockTableModel::countText() const {
    return report_texts::stockCount(!loading() && errorText().isEmpty(), count());
}

int InventoryStockTableModel::activeFilters() const {
    return m_providers ? report_texts::activeStockFilters(m_providers->stockFilter()->state()) : 0;
}

QString InventoryStockTableModel::filterDescription() const {
    return report_texts::stockFilterDescription(m_providers ? m_providers->stockFilter()->state()
                                                            : InventoryStockFilterState{});
}

QStringList InventoryStockTableModel::typeLabels() {
    return {label(InventoryStockTypeFilter::all), label(InventoryStockTypeFilter::product),
            label(InventoryStockTypeFilter::ingredient)};
}

QStringList InventoryStockTableModel::statusLabels() {
    QStringList labels;
    // A position in this list is meant to be the index that setStatusIndex casts back to the enum:
    // entry 2 is lowStock on both sides. Another order here would set a different filter from the
    // one picked.
    for (const auto status : {InventoryStockStatusFilter::all, InventoryStockStatusFilter::inStock,
                              InventoryStockStatusFilter::lowStock, InventoryStockStatusFilter::outOfStock,
                              InventoryStockStatusFilter::inactive})
        labels.append(label(status));
    return labels;
}

QVariantMap InventoryStockTableModel::rowInfo(int row) const {
    // A row index can outlive a change of the rows, so one out of range gives an empty map instead
    // of reaching rowAt.
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const InventoryStockItem& item = m_table->rowAt(row);
    return {{"status", int(item.status())},
            {"statusLabel", label(item.status())},
            {"isProduct", item.entityType == StockEntityType::product},
            {"typeLabel", label(item.entityType)},
            {"unitCost", item.unitCost},
            {"stockValue", item.stockValue()}};
}

} // namespace brixo
