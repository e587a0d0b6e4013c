#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace brixo::test {

// BRIXO_SCREENSHOT_DIR, else a folder beside the test executable: under the build tree, never in the
// checkout a test happens to run from.
inline QString screenshotFolder() {
    QString folder = qEnvironmentVariable("BRIXO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace brixo::test
