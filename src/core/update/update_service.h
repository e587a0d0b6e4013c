#pragma once

#include "core/update/update_config.h"
#include "core/update/update_manifest.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QNetworkReply;
class QFile;

namespace brixo {

class AppRelauncher;
class InstallerRunner;
class Sha256Digest;

// A complete download: the installer's path and the lower-case hex SHA-256 of its bytes (empty when it
// could not be computed, which matches no checksum).
struct DownloadedInstaller {
    QString path;
    QString sha256;
};

// The update feature's input and output: the manifest, the installer's download and checksum, its run and the
// restart. It keeps no state but the download in progress; the update state machine drives it. UI thread.
class UpdateService : public QObject {
public:
    using ProgressCallback = std::function<void(double)>;

    static constexpr auto logTag = "update";

    // The installers are downloaded into `downloadFolder`, which only the user may reach.
    UpdateService(UpdateConfig config, QString downloadFolder, InstallerRunner& installer,
                  AppRelauncher& relauncher, QObject* parent = nullptr);
    ~UpdateService() override;

    [[nodiscard]] const UpdateConfig& config() const { return m_config; }

    // None (with a warning) for an answer other than 200, a time-out, a network failure or a field of the
    // wrong type; a text that is not a JSON object fails with UpdateFormatError. Only an HTTPS address is
    // asked (plain HTTP only on this machine's loopback).
    [[nodiscard]] QCoro::Task<std::optional<UpdateManifest>> fetchManifest();
    // The running application's version, as the build set it.
    [[nodiscard]] QString currentVersion() const;
    // `<download folder>/brixo-setup-<version>.exe`; fails with UpdateFormatError for a version that is not
    // three numbers with at most one "+" or "-" suffix.
    [[nodiscard]] QString installerPath(const QString& version) const;
    // Streams the installer of the manifest's version to its path, reporting fractions of the announced
    // length and a final 1.0, and hashes the bytes as they are written: the digest is ready with the file.
    // Fails with UpdateStateError without an address, with UpdateFormatError for a bad version and with
    // UpdateDownloadException for the transfer; a failed transfer leaves no file behind.
    [[nodiscard]] QCoro::Task<DownloadedInstaller> downloadInstaller(UpdateManifest manifest,
                                                                     ProgressCallback onProgress);
    // Whether the file's SHA-256 is the expected hex digest (any other characters of it are ignored). False
    // for an empty expectation and for a file that is missing, a link or another user's. Off the UI thread.
    [[nodiscard]] QCoro::Task<bool> verifySha256(QString path, QString expected);
    // verifySha256's comparison for a digest already computed, such as a download's; logs a mismatch.
    [[nodiscard]] bool sha256Matches(const QString& digest, const QString& expected) const;
    // Interrupts the download in progress, which then fails with "Descarga cancelada"; false when none runs.
    bool cancelDownload();
    // Checks the file against `expectedSha256` once more, then runs it silently and waits for its end. Fails
    // with UpdateLaunchException for a missing or unverified file (which is deleted) and for an installer
    // that crashed or ended with a code other than 0.
    [[nodiscard]] QCoro::Task<> installUpdate(QString path, QString expectedSha256);
    // Starts a new instance and ends this one; fails when the new one can't start.
    [[nodiscard]] QCoro::Task<> relaunchApp();

private:
    struct Transfer;

    [[nodiscard]] QCoro::Task<qint64> receiveInto(QNetworkReply& reply, QFile& file, Sha256Digest& digest,
                                                  const ProgressCallback& onProgress);

    UpdateConfig m_config;
    QString m_downloadFolder;
    InstallerRunner& m_installer;
    AppRelauncher& m_relauncher;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_activeDownload;
};

} // namespace brixo
