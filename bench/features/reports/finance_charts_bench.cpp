// The finance tab's profit trend and break-even charts over a year of days, each from its creation to the
// first frame that shows it, against a bare chart view with the same three curved series over the same
// points, in the same run. Each iteration builds a fresh chart in a window that stays.
#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QXYSeries>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ReportsPlugin)

namespace {

constexpr int days = 365;

// A year of days whose revenue, costs and expenses wave around a mean, some of them at a loss.
struct YearOfDays {
    YearOfDays() {
        const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < days; ++i) {
            const double revenue = 800 + 300 * std::sin(i / 5.0);
            const double cost = revenue * (i % 11 == 0 ? 1.2 : 0.6);
            const double fixed = i % 7 == 0 ? 150 : 20;
            const QDateTime date = first.addDays(i);
            profit.append(QVariantMap{
                {"date", date}, {"revenue", revenue}, {"cost", cost}, {"profit", revenue - cost}});
            breakEven.append(QVariantMap{{"date", date},
                                         {"revenue", revenue},
                                         {"variableCost", cost},
                                         {"fixedCost", fixed},
                                         {"totalCost", cost + fixed},
                                         {"profit", revenue - cost - fixed}});
            lines[0].append(revenue);
            lines[1].append(cost);
            lines[2].append(revenue - cost);
        }
    }

    QVariantList profit;
    QVariantList breakEven;
    QVariantList lines[3];
};

const char* const bareChart = R"(import QtQuick
import QtCharts
ChartView {
    width: 900; height: 260
    legend.visible: false
    antialiasing: true
    ValueAxis { id: x; min: 0; max: 364 }
    ValueAxis { id: y; min: -1200; max: 1300 }
    SplineSeries { objectName: "line"; axisX: x; axisY: y }
    SplineSeries { objectName: "line"; axisX: x; axisY: y }
    SplineSeries { objectName: "line"; axisX: x; axisY: y }
})";

struct Charts {
    Charts() {
        window.resize(1000, 400);
        window.show();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        profitChart.setData("import Brixo.Reports\nProfitTrendBody { width: 900 }", QUrl("qrc:/profit.qml"));
        breakEvenChart.setData("import Brixo.Reports\nBreakEvenBody { width: 900 }",
                               QUrl("qrc:/breakEven.qml"));
        bare.setData(bareChart, QUrl("qrc:/bare.qml"));
    }

    YearOfDays year;
    QQuickWindow window;
    QQmlEngine engine;
    QQmlComponent profitChart{&engine};
    QQmlComponent breakEvenChart{&engine};
    QQmlComponent bare{&engine};
};

Charts* current = nullptr;

// Seconds from the chart's creation to the swap of the first frame synchronised after it was made; none
// when it did not show.
double firstFrame(Charts& c, QQmlComponent& component, const QVariantList* rows) {
    const auto start = std::chrono::steady_clock::now();
    QVariantMap properties{{QStringLiteral("parent"), QVariant::fromValue<QObject*>(c.window.contentItem())}};
    if (rows)
        properties.insert(QStringLiteral("rows"), *rows);
    QObject* chart = component.createWithInitialProperties(properties);
    if (!chart)
        return 0;
    if (!rows) {
        int i = 0;
        for (QXYSeries* line : chart->findChildren<QXYSeries*>(QStringLiteral("line"))) {
            QList<QPointF> points;
            for (int x = 0; x < days; ++x)
                points.append(QPointF(x, c.year.lines[i][x].toDouble()));
            line->replace(points);
            ++i;
        }
    }
    std::chrono::steady_clock::time_point shown;
    bool synced = false;
    QEventLoop loop;
    const auto sync = QObject::connect(
        &c.window, &QQuickWindow::beforeSynchronizing, &c.window, [&] { synced = true; },
        Qt::DirectConnection);
    const auto swap = QObject::connect(&c.window, &QQuickWindow::frameSwapped, &c.window, [&] {
        if (!synced)
            return;
        shown = std::chrono::steady_clock::now();
        loop.quit();
    });
    c.window.requestUpdate();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    delete chart;
    return synced ? std::chrono::duration<double>(shown - start).count() : 0;
}

void run(benchmark::State& state, QQmlComponent& component, const QVariantList* rows) {
    if (component.isError()) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    // The first creation compiles the chart's types; the iterations measure a chart being made and drawn.
    if (firstFrame(*current, component, rows) <= 0) {
        state.SkipWithError("no frame showed the chart");
        return;
    }
    for (auto _ : state) {
        const double seconds = firstFrame(*current, component, rows);
        if (seconds <= 0) {
            state.SkipWithError("no frame showed the chart");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareChartView(benchmark::State& state) {
    run(state, current->bare, nullptr);
}
void BM_ProfitTrendChart(benchmark::State& state) {
    run(state, current->profitChart, &current->year.profit);
}
void BM_BreakEvenChart(benchmark::State& state) {
    run(state, current->breakEvenChart, &current->year.breakEven);
}
BENCHMARK(BM_BareChartView)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitTrendChart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakEvenChart)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    Charts charts;
    current = &charts;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
