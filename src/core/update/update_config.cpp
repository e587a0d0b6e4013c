#include "core/update/update_config.h"

#include <QDir>
#include <QStandardPaths>

namespace brixo {

UpdateConfig applicationUpdateConfig() {
    return UpdateConfig{QUrl(QStringLiteral("https://updates.brixo.app/stable/version.json"))};
}

QString applicationUpdateDownloadFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("updates"));
}

} // namespace brixo
