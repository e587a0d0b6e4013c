// The sync status screen's one-second tick with 20 devices listed: UI-thread time from the tick to the swap
// of the frame that shows it (basic render loop, so the frame is drawn on that thread too), against a tick
// that changes one text of the same window in the same run.
#include "core/l10n/l10n.h"
#include "core/services/timer_durations.h"
#include "core/session/sync_settings_notifier.h"
#include "features/sync_mode/sync_mode_model.h"
#include "network/models/sync_message_v2.h"
#include "network/server/sync_server.h"
#include "support/local_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QWebSocket>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

// Shows the sync screen in an offscreen window, connects 20 WebSocket clients to a real server on
// the loopback address, and times how long one change takes to reach a swapped frame. The fixture
// does all the connecting in its constructor and must be alive before any benchmark runs, as they
// reach it through a global pointer. Both benchmarks pass their change as a step to one shared
// measuring loop, so they differ only in what is changed.
Q_IMPORT_QML_PLUGIN(Brixo_SyncModePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace {

using namespace brixo;

constexpr int deviceCount = 20;

// Keeps the event loop running for the given time instead of sleeping, so sockets, timers and
// frames on this thread go on working.
void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU time of the calling thread only: it stands still while the thread waits in an event loop.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

SyncServerOptions loopbackServer() {
    SyncServerOptions options;
    // Port 0 lets the system choose a free one; the clients ask server.port() for it once the
    // server runs.
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    network.listenPort = network.peerPort = 45481;
    options.network = network;
    return options;
}

// The root item is declared after the window and the engine, so it is destroyed before them. The
// pointers oneText and model belong to the item tree and are not owned here.
struct ScreenFixture : bench::LocalBenchScope {
    ScreenFixture() {
        window.resize(1280, 900);
        window.show();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The aliases make the view and the single text reachable from C++ through root's
        // properties.
        component.setData("import QtQuick\nimport Brixo.SyncMode\n"
                          "Item { property alias view: view; property alias oneText: oneText\n"
                          "  SyncModeView { id: view; anchors.fill: parent }\n"
                          "  Text { id: oneText; anchors.bottom: parent.bottom } }",
                          QUrl(QStringLiteral("qrc:/bench.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue<QObject*>(window.contentItem())},
             {QStringLiteral("width"), 1280},
             {QStringLiteral("height"), 900}})));
        if (!root) {
            qWarning() << component.errors();
            return;
        }
        QObject* view = root->property("view").value<QObject*>();
        // The view gets its server, settings and database file before its model is started below.
        view->setProperty("syncServer", QVariant::fromValue<QObject*>(&server));
        view->setProperty("settings", QVariant::fromValue<QObject*>(&settings));
        view->setProperty("databaseFile", database.filePath());
        oneText = root->property("oneText").value<QObject*>();
        model = view->property("model").value<SyncModeModel*>();
        model->start();
        // Waits at most 100 × 20 ms, or 2 seconds; the clients below need the port of a running
        // server.
        for (int wait = 0; wait < 100 && !server.isRunning(); ++wait)
            spin(20);
        for (int n = 0; n < deviceCount; ++n) {
            auto& socket = clients.emplace_back(std::make_unique<QWebSocket>());
            // Captures the socket itself, not the unique_ptr reference, which would dangle when
            // the vector grows and moves its elements. The hello is sent from the connected signal
            // because a message cannot go out before that. Client 0 is named "Caja 2" and client
            // 19 "Caja 21".
            QObject::connect(socket.get(), &QWebSocket::connected, socket.get(), [&socket = *socket, n] {
                socket.sendTextMessage(SyncMessageV2::hello(QStringLiteral("client_%1").arg(n),
                                                            QStringLiteral("Caja %1").arg(n + 2),
                                                            QStringLiteral("device-%1").arg(n))
                                           .encode());
            });
            socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port())));
        }
        // Ends as soon as all 20 rows are listed, or after 250 × 20 ms, which is 5 seconds; the
        // tick benchmark checks the count again.
        for (int wait = 0; wait < 250 && model->devices()->rowCount() < deviceCount; ++wait)
            spin(20);
        // Lets the work left over from connecting run out before anything is measured.
        spin(300);
    }
    // The clients go first, then the server is stopped to the end, while the database and settings
    // it was built with still exist.
    ~ScreenFixture() {
        clients.clear();
        QCoro::waitFor(server.stop());
    }

    SyncSettingsNotifier settings{audit, directory.filePath(QStringLiteral("sync.ini"))};
    SyncServer server{database, settings, loopbackServer()};
    std::vector<std::unique_ptr<QWebSocket>> clients;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    QObject* oneText = nullptr;
    SyncModeModel* model = nullptr;
};

