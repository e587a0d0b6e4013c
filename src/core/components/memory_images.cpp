/*
 * Keeps encoded pictures in one process-wide table and serves them to QML as an image provider.
 * sourceFor stores the bytes under their digest and returns the URL; when QML loads that URL, the
 * provider looks the bytes up by the same key and decodes them.
 */
#include "core/components/memory_images.h"

#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace brixo {
namespace {

struct Store {
    // Guards the table, as Qt Quick may request images from a loader thread while the GUI thread
    // adds others.
    QMutex mutex;
    QHash<QString, QByteArray> bytes;
};

Store& store() {
    static Store instance;
    return instance;
}

class MemoryImageProvider final : public QQuickImageProvider {
public:
    MemoryImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        // An unknown key yields empty bytes and so a null image, which is returned unscaled.
        QImage image = QImage::fromData(MemoryImages::bytesFor(id));
        // Expanding covers the requested box instead of fitting inside it: 400x200 asked for at
        // 100x100 becomes 200x100.
        if (!image.isNull() && requestedSize.isValid())
            image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

QUrl MemoryImages::sourceFor(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    {
        const QMutexLocker lock(&store().mutex);
        store().bytes.insert(key, bytes);
    }
    return QUrl(QStringLiteral("image://memory/") + key);
}

QByteArray MemoryImages::bytesFor(const QString& key) {
    const QMutexLocker lock(&store().mutex);
    return store().bytes.value(key);
}

void MemoryImages::install(QQmlEngine& engine) {
    // The engine owns the provider it is given; the check keeps one already registered in place.
    if (!engine.imageProvider(QStringLiteral("memory")))
        engine.addImageProvider(QStringLiteral("memory"), new MemoryImageProvider);
}

} // namespace brixo
