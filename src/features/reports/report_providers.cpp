/*
 * Builds the report feeds, wires the computed ones to the ones they read, and restarts them when
 * their inputs change. A feed's source is a closure that is stored at construction and called when
 * the feed starts, so it picks up the date range and repositories of that moment. Computed feeds
 * listen to other feeds' streams, which makes them readers of those feeds and shares a running
 * watch instead of opening another. Changing the stock filter restarts nothing: the filtered feed
 * publishes a new result from the items it already has.
 */
#include "features/reports/report_providers.h"

#include "core/l10n/l10n.h"
#include "data/providers/combine_latest.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/supplier_repository.h"
#include "data/repositories/users_repository.h"
#include "features/reports/product_report_rows.h"
#include "features/reports/report_streams.h"
#include "features/reports/trend_analytics.h"

namespace brixo {

namespace {

constexpr int rankingLimit = 10;
// The concentration reads its own top three: a ranking of ten may order its ties otherwise.
constexpr int concentrationLimit = 3;

// The catalogue list leaves the pictures out; the reports never show them.
std::vector<Product> productsOf(const std::vector<ProductWithIngredients>& listed) {
    std::vector<Product> products;
    products.reserve(listed.size());
    for (const ProductWithIngredients& entry : listed)
        products.push_back(entry.product);
    return products;
}

// Takes the read by value, so the coroutine's own frame keeps the task alive while it waits. The
// rows are loaded in full and only their number is kept.
template <class T> QCoro::Task<qint64> countOf(QCoro::Task<std::vector<T>> read) {
    const std::vector<T> rows = co_await std::move(read);
    co_return qint64(rows.size());
}

} // namespace

// The base class is built before m_items and m_filter, yet its source uses this object. That holds
// because Feed only stores the source; it is first called from start(), once a reader arrives and
// the members exist.
FilteredStockItemsFeed::FilteredStockItemsFeed(Feed<std::vector<InventoryStockItem>>& items,
                                               InventoryStockFilter& filter, QObject* parent)
    : Feed(
          [this, &items] {
              // Following the stream counts as reading the items, so their watch runs while this
              // feed is read, even if no view shows the unfiltered list.
              return mapStream(items.stream(), [this](const std::vector<InventoryStockItem>& all) {
                  return filtered(all, true);
              });
          },
          parent)
    , m_items(items)
    , m_filter(filter) {
    // A filter change never goes through the source, so it needs this separate path to reach the
    // readers.
    connect(&filter, &InventoryStockFilter::changed, this, &FilteredStockItemsFeed::refilter);
}

void FilteredStockItemsFeed::refilter() {
    // With no reader there is nobody to publish to, and the next start filters with the state of
    // that time. While the items are loading or have failed, the last result stays; their next
    // delivery applies the new filter anyway, since filtered() reads the filter's state on each
    // call.
    if (readers() > 0 && m_items.hasValue() && !m_items.loading() && m_items.error().isEmpty())
        publish(filtered(m_items.value(), false));
}

std::vector<InventoryStockItem> FilteredStockItemsFeed::filtered(const std::vector<InventoryStockItem>& items,
                                                                 bool newItems) {
    // Texts are rebuilt for a delivery, for another language or when their number differs from the
    // items'. The last case covers a filter change that comes before the first delivery has
    // reached this feed: 0 texts against 40 items forces a rebuild. The language is recognised by
    // the address of the current localization object, not by its contents.
    if (newItems || m_textsLanguage != &currentL10n() || m_texts.size() != items.size()) {
        m_texts.clear();
        m_texts.reserve(items.size());
        // One entry per item in the same order, so a text and its item share an index.
        for (const InventoryStockItem& item : items)
            m_texts.push_back(stockSearchTexts(item));
        m_textsLanguage = &currentL10n();
    }
    return filterStockItems(items, m_texts, m_filter.state());
}

// Reads the range inside the closure, at each start, which is why a plain restart is enough to
// follow new dates. Capturing the range here instead would fix every feed to the dates at
// construction. T must be given by the caller; Make is deduced from the lambda.
template <class T, class Make> typename Feed<T>::Source ReportProviders::rangeSource(Make make) {
    return [this, make] { return make(m_repositories, m_range.reportRange()); };
}

ReportProviders::ReportProviders(RepositoryProviders& repositories, AppLanguageState& language,
                                 QObject* parent, std::function<QDateTime()> now)
    : QObject(parent)
    , m_repositories(repositories)
    , m_now(std::move(now))
    , salesReportProvider(rangeSource<SalesReport>([](RepositoryProviders& r, const ReportRange& range) {
        return r.salesRepository()->watchSalesSummary(range);
    }))
    , profitReportProvider(rangeSource<ProfitReport>([](RepositoryProviders& r, const ReportRange& range) {
        return r.salesRepository()->watchProfitReport(range);
    }))
    , topProductsReportProvider(
          rangeSource<std::vector<TopProductRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchTopProducts(range, rankingLimit);
          }))
    , topCustomersReportProvider(
          rangeSource<std::vector<TopCustomerRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchTopCustomers(range, rankingLimit);
          }))
    , salesByTurnProvider(
          rangeSource<std::vector<SellerSalesRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchSalesByTurn(range);
          }))
    , salesByWeekdayProvider(
          rangeSource<std::vector<WeekdaySalesRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchSalesByWeekday(range);
          }))
    , expensesByCategoryProvider(
          rangeSource<std::vector<ExpenseCategoryRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.expenseRepository()->watchExpensesByCategory(range.startDate, range.endDate);
          }))
    , returnsSummaryProvider(
          rangeSource<ReturnsSummary>([](RepositoryProviders& r, const ReportRange& range) {
              return r.returnRepository()->watchReturnsSummary(range.startDate, range.endDate);
          }))
    , deadStockProvider(
          rangeSource<std::vector<DeadStockRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchDeadStock(range);
          }))
    , salesGrowthProvider(rangeSource<SalesGrowth>([](RepositoryProviders& r, const ReportRange& range) {
        return r.salesRepository()->watchSalesGrowth(range);
    }))
    , customerStatsProvider(rangeSource<CustomerStats>([](RepositoryProviders& r, const ReportRange& range) {
        return r.salesRepository()->watchCustomerStats(range);
    }))
    , profitTrendProvider(
          rangeSource<std::vector<DailyProfitRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchProfitByDay(range);
          }))
    , salesTrendProvider(
          rangeSource<std::vector<DailySalesRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchSalesByDay(range);
          }))
    , expensesByDayFeed(
          rangeSource<std::vector<DailyExpenseRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.expenseRepository()->watchExpensesByDay(range.startDate, range.endDate);
          }))
    , topThreeProductsFeed(
          rangeSource<std::vector<TopProductRow>>([](RepositoryProviders& r, const ReportRange& range) {
              return r.salesRepository()->watchTopProducts(range, concentrationLimit);
          }))
    , inventoryValuationProvider(
          [this] { return m_repositories.salesRepository()->watchInventoryValuation(); })
    , inventoryStockItemsProvider([this] {
        // Follows both catalogues live, unlike productsFeed below, which takes just the first
        // value of the product watch.
        return combineLatest(m_repositories.productRepository()->watchProducts(),
                             m_repositories.ingredientRepository()->watchAll(),
                             [](const std::vector<ProductWithIngredients>& products,
                                const std::vector<Ingredient>& ingredients) {
                                 return joinStockItems(productsOf(products), ingredients);
                             });
    })
    , productsFeed([this] {
        // The low stock, overstock and negative margin feeds all listen to this one, so showing
        // the three together reads the products once. As a OnceFeed it ignores stop(), so the list
        // outlives its last reader and is read again only after a restart.
        return mapStream(firstValue(m_repositories.productRepository()->watchProducts()), &productsOf);
    })
    , lowStockReportProvider([this] { return mapStream(productsFeed.stream(), &lowStockRows); })
    , overstockReportProvider([this] { return mapStream(productsFeed.stream(), &overstockRows); })
    , negativeMarginReportProvider([this] { return mapStream(productsFeed.stream(), &negativeMarginRows); })
    , customerCountProvider([this] {
        // The repository is fetched when the source is called, so a restart after a change of
        // repositories counts in the new one. The inner closure then keeps that same repository
        // for the read.
        return readOnce<qint64>(
            [repository = m_repositories.customerRepository()] { return countOf(repository->getAll()); });
    })
    , supplierCountProvider([this] {
        return readOnce<qint64>(
            [repository = m_repositories.supplierRepository()] { return countOf(repository->getAll()); });
    })
    , activeUserCountProvider([this] {
        return readOnce<qint64>([repository = m_repositories.usersRepository()] {
            return countOf(repository->getUsersWithModules());
        });
    })
    , salesConcentrationProvider([this] {
        // Uses the sales report's stream instead of a watch of its own, so the report and the
        // concentration share one query. The top three come from their separate feed.
        return combineLatest(topThreeProductsFeed.stream(), salesReportProvider.stream(),
                             &salesConcentration);
    })
    , breakEvenDataProvider([this] {
        // Reading the break-even days makes this feed a reader of both daily feeds, so they run
        // even when the profit trend is not on screen.
        return combineLatest(profitTrendProvider.stream(), expensesByDayFeed.stream(), &breakEvenDays);
    })
    , salesProjectionProvider([this] {
        return mapStream(salesTrendProvider.stream(), [this](const std::vector<DailySalesRow>& days) {
            // The clock is asked at each delivery, not at construction, so a projection left open
            // past midnight uses the new day from the next delivery on. Passing another clock to
            // the constructor fixes the time.
            return projectSales(days, m_now());
        });
    })
    , filteredInventoryStockItemsProvider(inventoryStockItemsProvider, m_stockFilter)
    , recommendationsProvider(*this, language) {
    // The fifteen feeds that query by range come first, then the three computed from them. A new
    // computed feed belongs after its inputs.
    m_rangeFeeds = {&salesReportProvider,        &profitReportProvider,   &topProductsReportProvider,
                    &topCustomersReportProvider, &salesByTurnProvider,    &salesByWeekdayProvider,
                    &expensesByCategoryProvider, &returnsSummaryProvider, &deadStockProvider,
                    &salesGrowthProvider,        &customerStatsProvider,  &profitTrendProvider,
                    &salesTrendProvider,         &expensesByDayFeed,      &topThreeProductsFeed,
                    &salesConcentrationProvider, &breakEvenDataProvider,  &salesProjectionProvider};
    m_allFeeds = m_rangeFeeds;
    // The stock and count feeds read no dates, so they are added only to the full list, with
    // productsFeed ahead of the three reports that listen to it. They can go before the range
    // feeds because neither group reads the other.
    m_allFeeds.insert(m_allFeeds.begin(),
                      {&inventoryValuationProvider, &inventoryStockItemsProvider, &productsFeed,
                       &lowStockReportProvider, &overstockReportProvider, &negativeMarginReportProvider,
                       &customerCountProvider, &supplierCountProvider, &activeUserCountProvider});
    // Goes last so that inventoryStockItemsProvider, which it follows, has restarted before it.
    m_allFeeds.push_back(&filteredInventoryStockItemsProvider);
    // The names are matched as exact strings, so renaming a member does not rename its key. The
    // three inner feeds, expensesByDayFeed, topThreeProductsFeed and productsFeed, have no entry
    // and cannot be looked up. The recommendations are listed here but in neither restart list.
    m_byName = {
        {QStringLiteral("salesReportProvider"), &salesReportProvider},
        {QStringLiteral("profitReportProvider"), &profitReportProvider},
        {QStringLiteral("topProductsReportProvider"), &topProductsReportProvider},
        {QStringLiteral("topCustomersReportProvider"), &topCustomersReportProvider},
        {QStringLiteral("salesByTurnProvider"), &salesByTurnProvider},
        {QStringLiteral("salesByWeekdayProvider"), &salesByWeekdayProvider},
        {QStringLiteral("expensesByCategoryProvider"), &expensesByCategoryProvider},
        {QStringLiteral("returnsSummaryProvider"), &returnsSummaryProvider},
        {QStringLiteral("deadStockProvider"), &deadStockProvider},
        {QStringLiteral("salesGrowthProvider"), &salesGrowthProvider},
        {QStringLiteral("customerStatsProvider"), &customerStatsProvider},
        {QStringLiteral("profitTrendProvider"), &profitTrendProvider},
        {QStringLiteral("salesTrendProvider"), &salesTrendProvider},
        {QStringLiteral("inventoryValuationProvider"), &inventoryValuationProvider},
        {QStringLiteral("inventoryStockItemsProvider"), &inventoryStockItemsProvider},
        {QStringLiteral("lowStockReportProvider"), &lowStockReportProvider},
        {QStringLiteral("overstockReportProvider"), &overstockReportProvider},
        {QStringLiteral("negativeMarginReportProvider"), &negativeMarginReportProvider},
        {QStringLiteral("customerCountProvider"), &customerCountProvider},
        {QStringLiteral("supplierCountProvider"), &supplierCountProvider},
        {QStringLiteral("activeUserCountProvider"), &activeUserCountProvider},
        {QStringLiteral("salesConcentrationProvider"), &salesConcentrationProvider},
        {QStringLiteral("breakEvenDataProvider"), &breakEvenDataProvider},
        {QStringLiteral("salesProjectionProvider"), &salesProjectionProvider},
        {QStringLiteral("filteredInventoryStockItemsProvider"), &filteredInventoryStockItemsProvider},
        {QStringLiteral("recommendationsProvider"), &recommendationsProvider},
    };
    // New dates leave the stock and count feeds alone; new repositories restart both groups.
    connect(&m_range, &ReportsDateRange::changed, this, [this] { restart(m_rangeFeeds); });
    connect(&repositories, &RepositoryProviders::repositoriesChanged, this, [this] { restart(m_allFeeds); });
}

// Members are destroyed in reverse order of declaration: computed feeds before the feeds they
// listen to, and all of them before the range and the filter. Moving a declaration in the header
// changes this order too.
ReportProviders::~ReportProviders() = default;

ReportFeed* ReportProviders::feed(const QString& name) const {
    return m_byName.value(name, nullptr);
}

void ReportProviders::restart(const std::vector<ReportFeed*>& feeds) {
    // Calling this for feeds nobody reads costs little: an unread Feed does nothing, and an unread
    // OnceFeed only forgets that it has read. Both then start with the new inputs at their next
    // first reader.
    for (ReportFeed* feed : feeds)
        feed->restart();
}

} // namespace brixo