// Benchmark functions receive only their state, so main sets this before running them. It is valid
// only while main's inner block lasts.
ScreenFixture* current = nullptr;

// Runs the step and waits for the next swapped frame; the iteration's time is the UI thread's CPU time up
// to the swap, and the wall time is a counter.
template <typename Step> void toNextFrame(benchmark::State& state, Step step) {
    ScreenFixture& f = *current;
    double wall = 0;
    for (auto _ : state) {
        // A new loop for each iteration: the 5-second timer below is tied to it and dies with it,
        // so an old timeout cannot end a later wait.
        QEventLoop loop;
        // Tells a swap from a timeout, since both quit the loop.
        bool swappedFrame = false;
        std::chrono::steady_clock::time_point swapped;
        double swappedCpu = 0;
        const auto swap = QObject::connect(&f.window, &QQuickWindow::frameSwapped, &f.window, [&] {
            swapped = std::chrono::steady_clock::now();
            // Read inside the swap handler, so work done after the swap is not counted.
            swappedCpu = threadSeconds();
            swappedFrame = true;
            loop.quit();
        });
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadSeconds();
        step();
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        // The handler writes to this iteration's locals, so it is removed before they end and
        // before the pause below can draw another frame.
        QObject::disconnect(swap);
        if (!swappedFrame) {
            state.SkipWithError("the step drew no frame");
            return;
        }
        // From 2.000 to 2.003 CPU seconds gives 3 ms, however long the loop sat idle in between.
        state.SetIterationTime(swappedCpu - startCpu);
        wall += std::chrono::duration<double>(swapped - start).count();
        state.PauseTiming();
        // Lets events left by this step finish outside the measurement, so they are not charged to
        // the next one.
        spin(20);
        state.ResumeTiming();
    }
    // The sum is divided by the iterations: 0.5 s over 100 of them shows as 5 ms.
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000, benchmark::Counter::kAvgIterations);
}

// The timer's step with the clock one second further each time, so every device's line changes.
void BM_TickWith20Devices(benchmark::State& state) {
    ScreenFixture& f = *current;
    // The model is null when the QML did not load, and fewer rows would make the tick cheaper than
    // the benchmark's name says.
    if (!f.model || f.model->devices()->rowCount() != deviceCount) {
        state.SkipWithError("the devices did not connect");
        return;
    }
    // Read once and then advanced by hand, so each step is exactly one second whatever the real
    // time between frames.
    QDateTime now = QDateTime::currentDateTime();
    toNextFrame(state, [&] {
        now = now.addSecs(1);
        f.model->devices()->refreshTimes(now);
        emit f.model->ticked();
    });
    state.counters["devices"] = double(f.model->devices()->rowCount());
}
BENCHMARK(BM_TickWith20Devices)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(100));

void BM_TickOfOneText(benchmark::State& state) {
    ScreenFixture& f = *current;
    int count = 0;
    // The growing number makes each text differ from the last; setting an equal text would change
    // nothing and request no frame.
    toNextFrame(state, [&] { f.oneText->setProperty("text", QString::number(++count)); });
}
BENCHMARK(BM_TickOfOneText)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(100));

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    setCurrentLanguage(AppLanguage::en);
    // The screen's own timer stays out of the measured frames.
    TimerDurations durations;
    // Set before the fixture is built, because its screen and server start their timers from then
    // on.
    durations.syncStatusTick = std::chrono::hours(1);
    durations.syncServerPing = std::chrono::hours(1);
    setTimerDurations(durations);
    benchmark::Initialize(&argc, argv);
    {
        // The inner block destroys the window, engine and server while the application still
        // exists.
        ScreenFixture fixture;
        current = &fixture;
        benchmark::RunSpecifiedBenchmarks();
        spin(100);
    }
    benchmark::Shutdown();
    return 0;
}
