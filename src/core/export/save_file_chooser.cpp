/*
 * Writes bytes through QSaveFile, which fills a temporary file and replaces the target at commit,
 * so a failed write leaves an earlier file as it was.
 */
#include "core/export/save_file_chooser.h"

#include <QSaveFile>
#include <stdexcept>

namespace brixo {

void writeExportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace brixo
