#pragma once

#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "features/reports/inventory_stock_filter.h"
#include "features/reports/inventory_stock_item.h"
#include "features/reports/recommendations_feed.h"
#include "features/reports/report_feed.h"
#include "features/reports/report_records.h"
#include "features/reports/reports_date_range.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace brixo {

class AppLanguageState;
class AppLocalizations;
class RepositoryProviders;

// The stock items that pass the filter, in the items' order; a change of the filter filters the last items
// again at once. The items' search texts are normalized once per delivery and language, so a keystroke
// only compares them.
class FilteredStockItemsFeed : public Feed<std::vector<InventoryStockItem>> {
public:
    FilteredStockItemsFeed(Feed<std::vector<InventoryStockItem>>& items, InventoryStockFilter& filter,
                           QObject* parent = nullptr);

private:
    void refilter();
    // New items get new texts; a new filter reuses them unless the language changed. The items' value and
    // this feed's delivery of it happen in one call, so between deliveries the texts fit the items.
    [[nodiscard]] std::vector<InventoryStockItem> filtered(const std::vector<InventoryStockItem>& items,
                                                           bool newItems);

    Feed<std::vector<InventoryStockItem>>& m_items;
    InventoryStockFilter& m_filter;
    std::vector<StockSearchTexts> m_texts;
    const AppLocalizations* m_textsLanguage = nullptr;
};

// Every figure the report screens and the recommendations read, kept for the run. The range feeds follow
// the shared date range; every feed follows the operation mode's repositories.
class ReportProviders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the application scope")
    Q_PROPERTY(brixo::ReportsDateRange* range READ range CONSTANT)
    Q_PROPERTY(brixo::InventoryStockFilter* stockFilter READ stockFilter CONSTANT)

    // Declared first: the feeds are built on them.
    RepositoryProviders& m_repositories;
    std::function<QDateTime()> m_now;
    ReportsDateRange m_range;
    InventoryStockFilter m_stockFilter;

public:
    ReportProviders(RepositoryProviders& repositories, AppLanguageState& language, QObject* parent = nullptr,
                    std::function<QDateTime()> now = &QDateTime::currentDateTime);
    ~ReportProviders() override;

    [[nodiscard]] ReportsDateRange* range() { return &m_range; }
    [[nodiscard]] InventoryStockFilter* stockFilter() { return &m_stockFilter; }
    // A feed by its provider name ("salesReportProvider"), or null.
    Q_INVOKABLE [[nodiscard]] brixo::ReportFeed* feed(const QString& name) const;

    // --- The range's live figures ---
    Feed<SalesReport> salesReportProvider;
    Feed<ProfitReport> profitReportProvider;
    Feed<std::vector<TopProductRow>> topProductsReportProvider;
    Feed<std::vector<TopCustomerRow>> topCustomersReportProvider;
    Feed<std::vector<SellerSalesRow>> salesByTurnProvider;
    Feed<std::vector<WeekdaySalesRow>> salesByWeekdayProvider;
    Feed<std::vector<ExpenseCategoryRow>> expensesByCategoryProvider;
    Feed<ReturnsSummary> returnsSummaryProvider;
    Feed<std::vector<DeadStockRow>> deadStockProvider;
    Feed<SalesGrowth> salesGrowthProvider;
    Feed<CustomerStats> customerStatsProvider;
    Feed<std::vector<DailyProfitRow>> profitTrendProvider;
    Feed<std::vector<DailySalesRow>> salesTrendProvider;
    Feed<std::vector<DailyExpenseRow>> expensesByDayFeed;  // read by the break-even days only
    Feed<std::vector<TopProductRow>> topThreeProductsFeed; // read by the concentration only
    // --- Current stock ---
    Feed<InventoryValuation> inventoryValuationProvider;
    Feed<std::vector<InventoryStockItem>> inventoryStockItemsProvider;
    // --- Read once per operation mode: the recommendations' inputs ---
    OnceFeed<std::vector<Product>> productsFeed;
    Feed<std::vector<LowStockRow>> lowStockReportProvider;
    Feed<std::vector<OverstockRow>> overstockReportProvider;
    Feed<std::vector<NegativeMarginRow>> negativeMarginReportProvider;
    OnceFeed<qint64> customerCountProvider;
    OnceFeed<qint64> supplierCountProvider;
    OnceFeed<qint64> activeUserCountProvider;
    // --- Computed from the feeds above ---
    Feed<SalesConcentration> salesConcentrationProvider;
    Feed<std::vector<BreakEvenDay>> breakEvenDataProvider;
    Feed<SalesProjection> salesProjectionProvider;
    FilteredStockItemsFeed filteredInventoryStockItemsProvider;
    RecommendationsFeed recommendationsProvider;

private:
    template <class T, class Make> [[nodiscard]] typename Feed<T>::Source rangeSource(Make make);
    void restart(const std::vector<ReportFeed*>& feeds);

    // In the order they start again: the computed feeds after the feeds they read.
    std::vector<ReportFeed*> m_rangeFeeds;
    std::vector<ReportFeed*> m_allFeeds;
    QHash<QString, ReportFeed*> m_byName;
};

} // namespace brixo
