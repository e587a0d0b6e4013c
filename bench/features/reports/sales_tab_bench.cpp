// The sales tab on the year of sales (100,000 sales over the 365 days of 2025), every figure for the whole
// year: the daily chart from its creation to the first frame that shows its 365 points, against a bare
// ChartView with one LineSeries of the same points in the same window; and the whole tab, in a window tall
// enough to show all of it, from a change of the range to the year to the first frame after every figure of
// the tab has its new value.
#include "data/converters/date_time_converter.h"
#include "data/daos/sales_fixture.h"
#include "data/database/heap_tuning.h"
#include "data/providers/app_language_state.h"
#include "features/reports/report_providers.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QApplication>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ReportsPlugin)

namespace {

using namespace brixo;
using bench::SalesFixture;
using Clock = std::chrono::steady_clock;

const QDateTime yearStart = QDateTime::fromSecsSinceEpoch(SalesFixture::firstSecond);
// The last day at 00:00, as the picker gives it.
const QDateTime yearEnd = QDateTime::fromSecsSinceEpoch(SalesFixture::firstSecond + 364 * 86400);

// The figures the sales tab reads.
const QStringList tabFeeds{
    "salesReportProvider",       "salesTrendProvider",         "salesProjectionProvider",
    "topProductsReportProvider", "topCustomersReportProvider", "customerStatsProvider",
    "salesByWeekdayProvider",    "salesByTurnProvider",        "salesConcentrationProvider"};

struct SalesTabFixture : bench::SalesYearCheckout {
    SalesTabFixture()
        : SalesYearCheckout(SalesFixture::lastSecond) {
        language = std::make_unique<AppLanguageState>(*repositories);
        reports = std::make_unique<ReportProviders>(*repositories, *language);
        reports->range()->setRange(std::optional(yearStart), std::optional(yearEnd));
        window.show();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Until every figure of the tab has the value of the current range.
    [[nodiscard]] bool settled() const {
        for (const QString& name : tabFeeds) {
            const ReportFeed* feed = reports->feed(name);
            if (feed->loading() || !feed->hasValue())
                return false;
        }
        return true;
    }

    // Runs the event loop until the first frame swapped after a synchronisation at which `ready` held.
    double untilFrame(const std::function<bool()>& ready, Clock::time_point start) {
        bool readyAtSync = false;
        Clock::time_point shown;
        QEventLoop loop;
        const auto sync = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [&] { readyAtSync = ready(); },
            Qt::DirectConnection);
        const auto swap = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            if (!readyAtSync)
                return;
            shown = Clock::now();
            loop.quit();
        });
        // Frames keep coming while the figures load.
        QTimer pulse;
        QObject::connect(&pulse, &QTimer::timeout, &window, &QQuickWindow::update);
        pulse.start(4);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(sync);
        QObject::disconnect(swap);
        return shown > start ? std::chrono::duration<double>(shown - start).count() : 0.0;
    }

    std::unique_ptr<QObject> create(const QByteArray& qml, const QVariantMap& properties) {
        QQmlComponent component(&engine);
        // A text of its own address: the engine keeps the types it compiled by address.
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench-%1.qml").arg(qHash(qml))));
        // Its imports may still be loading on the type loader's thread.
        if (component.isLoading()) {
            QEventLoop loop;
            QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Qt 6.4 crashes creating from a component that is not ready.
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        QVariantMap all = properties;
        all.insert(QStringLiteral("parent"), QVariant::fromValue<QObject*>(window.contentItem()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(all));
        if (!object)
            qFatal("%s", qPrintable(component.errorString()));
        return object;
    }

    std::unique_ptr<AppLanguageState> language;
    std::unique_ptr<ReportProviders> reports;
    QQuickWindow window;
    QQmlEngine engine;
};

SalesTabFixture* current = nullptr;

// A reader of the daily figures for the whole run, so each chart finds them already read.
struct DailyFigures {
    explicit DailyFigures(SalesTabFixture& f)
        : feed(f.reports->salesTrendProvider) {
        feed.acquire();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!feed.loading() && feed.hasValue())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
    }
    ~DailyFigures() { feed.release(); }

    Feed<std::vector<DailySalesRow>>& feed;
};

