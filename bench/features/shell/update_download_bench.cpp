// A 200 MB installer download through the update notifier, with the update dialog and the download banner
// shown in a window and redrawn on each progress report, against the service's downloadInstaller alone, in
// the same run. The service hashes the bytes as it writes them; the bare side compares that digest with the
// manifest's as the notifier does, so both do the same checked download. "downloadMs" is the time to the
// notifier's last progress report, "readyMs" the time to ready.
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_notifier.h"
#include "core/update/update_service.h"
#include "local_http_server.h"
#include "support/smoke_run.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <memory>

// Serves a generated installer and its manifest from a local HTTP server, then times repeated
// downloads of it by two routes. One scope, built on first use, holds the server, the service, the
// notifier and the QML window, and its constructor runs the update check that gives the notifier
// its manifest. The notifier benchmark measures through the state changes the notifier emits; the
// other calls the same service directly with that manifest. Main destroys the scope while the
// application still exists.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SessionPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ShellPlugin)

namespace {

using namespace brixo;

// 2 MB on a smoke run.
const qsizetype installerSize = bench::fixtureSize<qsizetype>(200 << 20, 2 << 20);

// Ignores both calls, so it never reports a change of connection during a run.
class StillConnectivity : public ConnectivityMonitor {
public:
    void subscribe() override {}
    void unsubscribe() override {}
};

// The order of the members matters: the service is built from the server's address and the
// directory, and the notifier from the service. Destruction runs backwards, so the window goes
// first, then the component and the engine, and only then the notifier that the window's bindings
// read.
struct DownloadScope {
    QTemporaryDir directory;
    LocalHttpServer server;
    ProcessInstallerRunner runner;
    ProcessAppRelauncher relauncher;
    UpdateService service{UpdateConfig{server.url(QStringLiteral("/version.json"))},
                          directory.filePath(QStringLiteral("updates")), runner, relauncher};
    StillConnectivity connectivity;
    UpdateNotifier notifier{service, []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
                            connectivity};
    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> window;

    DownloadScope() {
        // Left uninitialised because the next line overwrites all of it. The fill counts 4-byte
        // words: 200 << 20 is 209,715,200 bytes, or 52,428,800 words. Another size must also be a
        // multiple of 4, or its last bytes stay unset.
        QByteArray bytes(installerSize, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run.
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        LocalHttpServer::Response installer;
        installer.body = bytes;
        server.serve(QStringLiteral("/installer.exe"), installer);
        LocalHttpServer::Response manifest;
        // The digest is taken here from the very bytes being served, so a complete download
        // matches it, and hashing them for the manifest stays outside the timed loops.
        manifest.body =
            QStringLiteral(
                R"({"latestVersion":"1.5.0","downloadUrls":{"windows":"%1"},"sha256":{"windows":"%2"}})")
                .arg(server.url(QStringLiteral("/installer.exe")).toString(),
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
                .toUtf8();
        server.serve(QStringLiteral("/version.json"), manifest);
        // Set before the check, and lower than the 1.5.0 the manifest offers.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        notifier.setAutoUpdateEnabled(false);
        // Blocks until the check has ended, since manifest() and the downloads depend on what it
        // stored in the notifier.
        QCoro::waitFor(notifier.checkForUpdates());

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Must come before the component is created: both views bind their updates property to
        // this name.
        engine.rootContext()->setContextProperty(QStringLiteral("updatesSource"), &notifier);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Brixo.Shell\n"
                          "ApplicationWindow { width: 1280; height: 800; visible: true\n"
                          "UpdateDownloadBanner { anchors.bottom: parent.bottom; width: parent.width;"
                          " updates: updatesSource }\n"
                          "UpdateAvailableDialog { updates: updatesSource; Component.onCompleted: open() } }",
                          QUrl(QStringLiteral("qrc:/bench.qml")));
        window.reset(component.create());
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
    }

    // Returns a copy. It needs a manifest in the notifier's state, which the constructor's check
    // puts there, as the dereference does not test for one.
    [[nodiscard]] UpdateManifest manifest() const { return *notifier.state().manifest; }
};

// Ended in main, before the application: its window cannot outlive it.
std::unique_ptr<DownloadScope>& scopeHolder() {
    static std::unique_ptr<DownloadScope> instance;
    return instance;
}

// Built by the first benchmark that asks for it, before that benchmark's loop starts; later ones
// share it, window state included.
DownloadScope& scope() {
    if (!scopeHolder())
        scopeHolder() = std::make_unique<DownloadScope>();
    return *scopeHolder();
}

// The views shown (the argument 1) or the window hidden (0), to tell their part from the notifier's own.
void BM_NotifierDownload(benchmark::State& state) {
    DownloadScope& s = scope();
    // Set on each run because the window is shared and keeps the visibility the previous run gave
    // it.
    s.window->setProperty("visible", state.range(0) == 1);
    double downloadMs = 0;
    double readyMs = 0;
    double reportCount = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 lastReport = 0;
        // The slot writes to locals of this iteration and has no receiver object to end it, so it
        // must be disconnected before they go out of scope.
        const QMetaObject::Connection reports =
            QObject::connect(&s.notifier, &UpdateNotifier::stateChanged, [&] {
                if (s.notifier.status() == UpdateStatus::downloading) {
                    // Overwritten by every report, so after the download it holds the time of the
                    // last one.
                    lastReport = clock.nsecsElapsed();
                    ++reportCount;
                }
            });
        // Started after connecting and before the call, so even a report emitted at once reads a
        // running clock.
        clock.start();
        QCoro::waitFor(s.notifier.downloadUpdate());
        readyMs += clock.nsecsElapsed() / 1e6;
        // Nanoseconds to milliseconds: a last report at 900,000,000 ns adds 900. The gap between
        // this and readyMs is the time spent after the last report.
        downloadMs += lastReport / 1e6;
        QObject::disconnect(reports);
        if (s.notifier.status() != UpdateStatus::ready)
            state.SkipWithError("not ready");
    }
    state.counters["downloadMs"] = downloadMs / double(state.iterations());
    state.counters["readyMs"] = readyMs / double(state.iterations());
    state.counters["reports"] = reportCount / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * installerSize);
}

void BM_ServiceDownloadAlone(benchmark::State& state) {
    DownloadScope& s = scope();
    for (auto _ : state) {
        const UpdateManifest manifest = s.manifest();
        // The empty callback drops the progress, so no state change or redraw follows from it.
        const DownloadedInstaller installer =
            QCoro::waitFor(s.service.downloadInstaller(manifest, [](double) {}));
        // Compares the digest the service returned with the download; the file is not read again
        // for it.
        if (!s.service.sha256Matches(installer.sha256, manifest.sha256ForCurrentPlatform()))
            state.SkipWithError("not verified");
        if (QFileInfo(installer.path).size() != installerSize)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(state.iterations() * installerSize);
}

// Runs with the views first and hidden second. In a full run the service benchmark comes last and
// finds the window still hidden.
BENCHMARK(BM_NotifierDownload)
    ->ArgName("views")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(10));
BENCHMARK(BM_ServiceDownloadAlone)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

} // namespace

int main(int argc, char** argv) {
    // The platform is read when the application is constructed, and the graphics API and style
    // must be chosen before the first window and the first Controls import.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does nothing when no benchmark that ran had built the scope.
    scopeHolder().reset();
    return 0;
}
