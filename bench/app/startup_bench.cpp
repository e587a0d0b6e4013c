#include "app/app_scope.h"
#include "app/error_handlers.h"
#include "app/startup_preload.h"
#include "app/window_engine.h"
#include "core/components/memory_images.h"
#include "quick_item_lookup.h"
#include "support/smoke_run.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

Q_IMPORT_QML_PLUGIN(Brixo_AppPlugin)

// Each iteration starts this executable again as a child, so that the time runs from a process start and
// the resident memory is that of one start alone. The child measures up to the first frame that shows its
// target and prints the milliseconds since the parent spawned it and its resident kilobytes.

namespace {

constexpr char childFlag[] = "--startup-child";
constexpr char spawnedAtVariable[] = "BRIXO_BENCH_SPAWNED_AT_NS";

qint64 monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

// Reports at the first swapped frame whose scene already held the target when it was synchronised; the
// basic render loop keeps both signals on this thread.
void reportFirstFrameShowing(QQuickWindow& window, std::function<bool()> shown) {
    auto readyAtSync = std::make_shared<bool>(false);
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [readyAtSync, shown] { *readyAtSync = shown(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [readyAtSync] {
        if (!*readyAtSync)
            return;
        const qint64 spawnedAt = qEnvironmentVariable(spawnedAtVariable).toLongLong();
        std::printf("first-frame %.3f %lld\n", double(monotonicNanoseconds() - spawnedAt) / 1e6,
                    static_cast<long long>(residentKilobytes()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

template <class Application> int runBareWindow(int argc, char** argv) {
    Application app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 800);
    reportFirstFrameShowing(window, [] { return true; });
    window.show();
    return QGuiApplication::exec();
}

// The application's own start (as main does it) over the data folder, up to the start-up mode page; with
// Application a QGuiApplication, the start as it was before the application object became a QApplication
// (the widgets library stays linked and loaded).
template <class Application> int runApplication(int argc, char** argv, const QString& dataFolder) {
    Application app(argc, argv);
    const std::jthread systemLists = brixo::preloadSystemLists();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    brixo::AppScope scope(dataFolder);
    scope.start();
    brixo::WindowEngine engine;
    brixo::MemoryImages::install(engine);
    QQuickWindow* window =
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brixo/App/qml/Main.qml")), brixo::openIconFont);
    if (!window)
        return 1;
    reportFirstFrameShowing(*window, [window] {
        QQuickItem* page =
            brixo::test::findNamedItem(window->contentItem(), QStringLiteral("StartupModeRoute"));
        return page && page->isVisible();
    });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &scope, [&scope] { scope.firstFrameShown(); },
        Qt::SingleShotConnection);
    return QGuiApplication::exec();
}

struct ChildResult {
    double milliseconds = 0;
    double residentMiB = 0;
};

std::optional<ChildResult> runChild(const QStringList& arguments) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    environment.insert(QString::fromLatin1(spawnedAtVariable), QString::number(monotonicNanoseconds()));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(childFlag)} + arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return std::nullopt;
    // The application logs on the same output; the report is the one line that starts with its word.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 3 && fields[0] == "first-frame")
            return ChildResult{fields[1].toDouble(), fields[2].toDouble() / 1024};
    }
    return std::nullopt;
}

void measure(benchmark::State& state, const std::function<QStringList()>& arguments) {
    double resident = 0;
    for (auto _ : state) {
        const QStringList args = arguments();
        const auto result = runChild(args);
        if (!result) {
            state.SkipWithError("the child did not report its first frame");
            return;
        }
        state.SetIterationTime(result->milliseconds / 1000);
        resident += result->residentMiB;
    }
    state.counters["rss_MiB"] = benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
}

void BM_BareQuickWindowFirstFrame(benchmark::State& state) {
    measure(state, [] { return QStringList{QStringLiteral("bare")}; });
}

// The same window under a QApplication: what the application object alone adds.
void BM_BareQuickWindowUnderQApplicationFirstFrame(benchmark::State& state) {
    measure(state, [] { return QStringList{QStringLiteral("bare-widgets")}; });
}

// The usual start: a database that is already there and current.
void BM_StartupModePageFirstFrame(benchmark::State& state) {
    QTemporaryDir folder;
    if (!runChild({QStringLiteral("app"), folder.path()})) {
        state.SkipWithError("the first start failed");
        return;
    }
    measure(state, [&folder] { return QStringList{QStringLiteral("app"), folder.path()}; });
}

// The usual start under a QGuiApplication.
void BM_StartupModePageFirstFrameUnderQGuiApplication(benchmark::State& state) {
    QTemporaryDir folder;
    if (!runChild({QStringLiteral("app"), folder.path()})) {
        state.SkipWithError("the first start failed");
        return;
    }
    measure(state, [&folder] { return QStringList{QStringLiteral("app-gui"), folder.path()}; });
}

// The very first start, which creates the database.
void BM_StartupModePageFirstFrameNewDatabase(benchmark::State& state) {
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    measure(state, [&folders] {
        folders.push_back(std::make_unique<QTemporaryDir>());
        return QStringList{QStringLiteral("app"), folders.back()->path()};
    });
}

BENCHMARK(BM_BareQuickWindowFirstFrame)
    ->Iterations(brixo::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuickWindowUnderQApplicationFirstFrame)
    ->Iterations(brixo::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupModePageFirstFrame)
    ->Iterations(brixo::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupModePageFirstFrameUnderQGuiApplication)
    ->Iterations(brixo::bench::iterations(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupModePageFirstFrameNewDatabase)
    ->Iterations(brixo::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], childFlag) == 0) {
        if (std::strcmp(argv[2], "bare") == 0)
            return runBareWindow<QGuiApplication>(argc, argv);
        if (std::strcmp(argv[2], "bare-widgets") == 0)
            return runBareWindow<QApplication>(argc, argv);
        if (argc >= 4 && std::strcmp(argv[2], "app-gui") == 0)
            return runApplication<QGuiApplication>(argc, argv, QString::fromLocal8Bit(argv[3]));
        if (argc >= 4)
            return runApplication<brixo::BrixoApplication>(argc, argv, QString::fromLocal8Bit(argv[3]));
        return 2;
    }
    // The parent needs an application object for its own path; it never opens a window.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