void BM_ReportSalesTrendChartFirstFrame(benchmark::State& state) {
    SalesTabFixture& f = *current;
    f.window.resize(1280, 400);
    DailyFigures daily(f);
    const int days = int(daily.feed.value().size());
    const auto make = [&] {
        return f.create("import Brixo.Reports\nReportSalesTrendChart { width: 1200 }",
                        {{QStringLiteral("providers"), QVariant::fromValue(f.reports.get())}});
    };
    // The first creation compiles the chart's types; the iterations measure a chart being made and drawn.
    {
        const auto warm = make();
        (void)f.untilFrame([&] { return warm->property("points").toInt() == days; }, Clock::now());
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        auto chart = make();
        const double seconds = f.untilFrame([&] { return chart->property("points").toInt() == days; }, start);
        if (seconds <= 0) {
            state.SkipWithError("no frame showed the chart");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["days"] = days;
}
BENCHMARK(BM_ReportSalesTrendChartFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2));

void BM_BareChartViewFirstFrame(benchmark::State& state) {
    SalesTabFixture& f = *current;
    f.window.resize(1280, 400);
    DailyFigures daily(f);
    QVariantList totals;
    double largest = 0;
    for (const DailySalesRow& day : daily.feed.value()) {
        totals.append(day.total);
        largest = std::max(largest, day.total);
    }
    const QByteArray qml =
        "import QtQuick\nimport QtCharts\n"
        "ChartView { width: 1200; height: 220; legend.visible: false\n"
        "  property var totals: []\n  property real largest: 0\n"
        "  readonly property int points: line.count\n"
        "  ValueAxis { id: ax; min: 0; max: Math.max(1, totals.length - 1) }\n"
        "  ValueAxis { id: ay; min: 0; max: largest * 1.15 }\n"
        "  LineSeries { id: line; axisX: ax; axisY: ay }\n"
        "  Component.onCompleted: { for (let i = 0; i < totals.length; ++i) line.append(i, totals[i]) }\n"
        "}";
    const auto make = [&] {
        return f.create(qml, {{QStringLiteral("totals"), totals}, {QStringLiteral("largest"), largest}});
    };
    {
        const auto warm = make();
        (void)f.untilFrame([&] { return warm->property("points").toInt() == totals.size(); }, Clock::now());
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        auto chart = make();
        const double seconds =
            f.untilFrame([&] { return chart->property("points").toInt() == totals.size(); }, start);
        if (seconds <= 0) {
            state.SkipWithError("no frame showed the chart");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["days"] = double(totals.size());
}
BENCHMARK(BM_BareChartViewFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2));

void BM_SalesTabRangeChangeToEveryChartDrawn(benchmark::State& state) {
    SalesTabFixture& f = *current;
    f.window.resize(1280, 5200);
    auto tab = f.create("import QtQuick\nimport Brixo.Reports\n"
                        "ReportsSalesView { width: 1280; height: 5200 }",
                        {{QStringLiteral("providers"), QVariant::fromValue(f.reports.get())}});
    const QDateTime monthEnd = yearStart.addDays(29);
    for (auto _ : state) {
        state.PauseTiming();
        f.reports->range()->setRange(std::optional(yearStart), std::optional(monthEnd));
        (void)f.untilFrame([&] { return f.settled(); }, Clock::now());
        state.ResumeTiming();
        const auto start = Clock::now();
        f.reports->range()->setRange(std::optional(yearStart), std::optional(yearEnd));
        const double seconds = f.untilFrame([&] { return f.settled(); }, start);
        if (seconds <= 0) {
            state.SkipWithError("no frame showed the year");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SalesTabRangeChangeToEveryChartDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(5));

} // namespace

int main(int argc, char** argv) {
    // As the application starts.
    brixo::readLocalTimeZoneOnce();
    brixo::keepFreedHeapForReuse();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The charts draw through the widgets' graphics scene.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SalesTabFixture fixture;
    current = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
