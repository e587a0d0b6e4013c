#include "core/update/update_config.h"

#include <QDir>
#include <QStandardPaths>

namespace brixo {

UpdateConfig applicationUpdateConfig() {
    // BRIXO_UPDATE_MANIFEST_URL points a test or staging run at another server.
    const QString address = qEnvironmentVariable(
        "BRIXO_UPDATE_MANIFEST_URL", QStringLiteral("https://updates.brixo.app/stable/version.json"));
    return UpdateConfig{QUrl(address)};
}

QString applicationUpdateDownloadFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("updates"));
}

} // namespace brixo
