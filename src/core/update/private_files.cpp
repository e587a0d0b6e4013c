/*
 * Prepares a folder that only its owner can enter, and hashes files that belong to the current
 * user. Failures come back as values: a message from the folder function, nothing from the hash
 * function.
 */
#include "core/update/private_files.h"

#include "core/update/sha256_digest.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brixo {

// Returns an empty string on success, otherwise the reason. An existing folder is accepted and
// gets its permissions reset to 0700.
QString preparePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return QStringLiteral("no se pudo crear la carpeta %1").arg(folder);
    const QByteArray native = QFile::encodeName(folder);
    struct stat status {};
    // lstat() describes a link itself; stat() would follow it and the link test below could never
    // match.
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("no se pudo leer la carpeta %1").arg(folder);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("la carpeta %1 es un enlace simbólico").arg(folder);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 no es una carpeta").arg(folder);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("la carpeta %1 no pertenece al usuario").arg(folder);
    if (::chmod(native.constData(), S_IRWXU) != 0)
        return QStringLiteral("no se pudieron fijar los permisos de %1").arg(folder);
    return {};
}

namespace {

std::optional<QByteArray> sha256Hex(QFile& file) {
    Sha256Digest digest;
    QByteArray chunk(ownFileChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            return std::nullopt;
        // Zero bytes means the end of the file, so an empty file yields the digest of no data.
        if (read == 0)
            return digest.finishHex();
        digest.add(QByteArrayView(chunk.constData(), read));
    }
}

} // namespace

std::optional<QByteArray> ownFileSha256(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QFile file;
    // From here on the QFile closes the descriptor; only when open() fails must it be closed by
    // hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the checks concern the very file that is hashed.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return std::nullopt;
    return sha256Hex(file);
}

} // namespace brixo
