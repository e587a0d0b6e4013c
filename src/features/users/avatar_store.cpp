/*
 * Checks, copies and cleans up avatar files in one folder. place() decodes the picture, writes it
 * to a temporary file beside the target and renames it into position; removeOthers() is called
 * separately, after the new name is stored.
 */
#include "features/users/avatar_store.h"

#include "core/components/platform_image.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace brixo {

namespace {

void requireImage(const QString& chosenFile) {
    if (droppedImagePaths({chosenFile}).isEmpty())
        throw AvatarError(currentL10n().sNoSePudoCargarLaImagenE(QFileInfo(chosenFile).fileName()));
    // Decodes the whole picture, since an image extension alone does not prove that the content
    // can be shown.
    QImageReader reader(chosenFile);
    if (reader.read().isNull())
        throw AvatarError(currentL10n().sNoSePudoCargarLaImagenE(reader.errorString()));
}

[[noreturn]] void failCopy(const QString& text) {
    throw AvatarError(currentL10n().sErrorErr(text));
}

} // namespace

// Only the last extension is kept, in its own case: user 7 with "me.old.PNG" gives "user_7.PNG".
QString AvatarStore::fileNameFor(const QString& userId, const QString& chosenFile) {
    const QString suffix = QFileInfo(chosenFile).suffix();
    return QStringLiteral("user_") + userId + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString AvatarStore::place(const QString& userId, const QString& chosenFile) const {
    requireImage(chosenFile);
    if (!QDir().mkpath(m_folder))
        failCopy(QStringLiteral("cannot create ") + m_folder);
    const QString name = fileNameFor(userId, chosenFile);
    const QString target = QDir(m_folder).filePath(name);
    // Compares resolved paths, so the current avatar is recognised through a link too. A target
    // that does not exist yet resolves to an empty path and is copied.
    if (QFileInfo(chosenFile).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // Created in the avatar folder itself so that the rename stays on one file system. Until
        // the end of the block, leaving by an exception deletes it.
        QTemporaryFile copy(QDir(m_folder).filePath(QStringLiteral(".avatar-XXXXXX")));
        QFile source(chosenFile);
        if (!copy.open() || !source.open(QIODevice::ReadOnly))
            failCopy(copy.isOpen() ? source.errorString() : copy.errorString());
        // Comparing with the source's size catches a short read as well as a short write.
        if (copy.write(source.readAll()) != source.size() || !copy.flush())
            failCopy(copy.errorString());
        copy.close();
        std::error_code error;
        std::filesystem::rename(copy.fileName().toStdString(), target.toStdString(), error);
        if (error)
            failCopy(QString::fromStdString(error.message()));
        // The temporary name is gone after the rename, so there is nothing left for the destructor
        // to remove.
        copy.setAutoRemove(false);
    }
    return name;
}

// The dot ends the id, so cleaning up user 1 leaves "user_12.png" alone. A file that cannot be
// removed is only logged.
void AvatarStore::removeOthers(const QString& userId, const QString& kept) const {
    const QString prefix = QStringLiteral("user_") + userId + QLatin1Char('.');
    const QDir folder(m_folder);
    for (const QFileInfo& file :
         folder.entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        // The name filter ignores case and treats wildcard characters in an id as patterns;
        // startsWith() checks the exact prefix.
        if (file.fileName() == kept || !file.fileName().startsWith(prefix))
            continue;
        QFile old(file.filePath());
        if (!old.remove())
            AppLogger::debug(QStringLiteral("Avatar cleanup skipped for ") + file.fileName() +
                             QStringLiteral(": ") + old.errorString());
    }
}

} // namespace brixo
