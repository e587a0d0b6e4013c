#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QQmlEngine;

namespace brixo {

// Pictures held in memory (product photos, avatars, the logo), shown by QML through "image://memory/<key>".
// The key is the bytes' digest, so the same picture is decoded once however often it is shown.
class MemoryImages {
public:
    [[nodiscard]] static QUrl sourceFor(const QByteArray& bytes);
    [[nodiscard]] static QByteArray bytesFor(const QString& key);
    // Makes "image://memory/" known to the engine; call once per engine.
    static void install(QQmlEngine& engine);
};

} // namespace brixo
