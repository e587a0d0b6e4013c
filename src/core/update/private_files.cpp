#include "core/update/private_files.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brixo {

QString preparePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return QStringLiteral("no se pudo crear la carpeta %1").arg(folder);
    const QByteArray native = QFile::encodeName(folder);
    struct stat status {};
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

// OpenSSL's digest uses the processor's SHA instructions: an installer of 200 MB takes a sixth of the time
// QCryptographicHash's portable code needs, which made the check several times the download itself.
std::optional<QByteArray> sha256Hex(QFile& file) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), chunk.constData(), static_cast<size_t>(read)) != 1)
            return std::nullopt;
    }
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return std::nullopt;
    digest.truncate(static_cast<qsizetype>(length));
    return digest.toHex();
}

} // namespace

std::optional<QByteArray> ownFileSha256(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return std::nullopt;
    return sha256Hex(file);
}

} // namespace brixo
