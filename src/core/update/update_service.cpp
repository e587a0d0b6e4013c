/*
 * Fetches the update manifest, downloads and hashes the installer, runs it and restarts the
 * application, each as a coroutine that waits on the event loop. A download streams from the
 * network reply into a temporary file and a running digest, and the file gets its final name only
 * after the transfer has passed its checks. Reply signals can't throw, so their failures are
 * recorded, the reply is aborted, and the waiting coroutine throws once it resumes. The one shared
 * piece of state is the pointer to the active reply, through which a cancel reaches the download.
 */
#include "core/update/update_service.h"

#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/private_files.h"
#include "core/update/sha256_digest.h"
#include "core/update/update_errors.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <stdexcept>

namespace brixo {

namespace {

const QString tag = QLatin1String(UpdateService::logTag);

// A waiting coroutine can be resumed from inside the reply's own finished signal, so deleting the
// reply directly there would destroy the object that is still emitting.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, DeleteLater>;

// The manifest names the code to run: it is only taken from an address that proves its server. Plain HTTP
// is left to this machine's own loopback (a local test server).
bool isTrustedManifestAddress(const QUrl& url) {
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

// Aborting from inside one of the reply's own signals (or a timer of the waiting frame) would resume the
// waiting coroutine there and destroy what is emitting; the abort waits for the event loop instead.
void abortLater(QNetworkReply* reply) {
    // The reply is the context of the queued call, so Qt drops the call if the reply is destroyed
    // before the event loop gets to it.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Gives 0 when the reply carries no HTTP status, as after a failed connection. Callers let 0 pass
// their status test and then look at the reply's network error.
int httpStatus(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Keeps fractions for the time-out messages: 1500 ms gives "1.5" and 15000 ms gives "15".
QString seconds(std::chrono::milliseconds duration) {
    return QString::number(std::chrono::duration<double>(duration).count());
}

// Gives the complete download the installer's name; the temporary file is gone either way.
void moveIntoPlace(QTemporaryFile& file, const QString& path) {
    // Buffered bytes reach the disk here, so a full disk shows up as a download error before the
    // file gets its final name.
    if (!file.flush())
        throw UpdateDownloadException(QStringLiteral("Error de descarga: ") + file.errorString());
    const QString written = file.fileName();
    file.close();
    // From here on the object no longer deletes the file, which is why the failed rename below has
    // to remove it by hand.
    file.setAutoRemove(false);
    // QFile::rename refuses to overwrite, so an existing file at the target has to go first.
    QFile::remove(path);
    if (!QFile::rename(written, path)) {
        QFile::remove(written);
        throw UpdateDownloadException(QStringLiteral("Error de descarga: no se pudo renombrar ") + written);
    }
}

// Drops separators and spaces but keeps the case: "AB:12 cd" becomes "AB12cd". The comparison
// lowers the case later.
QString normalisedDigest(const QString& expected) {
    QString digits;
    for (const QChar c : expected) {
        if (c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            digits += c;
    }
    return digits;
}

} // namespace

// What a download learns while the reply runs; the reply's signals can't throw, so failures wait here.
struct UpdateService::Transfer {
    // Stays 0 when the server announces no length; that turns off both the progress fractions and
    // the final length check.
    qint64 total = 0;
    qint64 received = 0;
    bool headSeen = false;
    // Kept apart from the failure text because the abort after a time-out otherwise looks like any
    // cancelled reply.
    bool headTimedOut = false;
    std::optional<QString> failure;
};

// The installer runner and the relauncher are held by reference and must outlive the service.
UpdateService::UpdateService(UpdateConfig config, QString downloadFolder, InstallerRunner& installer,
                             AppRelauncher& relauncher, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_downloadFolder(std::move(downloadFolder))
    , m_installer(installer)
    , m_relauncher(relauncher) {}

UpdateService::~UpdateService() = default;

// Every failure inside the try, the refused address included, is thrown and logged in one place
// below, except a wrong HTTP status, which is logged where it is found, and a format error, which
// goes on to the caller.
QCoro::Task<std::optional<UpdateManifest>> UpdateService::fetchManifest() {
    try {
        const QUrl url = m_config.manifestUrl;
        if (!isTrustedManifestAddress(url))
            throw std::runtime_error(QStringLiteral("la dirección del manifiesto no es HTTPS: %1")
                                         .arg(url.toString())
                                         .toStdString());
        ReplyHandle reply(m_network.get(QNetworkRequest(url)));
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        // The flag lives in the coroutine frame and is captured by reference. The timer belongs to
        // the same frame, so it can't fire after the flag is gone.
        connect(&limit, &QTimer::timeout, reply.get(), [&timedOut, raw = reply.get()] {
            timedOut = true;
            abortLater(raw);
        });
        // This limit covers the whole answer, body included, unlike the download's, which covers
        // only the head.
        limit.start(timerDurations().manifestFetchTimeout);
        // A reply that has already finished won't emit the signal again, and waiting for it would
        // never end.
        if (!reply->isFinished())
            co_await qCoro(reply.get(), &QNetworkReply::finished);
        // The time-out ends the reply through an abort, which also sets a network error; testing
        // the flag first keeps the real reason in the log.
        if (timedOut)
            throw std::runtime_error(QStringLiteral("sin respuesta en %1 s")
                                         .arg(seconds(timerDurations().manifestFetchTimeout))
                                         .toStdString());
        if (const int status = httpStatus(*reply); status != 0 && status != 200) {
            AppLogger::warning(QStringLiteral("Manifest fetch failed: HTTP %1").arg(status), tag);
            co_return std::nullopt;
        }
        if (reply->error() != QNetworkReply::NoError)
            throw std::runtime_error(reply->errorString().toStdString());
        co_return UpdateManifest::parse(reply->readAll());
    } catch (const UpdateFormatError&) {
        // Passed on so that the caller can tell a malformed manifest from an answer that never
        // came.
        throw;
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Manifest fetch error: ") + QString::fromUtf8(error.what()), tag);
    }
    co_return std::nullopt;
}

QString UpdateService::currentVersion() const {
    return QCoreApplication::applicationVersion();
}

// The version comes from the manifest and becomes part of a file name, so its form is checked
// first: "1.4.2+7" gives brixo-setup-1.4.2+7.exe, while "1.4" or a text with a slash throws.
QString UpdateService::installerPath(const QString& version) const {
    static const QRegularExpression accepted(
        QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+([+-][A-Za-z0-9_.]+)?$"));
    if (!accepted.match(version).hasMatch())
        throw UpdateFormatError(QStringLiteral("Invalid version string from manifest: ") + version);
    return QDir(m_downloadFolder).filePath(QStringLiteral("brixo-setup-%1.exe").arg(version));
}

QCoro::Task<DownloadedInstaller> UpdateService::downloadInstaller(UpdateManifest manifest,
                                                                  ProgressCallback onProgress) {
    // The address and the version are settled before the disk is touched, so a bad manifest fails
    // without changing the folder.
    const QUrl url(manifest.downloadUrlForCurrentPlatform());
    const QString path = installerPath(manifest.latestVersion());
    if (const QString refusal = preparePrivateFolder(m_downloadFolder); !refusal.isEmpty())
        throw UpdateDownloadException(QStringLiteral("Error de descarga: ") + refusal);
    // An installer left from an earlier download of this version goes now, so a failed transfer
    // can't leave the old file under the expected name.
    QFile::remove(path);

    // The body goes to a fresh file of its own (created exclusively, 0600), which takes the installer's name
    // only once complete. A file that is never renamed is removed with its object.
    QTemporaryFile file(QDir(m_downloadFolder).filePath(QStringLiteral("brixo-setup-XXXXXX.part")));
    if (!file.open())
        throw UpdateDownloadException(QStringLiteral("Error de descarga: ") + file.errorString());
    QNetworkRequest request(url);
    // Compressed transfer would make the announced length that of the compressed body.
    request.setRawHeader("Accept-Encoding", "identity");
    ReplyHandle reply(m_network.get(request));
    // From here until the transfer ends, cancelDownload can reach this reply.
    m_activeDownload = reply.get();
    std::exception_ptr failure;
    qint64 received = 0;
    Sha256Digest digest;
    try {
        received = co_await receiveInto(*reply, file, digest, onProgress);
        moveIntoPlace(file, path);
    } catch (...) {
        // Held back rather than thrown on, so that the active pointer is reset on success and
        // failure alike.
        failure = std::current_exception();
    }
    // A cancel has already emptied the pointer, and another download may have set it since; only
    // this download's own entry is cleared.
    if (m_activeDownload == reply.get())
        m_activeDownload = nullptr;
    if (failure)
        std::rethrow_exception(failure);
    // Reported even when no length was announced, in which case it is the only progress the
    // callback gets.
    if (onProgress)
        onProgress(1.0);
    AppLogger::info(QStringLiteral("Installer descargado: %1 (%2 bytes)").arg(path).arg(received), tag);
    co_return DownloadedInstaller{path, QString::fromLatin1(digest.finishHex().value_or(QByteArray()))};
}

// Two handlers do the work while the coroutine waits for the end: takeHead judges the status and
// length once, takeChunk writes and hashes each piece. After the wait the possible failures are
// tested from the most specific cause to the most general, since an abort made here also leaves a
// network error on the reply.
QCoro::Task<qint64> UpdateService::receiveInto(QNetworkReply& reply, QFile& file, Sha256Digest& digest,
                                               const ProgressCallback& onProgress) {
    Transfer transfer;
    const auto fail = [&](QString message) {
        // The first failure wins; later ones are usually only its consequences.
        if (!transfer.failure)
            transfer.failure = std::move(message);
        abortLater(&reply);
    };
    QTimer headLimit;
    headLimit.setSingleShot(true);
    connect(&headLimit, &QTimer::timeout, &reply, [&] {
        transfer.headTimedOut = true;
        abortLater(&reply);
    });
    const auto takeHead = [&] {
        // A redirect's head is not the answer: the reply follows it.
        if (transfer.headSeen || reply.attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return;
        transfer.headSeen = true;
        // Only the wait for the head is limited; a slow body may take as long as it needs.
        headLimit.stop();
        if (const int status = httpStatus(reply); status != 200)
            return fail(QStringLiteral("HTTP %1 al descargar el installer").arg(status));
        // A missing length header reads as 0, meaning unknown.
        transfer.total = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    };
    const auto takeChunk = [&] {
        // Data may not be written before the status is judged, or an error page would end up in
        // the installer file.
        takeHead();
        if (transfer.failure)
            return;
        const QByteArray chunk = reply.readAll();
        // A short write counts as a failure too, since the file would then lack bytes that the
        // digest and the count include.
        if (file.write(chunk) != chunk.size())
            return fail(QStringLiteral("Error de descarga: ") + file.errorString());
        digest.add(chunk);
        transfer.received += chunk.size();
        // With 512 of 2048 bytes received this reports 0.25.
        if (transfer.total > 0 && onProgress)
            onProgress(double(transfer.received) / double(transfer.total));
    };
    // The file serves as context for both connections, so the single disconnect after the wait
    // removes them together.
    connect(&reply, &QNetworkReply::metaDataChanged, &file, takeHead);
    connect(&reply, &QNetworkReply::readyRead, &file, takeChunk);
    headLimit.start(timerDurations().installerResponseTimeout);
    if (!reply.isFinished())
        co_await qCoro(&reply, &QNetworkReply::finished);
    headLimit.stop();
    // The handlers capture locals of this frame by reference and must not run once it has ended.
    disconnect(&reply, nullptr, &file, nullptr);

    if (transfer.headTimedOut)
        throw UpdateDownloadException(QStringLiteral("Error de descarga: sin respuesta del servidor en %1 s")
                                          .arg(seconds(timerDurations().installerResponseTimeout)));
    if (transfer.failure)
        throw UpdateDownloadException(*transfer.failure);
    if (const int status = httpStatus(reply); status != 0 && status != 200)
        throw UpdateDownloadException(QStringLiteral("HTTP %1 al descargar el installer").arg(status));
    // The network layer's own failures: a cancel, a dropped connection, a refused or broken socket.
    if (const auto error = reply.error(); error != QNetworkReply::NoError) {
        if (error < QNetworkReply::ProxyConnectionRefusedError)
            throw UpdateDownloadException(QStringLiteral("Descarga cancelada"));
        throw UpdateDownloadException(QStringLiteral("Error de descarga: ") + reply.errorString());
    }
    // Takes what arrived without a readyRead being handled. It can fail like any other chunk, so
    // the recorded failure is tested again afterwards.
    if (reply.bytesAvailable() > 0)
        takeChunk();
    if (transfer.failure)
        throw UpdateDownloadException(*transfer.failure);
    // A connection closed before the announced length is a dropped one, even where the reply reports no
    // error.
    if (transfer.total > 0 && transfer.received != transfer.total)
        throw UpdateDownloadException(QStringLiteral("Descarga cancelada"));
    co_return transfer.received;
}

// Both strings are taken by value because the coroutine still needs them after its first
// suspension, when the caller's own may be gone.
QCoro::Task<bool> UpdateService::verifySha256(QString path, QString expected) {
    const QString normalised = normalisedDigest(expected);
    if (normalised.isEmpty())
        co_return false;
    // Hashing a whole installer would freeze the interface, so it runs on a pool thread and the
    // coroutine waits for its result.
    const std::optional<QByteArray> digest = co_await QtConcurrent::run(ownFileSha256, path);
    co_return digest.has_value() && sha256Matches(QString::fromLatin1(*digest), expected);
}

bool UpdateService::sha256Matches(const QString& digest, const QString& expected) const {
    const QString normalised = normalisedDigest(expected);
    if (normalised.isEmpty())
        return false;
    // Only the expected text is lowered; the digest has to arrive in lower-case hex. An empty
    // digest matches nothing.
    if (digest == normalised.toLower())
        return true;
    AppLogger::error(QStringLiteral("SHA-256 no coincide: esperado=%1 actual=%2").arg(normalised, digest),
                     tag);
    return false;
}

bool UpdateService::cancelDownload() {
    // Taking the pointer out makes a second cancel return false while the first abort is still
    // queued.
    QPointer<QNetworkReply> download = std::exchange(m_activeDownload, nullptr);
    if (!download)
        return false;
    AppLogger::info(QStringLiteral("Descarga cancelada por el usuario"), tag);
    abortLater(download);
    // True means that the abort was requested; the download itself fails later, when the event
    // loop has carried it out.
    return true;
}

QCoro::Task<> UpdateService::installUpdate(QString path, QString expectedSha256) {
    if (!QFileInfo::exists(path))
        throw UpdateLaunchException(QStringLiteral("Installer no encontrado: ") + path);
    // The file may have waited since its download: only a file that verifies now is started.
    if (!co_await verifySha256(path, expectedSha256)) {
        // A file that failed the check is not kept, so another attempt needs a new download.
        QFile::remove(path);
        throw UpdateLaunchException(currentL10n().sLaVerificacionDeIntegridadFalloSha256No());
    }
    AppLogger::info(QStringLiteral("Instalando actualización: ") + path, tag);
    // Inno Setup's switches: no start-up prompt, a silent run showing only its progress, no Start-menu
    // folder.
    const QStringList arguments{QStringLiteral("/SP-"), QStringLiteral("/silent"),
                                QStringLiteral("/noicons")};
    const int exitCode = co_await m_installer.run(path, arguments);
    // A failed or cancelled installation must not read as installed.
    if (exitCode != 0)
        throw UpdateLaunchException(QStringLiteral("Installer terminó con código %1").arg(exitCode));
    AppLogger::info(QStringLiteral("Installer de Windows completado"), tag);
}

QCoro::Task<> UpdateService::relaunchApp() {
    // The new instance starts from the path of the executable that is running now.
    const QString executable = QCoreApplication::applicationFilePath();
    AppLogger::info(QStringLiteral("Reiniciando app: ") + executable, tag);
    co_await m_relauncher.relaunch(executable);
}

} // namespace brixo
