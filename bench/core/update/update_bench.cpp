// The installer's checksum and download, 200 MB each, against the bare Qt calls they are built on, in the
// same run: the checksum against QCryptographicHash::addData(QIODevice*) of the file, the download against a
// QNetworkAccessManager GET that writes its body to a file. During the checksum a 1 ms timer on the calling
// thread stands for the UI: "maxStallMs" is the longest gap between two of its ticks.
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_service.h"
#include "local_http_server.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

// 2 MB on a smoke run.
const qsizetype installerSize = bench::fixtureSize<qsizetype>(200 << 20, 2 << 20);

// The static is filled on the first call and later calls return the same bytes. The fixed seed
// makes them equal from run to run, so results can be compared.
QByteArray installerBytes() {
    static const QByteArray bytes = [] {
        QByteArray data(installerSize, Qt::Uninitialized);
        QRandomGenerator generator(11);
        // fillRange writes whole 32-bit words: 200 MB is 209,715,200 bytes, or 52,428,800 words.
        // The size must stay a multiple of 4, or the last one to three bytes would be left
        // uninitialized.
        generator.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        return data;
    }();
    return bytes;
}

// Member order matters: service is built from directory, runner and relauncher, so they come
// first, and reverse destruction takes service down before them.
struct UpdateScope {
    QTemporaryDir directory;
    LocalHttpServer server;
    ProcessInstallerRunner runner;
    ProcessAppRelauncher relauncher;
    UpdateService service{UpdateConfig{}, directory.filePath(QStringLiteral("updates")), runner, relauncher};
    QString installerFile = directory.filePath(QStringLiteral("installer.bin"));
    QString digest;

    // The same bytes go to the file, the digest and the server, so one digest checks both the
    // checksum benchmark and the download. The file is flushed and closed when the constructor
    // returns, before a benchmark reads it.
    UpdateScope() {
        const QByteArray bytes = installerBytes();
        QFile file(installerFile);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        LocalHttpServer::Response response;
        response.body = bytes;
        server.serve(QStringLiteral("/installer.exe"), response);
    }

    [[nodiscard]] UpdateManifest manifest() const {
        return UpdateManifest(
            QStringLiteral("1.5.0"), {},
            {{QStringLiteral("windows"), server.url(QStringLiteral("/installer.exe")).toString()}}, {},
            std::nullopt, false);
    }
};

// Built on the first call, which comes from a benchmark body and so after main has made the
// application object. Callers take it before their timed loop, which keeps the setup out of the
// figures.
UpdateScope& scope() {
    static UpdateScope instance;
    return instance;
}

// waitFor runs an event loop on this thread until the task ends, and that loop is what delivers
// the probe's ticks. A gap is counted when the tick that ends it fires.
void BM_VerifySha256(benchmark::State& state) {
    UpdateScope& s = scope();
    qint64 maxStall = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer probe;
        // Precise timers aim at millisecond accuracy; with Qt's default coarse type part of a gap
        // could be the timer's own tolerance.
        probe.setTimerType(Qt::PreciseTimer);
        // restart returns the milliseconds since the last tick and starts again in one step. Ticks
        // at 1, 2 and 14 ms give gaps of 1, 1 and 12, so maxStall ends at 12, kept over all
        // iterations.
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { maxStall = std::max(maxStall, sinceTick.restart()); });
        probe.start(1);
        const bool verified = QCoro::waitFor(s.service.verifySha256(s.installerFile, s.digest));
        probe.stop();
        if (!verified)
            state.SkipWithError("not verified");
    }
    state.counters["maxStallMs"] = double(maxStall);
}

// File and hash are new in each iteration, because addData leaves the device at its end and the
// hash holding the data it was fed.
void BM_BareHashOfFile(benchmark::State& state) {
    UpdateScope& s = scope();
    for (auto _ : state) {
        QFile file(s.installerFile);
        file.open(QIODevice::ReadOnly);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        benchmark::DoNotOptimize(hash.result());
    }
}

void BM_DownloadInstaller(benchmark::State& state) {
    UpdateScope& s = scope();
    for (auto _ : state) {
        const DownloadedInstaller installer =
            QCoro::waitFor(s.service.downloadInstaller(s.manifest(), [](double) {}));
        // The size is read back from disk and the reported hash compared with the digest of the
        // served bytes, so a truncated or altered body is reported as an error instead of a good
        // time.
        if (QFileInfo(installer.path).size() != installerSize ||
            !s.service.sha256Matches(installer.sha256, s.digest))
            state.SkipWithError("short or unverified download");
    }
    state.SetBytesProcessed(state.iterations() * installerSize);
}

// Url and path are taken by value so that the coroutine owns them while suspended; network is a
// reference and must outlive the task.
QCoro::Task<qint64> bareGet(QNetworkAccessManager& network, QUrl url, QString path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    // Writing each piece as it arrives keeps the body from piling up in the reply. The captured
    // references point into the coroutine's frame, which lives on during the co_await.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { file.write(reply->readAll()); });
    co_await qCoro(reply, &QNetworkReply::finished);
    // Picks up bytes still buffered when finished arrives, before the size is taken.
    file.write(reply->readAll());
    // The coroutine may be resumed from inside the reply's own finished signal, so the reply is
    // deleted later, from the event loop.
    reply->deleteLater();
    co_return file.size();
}

void BM_BareGetToFile(benchmark::State& state) {
    UpdateScope& s = scope();
    QNetworkAccessManager network;
    for (auto _ : state) {
        // WriteOnly truncates bare.bin on each pass, so the size checked below can't come from an
        // earlier iteration.
        const qint64 size = QCoro::waitFor(bareGet(network, s.server.url(QStringLiteral("/installer.exe")),
                                                   s.directory.filePath(QStringLiteral("bare.bin"))));
        if (size != installerSize)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(state.iterations() * installerSize);
}

BENCHMARK(BM_VerifySha256)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_BareHashOfFile)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_DownloadInstaller)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));
BENCHMARK(BM_BareGetToFile)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

} // namespace

// Written out instead of BENCHMARK_MAIN because the timer, the network and waitFor need a
// QCoreApplication before the first benchmark runs.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
