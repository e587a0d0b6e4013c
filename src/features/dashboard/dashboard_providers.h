#pragma once

#include "data/daos/products_dao.h"
#include "data/daos/sales_ranking_records.h"
#include "data/records/ingredient.h"
#include "features/dashboard/dashboard_records.h"
#include "features/dashboard/product_pictures.h"
#include "features/reports/report_feed.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brixo {

class RepositoryProviders;

// A list that shows product pictures: built from its input and the pictures read so far, and built again
// from the same input when more pictures arrive.
template <class Raw, class T> class PicturedFeed : public Feed<T> {
public:
    using Build = std::function<T(const Raw&, ProductPictures&)>;

    PicturedFeed(std::function<WatchStream<Raw>()> raw, Build build, ProductPictures& pictures,
                 QObject* parent = nullptr)
        : Feed<T>([this] { return follow(); }, parent)
        , m_raw(std::move(raw))
        , m_build(std::move(build))
        , m_pictures(pictures) {
        QObject::connect(&pictures, &ProductPictures::arrived, this, [this] { rebuild(); });
    }

private:
    WatchStream<T> follow() {
        return WatchStream<T>([this](typename WatchStream<T>::ResultHandler onResult, QObject* receiver,
                                     Database::ErrorHandler onError) {
            return m_raw().listen(
                [this, onResult](Raw input) {
                    m_last = std::move(input);
                    onResult(m_build(*m_last, m_pictures));
                },
                receiver, std::move(onError));
        });
    }
    void rebuild() {
        if (this->readers() > 0 && m_last && !this->loading() && this->error().isEmpty())
            this->publish(m_build(*m_last, m_pictures));
    }

    std::function<WatchStream<Raw>()> m_raw;
    Build m_build;
    ProductPictures& m_pictures;
    std::optional<Raw> m_last;
};

// Today's sales, the histories, today's best sellers and the stock alerts. Each feed watches only while the
// dashboard reads it and keeps its last value meanwhile. Today runs from its first to its last millisecond
// and moves at local midnight: the feeds of today then watch the new day.
class DashboardProviders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the application scope")

    // Declared first: the feeds are built on them.
    RepositoryProviders& m_repositories;
    std::function<QDateTime()> m_now;
    ProductPictures m_pictures;

public:
    using TopProductsInput = std::pair<std::vector<TopProductRow>, std::vector<ProductWithIngredients>>;
    using StockInput = std::pair<std::vector<ProductWithIngredients>, std::vector<Ingredient>>;

    explicit DashboardProviders(RepositoryProviders& repositories, QObject* parent = nullptr,
                                std::function<QDateTime()> now = &QDateTime::currentDateTime);
    ~DashboardProviders() override;

    // From the day's 00:00:00.000 to its 23:59:59.999, in now's time zone.
    [[nodiscard]] static ReportRange todayWindow(const QDateTime& now);
    // The day changed: today's feeds follow the new day (at once when read).
    void dayChanged();

    Feed<DashboardKpis> todayKpisProvider;
    Feed<std::vector<SalesByDay>> historicalSalesProvider;
    // The one watch every payment method's history reads.
    Feed<std::vector<DailyMethodTotal>> methodDaysFeed;
    PicturedFeed<TopProductsInput, std::vector<TopProductItem>> topProductsProvider;
    PicturedFeed<StockInput, std::vector<StockAlert>> stockAlertsProvider;

    // The history of one payment method, its id compared exactly; one feed per id for the run.
    [[nodiscard]] Feed<std::vector<PaymentByDay>>& historicalPaymentMethodProvider(const QString& id);

    // Built from the latest inputs, for the feeds and their tests.
    [[nodiscard]] static std::vector<PaymentByDay> paymentHistory(const std::vector<DailyMethodTotal>& days,
                                                                  const QString& id);
    [[nodiscard]] static std::vector<TopProductItem> topProducts(const TopProductsInput& input,
                                                                 ProductPictures& pictures);
    [[nodiscard]] static std::vector<StockAlert> stockAlerts(const StockInput& input,
                                                             ProductPictures& pictures);

private:
    void armMidnight();
    void restartAll();

    std::map<QString, std::unique_ptr<Feed<std::vector<PaymentByDay>>>> m_methodHistories;
    QTimer m_midnight;
};

} // namespace brixo
