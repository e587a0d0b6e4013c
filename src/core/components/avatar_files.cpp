/*
 * Locates the avatars folder and reduces any stored path to a bare file name looked up inside it.
 */
#include "core/components/avatar_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brixo {

QString avatarsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("avatars"));
}

QString resolveAvatarFile(const QString& folder, const QString& stored) {
    // With no separator both searches give -1, so the name starts at 0 and the whole value is
    // kept.
    const qsizetype cut =
        std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    const QString name = stored.mid(cut + 1);
    // These would name the folder or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QFileInfo file(QDir(folder).filePath(name));
    return file.isFile() ? file.filePath() : QString();
}

} // namespace brixo
