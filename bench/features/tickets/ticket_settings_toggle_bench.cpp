// The ticket settings tab with 20 taxes: one tax switch toggled, from the toggle to the swap of the next
// frame that shows the updated preview, on the UI thread (basic render loop). The tiles must stay the
// same objects: a toggle that made any of them again ends the run with an error. The UI thread's CPU time is
// split at the start of the frame's rendering: before it the model, the bindings, the layouts and the scene
// graph's synchronisation; from it to the swap the renderer's rasterising of the window.
#include "data/providers/app_settings_state.h"
#include "data/providers/tax_state.h"
#include "features/tickets/ticket_settings_model.h"
#include "support/local_bench_scope.h"
#include "support/smoke_run.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

// The QML modules are linked statically, so their plugins have to be imported here for the engine
// to find them.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_TicketsPlugin)

namespace {

using namespace brixo;

constexpr int taxCount = 20;

// Walks the item tree depth first and also goes below an item that matched. The QPointers own
// nothing and turn null when their item is destroyed, which the check after the loop depends on.
void collect(QQuickItem* item, QList<QPointer<QQuickItem>>& tiles) {
    if (item->objectName().startsWith(QLatin1String("elementTile_")) ||
        item->objectName().startsWith(QLatin1String("taxRow_")))
        tiles.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, tiles);
}

// Counts only the calling thread's CPU time, so two readings can be subtracted only if both come
// from the same thread. For example, 1 s and 500,000,000 ns give 1500 ms.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Waits while events keep being handled, so frames, timers and queued results still get through; a
// plain sleep would hold them up.
void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Puts the taxes in the database, then shows the real view in a window and waits for its model to
// fill. Member order matters: the view is declared after the window, the engine and the states it
// uses, so it is destroyed before them.
struct ViewFixture : bench::LocalBenchScope {
    ViewFixture() {
        database.database().runSync([](Connection& c) {
            // Ids are padded to two digits, from t00 to t19. The benchmark toggles "t07", so the
            // padding and the count must keep that id present.
            for (int i = 0; i < taxCount; ++i)
                c.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active) VALUES (?, ?, ?, 1)"),
                          {QStringLiteral("t%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Tasa %1").arg(i),
                           double(i + 1)});
        });
        window.resize(1280, 900);
        window.show();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Brixo.Tickets\nTicketSettingsView {}",
                          QUrl(QStringLiteral("qrc:/bench.qml")));
        // The properties are set during creation, so the view has its states from the start. If
        // creation fails, view and model stay null and the benchmark reports it.
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue<QObject*>(window.contentItem())},
             {QStringLiteral("appSettings"), QVariant::fromValue<QObject*>(&settings)},
             {QStringLiteral("repositories"), QVariant::fromValue<QObject*>(&repositories)},
             {QStringLiteral("taxes"), QVariant::fromValue<QObject*>(&taxes)},
             {QStringLiteral("width"), 1280},
             {QStringLiteral("height"), 900}})));
        model = view ? view->property("model").value<TicketSettingsModel*>() : nullptr;
        // Polls for up to 100 * 50 ms = 5 s until the taxes arrive. Running out of time is not
        // reported here; the benchmark checks the row count itself.
        for (int wait = 0; wait < 100 && (!model || model->taxRows()->rowCount() < taxCount); ++wait)
            spin(50);
        // Lets the frames of the first layout pass, so they are not taken for the first toggle's
        // frame.
        spin(200);
    }

    AppSettingsState settings{repositories};
    TaxState taxes{repositories};
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> view;
    // Not owned: it is read from the view's property and is used only while the view lives.
    TicketSettingsModel* model = nullptr;
};

// Benchmark functions take only the state, so main passes the fixture through this pointer. It
// must be set before the benchmarks run.
ViewFixture* current = nullptr;

void BM_TaxSwitchToNextFrame(benchmark::State& state) {
    ViewFixture& f = *current;
    if (!f.model || f.model->taxRows()->rowCount() != taxCount) {
        state.SkipWithError("the view did not load its taxes");
        return;
    }
    QList<QPointer<QQuickItem>> tiles;
    collect(f.view.get(), tiles);
    bool visible = false;
    double sceneCpu = 0;
    double renderCpu = 0;
    for (auto _ : state) {
        visible = !visible;
        QEventLoop loop;
        std::chrono::steady_clock::time_point swapped;
        double cpuAtStart = 0;
        // A negative value means that rendering has not started yet in this iteration.
        double cpuAtRender = -1;
        // The direct connection runs the lambda in the thread that renders. With the basic render
        // loop that is the UI thread, so its CPU readings can be compared with the one taken at
        // the start.
        const auto render = QObject::connect(
            &f.window, &QQuickWindow::beforeRendering, &f.window,
            [&] {
                if (cpuAtRender < 0)
                    cpuAtRender = threadCpuMilliseconds();
            },
            Qt::DirectConnection);
        const auto swap = QObject::connect(&f.window, &QQuickWindow::frameSwapped, &f.window, [&] {
            swapped = std::chrono::steady_clock::now();
            const double cpuAtSwap = threadCpuMilliseconds();
            // With readings of 100 at the start, 103 at rendering and 110 at the swap, 3 ms go to
            // the scene and 7 ms to rendering. Without a rendering mark the whole 10 ms goes to
            // the scene.
            sceneCpu += (cpuAtRender < 0 ? cpuAtSwap : cpuAtRender) - cpuAtStart;
            renderCpu += cpuAtRender < 0 ? 0 : cpuAtSwap - cpuAtRender;
            loop.quit();
        });
        const auto start = std::chrono::steady_clock::now();
        cpuAtStart = threadCpuMilliseconds();
        f.model->setTaxVisible(QStringLiteral("t07"), visible);
        // Bounds the wait to 5 s. The timer is tied to the loop, so once the loop is gone a late
        // timeout does nothing.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // Both lambdas hold references to this iteration's locals, so they must be disconnected
        // before those go out of scope.
        QObject::disconnect(swap);
        QObject::disconnect(render);
        state.SetIterationTime(std::chrono::duration<double>(swapped - start).count());
        // The write lands and the settings map comes back before the next toggle.
        state.PauseTiming();
        spin(30);
        state.ResumeTiming();
    }
    // Equal counts alone would miss a tile replaced by a new one. The replaced tile's QPointer is
    // null by then, so the second test catches it.
    QList<QPointer<QQuickItem>> after;
    collect(f.view.get(), after);
    if (after.size() != tiles.size() ||
        std::any_of(tiles.begin(), tiles.end(), [](const auto& t) { return !t; }))
        state.SkipWithError("a toggle made tiles again");
    state.counters["tiles"] = double(after.size());
    // kAvgIterations divides the sum by the iterations, which gives CPU milliseconds per toggle.
    state.counters["scene_cpu_ms"] = benchmark::Counter(sceneCpu, benchmark::Counter::kAvgIterations);
    state.counters["render_cpu_ms"] = benchmark::Counter(renderCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TaxSwitchToNextFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(100));

} // namespace

int main(int argc, char** argv) {
    // The platform, render loop, graphics API and style are all read when the application, window
    // or controls are first created, so they are set before any of those.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // This scope destroys the window, engine and view while the application still exists. The
        // short spin before its end lets work left by the last toggle finish first.
        ViewFixture fixture;
        current = &fixture;
        benchmark::RunSpecifiedBenchmarks();
        spin(200);
    }
    benchmark::Shutdown();
    return 0;
}
