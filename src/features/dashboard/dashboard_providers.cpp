/*
 * Builds the dashboard's feeds from repository streams and decides when they must start over. Each
 * feed is given a function that opens its stream, so a restart asks the repositories again and,
 * for today's reports, works out the window anew. A timer restarts those reports when the day
 * changes, and a change of repositories restarts everything. The static functions turn the
 * streamed rows into dashboard rows, looking up product pictures where needed.
 */
#include "features/dashboard/dashboard_providers.h"

#include "core/components/date_presets.h"
#include "data/providers/combine_latest.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"

#include <QHash>
#include <QTimeZone>

namespace brixo {
namespace {

constexpr int topProductsLimit = 5;

std::vector<SalesByDay> salesByDay(const std::vector<DailySales>& days) {
    std::vector<SalesByDay> rows;
    rows.reserve(days.size());
    for (const DailySales& day : days)
        rows.push_back({day.date, day.total, day.count});
    return rows;
}

} // namespace

DashboardProviders::DashboardProviders(RepositoryProviders& repositories, QObject* parent,
                                       std::function<QDateTime()> now)
    : QObject(parent)
    , m_repositories(repositories)
    , m_now(std::move(now))
    , m_pictures(repositories)
    , todayKpisProvider([this] {
        // m_now is called inside the function, not at construction, so that a restart after
        // midnight gets the new day's window.
        return mapStream(m_repositories.salesRepository()->watchSalesSummary(todayWindow(m_now())),
                         &DashboardKpis::fromSummary);
    })
    , historicalSalesProvider(
          [this] { return mapStream(m_repositories.salesRepository()->watchSalesByDay({}), &salesByDay); })
    , methodDaysFeed([this] { return m_repositories.salesRepository()->watchSalesByDayByPaymentMethod(); })
    , topProductsProvider(
          [this] {
              // Top products need the product list beside the sales rows, as the size of each
              // product's pictures comes from there.
              return combineLatest(
                  m_repositories.salesRepository()->watchTopProducts(todayWindow(m_now()), topProductsLimit),
                  m_repositories.productRepository()->watchProducts(),
                  [](const std::vector<TopProductRow>& rows, const std::vector<ProductWithIngredients>& products) {
                      return TopProductsInput{rows, products};
                  });
          },
          &DashboardProviders::topProducts, m_pictures)
    , stockAlertsProvider(
          [this] {
              return combineLatest(m_repositories.productRepository()->watchProducts(),
                                   m_repositories.ingredientRepository()->watchAll(),
                                   [](const std::vector<ProductWithIngredients>& products,
                                      const std::vector<Ingredient>& ingredients) {
                                       return StockInput{products, ingredients};
                                   });
          },
          &DashboardProviders::stockAlerts, m_pictures) {
    // Fires once per arming; dayChanged arms it again for the following day.
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, &DashboardProviders::dayChanged);
    armMidnight();
    connect(&repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        // Cleared before the restart, so that the restarted feeds do not pick up pictures kept
        // from the former repositories.
        m_pictures.clear();
        restartAll();
    });
}

DashboardProviders::~DashboardProviders() = default;

// The day starts in the time zone of `now`; startOfDay also copes with a day whose clock change
// skips midnight.
ReportRange DashboardProviders::todayWindow(const QDateTime& now) {
    const QDateTime start = now.date().startOfDay(now.timeZone());
    return {start, inclusiveEnd(now)};
}

// Restarts just the feeds whose query is bounded by todayWindow; the histories and stock alerts do
// not depend on the current day.
void DashboardProviders::dayChanged() {
    todayKpisProvider.restart();
    topProductsProvider.restart();
    armMidnight();
}

void DashboardProviders::armMidnight() {
    const QDateTime now = m_now();
    const QDateTime nextDay = inclusiveEnd(now).addMSecs(1);
    // At 23:00 the wait is 3,600,000 ms; a full day, 86,400,000 ms, still fits an int. The minimum
    // of 1 keeps a zero or negative wait from reaching the timer.
    m_midnight.start(int(std::max<qint64>(now.msecsTo(nextDay), 1)));
}

void DashboardProviders::restartAll() {
    todayKpisProvider.restart();
    historicalSalesProvider.restart();
    // Restarted ahead of the method histories, which take their stream from it.
    methodDaysFeed.restart();
    for (auto& [id, feed] : m_methodHistories)
        feed->restart();
    topProductsProvider.restart();
    stockAlertsProvider.restart();
}

// Creates the feed at the first request for an id and returns the same one afterwards. It is held
// by unique_ptr, so the reference stays good when further ids are added.
Feed<std::vector<PaymentByDay>>& DashboardProviders::historicalPaymentMethodProvider(const QString& id) {
    auto& feed = m_methodHistories[id];
    if (!feed)
        feed = std::make_unique<Feed<std::vector<PaymentByDay>>>([this, id] {
            // Each history filters the stream of methodDaysFeed instead of opening a repository
            // query of its own.
            return mapStream(methodDaysFeed.stream(), [id](const std::vector<DailyMethodTotal>& days) {
                return paymentHistory(days, id);
            });
        });
    return *feed;
}

// Keeps the order of the input; a day without a row for this method is left out, not filled with
// 0.
std::vector<PaymentByDay> DashboardProviders::paymentHistory(const std::vector<DailyMethodTotal>& days,
                                                             const QString& id) {
    std::vector<PaymentByDay> rows;
    for (const DailyMethodTotal& day : days)
        if (day.methodKey == id)
            rows.push_back({day.date, day.total});
    return rows;
}

std::vector<TopProductItem> DashboardProviders::topProducts(const TopProductsInput& input,
                                                            ProductPictures& pictures) {
    // Sizes by product id, gathered first so that each sales row finds its own without a search
    // through the products.
    QHash<QString, qint64> pictureSizes;
    for (const ProductWithIngredients& entry : input.second)
        pictureSizes.insert(entry.product.id, entry.imagesSize);
    std::vector<TopProductItem> items;
    items.reserve(input.first.size());
    for (const TopProductRow& row : input.first) {
        TopProductItem item{row.productId, row.name, row.code, row.quantity, row.revenue, std::nullopt};
        const auto listed = pictureSizes.constFind(row.productId);
        // A sold product no longer in the list keeps its images as nullopt, while a listed one
        // without a picture at hand gets an empty list.
        if (listed != pictureSizes.cend())
            item.images = pictures.lookup(row.productId, *listed).value_or(ImageList{});
        items.push_back(std::move(item));
    }
    return items;
}

// Products come first, then ingredients, each in the order given. Reaching the minimum is enough:
// with a minimum of 5, a stock of 5 alerts and 6 does not, and 0 against a minimum of 0 alerts
// too.
std::vector<StockAlert> DashboardProviders::stockAlerts(const StockInput& input, ProductPictures& pictures) {
    std::vector<StockAlert> alerts;
    for (const ProductWithIngredients& entry : input.first) {
        const Product& product = entry.product;
        if (product.stock <= product.stockMin)
            alerts.push_back({product.id, product.name, product.code, double(product.stock),
                              double(product.stockMin), false,
                              pictures.lookup(product.id, entry.imagesSize).value_or(ImageList{})});
    }
    // An ingredient's images come from its own record, so no lookup is needed; the flag `true`
    // marks the row as an ingredient.
    for (const Ingredient& ingredient : input.second)
        if (ingredient.stock <= ingredient.stockMin)
            alerts.push_back({ingredient.id, ingredient.name, ingredient.code, ingredient.stock,
                              ingredient.stockMin, true, ingredient.images});
    return alerts;
}

} // namespace brixo
